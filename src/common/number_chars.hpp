#pragma once
// Reads and writes floating-point numbers as std::from_chars/to_chars do, on every library.
// Where the standard library lacks them (clang 14's libc++) the C library's strtod/snprintf
// stand in, with the same results for what we read and write: numbers in plain decimal,
// fixed output at a given precision.

#include <charconv>
#include <system_error>
#include <type_traits>

namespace skv {

namespace number_chars {
// The C library's versions, always built so that tests can compare them with the standard's.
std::from_chars_result c_from_chars(const char* first, const char* last, double& out);
std::from_chars_result c_from_chars(const char* first, const char* last, float& out);
std::to_chars_result c_to_chars_fixed(char* first, char* last, double value, int decimals);
}  // namespace number_chars

#if defined(__cpp_lib_to_chars)
inline constexpr bool kStandardFloatChars = true;
#else
inline constexpr bool kStandardFloatChars = false;
#endif

// std::from_chars for integers and, where the library has it, floating point.
template <class T>
std::from_chars_result from_chars(const char* first, const char* last, T& out) {
    if constexpr (std::is_floating_point_v<T> && !kStandardFloatChars)
        return number_chars::c_from_chars(first, last, out);
    else
        return std::from_chars(first, last, out);
}

// std::to_chars(first, last, value, std::chars_format::fixed, decimals).
inline std::to_chars_result to_chars_fixed(char* first, char* last, double value, int decimals) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
#else
    return number_chars::c_to_chars_fixed(first, last, value, decimals);
#endif
}

}  // namespace skv
