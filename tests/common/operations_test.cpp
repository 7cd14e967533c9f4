/*
 * Sends named operations to a component and checks which method ran, with what argument, and what
 * was logged when none did. The receiver lists its methods in a table of names, and each method
 * that runs adds a line to a list the tests compare. The fixture puts the receiver on one object
 * and the components passed as arguments on another, so the second can be destroyed while the
 * first still holds a handle. The calls go by message, by direct call, by delayed invoke and by
 * starting a routine.
 */
#include "common/operations.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/object_ref.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

// A component that other operations receive by reference.
class Clip : public Component {
  public:
    // Set to 4 by the fixture, so that "clip:4" proves the very component arrived.
    int index = 0;
};
// A component that is not a Clip, for the case where the kind is right and the class is wrong.
class Other : public Component {};

// Notes every call of its operations, one line each.
class Receiver : public Component {
  public:
    std::vector<std::string> got;
    Handle<Clip> kept;

    void poke() { got.push_back("poke"); }
    // Scaled by ten before the cut to int, so 2.5 is noted as 25 and its fraction still shows.
    void amount(float f) { got.push_back("float:" + std::to_string(int(f * 10))); }
    void play(int i) { got.push_back("int:" + std::to_string(i)); }
    void say(std::string_view s) { got.push_back("text:" + std::string(s)); }
    void say_copy(const std::string& s) { got.push_back("string:" + s); }
    void flat(Vec2 v) { got.push_back("v2:" + std::to_string(int(v.y))); }
    void place(Vec3 v) { got.push_back("v3:" + std::to_string(int(v.z))); }
    void who(GameObject* o) { got.push_back("obj:" + (o ? o->name() : std::string("none"))); }
    // NOLINTNEXTLINE(performance-unnecessary-value-param): an op that takes a handle by value
    void who_kept(Handle<GameObject> o) { got.push_back("hobj:" + (o ? o->name() : "none")); }
    void any(Component* c) { got.push_back(std::string("comp:") + (c ? "some" : "none")); }
    void clip(Clip* c) { got.push_back("clip:" + (c ? std::to_string(c->index) : "none")); }
    // Holds the component past the call, which lets a test look at the handle after the component
    // is destroyed.
    void keep(Handle<Clip> c) {
        kept = std::move(c);
        got.push_back("keep");
    }

    // A method can be reached by name only through an entry here. The table is static, so it
    // outlives the call that returns it.
    OpTable ops() const override {
        static constexpr OpEntry table[] = {
            op<&Receiver::poke>("poke"),         op<&Receiver::amount>("amount"),
            op<&Receiver::play>("play"),         op<&Receiver::say>("say"),
            op<&Receiver::say_copy>("say_copy"), op<&Receiver::flat>("flat"),
            op<&Receiver::place>("place"),       op<&Receiver::who>("who"),
            op<&Receiver::who_kept>("who_kept"), op<&Receiver::any>("any"),
            op<&Receiver::clip>("clip"),         op<&Receiver::keep>("keep"),
        };
        return table;
    }
};

struct OperationsFixture : ::testing::Test {
    // The world must stay the first member: the references below are initialised from it in order
    // of declaration.
    World w;
    GameObject& o = w.create_object("receiver");
    Receiver& r = o.add_component<Receiver>();
    GameObject& holder = w.create_object("holder");
    Clip& c = holder.add_component<Clip>();
    Other& other = holder.add_component<Other>();
    void SetUp() override {
        c.index = 4;
        w.finish_setup();
    }
};

TEST_F(OperationsFixture, EveryArgumentKindReachesItsOperation) {
    struct Case {
        const char* name;
        OpArg arg;
        const char* expected;
    };
    // The casts give a pointer its kind. A null GameObject or Component pointer is still an
    // argument of that kind, so the method runs and notes "none".
    const Case cases[] = {
        {"poke", {}, "poke"},
        {"amount", 2.5f, "float:25"},
        {"play", 7, "int:7"},
        {"play", -3, "int:-3"},
        {"say", std::string_view("hey"), "text:hey"},
        {"say_copy", std::string_view("ho"), "string:ho"},
        {"flat", Vec2{0, 4}, "v2:4"},
        {"place", Vec3{0, 0, 9}, "v3:9"},
        {"who", &holder, "obj:holder"},
        {"who", static_cast<GameObject*>(nullptr), "obj:none"},
        {"who_kept", &holder, "hobj:holder"},
        {"any", static_cast<Component*>(&other), "comp:some"},
        {"clip", static_cast<Component*>(&c), "clip:4"},
        {"clip", static_cast<Component*>(nullptr), "clip:none"},
        {"keep", static_cast<Component*>(&c), "keep"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        r.got.clear();
        // The result counts the components that took the call, here the one receiver.
        EXPECT_EQ(o.send_message(k.name, k.arg), 1);
        EXPECT_EQ(r.got, std::vector<std::string>{k.expected});
    }
    EXPECT_FALSE(w.log().contains("wrong kind"));
}

TEST_F(OperationsFixture, AWrongKindIsRefusedWithALogLine) {
    struct Case {
        const char* name;
        OpArg arg;
        const char* logged;
    };
    // Kinds are not converted: 2 is refused where a float is wanted, and 2.0 where an int is. The
    // last case has the right kind and fails on the class instead.
    const Case cases[] = {
        {"play", 2.0f,
         "play on receiver was called with the wrong kind of argument: expected an "
         "integer, got a number"},
        {"amount", 2, "expected a number, got an integer"},
        {"clip", &holder, "expected a component, got an object"},
        {"who", static_cast<Component*>(&c), "expected an object, got a component"},
        {"say", OpArg{}, "expected a text, got no argument"},
        {"clip", static_cast<Component*>(&other),
         "clip on receiver was called with a component "
         "of another class"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Cleared for each case, so an earlier line can't satisfy the check.
        w.log().clear();
        EXPECT_EQ(o.send_message(k.name, k.arg), 0);
        EXPECT_TRUE(w.log().contains(k.logged));
    }
    EXPECT_TRUE(r.got.empty());
    // An operation without argument takes any call.
    EXPECT_EQ(o.send_message("poke", 5), 1);
}

TEST_F(OperationsFixture, ANameNobodyDeclaresIsIgnored) {
    EXPECT_EQ(o.send_message("nobody_has_this", 3), 0);
    EXPECT_FALSE(r.call("nobody_has_this"));
    EXPECT_TRUE(r.got.empty());
    // Unlike a wrong kind, an unknown name leaves no line in the log.
    EXPECT_FALSE(w.log().contains("nobody_has_this"));
}

// A test hands the world a list; the sends themselves are ignored as without one.
TEST_F(OperationsFixture, SendsThatReachNoComponentAreWrittenDownForATest) {
    struct Case {
        const char* how;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*send)(GameObject&, Receiver&);
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"declared", [](GameObject& obj, Receiver&) { obj.send_message("poke"); }, {}},
        {"declared, delayed", [](GameObject&, Receiver& rec) { rec.invoke("poke", 1); }, {}},
        {"undeclared",
         [](GameObject& obj, Receiver&) { obj.send_message("nobody_has_this"); },
         {"nobody_has_this on receiver"}},
        {"wrong argument",
         [](GameObject& obj, Receiver&) { obj.send_message("say", 3); },
         {"say on receiver"}},
        {"undeclared, delayed",
         [](GameObject&, Receiver& rec) { rec.invoke("no_such", 1); },
         {"no_such on receiver"}},
        {"undeclared routine",
         [](GameObject&, Receiver& rec) { EXPECT_FALSE(rec.start_routine("no_routine").valid()); },
         {"no_routine on receiver"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        // Made anew before each send, so a case sees only its own names. No frame runs before the
        // list is read, so an unknown delayed name must be noted at the invoke itself, not when it
        // falls due.
        test::UnreceivedSends unreceived(w);
        k.send(o, r);
        EXPECT_EQ(unreceived.names(), k.written);
    }
}

TEST_F(OperationsFixture, AKeptComponentReadsAsEmptyOnceDestroyed) {
    ObjectRef ref(&c);
    ASSERT_EQ(o.send_message("keep", ref.arg()), 1);
    EXPECT_EQ(r.kept.get(), &c);
    w.destroy(holder);
    // The handles are looked at after a frame has run, so the test doesn't settle what they read
    // right after destroy. Nothing from here on touches holder, c or other.
    test::run_frames(w, 1);
    EXPECT_FALSE(r.kept);
    EXPECT_FALSE(ref);
    // The reference keeps its kind: the call goes on with no component.
    r.got.clear();
    EXPECT_EQ(o.send_message("clip", ref.arg()), 1);
    EXPECT_EQ(r.got, std::vector<std::string>{"clip:none"});
}

}  // namespace
}  // namespace skv
