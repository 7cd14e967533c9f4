#pragma once
// Runs a world in a window: SDL2 events to input, fixed world steps, OpenGL drawing, audio.

#include <functional>
#include <string>

namespace skv {

class World;
class SdlInput;
class SdlWindow;
class AudioMixer;
class ReplayPlayer;
class ReplayRecorder;
class Renderer;

struct WindowConfig {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Open at a size that fits the display (or the one remembered in data_dir) instead of
    // width x height.
    bool fit_display = false;
    // Where the window's size and fullscreen state are kept and F12 puts its pictures
    // (screenshots/); empty: nothing is kept and pictures go to the working directory.
    std::string data_dir;
    // The 3D pass's scale: 0.5 to 1, RenderScale::kAuto or RenderScale::kByDriver.
    float render_scale = 1;
    std::string screenshot_path;  // with screenshot_frames: write a PNG after N frames, then exit
    int screenshot_frames = 0;
    std::string title = "Skarvello";
    // Runs after every world step (the game passes the saved store's notices on here).
    std::function<void(World&)> after_step;
    // Replays: a recorder told of every step and its input, or a player whose input the
    // world takes instead of the window's (Escape quits; the steps stop once it has ended).
    // With either, sound reaches the world after every step as in a headless run.
    ReplayRecorder* recorder = nullptr;
    ReplayPlayer* player = nullptr;
    // Tests: the seconds each frame took, in place of the real clock, and a look at every
    // frame once it is drawn.
    std::function<double()> frame_seconds;
    std::function<void(World&, const Renderer&)> after_draw;
};

class WindowApp {
  public:
    // The world's step, and the most steps one drawn frame may take; the time a stall
    // asks for beyond them is dropped, so that a stall is not a teleport.
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxStepsPerFrame = 5;
    // The rate of the silent mix that a recorded or replayed run hears at every step.
    static constexpr int kStepAudioRate = 48000;

    // True when a window can be opened (a display is reachable).
    static bool display_available();
    // Runs until the window closes or the world asks to quit; returns the exit code.
    // With screenshot_frames the world takes one step per drawn frame, so the picture is the
    // same on every run.
    int run(World& world, const WindowConfig& config);

    // Steps the world for a drawn frame that took `seconds` of real time: the whole steps
    // the time asks for (the rest carried to the next frame), at most kMaxStepsPerFrame.
    // `before` and `after` (either may be empty) run around each step. Stops early when the
    // world asks to quit. Returns the steps taken.
    int advance(World& world, double seconds, const std::function<void(World&)>& before,
                const std::function<void(World&)>& after);
    // Where the frame after advance(`seconds`) is drawn between the previous step and the
    // latest: the share of a step carried over while frames come faster than steps (on a
    // display above 60 Hz), else 1, the latest step as it is.
    float draw_blend(double seconds);
    // What runs around each step of run(): the lane buttons, the buttons' focus and the
    // replays of `config`, and `config.after_step`. `step_audio` (may be null) is mixed
    // silently after each step so that sound reaches the world as in a headless run.
    static std::function<void(World&)> before_step(SdlInput& input, const WindowConfig& config);
    static std::function<void(World&)> after_step(SdlInput& input, const WindowConfig& config,
                                                  AudioMixer* step_audio);

    // Seconds from the start of run() until the first frame was shown (0 before that).
    double first_frame_seconds() const { return first_frame_seconds_; }
    // Frames shown by the last run().
    long frames() const { return frames_; }

  private:
    // Where F12 writes its next picture; says so on screen (a short notice).
    void take_screenshot(World& world, const SdlWindow& window, const WindowConfig& config, int w,
                         int h);

    double first_frame_seconds_ = 0;
    long frames_ = 0;
    double carry_ = 0;
    double frame_average_ = kStep;  // smoothed seconds per frame
    bool between_steps_ = false;    // frames come faster than steps
};

}  // namespace skv
