#pragma once
// Types a fixed message letter by letter a set time after its scene starts.

#include <string>
#include <vector>

#include "common/component.hpp"
#include "common/ui_text.hpp"

namespace skv {

class DescriptionTextType : public Component {
  public:
    std::vector<std::string> allMessages;
    int currentMsg = 0;
    Handle<UiText> AllTextRefugee;
    float letterPause = 0.05f;
    float start_After = 0;  // seconds before the typing begins

    void StartTyping();
    // Types the same message again from the start.
    void CallAgain();

    const std::string& message() const { return message_; }

    void on_start() override;
    OpTable ops() const override;

  private:
    Routine TypeText();

    std::string message_;
    std::string textAdded_;
};

}  // namespace skv
