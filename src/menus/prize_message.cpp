/*
 * Types the message picked by index and later removes it. StartTyping launches TypeText, which
 * adds one character per pause and then schedules out_of_corotine to empty the text and notify the
 * wheel.
 */
#include "menus/prize_message.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable animated_text::ops() const {
    static constexpr OpEntry table[] = {
        op<&animated_text::StartTyping>(ops::StartTyping),
        op<&animated_text::out_of_corotine>(ops::out_of_corotine),
    };
    return table;
}

void animated_text::show(const std::string& s) {
    if (AllTextRefugee) AllTextRefugee->text = s;
}

void animated_text::StartTyping(int index) {
    show({});
    textAdded_.clear();
    // An index without a message types nothing rather than reading past the list.
    message_ = index >= 0 && size_t(index) < allMessages.size() ? allMessages[size_t(index)]
                                                                : std::string();
    // A routine still typing has to end first, or both would append to textAdded_.
    stop_all_routines();
    start_routine(TypeText());
}

Routine animated_text::TypeText() {
    const std::string letters = message_;
    textAdded_.reserve(letters.size());
    for (char c : letters) {
        textAdded_ += c;
        show(textAdded_);
        co_await wait_seconds(letterPause);
    }
    // Counted after the last letter's pause, so by default the full text stays about 2.05 seconds.
    invoke(ops::out_of_corotine, kShownSeconds);
}

void animated_text::out_of_corotine() {
    show({});
    textAdded_.clear();
    message_.clear();
    if (rotating_wheel) rotating_wheel->send_message(ops::de_activate_transparent_image);
}

}  // namespace skv
