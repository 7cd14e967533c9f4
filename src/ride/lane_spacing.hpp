#pragma once
// The road's lane spacing: the sideways distance from one lane's middle to the next.

namespace skv {

inline constexpr float kLaneSpacing = 14.5f;

}  // namespace skv
