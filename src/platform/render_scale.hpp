#pragma once
// The 3D pass's resolution as a fraction of the window size: fixed, or following the frame rate.
//
// The automatic scale moves through kSteps. It steps down while the frames of a measuring
// window average below kFloorFps, a margin above kTargetFps so that it steps before the rate
// falls under 60, and steps up when the frame rate predicted for the next step (today's
// frame time grown by the ratio of pixels) still reaches kRoomFps. The band between the two
// rates is the hysteresis; a step up that has to be taken back soon makes the next one wait
// twice as long.

#include <array>
#include <string_view>

namespace skv {

class RenderScale {
  public:
    // Settings as the command line hands them over (else a fixed scale from kMin to kMax).
    static constexpr float kAuto = -1;     // follows the frame rate
    static constexpr float kByDriver = 0;  // kAuto on a software rasteriser, else 1
    static constexpr float kMin = 0.5f, kMax = 1.0f;
    static constexpr std::array<float, 5> kSteps{0.5f, 0.625f, 0.75f, 0.875f, 1.0f};
    static constexpr double kTargetFps = 60;  // the rate it keeps above
    static constexpr double kFloorFps = 72;   // a window slower than this steps down
    static constexpr double kRoomFps = 120;   // a step up must still promise this
    static constexpr int kWindow = 30;        // frames measured for one decision
    static constexpr int kSettle = 5;         // frames left out after a step (new buffers)
    static constexpr double kStall = 0.25;    // longer frames (loads, drags) are left out
    static constexpr double kFirstHold = 2, kMaxHold = 64;  // seconds before a step up again
    static constexpr double kShortLived = 10;  // a step up undone sooner doubles the hold

    // A fixed scale of 1.
    RenderScale() = default;
    static RenderScale fixed(float scale);
    // Starts at the smallest step and climbs while there is room.
    static RenderScale automatic();
    static RenderScale from_setting(float setting, bool software_rasteriser);
    // True for the GL_RENDERER text of a driver that draws on the CPU (llvmpipe, softpipe, ...).
    static bool software_rasteriser(std::string_view gl_renderer);

    bool is_auto() const { return auto_; }
    float scale() const { return auto_ ? kSteps[step_] : fixed_; }
    // One frame's wall time, from the start of a frame to the start of the next.
    void frame(double seconds);
    // Steps taken so far (up and down).
    int changes() const { return changes_; }

  private:
    void step_to(size_t step);

    bool auto_ = false;
    float fixed_ = 1;
    size_t step_ = 0;
    int settle_ = 0, counted_ = 0;
    double sum_ = 0;
    double since_up_ = 0;  // seconds since the last step up (counting from the first frame)
    double hold_ = 0;      // seconds left before a step up is allowed
    double next_hold_ = kFirstHold;
    bool went_up_ = false;  // the last step was up
    int changes_ = 0;
};

}  // namespace skv
