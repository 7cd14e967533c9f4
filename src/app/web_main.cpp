// Skarvello in the browser: the game from its first screen, one frame per animation frame,
// the saved store in IndexedDB.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/run_context.hpp"
#include "app/simulation.hpp"
#include "app/window_app.hpp"
#include "common/world.hpp"
#include "platform/audio_clip_bank.hpp"
#include "platform/audio_mixer.hpp"
#include "platform/audio_output.hpp"
#include "platform/notice_overlay.hpp"
#include "platform/renderer.hpp"
#include "platform/sdl_input.hpp"
#include "platform/sdl_window.hpp"
#include "platform/sqlite_store.hpp"
#include "platform/web_storage.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

// The page's folder for the saved store and the analytics log, kept in IndexedDB.
constexpr const char* kDataDir = "/data";

// The page's size in CSS pixels: the canvas fills it.
void page_size(int& w, int& h) {
    double cw = 0, ch = 0;
    emscripten_get_element_css_size("#canvas", &cw, &ch);
    // A size below one pixel, such as the initial 0 when the query gives nothing, falls back to
    // 1280 by 720. Fractions are cut: 799.6 becomes 799.
    w = cw >= 1 ? int(cw) : 1280;
    h = ch >= 1 ? int(ch) : 720;
}

// Lets the browser drive the game, since a page cannot block in a loop of its own. frame() returns
// at once until the storage is ready, calls start() a single time, and from then on hands each
// call to play_frame(). The step callbacks hold references to members, so the object must stay at
// one address while frames arrive.
class WebGame {
  public:
    // One animation frame: waits for the storage, then starts, then plays.
    void frame() {
        if (!started_) {
            if (!skv::WebStorage::ready()) return;
            // Set before start() runs, so that it is tried once whatever comes of it; a failed
            // start also ends the loop.
            started_ = true;
            if (!start()) {
                emscripten_cancel_main_loop();
                return;
            }
        }
        play_frame();
    }

  private:
    bool start() {
        skv::CommandLine cmd;
        skv::LevelList levels;
        int level = 0;
        if (skv::Simulation::levels_for(cmd, levels, level, stderr)) return false;
        const bool saving = !skv::WebStorage::failed();
        if (saving)
            run_.open_saved(kDataDir);
        else
            run_.use_values();
        // Kept until the first step, because the overlay that shows them does not exist yet.
        opening_ = run_.take_opening();
        if (!saving)
            opening_.push_back(
                "This browser keeps no saved data: progress lasts until the page "
                "is closed.");
        world_ = &run_.make_world(uint64_t(std::random_device{}()));
        world_->log().set_echo(stderr);
        skv::SceneCatalog::register_scenes(*world_, levels);
        run_.make_ads(cmd, saving ? kDataDir : "");
        world_->load_scene_now("bef_menu");
        run_.use_desktop_device(std::nullopt);

        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "skarvello: %s\n", SDL_GetError());
            return false;
        }
        int w = 0, h = 0;
        page_size(w, h);
        std::string error;
        if (!window_.open(config_.title, w, h, false, true, error)) {
            std::fprintf(stderr, "skarvello: %s\n", error.c_str());
            return false;
        }
        renderer_ = std::make_unique<skv::Renderer>();
        if (!renderer_->init(error)) {
            std::fprintf(stderr, "skarvello: cannot draw: %s\n", error.c_str());
            return false;
        }
        skv::SqliteStore* saved = run_.saved();
        // The opening notices go out on the first step and the list is emptied, so they are shown
        // once; `saved` is null when the browser keeps no data.
        config_.after_step = [this, saved](skv::World& wd) {
            for (const std::string& n : opening_) run_.overlay().show(wd, n);
            opening_.clear();
            if (saved)
                for (const std::string& n : saved->take_notices()) wd.device().notice(n);
            run_.overlay().update(wd);
        };
        before_ = skv::WindowApp::before_step(input_, config_);
        const auto after_only = skv::WindowApp::after_step(input_, config_, nullptr);
        // after_only is captured by value: it is a local of start(), while after_ is called long
        // after start() has returned.
        after_ = [this, after_only](skv::World& wd) {
            after_only(wd);
            renderer_->keep_step(wd);
        };
        // Taken last, so the time spent starting up does not count as game time in the first
        // frame.
        last_ = emscripten_get_now();
        return true;
    }

    void play_frame() {
        skv::World& world = *world_;
        int ww = 0, wh = 0, dw = 0, dh = 0;
        page_size(ww, wh);
        window_.window_size(dw, dh);
        if (dw != ww || dh != wh) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), ww, wh);
        // Read back rather than assumed after the resize. The input needs both the window's size
        // and the drawable size, while the world's screen and the drawing use the drawable one.
        window_.window_size(ww, wh);
        window_.drawable_size(dw, dh);
        input_.set_sizes(ww, wh, dw, dh);
        world.input().set_screen_size({float(dw), float(dh)});
        skv::SdlInput::Actions actions;
        SDL_Event e;
        while (SDL_PollEvent(&e)) input_.handle(e, world.input(), actions);

        const double now = emscripten_get_now();
        // The browser's clock gives milliseconds, and advance() takes seconds.
        const double dt = (now - last_) / 1000.0;
        last_ = now;
        app_.advance(world, dt, before_, after_);
        if (world.quit_requested()) {
            quit();
            return;
        }
        renderer_->draw(world, dw, dh, app_.draw_blend(dt));

        // There is no mixer until the second frame has been drawn, so the third is the first with
        // sound.
        if (mixer_) {
            const int n = output_.frames_wanted(dt);
            samples_.resize(size_t(n) * 2);
            mixer_->sync(world);
            mixer_->mix(output_.silent() ? nullptr : samples_.data(), n);
            mixer_->report();
            output_.submit(samples_.data(), n);
        }
        window_.swap();
        if (++frames_ == 1) {
            const double ms = emscripten_get_now();
            std::printf("skarvello: first frame at %.0f ms\n", ms);
            std::fflush(stdout);
        } else if (frames_ == 2) {
            // Sound starts once a frame shows; the browser lets it play after a touch or key.
            output_.open();
            bank_ = skv::AudioClipBank::synthesized();
            for (const std::string& p : bank_.problems())
                std::fprintf(stderr, "skarvello: %s\n", p.c_str());
            mixer_ = std::make_unique<skv::AudioMixer>(bank_, output_.sample_rate());
            samples_.reserve(size_t(output_.sample_rate()) + 64);
        }
        // A changed commit count means the saved file was written since the last look, so several
        // commits within one frame cost one sync and frames without a commit cost none.
        if (skv::SqliteStore* saved = run_.saved(); saved && saved->commits() != commits_) {
            commits_ = saved->commits();
            skv::WebStorage::sync();
        }
    }

    void quit() {
        // The loop is stopped before the run is taken apart, so no later frame plays a world
        // without its device. finish() flushes the saved file, and the sync follows it to carry
        // those last writes to IndexedDB.
        emscripten_cancel_main_loop();
        run_.finish();
        skv::WebStorage::sync();
        output_.close();
    }

    bool started_ = false;
    skv::RunContext run_{stderr};
    skv::World* world_ = nullptr;
    std::vector<std::string> opening_;
    skv::WindowConfig config_;
    skv::SdlWindow window_;
    std::unique_ptr<skv::Renderer> renderer_;
    skv::SdlInput input_;
    skv::WindowApp app_;
    skv::AudioOutput output_;
    skv::AudioClipBank bank_;
    std::unique_ptr<skv::AudioMixer> mixer_;
    std::vector<float> samples_;
    std::function<void(skv::World&)> before_, after_;
    double last_ = 0;
    long frames_ = 0;
    uint64_t commits_ = 0;
};

}  // namespace

int main() {
    skv::WebStorage::mount(kDataDir);
    // The game lives as long as the page.
    auto* game = new WebGame();
    // A rate of 0 follows the browser's animation frames, and the final false lets the call return
    // at once. main() then ends while the frames go on, which is why the game is on the heap and
    // not a local.
    emscripten_set_main_loop_arg([](void* g) { static_cast<WebGame*>(g)->frame(); }, game, 0,
                                 false);
    return 0;
}
