/*
 * Checks the trigger contacts a World reports between box colliders. Touchers write enter and exit
 * messages into a journal owned by the test, which steps the world and compares the journal with
 * the expected lines, so both the events and their order are covered. The Road tests follow single
 * contacts through their life: separation, deactivation, destruction and trigger switches. The
 * later tests compare the system with independent answers, first an edge-against-box check on
 * random pairs, then a check of every pair in moving crowds.
 */
#include "common/contact_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/box_collider.hpp"
#include "common/random.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

using test::kFrame;

// Notes the contacts of its object into a shared journal.
class Toucher : public Component {
  public:
    // Has to be set before the first contact, because the callbacks write through it without a
    // check.
    std::vector<std::string>* journal = nullptr;
    void on_trigger_enter(GameObject& other) override {
        journal->push_back(game_object().name() + " enter " + other.name());
    }
    void on_trigger_exit(GameObject& other) override {
        journal->push_back(game_object().name() + " exit " + other.name());
    }
};

// A road turned 45 degrees with the bike in the middle lane; trucks are placed on it.
struct Road : ::testing::Test {
    // Declared before the references, which are initialised from it in this order.
    World w;
    std::vector<std::string> j;
    GameObject& road = w.create_object("road");
    GameObject& bike = w.create_object("bike", &road);
    BoxCollider& bike_box = bike.add_component<BoxCollider>();

    // Runs before each test body. The bike's collider is left a trigger, so it makes contacts with
    // the solid trucks below.
    void SetUp() override {
        road.set_euler({0, 45, 0});
        bike_box.size = {2, 2, 4};
        bike.add_component<Toucher>().journal = &j;
    }
    // Places a solid truck in the road's own coordinates, where x runs across the lanes. With the
    // 2 by 4 bike at the origin, the two touch while |x| is below 1 + 2 = 3 and |z| is below 2 +
    // 12 = 14.
    GameObject& truck(float lane_x, float z = 0, const std::string& name = "truck") {
        GameObject& t = w.create_object(name, &road);
        t.set_local_position({lane_x, 0, z});
        auto& box = t.add_component<BoxCollider>();
        box.size = {4, 4, 24};
        box.is_trigger = false;
        t.add_component<Toucher>().journal = &j;
        return t;
    }
    void frames(int n) { test::run_frames(w, n); }
    using Log = std::vector<std::string>;
};

TEST_F(Road, ATurnedTruckTouchesOnlyInTheSameLane) {
    struct Case {
        float lane_x;
        bool touches;
    };
    // 2.9 and 3.1 lie on either side of the limit of 3. At 14.5 the centres are 14.5 × 0.707 =
    // 10.25 apart on each world axis, while the half extents of the surrounding boxes add up to
    // (14 + 3) × 0.707 = 12.0, so a test of those alone would report a contact.
    for (Case c : {Case{-14.5f, false}, Case{14.5f, false}, Case{0, true}, Case{2.9f, true},
                   Case{3.1f, false}}) {
        SCOPED_TRACE(c.lane_x);
        // Drops the exit that removing the previous truck left in the journal.
        j.clear();
        GameObject& t = truck(c.lane_x);
        w.finish_setup();
        frames(1);
        // The boxes around both turned boxes overlap one lane over; the turned boxes do not.
        if (c.touches)
            EXPECT_EQ(j, (Log{"bike enter truck", "truck enter bike"}));
        else
            EXPECT_TRUE(j.empty()) << j.front();
        w.destroy(t);
        frames(1);
    }
}

TEST_F(Road, AContactBeginsOnceAndEndsOnceWhenTheBoxesSeparate) {
    // At z = 5 the boxes overlap, well inside the limit of 14; the move to 40 below clears it.
    GameObject& t = truck(0, 5);
    w.finish_setup();
    frames(30);
    EXPECT_EQ(j, (Log{"bike enter truck", "truck enter bike"}));
    EXPECT_EQ(w.contacts().contact_count(), 1u);
    t.set_local_position({0, 0, 40});
    frames(30);
    EXPECT_EQ(j,
              (Log{"bike enter truck", "truck enter bike", "bike exit truck", "truck exit bike"}));
    t.set_local_position({0, 0, 0});
    frames(1);
    EXPECT_EQ(j.size(), 6u) << "touching again is a new contact";
}

TEST_F(Road, AContactEndsWhenASideGoesAway) {
    // Each way of going away, and whether the side that goes away still hears of it.
    struct Case {
        const char* what;
        void (*go)(World&, GameObject& truck);
        Log expected;
    };
    // An object that is destroyed or inactive hears no exit, while the one left behind does. When
    // just the collider goes, the truck is still active and both sides are told.
    const Case cases[] = {
        {"destroyed", [](World& world, GameObject& t) { world.destroy(t); }, {"bike exit truck"}},
        {"parent deactivated",
         [](World& world, GameObject& t) {
             // The truck is switched off through a new parent, so its own active flag is not
             // touched and the system has to notice the change higher up.
             GameObject& holder = world.create_object("holder", t.parent());
             t.set_parent(&holder);
             holder.set_active(false);
         },
         {"bike exit truck"}},
        {"collider disabled",
         [](World&, GameObject& t) { t.get_component<BoxCollider>()->set_enabled(false); },
         {"bike exit truck", "truck exit bike"}},
        {"collider destroyed",
         [](World& world, GameObject& t) { world.destroy(*t.get_component<BoxCollider>()); },
         {"bike exit truck", "truck exit bike"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& t = truck(0);
        // The plain reference is dead after the "destroyed" case; the handle then gives null,
        // which the clean-up below relies on.
        Handle<GameObject> kept(&t);
        w.finish_setup();
        frames(2);
        j.clear();
        c.go(w, t);
        frames(1);
        EXPECT_EQ(j, c.expected);
        frames(3);
        EXPECT_EQ(j, c.expected) << "ended once";
        EXPECT_EQ(w.contacts().contact_count(), 0u);
        // Removes the trucks that outlived their case, so that the next one again starts with a
        // single truck.
        if (GameObject* left = kept.get()) w.destroy(*left);
        frames(1);
        j.clear();
    }
}

TEST_F(Road, ADestructionRequestedAfterTheContactStepEndsItBeforeTheObjectGoes) {
    GameObject& t = truck(0);
    // A delayed call (frame step 6) destroys the truck.
    struct Doom : Component {
        void go() { world().destroy(game_object()); }
        OpTable ops() const override {
            static constexpr OpEntry table[] = {op<&Doom::go>("go")};
            return table;
        }
    };
    t.add_component<Doom>();
    w.finish_setup();
    frames(1);
    // The delay lets the contact stand for some frames first. The destruction then comes after
    // that frame's contact step, so the exit must still be sent to the bike before the truck is
    // gone.
    t.get_component<Doom>()->invoke("go", 0.1f);
    frames(10);
    EXPECT_EQ(j, (Log{"bike enter truck", "truck enter bike", "bike exit truck"}));
    EXPECT_EQ(w.find_any("truck"), nullptr);
}

TEST_F(Road, ReactivatedWhileOverlappingBeginsAgain) {
    GameObject& t = truck(0);
    w.finish_setup();
    frames(1);
    // A step runs while the truck is off, so the contact really ends: the bike hears the exit, the
    // inactive truck does not, and the return is a new pair of enters.
    t.set_active(false);
    frames(1);
    t.set_active(true);
    frames(1);
    EXPECT_EQ(j, (Log{"bike enter truck", "truck enter bike", "bike exit truck", "bike enter truck",
                      "truck enter bike"}));
}

TEST_F(Road, SwitchingToSolidEndsAContactOnlyWhenNoTriggerIsLeft) {
    GameObject& t = truck(0);
    w.finish_setup();
    frames(1);
    // A pair counts while at least one side is a trigger. Both switches happen between two steps,
    // so no step sees the pair without one and the contact goes on unbroken.
    t.get_component<BoxCollider>()->is_trigger = true;
    bike_box.is_trigger = false;
    frames(2);
    EXPECT_EQ(j.size(), 2u) << "the truck is a trigger now";
    // Now both are solid and the contact ends although the boxes still overlap. Both objects are
    // active, so both hear the exit.
    t.get_component<BoxCollider>()->is_trigger = false;
    frames(2);
    EXPECT_EQ(j,
              (Log{"bike enter truck", "truck enter bike", "bike exit truck", "truck exit bike"}));
    bike_box.is_trigger = true;
    frames(1);
    EXPECT_EQ(j.size(), 6u);
}

TEST_F(Road, AReactionThatHidesThePickupEndsTheContactInTheSameFrame) {
    // The pickup hides its own parent when touched, as the contact handler does with a ramp.
    struct Hide : Component {
        void on_trigger_enter(GameObject&) override { game_object().parent()->set_active(false); }
    };
    GameObject& ramp = w.create_object("ramp", &road);
    GameObject& trigger = truck(0, 0, "ramp_trigger");
    trigger.set_parent(&ramp, false);
    trigger.add_component<Hide>();
    // Touches the bike in the same frame, to show that the exit comes after all of that frame's
    // enters. It also overlaps the pickup, but both are solid, so those two make no contact.
    truck(0, 3, "other");
    w.finish_setup();
    frames(1);
    // The exit goes out after this frame's contacts, before its destruction step.
    EXPECT_EQ(j, (Log{"bike enter ramp_trigger", "ramp_trigger enter bike", "bike enter other",
                      "other enter bike", "bike exit ramp_trigger"}));
    // More frames must not send the exit again.
    frames(5);
    EXPECT_EQ(j.size(), 5u);
}

TEST(ContactSystem, SteadyContactsKeepTheirState) {
    World w;
    GameObject& a = w.create_object("a");
    a.add_component<BoxCollider>();
    // The ten boxes sit at offsets of 0 to 0.9 from the first, close enough for all to overlap: 11
    // × 10 / 2 = 55 pairs, each counted once.
    for (int i = 0; i < 10; ++i) {
        GameObject& o = w.create_object("o", &a);
        o.set_local_position({float(i) * 0.1f, 0, 0});
        o.add_component<BoxCollider>();
    }
    w.finish_setup();
    test::run_frames(w, 3);
    EXPECT_EQ(w.contacts().collider_count(), 11u);
    EXPECT_EQ(w.contacts().contact_count(), 55u);
}

// Exact test by brute force: two convex solids meet when an edge of one meets the other.
// Each box is clipped in its own object's coordinates, where it is axis-aligned.
bool segment_meets_box(Vec3 p, Vec3 q, Vec3 lo, Vec3 hi) {
    // t0 to t1 is the part of the segment still inside every slab looked at so far. On one axis,
    // from -2 to 2 against -1 to 1 gives u = 0.25 and v = 0.75.
    float t0 = 0, t1 = 1;
    for (int a = 0; a < 3; ++a) {
        float d = q[a] - p[a];
        // A segment parallel to this slab would divide by zero; it is either outside for good or
        // not limited by this axis.
        if (d == 0) {
            if (p[a] < lo[a] || p[a] > hi[a]) return false;
            continue;
        }
        float u = (lo[a] - p[a]) / d, v = (hi[a] - p[a]) / d;
        // A segment running towards the lower side meets hi first, so the two crossings are put in
        // order.
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        // The strict comparison lets a segment that just touches the box count as meeting it.
        if (t0 > t1) return false;
    }
    return true;
}

// Tells whether an edge of a meets b, with both sizes multiplied by grow around their centres. The
// answer depends on the order of the arguments.
bool edges_meet(const BoxCollider& a, const BoxCollider& b, float grow) {
    Vec3 ha = a.size * (0.5f * grow), hb = b.size * (0.5f * grow);
    Vec3 lo = b.center - hb, hi = b.center + hb;
    auto corner = [&](int k) {
        return a.center +
               Vec3{(k & 1) ? ha.x : -ha.x, (k & 2) ? ha.y : -ha.y, (k & 4) ? ha.z : -ha.z};
    };
    // The bits of k choose the side on x, y and z, and an edge joins two corners that differ in
    // one bit. Skipping corners that already have the bit set visits each of the 12 edges once; k
    // = 1 with bit = 2 gives the edge from corner 1 to corner 3.
    for (int k = 0; k < 8; ++k)
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (k & bit) continue;
            // Goes from a's coordinates through the world into b's. Such maps keep straight lines
            // straight, so converting the two ends is enough even when a parent shears the box.
            Vec3 p =
                b.game_object().inverse_transform_point(a.game_object().transform_point(corner(k)));
            Vec3 q = b.game_object().inverse_transform_point(
                a.game_object().transform_point(corner(k | bit)));
            if (segment_meets_box(p, q, lo, hi)) return true;
        }
    return false;
}

// Both orders are needed: a small box inside a large one has its edges in the large one, while no
// edge of the large one reaches the small one.
bool brute_overlap(const BoxCollider& a, const BoxCollider& b, float grow) {
    return edges_meet(a, b, grow) || edges_meet(b, a, grow);
}

TEST(ContactSystem, TurnedScaledAndShearedBoxesAgreeWithABruteForceCheck) {
    World w;
    // A fixed seed, so that a failing case number names the same boxes on the next run.
    Random rnd(11);
    struct Pair {
        BoxCollider *a, *b;
        std::vector<std::string> journal;
        bool expected;
    };
    // Sized once and never grown: the Touchers keep pointers to the journals inside the elements,
    // and growing the vector would move them.
    std::vector<Pair> pairs(600);
    auto rot = [&] {
        return Vec3{rnd.range_float(0, 360), rnd.range_float(0, 360), rnd.range_float(0, 360)};
    };
    auto vec = [&](float lo, float hi) {
        return Vec3{rnd.range_float(lo, hi), rnd.range_float(lo, hi), rnd.range_float(lo, hi)};
    };
    int n = 0;
    for (Pair& p : pairs) {
        // Every case far from the others.
        Vec3 base{float(n++) * 1000.0f, 0, 0};
        auto make = [&](Vec3 at) -> BoxCollider& {
            GameObject* parent = nullptr;
            if (rnd.value() < 0.5f) {
                // A stretched, turned parent shears its turned child.
                parent = &w.create_object("parent");
                parent->set_position(at);
                parent->set_euler(rot());
                parent->set_local_scale(vec(0.5f, 2));
            }
            GameObject& o = w.create_object("box", parent);
            if (parent)
                o.set_local_position(vec(-1, 1));
            else
                o.set_position(at);
            o.set_local_euler(rot());
            o.set_local_scale(vec(0.5f, 2));
            auto& c = o.add_component<BoxCollider>();
            c.size = vec(0.5f, 6);
            c.center = vec(-0.5f, 0.5f);
            c.is_trigger = rnd.value() < 0.7f;
            return c;
        };
        // The first side is forced to be a trigger, whatever was drawn, because two solids would
        // report nothing however deep they overlap. It alone carries a Toucher, so a contact
        // leaves one line.
        p.a = &make(base);
        p.b = &make(base + vec(-7, 7));
        p.a->is_trigger = true;
        auto& t = p.a->game_object().add_component<Toucher>();
        t.journal = &p.journal;
    }
    w.finish_setup();
    w.step(kFrame);
    int apart = 0, touching = 0, skipped = 0, deep = 0;
    for (Pair& p : pairs) {
        // Tests the pair slightly smaller and slightly larger. If the answers differ, the boxes
        // are within about a thousandth of touching, and rounding could tip the result either way.
        bool shrunk = brute_overlap(*p.a, *p.b, 0.999f), grown = brute_overlap(*p.a, *p.b, 1.001f);
        if (shrunk != grown) {
            ++skipped;  // too close to call in floating point
            continue;
        }
        (shrunk ? touching : apart)++;
        const BoxCollider::WorldBox wa = p.a->world_box(), wb = p.b->world_box();
        // Centres closer than the balls inside both boxes: decided without the axes.
        if ((wb.center - wa.center).length() < wa.inner() + wb.inner()) ++deep;
        // Checks the overlap test by itself, and the next line checks the event that the world
        // step sent.
        EXPECT_EQ(wa.overlaps(wb), shrunk);
        EXPECT_EQ(p.journal.size(), shrunk ? 1u : 0u) << "case " << (&p - pairs.data());
    }
    // Lower limits on each kind of case, so that a change to the random ranges cannot leave the
    // test passing with hardly anything compared.
    EXPECT_GT(apart, 150);
    EXPECT_GT(touching, 150);
    EXPECT_GT(deep, 10);
    EXPECT_LT(skipped, 30);
}

// Random scenes of turned boxes crowding a few roads, moved, switched, created and destroyed
// between steps: after every step the contacts are those a check of every pair finds.
class ContactScenes : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ContactScenes, TheContactsAreThoseOfEveryPairChecked) {
    World w;
    Random rnd(GetParam());
    std::vector<std::string> journal;
    // Handles, because objects are destroyed during the run and their entries must turn null
    // instead of dangling.
    std::vector<Handle<GameObject>> live;
    int made = 0;
    auto make = [&] {
        // The counter makes every name unique, which the name pairs below depend on.
        GameObject& o = w.create_object("o" + std::to_string(made++));
        // Roads 0 and 1 cross at the origin, each with lanes at -4, 0 and 4. A draw of 2 puts the
        // box at the origin itself, so a crowd forms there.
        const int road = rnd.range_int(0, 2);
        const float along = rnd.range_float(-150, 150), lane = float(rnd.range_int(-1, 1)) * 4;
        o.set_position(road == 0   ? Vec3{lane, 0, along}
                       : road == 1 ? Vec3{along, 0, lane}
                                   : Vec3{});
        o.set_euler({0, rnd.range_float(0, 360), rnd.value() < 0.2f ? 30.0f : 0.0f});
        auto& c = o.add_component<BoxCollider>();
        c.size = {rnd.range_float(1, 4), rnd.range_float(1, 4), rnd.range_float(2, 9)};
        c.is_trigger = rnd.value() < 0.8f;
        o.add_component<Toucher>().journal = &journal;
        live.emplace_back(&o);
    };
    for (int i = 0; i < 80; ++i) make();
    w.finish_setup();
    // Pairs of listener and other, rebuilt from the journal alone. A contact shows up twice, once
    // for each side.
    std::set<std::pair<std::string, std::string>> touching;
    std::vector<std::string> dead;
    size_t seen = 0;
    for (int frame = 0; frame < 150; ++frame) {
        for (Handle<GameObject>& h : live) {
            GameObject* o = h.get();
            if (!o) continue;
            o->set_position(o->position() +
                            Vec3{rnd.range_float(-1, 1), 0, rnd.range_float(-1.5f, 1.5f)});
            if (rnd.value() < 0.05f) o->set_euler({0, rnd.range_float(0, 360), 0});
            // Flips between trigger and solid, which can begin or end contacts without any
            // movement.
            if (rnd.value() < 0.01f) o->get_component<BoxCollider>()->is_trigger ^= true;
        }
        if (frame % 5 == 0) {
            // The handle is not null here: entries of destroyed objects are erased after each
            // step, before the next pick.
            GameObject& doomed = *live[size_t(rnd.range_int(0, int(live.size()) - 1))].get();
            dead.push_back(doomed.name());
            w.destroy(doomed);
            // Replaces the destroyed box, so the number of live ones is 80 again once its entry is
            // erased. The new box is expected to have its contacts in this very step.
            make();
        }
        journal.clear();
        w.step(kFrame);
        // Has to come before the pair check, which uses the handles without testing them for null.
        live.erase(std::remove_if(live.begin(), live.end(), [](auto& h) { return !h.get(); }),
                   live.end());
        // The side destroyed hears no exit.
        for (const std::string& gone : dead)
            for (auto it = touching.begin(); it != touching.end();)
                it = it->first == gone ? touching.erase(it) : std::next(it);
        dead.clear();
        for (const std::string& line : journal) {
            // Splits a line at its two spaces: in "o3 enter o7" a is 2 and b is 8, so the word
            // between is 5 long and the key is (o3, o7).
            const size_t a = line.find(' '), b = line.find(' ', a + 1);
            auto key = std::make_pair(line.substr(0, a), line.substr(b + 1));
            // An enter must add a pair that was not there, and an exit must remove one that was,
            // so repeated or unmatched events fail here even if the final set would be right.
            if (line.compare(a + 1, b - a - 1, "enter") == 0)
                EXPECT_TRUE(touching.insert(key).second) << line;
            else
                EXPECT_EQ(touching.erase(key), 1u) << line;
        }
        // Every pair of live colliders, by the same tests.
        std::set<std::pair<std::string, std::string>> want;
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t k = 0; k < live.size(); ++k) {
                const BoxCollider& a = *live[i].get()->get_component<BoxCollider>();
                const BoxCollider& b = *live[k].get()->get_component<BoxCollider>();
                // Both orders of i and k are visited, so the wanted set holds a contact in both
                // directions, as the journal does.
                if (i == k || (!a.is_trigger && !b.is_trigger)) continue;
                const BoxCollider::WorldBox wa = a.world_box(), wb = b.world_box();
                const Vec3 ra = wa.reach(), rb = wb.reach(), d = wb.center - wa.center;
                // First compares the boxes around the turned ones, then the turned boxes
                // themselves. The strict comparisons leave bounds that just meet to the exact
                // test.
                if (wb.center.x - rb.x > wa.center.x + ra.x ||
                    wa.center.x - ra.x > wb.center.x + rb.x || std::fabs(d.y) > ra.y + rb.y ||
                    std::fabs(d.z) > ra.z + rb.z || !wa.overlaps(wb))
                    continue;
                want.emplace(a.game_object().name(), b.game_object().name());
            }
        // Stops at the first frame that differs, as later frames would build on a set that is
        // already wrong.
        ASSERT_EQ(touching, want) << "seed " << GetParam() << " frame " << frame;
        seen += want.size();
    }
    // Asks for more than 20 entries a frame on average over the 150 frames, which is 10 contacts
    // counted from both sides.
    EXPECT_GT(seen, 150u * 20);  // busy scenes
}

// Each seed is a test of its own; the failure message above names the seed and the frame.
INSTANTIATE_TEST_SUITE_P(Seeds, ContactScenes, ::testing::Values(1u, 5u, 42u, 777u, 31337u));

}  // namespace
}  // namespace skv
