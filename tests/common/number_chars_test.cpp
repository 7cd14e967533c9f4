/*
 * Holds the number reading and writing built on the C library to the results of std::from_chars
 * and std::to_chars. Reading is compared through one helper, for double and float, on hand-picked
 * texts and then on random decimals. Writing is compared as text at 1 to 6 decimals. The
 * generators have fixed seeds, so every run draws from the same sequences.
 */
#include "common/number_chars.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace skv {
namespace {

// The C library's reading gives what std::from_chars gives: value, end and error.
template <class T>
void expect_same_reading(const std::string& text) {
    // Both start from the same odd value, so a reader that writes a result on failure where the
    // other leaves it alone is noticed.
    T ours = T(-7), theirs = T(-7);
    auto a = number_chars::c_from_chars(text.data(), text.data() + text.size(), ours);
    auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    // NaN never equals itself and its bits may differ, so only being NaN is compared. Other values
    // are compared by their bits, which tells -0 from 0.
    if (std::isnan(theirs))
        EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
    else
        EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0)
            << '"' << text << "\": " << ours << " vs " << theirs;
}

// The desktop's library has them: its runs read and write through the standard's own.
TEST(number_chars, the_desktop_uses_the_standard_library) {
    EXPECT_TRUE(kStandardFloatChars);
}

TEST(number_chars, reads_as_from_chars_does) {
    // Many texts are only partly numbers, which puts the end pointer to the test: "1x" stops after
    // the 1, and "0x10" reads 0 and stops at the x. "3.5e38" fits a double but is out of range for
    // a float.
    const char* cases[] = {
        "0",
        "-0",
        "1",
        "0.5",
        "1e3",
        "1.5e-3",
        "-14.5",
        "720",
        "0.1",
        "0.2",
        "0.3",
        "3.14159265358979",
        "1e400",
        "1e-400",
        "inf",
        "-inf",
        "nan",
        "",
        "-",
        ".",
        " 1",
        "+1",
        "1 ",
        "1x",
        "0x10",
        "-0x1p3",
        "1e",
        "1e+",
        "5.",
        ".5",
        "00012",
        "1,5",
        "2.5e+2",
        "123456789012345678901234567890",
        "1.0000000000000002",
        "0.30000000000000004",
        "3.4028235e38",
        "3.5e38",
        "1.17549435e-38",
        "1e-46",
        "86400",
        "0.9",
    };
    for (const char* c : cases) {
        expect_same_reading<double>(c);
        expect_same_reading<float>(c);
    }
}

TEST(number_chars, reads_random_decimals_as_from_chars_does) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> value(-2000, 2000);
    char buf[64];
    for (int i = 0; i < 20000; ++i) {
        std::snprintf(buf, sizeof buf, "%.*f", int(rng() % 12), value(rng));
        expect_same_reading<double>(buf);
        expect_same_reading<float>(buf);
    }
}

// Fixed output at each precision the trace uses (and more) is the standard's, digit for digit.
TEST(number_chars, writes_fixed_as_to_chars_does) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> value(-5000, 5000);
    // 0.125 at 2 decimals and 0.0625 at 3 lie exactly halfway between two outputs, so they show
    // how ties are rounded.
    const double edges[] = {0.0,    -0.0,   0.5,
                            1.5,    2.5,    0.125,
                            0.0625, 1e-9,   123456789.987654321,
                            -14.5,  0.0005, 0.00049999999999999};
    for (int decimals = 1; decimals <= 6; ++decimals) {
        auto check = [decimals](double v) {
            char a[64], b[64];
            auto ra = number_chars::c_to_chars_fixed(a, a + sizeof a, v, decimals);
            auto rb = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
            ASSERT_EQ(ra.ec, rb.ec);
            // The output has no terminating zero; its end is the returned pointer.
            EXPECT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << v << " at " << decimals;
        };
        for (double v : edges) check(v);
        for (int i = 0; i < 5000; ++i) check(value(rng));
    }
    // "12.50" needs 5 characters, so 3 must give an error.
    char tiny[3];
    EXPECT_EQ(number_chars::c_to_chars_fixed(tiny, tiny + sizeof tiny, 12.5, 2).ec,
              std::errc::value_too_large);
}

}  // namespace
}  // namespace skv
