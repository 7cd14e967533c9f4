/*
 * Keeps one message table per waypoint and sends a table's entries to an object as named calls
 * with one typed argument. option_of first fits the tables to the path and then copies one out
 * through table_at, while send_at picks the table of a reached point and send_all delivers it. An
 * entry with an empty name is a placeholder that is never sent.
 */
#include "ride/waypoint_messages.hpp"

#include "common/game_object.hpp"
#include "common/world.hpp"

namespace skv {

void MessageOptions::add(std::string name, ValueType t, ObjectRef o, std::string txt, float n,
                         Vec2 v2, Vec3 v3) {
    // Each list grows by one, which keeps index i pointing at the same message in all of them.
    message.push_back(std::move(name));
    type.push_back(t);
    obj.push_back(std::move(o));
    text.push_back(std::move(txt));
    num.push_back(n);
    vect2.push_back(v2);
    vect3.push_back(v3);
}

// Existing tables keep their content and place; surplus ones are dropped from the end together
// with their messages.
void MessageOptions::fit(std::vector<MessageOptions>& tables, size_t n) {
    while (tables.size() < n) {
        tables.emplace_back();
        tables.back().add("");
    }
    while (tables.size() > n) tables.pop_back();
}

bool MessageOptions::table_at(std::vector<MessageOptions>& tables, int waypoint, int message_index,
                              MessageOptions& out) {
    if (waypoint < 0 || size_t(waypoint) >= tables.size()) return false;
    // The stored table itself grows before it is copied: with one entry and message_index 2, two
    // empty messages are added.
    MessageOptions& opt = tables[size_t(waypoint)];
    while (int(opt.size()) < message_index + 1) opt.add("");
    out = opt;
    return true;
}

void MessageOptions::send_all(GameObject& target) const {
    for (size_t i = 0; i < size(); ++i) {
        if (message[i].empty()) continue;
        using VT = ValueType;
        OpArg arg;
        // The lists are public and can be shorter than message, so a missing type counts as None
        // and a missing value as null, empty or zero.
        VT t = i < type.size() ? type[i] : VT::None;
        switch (t) {
            case VT::None:
                break;
            case VT::Object:
                arg = i < obj.size() ? obj[i].arg() : OpArg{static_cast<GameObject*>(nullptr)};
                break;
            case VT::Text:
                arg = i < text.size() ? std::string_view(text[i]) : std::string_view{};
                break;
            case VT::Numeric:
                arg = i < num.size() ? num[i] : 0.0f;
                break;
            case VT::Vector2:
                arg = i < vect2.size() ? vect2[i] : Vec2{};
                break;
            case VT::Vector3:
                arg = i < vect3.size() ? vect3[i] : Vec3{};
                break;
        }
        target.send_message(message[i], arg);
    }
}

void MessageOptions::send_at(const std::vector<MessageOptions>& tables, size_t waypoints, int point,
                             GameObject& mover) {
    // Tables that were not fitted to the path are skipped whole, without a log entry.
    if (tables.size() != waypoints || point < 0 || size_t(point) >= tables.size()) return;
    tables[size_t(point)].send_all(mover);
}

MessageOptions& MessageOptions::add_empty(MessageOptions& opt) {
    opt.add("");
    return opt;
}

MessageOptions MessageOptions::option_of(std::vector<MessageOptions>& tables, size_t waypoints,
                                         int waypoint, int message_index, const GameObject& mover) {
    // After the fit, only a waypoint below 0 or not below `waypoints` can fail the lookup.
    fit(tables, waypoints);
    MessageOptions opt;
    if (!table_at(tables, waypoint, message_index, opt))
        mover.world().log().warning(mover.name() + ": no waypoint " + std::to_string(waypoint) +
                                    " for a message table");
    return opt;
}

}  // namespace skv
