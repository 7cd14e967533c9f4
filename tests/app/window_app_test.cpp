// The window's loop: fixed world steps at any frame rate, frames drawn between them, the
// size it opens at, fullscreen.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/window_app.hpp"
#include "common/memory_store.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "formats/replay_file.hpp"
#include "platform/audio_clip_bank.hpp"
#include "platform/audio_mixer.hpp"
#include "platform/renderer.hpp"
#include "platform/sdl_input.hpp"
#include "platform/window_state.hpp"
#include "platform_support/render_test_support.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/intro_switch.hpp"
#include "ride/path_mover.hpp"
#include "scenes/active_race.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"
#include "session/replay_player.hpp"
#include "session/replay_recorder.hpp"
#include "session/replay_store.hpp"

namespace skv {
namespace {

struct RaceState {
    long steps = 0;
    Vec3 position;
    float speed = 0, lane_offset = 0;
    double game_time = 0;
};

const LevelList& shipped_levels() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

void start_race(World& w) {
    SceneCatalog::register_scenes(w, shipped_levels());
    ASSERT_TRUE(w.load_scene_now("Level_1"));
}

// The same touches at the same steps, however the steps fall into frames: the swipe that
// skips the intro, then, once the start's "GO!" has let the bike go, a boost and lane swipes.
void script(World& w) {
    switch (w.clock().frame_count()) {
        case 90:
        case 700:
            w.input().queue_swipe(SwipeDirection::right);
            break;
        case 800:
            w.input().queue_swipe(SwipeDirection::up);
            break;
        case 1020:
            w.input().queue_swipe(SwipeDirection::left);
            break;
        default:
            break;
    }
}

RaceState state_of(World& w) {
    RaceState s;
    s.steps = w.clock().frame_count();
    s.game_time = w.clock().time();
    const RaceRig* rig = w.statics<ActiveRace>().live();
    EXPECT_NE(rig, nullptr);
    if (!rig) return s;
    s.position = rig->bike->position();
    s.lane_offset = rig->bike->local_position().x;
    if (const auto* m = rig->carrier->get_component<hoMove>()) s.speed = m->speed;
    return s;
}

RaceState headless(long steps) {
    World w(7);
    start_race(w);
    for (long i = 0; i < steps; ++i) {
        script(w);
        w.step(WindowApp::kStep);
    }
    return state_of(w);
}

// Feeds the window's loop drawn frames of the given lengths.
RaceState windowed(const std::vector<double>& frames) {
    World w(7);
    start_race(w);
    WindowApp app;
    for (double f : frames) app.advance(w, f, script, nullptr);
    return state_of(w);
}

std::vector<double> frames_at(double fps, double seconds) {
    return std::vector<double>(size_t(fps * seconds + 0.5), 1.0 / fps);
}

TEST(WindowAppFixedStep, ARaceIsTheSameAtAnyFrameRate) {
    struct Case {
        const char* name;
        std::vector<double> frames;
        long steps;
    };
    std::vector<double> stalled = frames_at(60, 10);
    stalled.push_back(2.0);  // a stall: five steps, the rest dropped
    for (double f : frames_at(60, 10)) stalled.push_back(f);
    std::vector<double> uneven;
    for (int i = 0; i < 900; ++i) uneven.push_back(i % 3 == 0 ? 0.004 : i % 3 == 1 ? 0.021 : 0.025);
    const Case cases[] = {
        {"30 fps", frames_at(30, 20), 1200},
        {"60 fps", frames_at(60, 20), 1200},
        {"144 fps", frames_at(144, 20), 1200},
        {"stall", stalled, 1205},
        {"uneven", uneven, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceState want = headless(c.steps);
        RaceState got = windowed(c.frames);
        EXPECT_EQ(got.steps, c.steps);
        EXPECT_EQ(got.position, want.position);
        EXPECT_EQ(got.speed, want.speed);
        EXPECT_EQ(got.lane_offset, want.lane_offset);
        EXPECT_EQ(got.game_time, want.game_time);
    }
    // The script really moved the bike: a lane change and a boost happened.
    RaceState end = headless(1200);
    EXPECT_GT(end.speed, 0);
    EXPECT_NE(headless(750).lane_offset, 0);
}

TEST(WindowAppFixedStep, StepsPerFrameAreCappedAndAStallIsDropped) {
    World w;
    WindowApp app;
    int before = 0, after = 0;
    auto count_before = [&](World&) { ++before; };
    auto count_after = [&](World&) { ++after; };
    EXPECT_EQ(app.advance(w, 0.004, count_before, count_after), 0);  // carried over
    EXPECT_EQ(app.advance(w, 0.013, count_before, count_after), 1);
    EXPECT_EQ(app.advance(w, 10.0, count_before, count_after), WindowApp::kMaxStepsPerFrame);
    EXPECT_EQ(app.advance(w, 1.0 / 60, count_before, count_after), 1);  // nothing owed
    EXPECT_EQ(app.advance(w, -1.0, count_before, count_after), 0);
    EXPECT_EQ(before, 2 + WindowApp::kMaxStepsPerFrame);
    EXPECT_EQ(after, before);
    EXPECT_EQ(w.clock().frame_count(), before);
    EXPECT_FLOAT_EQ(w.clock().unscaled_delta_time(), float(WindowApp::kStep));
    // A world that asks to quit takes no further step in that frame.
    auto quit = [](World& x) { x.set_quit_requested(); };
    EXPECT_EQ(app.advance(w, 0.05, nullptr, quit), 1);
}

// Frames drawn at 60 Hz or slower show the latest step as it is (a blend of 1); faster ones
// are placed between the steps by the time carried over.
TEST(WindowAppFixedStep, OnlyFramesFasterThanStepsDrawBetweenThem) {
    struct Case {
        const char* name;
        double fps;
        bool between;
    };
    const Case cases[] = {
        {"60 Hz", 60, false},  {"59.94 Hz", 59.94, false}, {"61 Hz", 61, false},
        {"30 Hz", 30, false},  {"75 Hz", 75, true},        {"120 Hz", 120, true},
        {"144 Hz", 144, true},
    };
    for (const Case& c : cases) {
        World w;
        WindowApp app;
        int blended = 0;
        for (int f = 0; f < 120; ++f) {
            app.advance(w, 1 / c.fps, nullptr, nullptr);
            const float alpha = app.draw_blend(1 / c.fps);
            // The carried time as a share of a step.
            const double carried = std::fmod(f + 1, c.fps / 60) * 60 / c.fps;
            if (f < 10) continue;  // the frame rate is still being learnt
            if (c.between) {
                // On a step's boundary 0 and 1 are the same moment (the step before it).
                const double off = std::fabs(alpha - carried);
                EXPECT_LT(std::min(off, 1 - off), 1e-3) << c.name << " frame " << f;
            } else {
                EXPECT_EQ(alpha, 1.0f) << c.name << " frame " << f;
            }
            blended += alpha < 1;
        }
        EXPECT_EQ(blended > 0, c.between) << c.name;
    }
}

SDL_Event key_down(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

// A window run recorded through the window's own step hooks, at an uneven frame rate, with
// keys (lane buttons, the back key, Enter on the focused button) and a swipe, and replayed
// headless as simulate does: the same summary.
TEST(WindowAppReplay, ARecordedWindowRunReplaysHeadlessToTheSameSummary) {
    MemoryStore saved;
    saved.set_int(keys::play_help_boost_motion, 1);
    saved.set_int(keys::Score, 300);
    ReplayStore store(saved);
    World w(7);
    w.set_store(&store);
    SceneCatalog::register_scenes(w, shipped_levels());
    RaceSimulation::Tally tally;
    tally.begin(w);
    ReplayRecorder recorder;
    SimulationOptions header;
    header.level = 1;
    header.seed = 7;
    recorder.start(w, ReplayRecorder::header_of(header, "0123456789abcdef"));
    ASSERT_TRUE(w.load_scene_now("Level_1"));

    SdlInput input;
    WindowConfig cfg;
    cfg.recorder = &recorder;
    cfg.after_step = [&tally](World& x) { tally.after_step(x); };
    AudioClipBank bank = AudioClipBank::synthesized(WindowApp::kStepAudioRate);
    AudioMixer step_audio(bank, WindowApp::kStepAudioRate);
    const auto before = WindowApp::before_step(input, cfg);
    const auto after = WindowApp::after_step(input, cfg, &step_audio);
    WindowApp app;
    SdlInput::Actions actions;
    for (int frame = 0; frame < 1500; ++frame) {
        input.set_sizes(1280, 720, 1280, 720);
        w.input().set_screen_size({frame < 700 ? 1280.0f : 1000.0f, 720});
        switch (frame) {
            case 500:
                input.handle(key_down(SDLK_RIGHT), w.input(), actions);
                break;
            case 520:
                input.handle(key_down(SDLK_UP), w.input(), actions);  // a boost
                break;
            case 800:
                input.handle(key_down(SDLK_ESCAPE), w.input(), actions);  // pause
                break;
            case 860:  // the first Enter finds the main button, the second presses it
            case 880:
                input.handle(key_down(SDLK_RETURN), w.input(), actions);
                break;
            case 1000:
                input.handle(key_down(SDLK_LEFT), w.input(), actions);
                input.handle(key_down(SDLK_LEFT), w.input(), actions);
                break;
            default:
                break;
        }
        app.advance(w, frame % 3 == 0 ? 0.004 : frame % 3 == 1 ? 0.021 : 0.025, before, after);
    }
    recorder.stop(w);
    SimulationSummary windowed;
    RaceSimulation::summarize(w, header, tally, windowed);
    ASSERT_EQ(windowed.pauses, 1) << "the back key paused the race";
    ASSERT_NE(windowed.lane_offset, 0);
    const std::string text = ReplayFile::write(recorder.finish(store.found(), windowed.to_json()));
    EXPECT_NE(text.find(" l right"), std::string::npos) << text;
    EXPECT_NE(text.find(" s 1000 720"), std::string::npos) << text;
    EXPECT_NE(text.find(" p "), std::string::npos) << "Enter's click: " << text;

    Replay replay;
    std::string error;
    ASSERT_TRUE(ReplayFile::parse(text, "window.replay", "", replay, error)) << error;
    ReplayPlayer player(replay);
    MemoryStore replay_store;
    SimulationOptions o;
    player.set_up(o, replay_store);
    AudioMixer mixer(bank, WindowApp::kStepAudioRate);
    o.after_step = [&mixer](World& x) { mixer.update(x, nullptr, WindowApp::kStepAudioRate / 60); };
    World headless(o.seed);
    player.start(headless);
    SimulationSummary replayed;
    ASSERT_TRUE(RaceSimulation::run_in(headless, shipped_levels(), o, replayed, error)) << error;
    replayed.wall_seconds = windowed.wall_seconds;
    EXPECT_EQ(replayed.to_json(), windowed.to_json());
    EXPECT_TRUE(player.problems().empty()) << player.problems().front();
}

class WindowAppScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        if (!test::ensure_display(why)) GTEST_SKIP() << "no display: " << why;
        dir = std::filesystem::path(test::temp_png("window-app")).replace_extension("");
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The picture of a frame (the second by default) of an empty world.
    test::Picture shot(WindowConfig cfg, int frames = 2, World* world = nullptr) {
        World own;
        World& w = world ? *world : own;
        cfg.vsync = false;
        cfg.screenshot_frames = frames;
        cfg.screenshot_path = (dir / "shot.png").string();
        EXPECT_EQ(WindowApp().run(w, cfg), 0);
        test::Picture pic;
        EXPECT_TRUE(pic.load(cfg.screenshot_path));
        return pic;
    }
    void write_state(const std::string& text) {
        std::ofstream(dir / WindowState::file_name) << text;
    }
    std::filesystem::path dir;
};

TEST_F(WindowAppScreen, OpensAtTheRememberedSizeOrOneThatFits) {
    WindowConfig cfg;
    cfg.fit_display = true;
    cfg.data_dir = dir.string();
    struct Case {
        const char* file;
        int width, height;
    };
    // The private display is square (1920 x 1920): the usual size fits as it is.
    const Case cases[] = {
        {nullptr, 1280, 720},
        {"width = 800\nheight = 600\nfullscreen = false\n", 800, 600},
        {"width = 9000\nheight = 700\n", 1920, 700},             // shrunk to the display
        {"width = 800\nheight = \"tall\"\n", 1280, 720},         // damaged: ignored
        {"width = 800\n", 1280, 720},                            // half a size: ignored
        {"width = 800\nheight = 600\ncolour = 1\n", 1280, 720},  // unknown field: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        std::filesystem::remove(dir / WindowState::file_name);
        if (c.file) write_state(c.file);
        test::Picture pic = shot(cfg);
        EXPECT_EQ(pic.width, c.width);
        EXPECT_EQ(pic.height, c.height);
        // What the window had is kept for the next run.
        WindowState kept;
        std::string message;
        ASSERT_TRUE(WindowState::load((dir / WindowState::file_name).string(), kept, message))
            << message;
        EXPECT_EQ(kept.width, c.width);
        EXPECT_EQ(kept.height, c.height);
        EXPECT_FALSE(kept.fullscreen);
    }
    // Without fitting, the configured size stands and nothing is written.
    std::filesystem::remove(dir / WindowState::file_name);
    cfg.fit_display = false;
    cfg.width = 640;
    cfg.height = 480;
    test::Picture pic = shot(cfg);
    EXPECT_EQ(pic.width, 640);
    EXPECT_FALSE(std::filesystem::exists(dir / WindowState::file_name));
}

TEST_F(WindowAppScreen, FullscreenCoversTheDisplayWithoutAWindowManager) {
    WindowConfig cfg;
    cfg.fit_display = true;
    cfg.data_dir = dir.string();
    write_state("width = 800\nheight = 600\nfullscreen = true\n");
    test::Picture pic = shot(cfg);
    EXPECT_EQ(pic.width, 1920);
    EXPECT_EQ(pic.height, 1920);
    // The windowed size stays remembered beside the fullscreen state.
    WindowState kept;
    std::string message;
    ASSERT_TRUE(WindowState::load((dir / WindowState::file_name).string(), kept, message));
    EXPECT_TRUE(kept.fullscreen);
    EXPECT_EQ(kept.width, 800);
    EXPECT_EQ(kept.height, 600);
}

TEST_F(WindowAppScreen, F11AndAltEnterToggleFullscreenAndBack) {
    WindowConfig cfg;
    cfg.fit_display = true;
    cfg.data_dir = dir.string();
    struct Case {
        std::vector<long> presses;  // steps after which a toggle key goes down
        bool alt_enter;
        int width, height;
    };
    const Case cases[] = {
        {{1}, false, 1920, 1920},
        {{1, 3}, false, 800, 600},
        {{2}, true, 1920, 1920},
    };
    for (const Case& c : cases) {
        write_state("width = 800\nheight = 600\n");
        cfg.after_step = [&c](World& w) {
            for (long at : c.presses)
                if (w.clock().frame_count() == at) {
                    SDL_Event e{};
                    e.type = SDL_KEYDOWN;
                    e.key.keysym.sym = c.alt_enter ? SDLK_RETURN : SDLK_F11;
                    e.key.keysym.mod = c.alt_enter ? KMOD_LALT : KMOD_NONE;
                    SDL_PushEvent(&e);
                }
        };
        test::Picture pic = shot(cfg, 6);
        EXPECT_EQ(pic.width, c.width);
        EXPECT_EQ(pic.height, c.height);
        WindowState kept;
        std::string message;
        ASSERT_TRUE(WindowState::load((dir / WindowState::file_name).string(), kept, message));
        EXPECT_EQ(kept.fullscreen, c.width == 1920);
        EXPECT_EQ(kept.width, 800);
        EXPECT_EQ(kept.height, 600);
    }
}

// At 120 Hz every other frame falls halfway between two steps: it draws the camera and the
// bike halfway between where the steps left them; a frame that takes a step draws the step
// before it (a step late, so that the next frame can go on from there).
TEST_F(WindowAppScreen, At120HzFramesBetweenStepsDrawTheCameraAndBikeBetweenThem) {
    // A race as a returning player rides it: no intro, no help page stops it.
    MemoryStore store;
    for (std::string_view key :
         {keys::play_help, keys::play_help_boost_motion, keys::play_help_slow_motion})
        store.set_int(key, 1);
    World w(7);
    w.set_store(&store);
    handle_intro_and_play::ist_time(w) = false;
    start_race(w);
    for (int i = 0; i < 600; ++i) w.step(WindowApp::kStep);  // under way, after the start
    const RaceRig* rig = w.statics<ActiveRace>().live();
    ASSERT_NE(rig, nullptr);
    const Handle<GameObject> camera = rig->camera;
    // The bike's body: a shown mesh under the bike.
    Handle<MeshRenderer> bike;
    for (MeshRenderer* r : w.all_of<MeshRenderer>()) {
        bool under = false;
        for (const GameObject* o = &r->game_object(); o && !under; o = o->parent())
            under = o == rig->bike.get();
        if (under && r->mesh && r->enabled() && r->game_object().active_in_hierarchy()) {
            bike = r;
            break;
        }
    }
    ASSERT_TRUE(camera && bike);

    struct Kept {
        long step;
        Vec3 camera, bike;
    };
    std::vector<Kept> steps, frames;
    WindowConfig cfg;
    cfg.width = 320;
    cfg.height = 240;
    cfg.vsync = false;
    cfg.frame_seconds = [] { return 1.0 / 120; };
    cfg.after_step = [&](World& x) {
        const Mat4 m = bike->game_object().world_matrix();
        steps.push_back({x.clock().frame_count(), camera->position(), {m.m[12], m.m[13], m.m[14]}});
    };
    cfg.after_draw = [&](World& x, const Renderer& r) {
        Mat4 m;
        EXPECT_TRUE(r.scene().drawn_model(*bike, m));
        frames.push_back(
            {x.clock().frame_count(), r.scene().view().position(), {m.m[12], m.m[13], m.m[14]}});
        if (frames.size() == 40) x.set_quit_requested();
    };
    EXPECT_EQ(WindowApp().run(w, cfg), 0);
    ASSERT_EQ(frames.size(), 40u);

    auto near = [](Vec3 a, Vec3 b) { return distance(a, b) < 1e-3f; };
    int between = 0;
    for (size_t f = 4; f < frames.size(); ++f) {
        // The steps this frame lies between: the latest, and the one before it.
        ASSERT_GE(steps.size(), 2u);
        size_t k = 0;
        while (k < steps.size() && steps[k].step < frames[f].step) ++k;
        ASSERT_LT(k, steps.size());
        ASSERT_GE(k, 1u);
        const Kept& a = steps[k - 1];
        const Kept& b = steps[k];
        const bool stepped = frames[f].step != frames[f - 1].step;
        for (auto part : {&Kept::camera, &Kept::bike}) {
            const Vec3 from = a.*part, to = b.*part, drawn = frames[f].*part;
            ASSERT_GT(distance(from, to), 0.05f) << "the race stands still";
            if (stepped) {
                EXPECT_TRUE(near(drawn, from)) << "frame " << f;
            } else {
                EXPECT_TRUE(near(drawn, (from + to) * 0.5f)) << "frame " << f;
                EXPECT_LT(distance(drawn, from), distance(from, to));
                EXPECT_LT(distance(drawn, to), distance(from, to));
                ++between;
            }
        }
    }
    EXPECT_GE(between, 2 * 16);
}

TEST_F(WindowAppScreen, F12SavesAPictureInTheDataDirectoryAndSaysSo) {
    WindowConfig cfg;
    cfg.data_dir = dir.string();
    cfg.width = 320;
    cfg.height = 240;
    cfg.after_step = [](World& w) {
        if (w.clock().frame_count() != 1) return;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F12;
        SDL_PushEvent(&e);
    };
    World w;
    shot(cfg, 3, &w);
    std::vector<std::filesystem::path> saved;
    for (const auto& f : std::filesystem::directory_iterator(dir / "screenshots"))
        saved.push_back(f.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".png");
    test::Picture pic;
    ASSERT_TRUE(pic.load(saved[0].string()));
    EXPECT_EQ(pic.width, 320);
    EXPECT_TRUE(w.log().contains("Screenshot saved: " + saved[0].string()));
}

}  // namespace
}  // namespace skv
