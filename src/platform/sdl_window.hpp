#pragma once
// An SDL2 window with an OpenGL 3.3 core context.

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace skv {

class SdlWindow {
  public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Needs SDL's video subsystem; false with a message when the window or context fails.
    bool open(const std::string& title, int width, int height, bool fullscreen, bool vsync,
              std::string& error);
    void close();
    bool is_open() const { return window_ != nullptr; }

    // Desktop fullscreen on the window's display; back to the windowed size and place.
    void toggle_fullscreen();
    bool fullscreen() const { return fullscreen_; }
    // The last size the window had while not fullscreen, in window units.
    void windowed_size(int& w, int& h) const;
    // The usable area (without panels and docks) of the first display; false without one.
    static bool usable_area(int& w, int& h);
    // The size of the drawing surface in pixels.
    void drawable_size(int& w, int& h) const;
    // The size of the window in window units (mouse coordinates).
    void window_size(int& w, int& h) const;
    void swap();
    // The pixels drawn so far this frame, RGBA8 rows from the top.
    void read_pixels(int w, int h, std::vector<uint8_t>& rgba) const;
    uint32_t id() const;

  private:
    void set_fullscreen(bool on);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    int windowed_x_ = 0, windowed_y_ = 0, windowed_w_ = 0, windowed_h_ = 0;
};

}  // namespace skv
