/*
 * Parses and prints floating-point numbers with the C library but reports results as
 * std::from_chars and std::to_chars do. Both c_from_chars overloads go through parse(), which
 * copies the text, runs the C function it is given and maps its end pointer and errno to a
 * position in the caller's text and an error code.
 */
#include "common/number_chars.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace skv::number_chars {

namespace {

// strtod's text: what from_chars accepts (no leading space or '+', no hexadecimal), copied
// so that it ends with a NUL. Returns false when no number starts at `first`.
bool c_text(const char* first, const char* last, char* buf, size_t size, size_t& hex_zero) {
    hex_zero = 0;
    size_t n = size_t(last - first);
    if (n == 0 || *first == ' ' || *first == '+' || (*first >= '\t' && *first <= '\r'))
        return false;
    if (n >= size) n = size - 1;
    std::memcpy(buf, first, n);
    buf[n] = '\0';
    // "0x1" is read as 0 followed by "x1", as from_chars does.
    size_t s = buf[0] == '-' ? 1 : 0;
    if (buf[s] == '0' && (buf[s + 1] == 'x' || buf[s + 1] == 'X')) hex_zero = s + 1;
    return true;
}

template <class T, class Parse>
std::from_chars_result parse(const char* first, const char* last, T& out, Parse strto) {
    char buf[128];
    size_t hex_zero = 0;
    if (!c_text(first, last, buf, sizeof buf, hex_zero))
        return {first, std::errc::invalid_argument};
    // hex_zero is both flag and length consumed: "0x1" stops after 1 character, "-0x1" after 2
    // with negative zero.
    if (hex_zero) {
        out = buf[0] == '-' ? -T(0) : T(0);
        return {first + hex_zero, std::errc()};
    }
    char* end = nullptr;
    // The C functions set errno on a range error but don't clear it on success, so an old ERANGE
    // would be taken for a new one.
    errno = 0;
    T v = strto(buf, &end);
    if (end == buf) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - buf);
    // out keeps its old value on this and the other error returns.
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    out = v;
    return {ptr, std::errc()};
}

}  // namespace

std::from_chars_result c_from_chars(const char* first, const char* last, double& out) {
    return parse(first, last, out, [](const char* s, char** e) { return std::strtod(s, e); });
}

std::from_chars_result c_from_chars(const char* first, const char* last, float& out) {
    return parse(first, last, out, [](const char* s, char** e) { return std::strtof(s, e); });
}

std::to_chars_result c_to_chars_fixed(char* first, char* last, double value, int decimals) {
    char buf[400];
    int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    if (n < 0 || size_t(n) >= sizeof buf || n > last - first)
        return {last, std::errc::value_too_large};
    // No NUL is written after the digits; the caller finds the end through the returned pointer.
    std::memcpy(first, buf, size_t(n));
    return {first + n, std::errc()};
}

}  // namespace skv::number_chars
