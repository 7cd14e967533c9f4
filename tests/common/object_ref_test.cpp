/*
 * An ObjectRef remembers whether it was made from an object or a component and hands that on as an
 * operation argument. The case builds one of each kind plus an empty one, then destroys the
 * component and runs a frame.
 */
#include "common/object_ref.hpp"

#include <gtest/gtest.h>

#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

class Clip : public Component {};

TEST(ObjectRef, HoldsAnObjectOrAComponent) {
    World w;
    GameObject& a = w.create_object("a");
    Clip& c = a.add_component<Clip>();
    w.finish_setup();
    ObjectRef to_object(&a), to_component(&c), empty;
    EXPECT_EQ(to_object.object(), &a);
    EXPECT_EQ(to_object.component(), nullptr);
    EXPECT_EQ(to_component.component(), &c);
    EXPECT_TRUE(to_component.refers_to_component());
    EXPECT_EQ(std::get<GameObject*>(to_object.arg()), &a);
    EXPECT_EQ(std::get<Component*>(to_component.arg()), &c);
    // An empty reference still yields an object argument, holding null.
    EXPECT_EQ(std::get<GameObject*>(empty.arg()), nullptr);
    w.destroy(c);
    test::run_frames(w, 1);
    EXPECT_FALSE(to_component);
    EXPECT_TRUE(to_object);
}

}  // namespace
}  // namespace skv
