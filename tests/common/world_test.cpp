/*
 * Checks the frame loop of World and the objects it owns: lifecycle order, changes made during a
 * frame, deferred destruction, lookups, transforms, scene loads and the clock. The lifecycle tests
 * attach small probe components that append to a journal owned by the test, then compare the
 * journal with the order expected. The usual path is to build objects, call finish_setup(), then
 * call step() once per frame. Destroying an object and load_scene() take effect at the end of a
 * step, so those tests look both before and after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/memory_store.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

// Records its lifecycle calls into a shared journal.
class Recorder : public Component {
  public:
    std::vector<std::string>* journal = nullptr;
    std::string id;
    void note(const char* what) {
        if (journal) journal->push_back(id + ":" + what);
    }
    void awake() override { note("awake"); }
    void on_start() override { note("start"); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void update() override { note("update"); }
    void on_destroy() override { note("destroy"); }
};

// The journal is attached after add_component() returns, so a lifecycle call made inside
// add_component() would go unrecorded. The tests can still expect awake entries because awake
// comes later than that.
Recorder& add_recorder(GameObject& o, std::vector<std::string>& j, std::string id) {
    auto& r = o.add_component<Recorder>();
    r.journal = &j;
    r.id = std::move(id);
    return r;
}

TEST(World, LifecycleRunsAwakeEnableStartThenUpdatesInCreationOrder) {
    World w;
    std::vector<std::string> j;
    GameObject& a = w.create_object("a");
    GameObject& b = w.create_object("b");
    // The component on b is added first although object a is older, so the journal shows that the
    // order follows the components, not their objects.
    add_recorder(b, j, "b");
    add_recorder(a, j, "a");
    w.finish_setup();
    w.step(test::kFrame);
    w.step(test::kFrame);
    // Awake and enable run as a pair for one component before the next one gets its turn, whereas
    // both starts come before the first update.
    EXPECT_EQ(
        j, (std::vector<std::string>{"b:awake", "b:enable", "a:awake", "a:enable", "b:start",
                                     "a:start", "b:update", "a:update", "b:update", "a:update"}));
}

TEST(World, InactiveObjectsAndDisabledComponentsDoNotUpdate) {
    World w;
    std::vector<std::string> j;
    GameObject& parent = w.create_object("parent");
    GameObject& child = w.create_object("child", &parent);
    auto& r = add_recorder(child, j, "c");
    parent.set_active(false);
    w.finish_setup();
    w.step(test::kFrame);
    EXPECT_TRUE(j.empty()) << "awake waits until the object is active";
    // Awake, enable, start and update all follow within this activation and the next step, since
    // the awake was held back rather than skipped.
    parent.set_active(true);
    w.step(test::kFrame);
    r.set_enabled(false);
    w.step(test::kFrame);
    EXPECT_EQ(
        j, (std::vector<std::string>{"c:awake", "c:enable", "c:start", "c:update", "c:disable"}));
    EXPECT_FALSE(child.active_in_hierarchy() && r.is_active_and_enabled());
}

// Notes its starts and updates as "id:start" and "id"; runs a one-off action in its update.
class Stepper : public Component {
  public:
    explicit Stepper(int order = 0) : order_value(order) {}
    // Not checked for null, unlike in Recorder, so it has to be set before the first start or
    // update; add_stepper() does this.
    std::vector<std::string>* journal = nullptr;
    std::string id;
    std::function<void()> act;
    int order_value;
    int update_order() const override { return order_value; }
    void on_start() override { journal->push_back(id + ":start"); }
    void update() override {
        journal->push_back(id);
        // The action is emptied before it is called, so it runs in one frame only, and the
        // function taken out lives until its call returns.
        if (act) std::exchange(act, nullptr)();
    }
};

// Has no per-frame step of its own.
class Idle : public Component {};

Stepper& add_stepper(GameObject& o, std::vector<std::string>& j, std::string id, int order = 0) {
    auto& s = o.add_component<Stepper>(order);
    s.journal = &j;
    s.id = std::move(id);
    return s;
}

std::string joined(const std::vector<std::string>& v) {
    std::ostringstream out;
    for (size_t i = 0; i < v.size(); ++i) out << (i ? " " : "") << v[i];
    return out.str();
}

// The place of the target in the walk decides what a change does. A target still ahead of the
// actor feels it in the same frame; one behind has already been passed and feels it in the next.
// Two things wait regardless: a component that has not started needs the next frame's start pass
// first, and a destroyed object keeps updating until the frame ends.
TEST(World, ChangesMadeDuringTheUpdateWalkActAsInAWalkOverAllComponents) {
    enum class Act {
        add_before,
        add_after,
        enable,
        enable_unstarted,
        disable,
        destroy_component,
        destroy_object,
        activate_parent,
        deactivate_parent
    };
    struct Case {
        const char* what;
        Act act;
        bool ahead;          // the target updates after the actor "a" (else before it)
        const char* frame2;  // the frame in which "a" acts
        const char* frame3;
    };
    // x, then the target t when behind, then the actor a, then t when ahead, then z.
    const Case cases[] = {
        {"add, lower order", Act::add_before, true, "x a t z", "n:start n x a t z"},
        {"add, same order", Act::add_after, true, "x a t z", "n:start x a t z n"},
        {"enable ahead", Act::enable, true, "x a t z", "x a t z"},
        {"enable behind", Act::enable, false, "x a z", "x t a z"},
        {"enable, never started, ahead", Act::enable_unstarted, true, "x a z", "t:start x a t z"},
        {"disable ahead", Act::disable, true, "x a z", "x a z"},
        {"disable behind", Act::disable, false, "x t a z", "x a z"},
        {"destroy component ahead", Act::destroy_component, true, "x a z", "x a z"},
        {"destroy component behind", Act::destroy_component, false, "x t a z", "x a z"},
        {"destroy object ahead", Act::destroy_object, true, "x a t z", "x a z"},
        {"destroy object behind", Act::destroy_object, false, "x t a z", "x a z"},
        {"activate parent ahead", Act::activate_parent, true, "x a t z", "x a t z"},
        {"activate parent behind", Act::activate_parent, false, "x a z", "x t a z"},
        {"deactivate parent ahead", Act::deactivate_parent, true, "x a z", "x a z"},
        {"deactivate parent behind", Act::deactivate_parent, false, "x t a z", "x a z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        std::vector<std::string> j;
        add_stepper(w.create_object("x"), j, "x");
        GameObject& parent = w.create_object("parent");
        Stepper* t = nullptr;
        auto make_target = [&] { t = &add_stepper(w.create_object("t", &parent), j, "t"); };
        if (!c.ahead) make_target();
        Stepper& a = add_stepper(w.create_object("a"), j, "a");
        if (c.ahead) make_target();
        add_stepper(w.create_object("z"), j, "z");
        // Disabled before the first frame, so the target has no start behind it when the actor
        // enables it, and frame 3 begins with t:start.
        if (c.act == Act::enable_unstarted) t->set_enabled(false);
        w.finish_setup();
        w.step(test::kFrame);
        // Turned off after frame 1, by which time the target has started; that is why no t:start
        // appears in these rows.
        if (c.act == Act::enable) t->set_enabled(false);
        if (c.act == Act::activate_parent) parent.set_active(false);
        a.act = [&] {
            switch (c.act) {
                case Act::add_before:
                case Act::add_after:
                    // Order -1 places n before x, which has order 0, while order 0 places it last
                    // as the newest component.
                    add_stepper(w.create_object("n"), j, "n", c.act == Act::add_before ? -1 : 0);
                    break;
                case Act::enable:
                case Act::enable_unstarted:
                    t->set_enabled(true);
                    break;
                case Act::disable:
                    t->set_enabled(false);
                    break;
                case Act::destroy_component:
                    w.destroy(*t);
                    break;
                case Act::destroy_object:
                    w.destroy(t->game_object());
                    break;
                case Act::activate_parent:
                    parent.set_active(true);
                    break;
                case Act::deactivate_parent:
                    parent.set_active(false);
                    break;
            }
        };
        j.clear();
        w.step(test::kFrame);
        EXPECT_EQ(joined(j), c.frame2);
        j.clear();
        w.step(test::kFrame);
        EXPECT_EQ(joined(j), c.frame3);
    }
}

TEST(World, UpdatesRunByOrderValueThenCreationOrderAndStartsInCreationOrder) {
    World w;
    std::vector<std::string> j;
    GameObject& o = w.create_object("o");
    add_stepper(o, j, "late", 5);
    add_stepper(o, j, "first", -1);
    add_stepper(w.create_object("p"), j, "late2", 5);
    add_stepper(o, j, "plain");
    w.finish_setup();
    w.step(test::kFrame);
    // Starts follow creation order whatever the order value is. Updates sort as -1, 0, 5, 5, and
    // the tie between late and late2 goes to the older one, even though they sit on different
    // objects.
    EXPECT_EQ(joined(j), "late:start first:start late2:start plain:start first plain late late2");
}

TEST(World, WalksOnlyComponentsThatStartOrUpdate) {
    World w;
    std::vector<std::string> j;
    for (int i = 0; i < 50; ++i) w.create_object("idle").add_component<Idle>();
    add_stepper(w.create_object("s"), j, "s");
    w.finish_setup();
    // 50 idle components and one stepper wait for their start: 50 + 1 = 51.
    EXPECT_EQ(w.start_list_size(), 51u);
    test::run_frames(w, 2);
    EXPECT_EQ(w.start_list_size(), 0u);
    EXPECT_EQ(w.update_list_size(), 1u) << "kinds without an update drop out after one call";
    EXPECT_EQ(joined(j), "s:start s s");
}

TEST(World, KindListsFollowCreationAndDestruction) {
    World w;
    GameObject& a = w.create_object("a");
    GameObject& b = w.create_object("b", &a);
    GameObject& c = w.create_object("c");
    MeshRenderer& ra = a.add_component<MeshRenderer>();
    MeshRenderer& rb = b.add_component<MeshRenderer>();
    b.add_component<Idle>();
    MeshRenderer& rc = c.add_component<MeshRenderer>();
    w.finish_setup();
    auto list = [&] {
        std::vector<const MeshRenderer*> v;
        for (const MeshRenderer* r : w.all_of<MeshRenderer>()) v.push_back(r);
        return v;
    };
    EXPECT_EQ(list(), (std::vector<const MeshRenderer*>{&ra, &rb, &rc}));
    EXPECT_EQ(b.get_of_kind<MeshRenderer>(), &rb);
    // Only the component goes; its object c stays and gets a new renderer further down.
    w.destroy(rc);
    EXPECT_EQ(list(), (std::vector<const MeshRenderer*>{&ra, &rb})) << "gone at once";
    // Takes the child b along, which leaves c as the one object after the step.
    w.destroy(a);
    w.step(test::kFrame);
    EXPECT_TRUE(list().empty());
    EXPECT_EQ(w.objects().size(), 1u);
    MeshRenderer& rd = c.add_component<MeshRenderer>();
    EXPECT_EQ(list(), (std::vector<const MeshRenderer*>{&rd}));
}

TEST(World, DestructionIsDeferredAndHandlesReadEmptyAfterwards) {
    World w;
    std::vector<std::string> j;
    GameObject& root = w.create_object("root");
    GameObject& kid = w.create_object("kid", &root);
    auto& r = add_recorder(kid, j, "k");
    w.finish_setup();
    Handle<GameObject> hr(&root), hk(&kid);
    Handle<Recorder> hc(&r);
    w.step(test::kFrame);
    w.destroy(root);
    EXPECT_TRUE(hr && hk && hc) << "still there until the end of the frame";
    EXPECT_EQ(w.find("root"), nullptr) << "but no longer found";
    w.step(test::kFrame);
    EXPECT_FALSE(hr);
    EXPECT_FALSE(hk);
    EXPECT_FALSE(hc);
    EXPECT_EQ(j.back(), "k:destroy");
    EXPECT_TRUE(w.objects().empty());
}

TEST(World, AnObjectMadeInTheStorageOfADestroyedOneStartsFresh) {
    World w;
    std::vector<std::string> j;
    GameObject& old = w.create_object("a_long_name_for_the_first_copy");
    // The settings made here differ from a new object's defaults, so a value carried over into the
    // fresh object would show in the checks below.
    old.set_tag("Health_pack");
    // The object is inactive before finish_setup(), so its recorder is never awakened; the journal
    // opens with old:destroy, which shows that on_destroy() runs without an awake before it.
    old.set_active(false);
    old.set_position({5, 6, 7});
    old.set_euler({0, 45, 0});
    w.create_object("kid", &old);
    add_recorder(old, j, "old");
    w.finish_setup();
    Handle<GameObject> gone(&old);
    w.destroy(old);
    w.step(test::kFrame);
    ASSERT_FALSE(gone);

    GameObject& fresh = w.create_object("b");
    add_recorder(fresh, j, "new");
    w.finish_setup();
    w.step(test::kFrame);
    // The handle must tell the two objects apart even if the new one sits at the same address.
    EXPECT_FALSE(gone) << "a handle to the destroyed object stays empty";
    EXPECT_EQ(fresh.name(), "b");
    EXPECT_EQ(fresh.tag(), "Untagged");
    EXPECT_TRUE(fresh.active_self());
    EXPECT_EQ(fresh.parent(), nullptr);
    EXPECT_EQ(fresh.child_count(), 0u);
    EXPECT_EQ(fresh.components().size(), 1u);
    EXPECT_EQ(fresh.position(), Vec3{});
    EXPECT_EQ(fresh.local_euler(), Vec3{});
    EXPECT_EQ(fresh.local_scale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(fresh.world_matrix().transform_point({1, 2, 3}), (Vec3{1, 2, 3}));
    // The old object's kid went with it, or this would be 2.
    EXPECT_EQ(w.objects().size(), 1u);
    EXPECT_EQ(j, (std::vector<std::string>{"old:destroy", "new:awake", "new:enable", "new:start",
                                           "new:update"}));
}

TEST(World, FindsByNameTagAndPath) {
    World w;
    GameObject& a = w.create_object("heavy_parnt");
    GameObject& b = w.create_object("heavy", &a);
    GameObject& c = w.create_object("bike_crb", &b);
    c.set_tag("Player");
    EXPECT_EQ(a.find("heavy/bike_crb"), &c);
    EXPECT_EQ(a.find("heavy/nothing"), nullptr);
    EXPECT_EQ(w.find("bike_crb"), &c);
    EXPECT_EQ(w.find_with_tag("Player"), &c);
    // Switching off the middle object hides its child c from find_with_tag(), though c's own flag
    // is untouched; find_any() still sees it.
    b.set_active(false);
    EXPECT_EQ(w.find_with_tag("Player"), nullptr) << "lookups see active objects only";
    EXPECT_EQ(w.find_any("bike_crb"), &c);
}

TEST(World, TransformsComposeThroughTheHierarchy) {
    World w;
    GameObject& p = w.create_object("p");
    p.set_position({10, 0, 0});
    p.set_euler({0, 90, 0});  // a positive yaw turns right: forward becomes +x
    GameObject& c = w.create_object("c", &p);
    c.set_local_position({0, 0, 5});
    // The yaw turns the child's local +z into world +x, so 5 ahead of a parent at x = 10 is x =
    // 15.
    Vec3 cp = c.position();
    EXPECT_NEAR(cp.x, 15, 1e-4);
    EXPECT_NEAR(cp.z, 0, 1e-4);
    EXPECT_NEAR(p.forward().x, 1, 1e-5);
    // Setting a world position has to solve for the local one: an offset of (0, 0, -3) from the
    // parent becomes local x = 3.
    c.set_position({10, 0, -3});
    // Facing +x, the parent's right is world -z.
    EXPECT_NEAR(c.local_position().x, 3, 1e-4);
    EXPECT_NEAR(c.local_position().z, 0, 1e-4);
    GameObject& q = w.create_object("q");
    q.set_position({0, 0, 0});
    q.look_at({0, 0, -10});
    EXPECT_NEAR(q.euler().y, 180, 1e-3);
}

TEST(World, KeptMatricesFollowEveryChangeUpTheChain) {
    // World values are kept between changes; each kind of change reaches the descendants.
    World w;
    GameObject& a = w.create_object("a");
    GameObject& b = w.create_object("b", &a);
    GameObject& c = w.create_object("c", &b);
    c.set_local_position({0, 0, 1});
    auto near = [](Vec3 p, Vec3 q) { return distance(p, q) < 1e-4f; };
    EXPECT_TRUE(near(c.position(), {0, 0, 1}));
    const Vec3 first_euler = c.euler();
    a.set_position({10, 0, 0});  // a move keeps the turn
    EXPECT_TRUE(near(c.position(), {10, 0, 1}));
    EXPECT_EQ(c.euler(), first_euler);
    b.set_local_euler({0, 90, 0});  // a turn in the middle of the chain
    // The child's local (0, 0, 1) now points along +x: 10 + 1 = 11.
    EXPECT_TRUE(near(c.position(), {11, 0, 0}));
    EXPECT_NEAR(c.euler().y, 90, 1e-3);
    EXPECT_NEAR(c.forward().x, 1, 1e-5);
    b.set_local_euler({0, 90, 0});  // the same value again changes nothing
    EXPECT_TRUE(near(c.position(), {11, 0, 0}));
    // b sits at a's origin, so the scale leaves b in place and doubles the child's offset: 10 + 2
    // * 1 = 12.
    a.set_local_scale({2, 2, 2});
    EXPECT_TRUE(near(c.position(), {12, 0, 0}));
    // A world offset of -10 along x, halved for the scale and seen from b's turn, gives local (0,
    // 0, -5).
    c.set_position({0, 0, 0});  // through the kept inverse of the parent
    EXPECT_TRUE(near(c.position(), {0, 0, 0}));
    b.set_parent(nullptr);  // a new parent chain, without a's scale
    EXPECT_NEAR(c.euler().y, 90, 1e-3);
    // The formula has no scale in it, so it holds only if b is left with a scale of 1 after the
    // detach.
    EXPECT_TRUE(near(c.position(), b.position() + b.rotation().rotate(c.local_position())));
    a.set_euler({0, 180, 0});
    EXPECT_NEAR(c.euler().y, 90, 1e-3) << "no longer under a";
    c.set_euler({0, 30, 0});
    EXPECT_NEAR(c.euler().y, 30, 1e-3);
    // Under b's yaw of 90, a world yaw of 30 is a local -60, which is reported as 300.
    EXPECT_NEAR(c.local_euler().y, 300, 1e-3);
}

TEST(World, SceneLoadReplacesTheSceneKeepsSurvivorsAndResetsTimeScale) {
    World w;
    int built_a = 0, built_b = 0;
    w.scenes().add("alpha", [&](World& x) {
        ++built_a;
        x.create_object("in_alpha");
    });
    w.scenes().add("Level_2", [&](World& x) {
        ++built_b;
        x.create_object("in_beta");
    });
    ASSERT_TRUE(w.load_scene_now("alpha"));
    GameObject& keeper = w.create_object("manager");
    // The child is not marked itself; it survives because its root is.
    w.create_object("manager_child", &keeper);
    w.dont_destroy_on_load(keeper);
    // Time is stopped to show that a step at scale 0 still carries out the load and that the load
    // sets the scale back to 1.
    w.clock().set_time_scale(0);
    w.load_scene("level_2");  // names match without regard to case
    EXPECT_NE(w.find("in_alpha"), nullptr) << "the load happens at the end of the frame";
    w.step(test::kFrame);
    EXPECT_EQ(w.find("in_alpha"), nullptr);
    EXPECT_NE(w.find("in_beta"), nullptr);
    EXPECT_NE(w.find("manager_child"), nullptr);
    EXPECT_EQ(w.scene_name(), "Level_2");
    // Scenes are numbered from 0 in the order they were added.
    EXPECT_EQ(w.scene_index(), 1);
    EXPECT_EQ(w.clock().time_scale(), 1.0f);
    // An unknown name is logged by the call itself, without waiting for a step, and no builder
    // runs.
    w.load_scene("nowhere");
    EXPECT_TRUE(w.log().contains("nowhere"));
    EXPECT_EQ(built_a, 1);
    EXPECT_EQ(built_b, 1);
}

// A child kept across loads leaves its parent where it stands; the parent goes with its scene.
TEST(World, AChildKeptAcrossLoadsBecomesARootAndItsSceneStillGoes) {
    World w;
    w.scenes().add("alpha", [](World& x) { x.create_object("group").set_position({5, 0, 0}); });
    w.scenes().add("beta", [](World&) {});
    ASSERT_TRUE(w.load_scene_now("alpha"));
    GameObject& group = *w.find("group");
    GameObject& manager = w.create_object("manager", &group);
    manager.set_local_position({1, 2, 3});
    // Leaving the parent keeps the world position: (5, 0, 0) + (1, 2, 3) = (6, 2, 3).
    w.dont_destroy_on_load(manager);
    EXPECT_EQ(manager.parent(), nullptr);
    EXPECT_EQ(manager.position(), (Vec3{6, 2, 3}));
    ASSERT_TRUE(w.load_scene_now("beta"));
    EXPECT_EQ(w.find_any("group"), nullptr);
    EXPECT_NE(w.find("manager"), nullptr);
}

// Every scene load asks the saved store to sync the frame's commit; other frames do not.
TEST(World, SceneLoadsMakeTheFramesSavesDurable) {
    World w;
    MemoryStore store;
    w.set_store(&store);
    w.scenes().add("menu", [](World&) {});
    w.scenes().add("Level_1", [](World&) {});
    ASSERT_TRUE(w.load_scene_now("menu"));
    EXPECT_EQ(store.sync_count(), 1);
    w.step(test::kFrame);
    w.step(test::kFrame);
    EXPECT_EQ(store.sync_count(), 1);
    w.load_scene("Level_1");
    // The load asked for above happens in this step, which brings the second sync.
    w.step(test::kFrame);
    EXPECT_EQ(store.sync_count(), 2);
}

TEST(World, InstantiateCopiesATemplateAtAPlace) {
    World w;
    // A prefab is a function that builds a new object tree and returns its root; instantiate()
    // then puts that root at the given place.
    Prefab coin = [](World& x) -> GameObject& {
        GameObject& o = x.create_object("coin");
        x.create_object("shine", &o).set_local_position({0, 1, 0});
        return o;
    };
    GameObject& a = w.instantiate(coin, {5, 0, 5}, {0, 90, 0});
    GameObject& b = w.instantiate(coin, {-5, 0, 0});
    EXPECT_NE(&a, &b);
    EXPECT_NEAR(a.find("shine")->position().y, 1, 1e-5);
    EXPECT_NEAR(a.position().x, 5, 1e-5);
    EXPECT_NEAR(b.position().x, -5, 1e-5);
}

TEST(World, StaticsAreSharedWithinAWorldAndSeparateBetweenWorlds) {
    struct Laps {
        int value = 0;
    };
    World w1, w2;
    w1.statics<Laps>().value = 3;
    EXPECT_EQ(w1.statics<Laps>().value, 3);
    EXPECT_EQ(w2.statics<Laps>().value, 0);
}

TEST(Clock, RealTimeIsTheSumOfUnscaledStepsAndGameTimeFollowsTheScale) {
    World w;
    w.clock().set_time_scale(0.5f);
    // 60 frames of 1/60 s make one real second and, at scale 0.5, half a game second.
    test::run_frames(w, 60);
    EXPECT_NEAR(w.clock().real_time_since_startup(), 1.0, 1e-9);
    EXPECT_NEAR(w.clock().time(), 0.5, 1e-9);
    EXPECT_NEAR(w.clock().delta_time(), 0.5 / 60, 1e-7);
    w.clock().set_time_scale(0);
    // The scale of 0 stops game time, so it stays at 0.5, while the real step is cut from 5 s to
    // kMaxStep.
    w.step(5.0);  // a stall is clamped
    EXPECT_NEAR(w.clock().unscaled_delta_time(), Clock::kMaxStep, 1e-7);
    EXPECT_NEAR(w.clock().time(), 0.5, 1e-9);
}

}  // namespace
}  // namespace skv
