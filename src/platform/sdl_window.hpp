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

    void toggle_fullscreen();
    bool fullscreen() const { return fullscreen_; }
    // The size of the drawing surface in pixels.
    void drawable_size(int& w, int& h) const;
    // The size of the window in window units (mouse coordinates).
    void window_size(int& w, int& h) const;
    void swap();
    // The pixels drawn so far this frame, RGBA8 rows from the top.
    void read_pixels(int w, int h, std::vector<uint8_t>& rgba) const;
    uint32_t id() const;

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace skv
