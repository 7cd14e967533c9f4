#pragma once
// Runs a world in a window: SDL2 events to input, world steps, OpenGL drawing, audio.

#include <string>

namespace skv {

class World;

struct WindowConfig {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string screenshot_path;  // with screenshot_frames: write a PNG after N frames, then exit
    int screenshot_frames = 0;
    std::string title = "Skarvello";
};

class WindowApp {
public:
    // True when a window can be opened (a display is reachable).
    static bool display_available();
    // Runs until the window closes or the world asks to quit; returns the exit code.
    int run(World& world, const WindowConfig& config);
};

}  // namespace skv
