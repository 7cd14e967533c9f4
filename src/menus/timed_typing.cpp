/*
 * Types one message into a text, a character per pause. on_start picks it by currentMsg and
 * schedules StartTyping; CallAgain clears the typed part and begins anew.
 */
#include "menus/timed_typing.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable DescriptionTextType::ops() const {
    static constexpr OpEntry table[] = {
        op<&DescriptionTextType::StartTyping>(ops::StartTyping),
        op<&DescriptionTextType::CallAgain>(ops::CallAgain),
    };
    return table;
}

void DescriptionTextType::on_start() {
    // An index outside the list gives an empty message, so nothing is typed.
    bool known = currentMsg >= 0 && size_t(currentMsg) < allMessages.size();
    message_ = known ? allMessages[size_t(currentMsg)] : std::string();
    invoke(ops::StartTyping, start_After);
}

void DescriptionTextType::StartTyping() {
    start_routine(TypeText());
}

void DescriptionTextType::CallAgain() {
    textAdded_.clear();
    // Otherwise the old routine would keep appending to textAdded_ too.
    stop_all_routines();
    start_routine(TypeText());
}

Routine DescriptionTextType::TypeText() {
    const std::string letters = message_;
    textAdded_.reserve(letters.size());
    for (char c : letters) {
        textAdded_ += c;
        if (AllTextRefugee) AllTextRefugee->text = textAdded_;
        co_await wait_seconds(letterPause);
    }
}

}  // namespace skv
