/*
 * Plays the world in a window. Elapsed time is turned into fixed steps, each wrapped in a before
 * and an after callback that carry recorded or replayed input, sound and focus; then a frame is
 * drawn, blended between steps when frames come faster than steps. The window and renderer open
 * first and the sound only after the first frame, and all are closed before SDL stops. Carried
 * time and the frame average stay in the object between calls, so stepping and blending also work
 * for a caller with its own loop.
 */
#include "app/window_app.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "common/world.hpp"
#include "platform/audio_clip_bank.hpp"
#include "platform/audio_mixer.hpp"
#include "platform/audio_output.hpp"
#include "platform/leak_check_pause.hpp"
#include "platform/png_writer.hpp"
#include "platform/renderer.hpp"
#include "platform/sdl_input.hpp"
#include "platform/sdl_window.hpp"
#include "platform/window_state.hpp"
#include "session/replay_player.hpp"
#include "session/replay_recorder.hpp"

namespace skv {

namespace {

bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool save_picture(const SdlWindow& window, int w, int h, const std::string& path,
                  std::vector<uint8_t>& pixels) {
    window.read_pixels(w, h, pixels);
    std::string error;
    if (!PngWriter::write(path, w, h, pixels, error, AtomicFile::Special::stream)) {
        std::fprintf(stderr, "skarvello: %s\n", error.c_str());
        return false;
    }
    return true;
}

// A driver that shows windows to someone (SDL also offers off-screen and dummy ones).
bool real_video_driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

bool start_sdl() {
    LeakCheckPause pause;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "skarvello: no display: %s\n", SDL_GetError());
        return false;
    }
    // SDL can start on a driver that shows nothing, so its success alone does not prove a display;
    // SDL is shut down again before the failure is returned.
    if (!real_video_driver()) {
        std::fprintf(stderr, "skarvello: no display (set DISPLAY or WAYLAND_DISPLAY)\n");
        SDL_Quit();
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "skarvello: no gamepads (%s)\n", SDL_GetError());
    return true;
}

void stop_sdl() {
    LeakCheckPause pause;
    SDL_Quit();
}

std::string window_state_path(const WindowConfig& config) {
    return config.data_dir.empty() ? std::string() : config.data_dir + "/" + WindowState::file_name;
}

// The size and fullscreen state to open with: the remembered ones fitted to the display's
// usable area, or the configured ones when the window need not fit.
WindowState opening_state(const WindowConfig& config) {
    WindowState s;
    s.width = config.width;
    s.height = config.height;
    s.fullscreen = config.fullscreen;
    if (!config.fit_display) return s;
    WindowState kept;
    if (std::string path = window_state_path(config); !path.empty()) {
        std::string message;
        if (!WindowState::load(path, kept, message)) {
            std::fprintf(stderr, "skarvello: %s; the window opens at its usual size\n",
                         message.c_str());
            // Loading may have filled part of `kept` before it failed, so it starts again from the
            // defaults.
            kept = WindowState{};
        }
    }
    int uw = 0, uh = 0;
    if (!SdlWindow::usable_area(uw, uh)) {
        uw = 1280;
        uh = 720;
    }
    WindowState::fit(uw, uh, kept.width, kept.height, s.width, s.height);
    // Fullscreen if either asks for it, so a remembered fullscreen window comes back even when the
    // configuration does not ask for one.
    s.fullscreen = config.fullscreen || kept.fullscreen;
    return s;
}

void keep_window_state(const WindowConfig& config, const SdlWindow& window) {
    std::string path = window_state_path(config);
    if (!config.fit_display || path.empty()) return;
    WindowState s;
    window.windowed_size(s.width, s.height);
    s.fullscreen = window.fullscreen();
    std::string error;
    if (!s.save(path, error)) std::fprintf(stderr, "skarvello: %s\n", error.c_str());
}

// A fresh picture name in `folder`: skarvello-YYYYMMDD-HHMMSS[-n].png.
std::string picture_path(const std::string& folder) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = folder + "/skarvello-" + stamp;
    std::string name = base + ".png";
    std::error_code ec;
    // A taken name moves on to -2, then -3 and so on. With the error code passed, exists() does
    // not throw, and a failed check reads as a free name.
    for (int n = 2; std::filesystem::exists(name, ec) && n < 1000; ++n)
        name = base + "-" + std::to_string(n) + ".png";
    return name;
}

}  // namespace

// Time is carried from frame to frame and spent in whole steps. With nothing carried, a 40 ms
// frame runs two steps of 16.67 ms and leaves 6.67 ms for the next frame, provided the limit per
// frame allows two.
int WindowApp::advance(World& world, double seconds, const std::function<void(World&)>& before,
                       const std::function<void(World&)>& after) {
    // A step is due once the carried time reaches it, give or take a rounding error, so that
    // frames of exactly 1/60 s take one step each.
    constexpr double kSlack = 1e-9;
    carry_ += std::max(seconds, 0.0);
    int steps = 0;
    while (carry_ + kSlack >= kStep && steps < kMaxStepsPerFrame) {
        // The slack can let a step run on a hair too little time, so the remainder is held at zero
        // or above.
        carry_ = std::max(carry_ - kStep, 0.0);
        if (before) before(world);
        world.step(kStep);
        ++steps;
        if (after) after(world);
        // Tested once the after callback has run, so the step that asks to quit is still heard and
        // recorded like the others.
        if (world.quit_requested()) break;
    }
    if (carry_ + kSlack >= kStep) carry_ = std::fmod(carry_, kStep);  // a stall: drop the rest
    return steps;
}

float WindowApp::draw_blend(double seconds) {
    // Frames shorter than a step on average (above about 63 Hz) start the blend, frames
    // nearer a step (below about 61 Hz) end it: a display at 60 Hz stays with the latest step.
    frame_average_ += (std::clamp(seconds, 0.0, 0.25) - frame_average_) * 0.125;
    if (frame_average_ < kStep * 0.95)
        between_steps_ = true;
    else if (frame_average_ > kStep * 0.98)
        between_steps_ = false;
    // The carried share of a step: 5 ms of 16.67 gives 0.3. Without blending, 1 shows the latest
    // step.
    return between_steps_ ? float(std::clamp(carry_ / kStep, 0.0, 1.0)) : 1.0f;
}

std::function<void(World&)> WindowApp::before_step(SdlInput& input, const WindowConfig& config) {
    return [&input, &config](World& w) {
        // A replay supplies the step's input by itself; neither the live lane buttons nor a
        // recorder take part.
        if (config.player) {
            config.player->feed(w);
            return;
        }
        // The press is made whether or not anything records, and the recorder captures last, right
        // before the world steps.
        const char* lane = input.press_lane_button(w);
        if (!config.recorder) return;
        if (lane) config.recorder->lane_pressed(lane);
        config.recorder->capture(w, kStep);
    };
}

std::function<void(World&)> WindowApp::after_step(SdlInput& input, const WindowConfig& config,
                                                  AudioMixer* step_audio) {
    // As in before_step(), `input` and `config` are held by reference and must outlive the
    // callback. The mixer's pointer is copied and may be null, in which case steps make no sound
    // of their own.
    return [&input, &config, step_audio](World& w) {
        // As simulate mixes: one step's worth of 48 kHz frames, straight after the step.
        if (step_audio) step_audio->update(w, nullptr, kStepAudioRate / 60);
        if (config.recorder) config.recorder->after_step();
        if (config.after_step) config.after_step(w);
        // The keyboard's focus frame follows the screens.
        if (!config.player) input.focus().update(w);
    };
}

void WindowApp::take_screenshot(World& world, const SdlWindow& window, const WindowConfig& config,
                                int w, int h) {
    std::string folder = ".";
    if (!config.data_dir.empty()) {
        folder = config.data_dir + "/screenshots";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // A folder that already exists is no error, so this means it could not be made. Failures
        // are told both on the error stream and through the device, and the game plays on.
        if (ec) {
            std::string text = "Cannot save a screenshot: " + folder + ": " + ec.message();
            std::fprintf(stderr, "skarvello: %s\n", text.c_str());
            world.device().notice(text);
            return;
        }
    }
    std::string path = picture_path(folder);
    std::vector<uint8_t> pixels;
    window.read_pixels(w, h, pixels);
    std::string error;
    if (!PngWriter::write(path, w, h, pixels, error)) {
        std::fprintf(stderr, "skarvello: %s\n", error.c_str());
        world.device().notice("Cannot save a screenshot: " + error);
        return;
    }
    std::printf("skarvello: wrote %s\n", path.c_str());
    std::fflush(stdout);
    world.device().notice("Screenshot saved: " + path);
}

bool WindowApp::display_available() {
    if (!env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY")) return false;
    LeakCheckPause pause;
    bool was_up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!was_up && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool real = real_video_driver();
    // Only what was started here is stopped, so a caller that already had video running keeps it.
    if (!was_up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

int WindowApp::run(World& world, const WindowConfig& config) {
    using steady = std::chrono::steady_clock;
    const auto started = steady::now();
    first_frame_seconds_ = 0;
    frames_ = 0;
    // The clips are made while the window opens; sound starts once the first frame shows.
    std::future<AudioClipBank> clips =
        std::async(std::launch::async, [] { return AudioClipBank::synthesized(); });
    // The future comes from std::async, whose destructor waits, so even this early return lasts
    // until the clips are done.
    if (!start_sdl()) return 1;

    int code = 0;
    {
        SdlWindow window;
        std::string error;
        const WindowState opening = opening_state(config);
        if (!window.open(config.title, opening.width, opening.height, opening.fullscreen,
                         config.vsync, error)) {
            std::fprintf(stderr, "skarvello: %s\n", error.c_str());
            stop_sdl();
            return 1;
        }
        auto renderer = std::make_unique<Renderer>();
        if (!renderer->init(error)) {
            std::fprintf(stderr, "skarvello: cannot draw: %s\n", error.c_str());
            // Taken down in the reverse of the order made: the renderer while its window is still
            // open, then the window, then SDL.
            renderer.reset();
            window.close();
            stop_sdl();
            return 1;
        }
        renderer->set_render_scale(config.render_scale);
        AudioOutput output;
        AudioClipBank bank;
        std::unique_ptr<AudioMixer> mixer;
        SdlInput input;
        input.open_pads();

        std::vector<float> samples;
        std::vector<uint8_t> pixels;
        // A picture run advances one fixed step per frame whatever the clock says, so its 30th
        // frame shows the 30th step on a slow machine too.
        const bool one_step_per_frame = config.screenshot_frames > 0;
        const double freq = double(SDL_GetPerformanceFrequency());
        uint64_t last = SDL_GetPerformanceCounter();
        carry_ = 0;
        frame_average_ = kStep;
        between_steps_ = false;
        // A recorded or replayed run hears its sound at every step, as a headless run does;
        // the device's mixer then only plays.
        const bool step_audio = config.recorder || config.player;
        AudioClipBank step_bank;
        std::unique_ptr<AudioMixer> step_mixer;
        if (step_audio) {
            step_bank = AudioClipBank::synthesized(kStepAudioRate);
            step_mixer = std::make_unique<AudioMixer>(step_bank, kStepAudioRate);
        }
        const auto before = before_step(input, config);
        const auto after_only = after_step(input, config, step_mixer.get());
        // Each step's transforms are kept for the frames drawn before the next.
        const std::function<void(World&)> after = [&after_only, &renderer](World& w) {
            after_only(w);
            renderer->keep_step(w);
        };
        InputState ignored;  // a replay's window keys reach only this

        for (;;) {
            int ww = 0, wh = 0, dw = 0, dh = 0;
            window.window_size(ww, wh);
            window.drawable_size(dw, dh);
            input.set_sizes(ww, wh, dw, dh);
            // A replay's world is not told the window's size, so resizing the window does not
            // alter the run being repeated.
            if (!config.player) world.input().set_screen_size({float(dw), float(dh)});
            SdlInput::Actions actions;
            SDL_Event e;
            while (SDL_PollEvent(&e))
                input.handle(e, config.player ? ignored : world.input(), actions);
            if (actions.quit) break;
            if (actions.toggle_fullscreen) window.toggle_fullscreen();
            if (config.player) {
                ignored.begin_frame();
                // During a replay the keys go to `ignored`, so the back key closes the window here
                // and does not reach the world.
                if (ignored.back_pressed()) break;
            }

            uint64_t now = SDL_GetPerformanceCounter();
            double dt = config.frame_seconds ? config.frame_seconds() : double(now - last) / freq;
            last = now;
            // After a replay has ended, the loop goes on drawing its last step until the window is
            // closed.
            const bool stepping = !config.player || !config.player->done(world);
            if (stepping) advance(world, one_step_per_frame ? kStep : dt, before, after);
            if (world.quit_requested()) break;
            // Pictures (and an ended replay) show the latest step as it is.
            const float blend = draw_blend(dt);
            // The blend is worked out in every frame that draws, even when 1 is used instead, so
            // that its average stays current.
            const float alpha =
                stepping && !one_step_per_frame && !actions.screenshot ? blend : 1.0f;

            // Read again because the fullscreen toggle may have changed the size since the top of
            // the frame.
            window.drawable_size(dw, dh);
            {
                LeakCheckPause pause;  // the GL driver builds and keeps state as it draws
                renderer->draw(world, dw, dh, alpha);
            }
            if (config.after_draw) config.after_draw(world, *renderer);

            if (mixer) {
                int n = output.frames_wanted(one_step_per_frame ? kStep : dt);
                samples.resize(size_t(n) * 2);
                mixer->sync(world);
                mixer->mix(output.silent() ? nullptr : samples.data(), n);
                if (!step_audio) mixer->report();
                output.submit(samples.data(), n);
            }

            ++frames_;
            // Pictures are read before the swap, since the content of a GL back buffer is
            // undefined after it.
            if (actions.screenshot) take_screenshot(world, window, config, dw, dh);
            // The last frame of a picture run. A failed save still closes down normally, only with
            // exit code 1, and the first frame's time is noted here too because the break skips
            // the code below.
            if (one_step_per_frame && frames_ >= config.screenshot_frames) {
                if (!config.screenshot_path.empty() &&
                    !save_picture(window, dw, dh, config.screenshot_path, pixels))
                    code = 1;
                window.swap();
                if (frames_ == 1)
                    first_frame_seconds_ =
                        std::chrono::duration<double>(steady::now() - started).count();
                break;
            }
            window.swap();
            if (frames_ == 1) {
                first_frame_seconds_ =
                    std::chrono::duration<double>(steady::now() - started).count();
                output.open();
                // get() waits if the clips are still being made. A future gives its result only
                // once, which the test for the first frame ensures.
                bank = clips.get();
                for (const std::string& p : bank.problems())
                    std::fprintf(stderr, "skarvello: %s\n", p.c_str());
                mixer = std::make_unique<AudioMixer>(bank, output.sample_rate());
                samples.reserve(size_t(output.sample_rate()) + 64);  // more than a frame asks for
            }
        }
        // The size and state are asked of the window, so this comes before it is closed.
        keep_window_state(config, window);
        input.close_pads();
        output.close();
        renderer.reset();
        window.close();
    }
    stop_sdl();
    return code;
}

}  // namespace skv
