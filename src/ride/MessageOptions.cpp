/*
 * Appends a message by pushing one element onto each of the seven lists, whatever its type, so
 * they stay equally long and share one index.
 */
#include "ride/MessageOptions.hpp"

namespace skv {

void MessageOptions::add(std::string name, ValueType t, ObjectRef o, std::string txt, float n,
                         Vec2 v2, Vec3 v3) {
    message.push_back(std::move(name));
    type.push_back(t);
    obj.push_back(std::move(o));
    text.push_back(std::move(txt));
    num.push_back(n);
    vect2.push_back(v2);
    vect3.push_back(v3);
}

}  // namespace skv
