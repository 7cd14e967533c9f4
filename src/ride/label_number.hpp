#pragma once
// Writes an integer into a text label without building a temporary string.

#include <charconv>

#include "common/ui_text.hpp"

namespace skv {

// Decimal digits, no leading zeros; the label's own buffer holds the text (short numbers fit
// in its inline storage, so this never allocates).
inline void show_number(UiText* label, int value) {
    if (!label) return;
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    label->text.assign(buf, size_t(res.ptr - buf));
}

}  // namespace skv
