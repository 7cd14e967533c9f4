#pragma once
// Runs a world in a window: SDL2 events to input, world steps, OpenGL drawing, audio.

#include <functional>
#include <string>

namespace skv {

class World;

struct WindowConfig {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // The 3D pass's scale: 0.5 to 1, RenderScale::kAuto or RenderScale::kByDriver.
    float render_scale = 1;
    std::string screenshot_path;  // with screenshot_frames: write a PNG after N frames, then exit
    int screenshot_frames = 0;
    std::string title = "Skarvello";
    // Runs after every world step (the game passes the saved store's notices on here).
    std::function<void(World&)> after_step;
};

class WindowApp {
  public:
    // True when a window can be opened (a display is reachable).
    static bool display_available();
    // Runs until the window closes or the world asks to quit; returns the exit code.
    // With screenshot_frames the world steps by a fixed 1/60 s, so the picture is the same
    // on every run.
    int run(World& world, const WindowConfig& config);

    // Seconds from the start of run() until the first frame was shown (0 before that).
    double first_frame_seconds() const { return first_frame_seconds_; }
    // Frames shown by the last run().
    long frames() const { return frames_; }

  private:
    double first_frame_seconds_ = 0;
    long frames_ = 0;
};

}  // namespace skv
