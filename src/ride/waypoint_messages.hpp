#pragma once
// The message table of one waypoint: parallel lists, entry i of each describing message i.

#include <string>
#include <vector>

#include "common/math.hpp"
#include "common/object_ref.hpp"

namespace skv {

class GameObject;

class MessageOptions {
  public:
    enum class ValueType { None = 0, Object = 1, Text = 2, Numeric = 3, Vector2 = 4, Vector3 = 5 };

    std::vector<std::string> message;
    std::vector<ValueType> type;
    std::vector<ObjectRef> obj;  // a game object or a component
    std::vector<std::string> text;
    std::vector<float> num;
    std::vector<Vec2> vect2;
    std::vector<Vec3> vect3;

    size_t size() const { return message.size(); }
    // Appends one entry.
    void add(std::string name, ValueType t = ValueType::None, ObjectRef o = {},
             std::string txt = {}, float n = 0, Vec2 v2 = {}, Vec3 v3 = {});
    // Fits a mover's tables to `n` waypoints: new tables hold one empty message.
    static void fit(std::vector<MessageOptions>& tables, size_t n);
    // A copy of the table of a waypoint (grown to hold `message_index`), or false when the
    // waypoint has none.
    static bool table_at(std::vector<MessageOptions>& tables, int waypoint, int message_index,
                         MessageOptions& out);
    // Sends every named message to the components of `target`, each with its value.
    void send_all(GameObject& target) const;

    // A mover's message code, shared by the path and the traffic movers; `waypoints` is the
    // number of points on its path.
    // Sends waypoint `point`'s messages to `mover`, when the tables fit the path.
    static void send_at(const std::vector<MessageOptions>& tables, size_t waypoints, int point,
                        GameObject& mover);
    // Appends an empty message to `opt`.
    static MessageOptions& add_empty(MessageOptions& opt);
    // Fits the tables to the path and copies the table of a waypoint (grown to hold
    // `message_index`); an empty table, with a warning, when the waypoint has none.
    static MessageOptions option_of(std::vector<MessageOptions>& tables, size_t waypoints,
                                    int waypoint, int message_index, const GameObject& mover);
};

}  // namespace skv
