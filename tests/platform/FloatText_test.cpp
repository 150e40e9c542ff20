// The shortest text of a float or double and its reading back, as the save texts, the stored
// settings and the number formats use them. The web build has its own conversions (emscripten's C++
// library has none), so the same table runs there under node (tools/web node-tests): the two builds
// must write exactly the same text.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

template <class F>
std::string text(F value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

TEST(FloatText, ShortestTextOfAFloat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {100.0f, "100"},
        {1e5f, "1e+05"},  // fixed only while it is not longer
        {123456.0f, "123456"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {1e7f, "1e+07"},
        {1e10f, "1e+10"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {1e-5f, "1e-05"},
        {1e-4f, "1e-04"},
        {0.001f, "0.001"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {0.3f, "0.3"},
        {-2.5f, "-2.5"},
        {29.555555f, "29.555555"},
        {63.1f, "63.1"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.value), c.text) << c.text;
}

TEST(FloatText, ShortestTextOfADouble) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {1e21, "1e+21"},
        {123456789012.0, "123456789012"},
        {1180591620717411303424.0, "1180591620717411303424"},  // a whole number is written exactly
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {0.000123, "0.000123"},
        {2.0 / 3, "0.6666666666666666"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.value), c.text) << c.text;
}

TEST(FloatText, EveryFloatReadsBackFromItsText) {
    // A spread of bit patterns over every exponent, both signs.
    for (uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00012345u) {
        for (uint32_t sign : {0u, 0x80000000u}) {
            uint32_t b = bits | sign;
            float f;
            std::memcpy(&f, &b, sizeof f);
            std::string s = text(f);
            float back = 0;
            auto r = std::from_chars(s.data(), s.data() + s.size(), back);
            ASSERT_EQ(r.ec, std::errc()) << s;
            ASSERT_EQ(r.ptr, s.data() + s.size()) << s;
            ASSERT_EQ(back, f) << s;
        }
    }
}

TEST(FloatText, ReadingTakesTheGeneralFormatOnly) {
    struct Case {
        const char* text;
        std::errc ec;
        size_t used;   // characters read
        double value;  // when read
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"1", std::errc(), 1, 1},
        {"-.5e-3", std::errc(), 6, -0.0005},
        {"00012.50", std::errc(), 8, 12.5},
        {"5.", std::errc(), 2, 5},
        {"1e", std::errc(), 1, 1},  // an exponent without digits is not part of the number
        {"1e+", std::errc(), 1, 1},
        {"1e5x", std::errc(), 3, 1e5},
        {"0x10", std::errc(), 1, 0},  // no hexadecimal in the general format
        {"-INFINITY", std::errc(), 9, -inf},
        {"inf", std::errc(), 3, inf},
        {"+1", std::errc::invalid_argument, 0, 0},
        {" 1", std::errc::invalid_argument, 0, 0},
        {"", std::errc::invalid_argument, 0, 0},
        {".", std::errc::invalid_argument, 0, 0},
        {"e5", std::errc::invalid_argument, 0, 0},
        {"-", std::errc::invalid_argument, 0, 0},
        {"1e400", std::errc::result_out_of_range, 5, 0},
        {"1e-400", std::errc::result_out_of_range, 6, 0},
    };
    for (const Case& c : cases) {
        double v = 7;
        auto r = std::from_chars(c.text, c.text + std::strlen(c.text), v);
        EXPECT_EQ(r.ec, c.ec) << c.text;
        if (c.ec != std::errc::invalid_argument) {
            EXPECT_EQ(static_cast<size_t>(r.ptr - c.text), c.used) << c.text;
        }
        EXPECT_EQ(v, c.ec == std::errc() ? c.value : 7) << c.text;  // untouched when not read
    }
    // A float out of its own range, though a double would hold it.
    float f = 7;
    const char* big = "1e39";
    EXPECT_EQ(std::from_chars(big, big + 4, f).ec, std::errc::result_out_of_range);
    EXPECT_EQ(f, 7);
    double nan = 0;
    const char* n = "nan";
    EXPECT_EQ(std::from_chars(n, n + 3, nan).ec, std::errc());
    EXPECT_TRUE(std::isnan(nan));
}

}  // namespace
