#pragma once
// Types the prize message of the daily wheel letter by letter, then clears it and hides the
// wheel's overlay.

#include <string>
#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/ui_text.hpp"

namespace skv {

class animated_text : public Component {
  public:
    static constexpr float kShownSeconds = 2;  // the full message stays this long

    std::vector<std::string> allMessages;  // one per prize marker
    Handle<UiText> AllTextRefugee;
    float letterPause = 0.05f;
    Handle<GameObject> rotating_wheel;

    void StartTyping(int index);
    void out_of_corotine();

    const std::string& message() const { return message_; }
    const std::string& textAdded() const { return textAdded_; }

    OpTable ops() const override;

  private:
    Routine TypeText();
    void show(const std::string& s);

    std::string message_;
    std::string textAdded_;
};

}  // namespace skv
