#pragma once
// The message table of one waypoint: parallel lists, entry i of each describing message i.

#include <string>
#include <vector>

#include "common/game_object.hpp"
#include "common/handle.hpp"
#include "common/math.hpp"

namespace skv {

class MessageOptions {
  public:
    enum class ValueType { None = 0, Object = 1, Text = 2, Numeric = 3, Vector2 = 4, Vector3 = 5 };

    std::vector<std::string> message;
    std::vector<ValueType> type;
    std::vector<Handle<GameObject>> obj;
    std::vector<std::string> text;
    std::vector<float> num;
    std::vector<Vec2> vect2;
    std::vector<Vec3> vect3;

    size_t size() const { return message.size(); }
    // Appends one entry.
    void add(std::string name, ValueType t = ValueType::None, Handle<GameObject> o = {},
             std::string txt = {}, float n = 0, Vec2 v2 = {}, Vec3 v3 = {});
};

}  // namespace skv
