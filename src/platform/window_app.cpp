/*
 * Opens a window and drives the world in it, one loop pass per frame: sizes and events go into the
 * world's input, the world steps, the renderer draws, the mixer fills the audio output, and the
 * buffers are swapped. Sound clips are synthesized on another thread meanwhile and joined after
 * the first swap, so the first picture does not wait for them. Start-up and teardown order
 * matters: SDL comes up before the window and the window before the renderer, and they go down in
 * reverse.
 */
#include "platform/window_app.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "common/clock.hpp"
#include "common/world.hpp"
#include "platform/audio_clip_bank.hpp"
#include "platform/audio_mixer.hpp"
#include "platform/audio_output.hpp"
#include "platform/leak_check_pause.hpp"
#include "platform/png_writer.hpp"
#include "platform/renderer.hpp"
#include "platform/sdl_input.hpp"
#include "platform/sdl_window.hpp"

namespace skv {

namespace {

// A variable set to an empty string counts as not set.
bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The caller's pixel buffer is reused from one picture to the next. run() calls this before
// swap(), because OpenGL leaves the back buffer undefined after a swap.
bool save_picture(const SdlWindow& window, int w, int h, const std::string& path,
                  std::vector<uint8_t>& pixels) {
    window.read_pixels(w, h, pixels);
    std::string error;
    if (!PngWriter::write(path, w, h, pixels, error)) {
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

// Video and events are required, while gamepads are started separately so that their failure costs
// only a message. On false SDL is already shut down or never came up, so the caller has nothing to
// undo.
bool start_sdl() {
    LeakCheckPause pause;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "skarvello: no display: %s\n", SDL_GetError());
        return false;
    }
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

}  // namespace

// Leaves SDL's video subsystem as it was found: it is shut down again only if this call started
// it. The environment is checked first, which avoids starting SDL at all when no display is named.
bool WindowApp::display_available() {
    if (!env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY")) return false;
    LeakCheckPause pause;
    bool was_up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!was_up && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool real = real_video_driver();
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
    // Returning early still waits for the synthesis to end, since the destructor of a future from
    // std::async blocks until its task is done.
    if (!start_sdl()) return 1;

    int code = 0;
    {
        // On the normal way out this block ends before stop_sdl(), so the objects in it are
        // destroyed while SDL is still up.
        SdlWindow window;
        std::string error;
        if (!window.open(config.title, config.width, config.height, config.fullscreen, config.vsync,
                         error)) {
            std::fprintf(stderr, "skarvello: %s\n", error.c_str());
            stop_sdl();
            return 1;
        }
        auto renderer = std::make_unique<Renderer>();
        if (!renderer->init(error)) {
            std::fprintf(stderr, "skarvello: cannot draw: %s\n", error.c_str());
            // GL objects can be deleted only while their context exists, so the renderer goes
            // before the window.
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
        const bool fixed_step = config.screenshot_frames > 0;
        const double freq = double(SDL_GetPerformanceFrequency());
        uint64_t last = SDL_GetPerformanceCounter();

        for (;;) {
            // Read again on every pass because the window can be resized at any time. Window units
            // and drawable pixels may differ on high-density displays, so input gets both.
            int ww = 0, wh = 0, dw = 0, dh = 0;
            window.window_size(ww, wh);
            window.drawable_size(dw, dh);
            input.set_sizes(ww, wh, dw, dh);
            world.input().set_screen_size({float(dw), float(dh)});
            SdlInput::Actions actions;
            SDL_Event e;
            while (SDL_PollEvent(&e)) input.handle(e, world.input(), actions);
            if (actions.quit) break;
            if (actions.toggle_fullscreen) window.toggle_fullscreen();

            uint64_t now = SDL_GetPerformanceCounter();
            double dt = double(now - last) / freq;
            last = now;
            // A long stall, such as a suspended process, advances the world by no more than
            // kMaxStep. With screenshots the measured time is ignored: 3 frames are always 3/60 =
            // 0.05 s of world time.
            dt = fixed_step ? 1.0 / 60.0 : std::clamp(dt, 0.0, Clock::kMaxStep);

            world.step(dt);
            if (config.after_step) config.after_step(world);
            // A step that asks to quit is neither drawn nor counted in frames_.
            if (world.quit_requested()) break;

            // The fullscreen toggle above may have changed the size since the top of the loop.
            window.drawable_size(dw, dh);
            {
                LeakCheckPause pause;  // the GL driver builds and keeps state as it draws
                renderer->draw(world, dw, dh);
            }

            // There is no mixer until the first frame has been shown. The buffer holds two floats
            // per audio frame, left and right.
            if (mixer) {
                int n = output.frames_wanted(dt);
                samples.resize(size_t(n) * 2);
                mixer->update(world, output.silent() ? nullptr : samples.data(), n);
                output.submit(samples.data(), n);
            }

            ++frames_;
            if (actions.screenshot) {
                std::string name = PngWriter::screenshot_name();
                if (save_picture(window, dw, dh, name, pixels))
                    std::printf("skarvello: wrote %s\n", name.c_str());
            }
            // The last frame is saved before its swap. The first-frame time is also taken here
            // because the break skips the code below, which matters when screenshot_frames is 1.
            if (fixed_step && frames_ >= config.screenshot_frames) {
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
                // Blocks until the clips are ready, and may be called only once on this future.
                // Any wait here shows up in the next measured dt, where the clamp limits it.
                bank = clips.get();
                mixer = std::make_unique<AudioMixer>(bank, output.sample_rate());
                samples.reserve(size_t(output.sample_rate()) + 64);  // more than a frame asks for
            }
        }
        // Pads and audio are closed explicitly while SDL is running, then the renderer before the
        // window that it draws in.
        input.close_pads();
        output.close();
        renderer.reset();
        window.close();
    }
    stop_sdl();
    return code;
}

}  // namespace skv
