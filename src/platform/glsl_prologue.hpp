#pragma once
// The line every shader of the scene starts with. The bodies after it are also GLSL ES 3.00:
// float literals written out, no implicit conversions, precision given where ES has none.

namespace skv {

inline constexpr const char* kGlslPrologue = "#version 330 core\n";

}  // namespace skv
