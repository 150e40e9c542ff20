// The invariant number texts against the number-format vectors, and the fixed and grouped forms' rules.
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using hh::NumberFormat;

namespace {

// The rows of a vector file after its header, split at tabs.
std::vector<std::vector<std::string>> rows(const std::string& name) {
    // A file that can't be opened records a failure but doesn't stop the helper: it returns an
    // empty table, and the callers' size checks then end their tests.
    std::ifstream in(std::string(HILLHAUL_TEST_DATA_DIR) + "/format/" + name);
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::vector<std::string>> out;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        std::string cell;
        // An empty cell between two tabs is kept, but an empty last cell adds nothing: "a", tab,
        // "b", tab gives two cells, not three.
        while (std::getline(s, cell, '\t'))
            cells.push_back(cell);
        out.push_back(cells);
    }
    return out;
}

float fromBits(const std::string& hex) {
    return std::bit_cast<float>(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
}

TEST(NumberFormat, GeneralFloatVectors) {
    auto table = rows("float_general.tsv");
    // The floor on the row count keeps a missing or cut-off file from passing through a loop that
    // checks nothing.
    ASSERT_GT(table.size(), 3000u);
    int failures = 0;
    for (const auto& r : table) {
        ASSERT_EQ(r.size(), 3u);
        std::string got = NumberFormat::general(fromBits(r[0]));
        // The count goes up on a mismatch alone, since && stops at an equal text. The first 19
        // mismatches are printed in full; later ones are still counted for the check after the
        // loop.
        if (got != r[2] && ++failures < 20)
            ADD_FAILURE() << r[1] << " (" << r[0] << "): " << got << " != " << r[2];
    }
    EXPECT_EQ(failures, 0);
}

TEST(NumberFormat, PercentVectors) {
    auto table = rows("float_percent.tsv");
    ASSERT_GT(table.size(), 1000u);
    int failures = 0;
    for (const auto& r : table) {
        std::string got = NumberFormat::percent(fromBits(r[0]));
        if (got != r[2] && ++failures < 20)
            ADD_FAILURE() << r[1] << " (" << r[0] << "): " << got << " != " << r[2];
    }
    EXPECT_EQ(failures, 0);
}

TEST(NumberFormat, IntegerNumberVectors) {
    auto table = rows("int_number.tsv");
    ASSERT_GT(table.size(), 400u);
    for (const auto& r : table)
        EXPECT_EQ(NumberFormat::number(static_cast<int32_t>(std::stoll(r[0]))), r[1]) << r[0];
}

TEST(NumberFormat, IntegerParseVectors) {
    auto table = rows("int_parse.tsv");
    ASSERT_GT(table.size(), 60u);
    for (const auto& r : table) {
        // The input cell is a JSON string literal, so spaces, escaped tabs and an empty input can
        // stand in a tab-separated file.
        std::string input = nlohmann::json::parse(r[0]).get<std::string>();
        std::optional<int32_t> got = NumberFormat::parseInt(input);
        EXPECT_EQ(got.has_value(), r[1] == "true") << r[0];
        // A rejected input reads as 0 here, so its row must hold 0 in the third cell.
        EXPECT_EQ(got.value_or(0), std::stoll(r[2])) << r[0];
    }
}

// `isDouble` is looked at first and picks the double overload of fixed; `form` chooses the method
// just for the float rows.
struct FixedCase {
    double value;
    bool isDouble;
    char form;  // 'F', 'N' or 'P'
    int decimals;
    const char* text;
};

TEST(NumberFormat, FixedGroupedAndPercentForms) {
    // Rounding follows the short decimal text, not the exact binary value: 1.005 as a float lies
    // just below 1.005, yet must give 1.01. The float 123456.789 first becomes 123456.8 at seven
    // digits, hence 123456.80. Halves go away from zero (2.5 to 3, -2.5 to -3), and a result of
    // zero loses its minus sign.
    const FixedCase cases[] = {
        {0.125, false, 'F', 2, "0.13"},
        {0.375, false, 'F', 2, "0.38"},
        {1.005, false, 'F', 2, "1.01"},
        {2.345, false, 'F', 2, "2.35"},
        {123456.789, false, 'F', 2, "123456.80"},
        {123456.789, false, 'N', 2, "123,456.80"},
        {-0.001, false, 'F', 2, "0.00"},
        {-0.4, false, 'F', 0, "0"},
        {2.5, false, 'F', 0, "3"},
        {3.5, false, 'F', 0, "4"},
        {-2.5, false, 'F', 0, "-3"},
        {0.25, false, 'F', 1, "0.3"},
        {12500.5, false, 'N', 2, "12,500.50"},
        {0.125, false, 'N', 2, "0.13"},
        {1234.5, false, 'F', 0, "1235"},
        {1235.5, false, 'F', 0, "1236"},
        {0.5, false, 'P', 0, "50 %"},
        {2.675, true, 'F', 2, "2.68"},
        {0, false, 'N', 2, "0.00"},
        {999.995, false, 'N', 2, "1,000.00"},
        {NAN, false, 'F', 2, "NaN"},
        {-INFINITY, false, 'N', 2, "-Infinity"},
    };
    for (const FixedCase& c : cases) {
        std::string got;
        if (c.isDouble)
            got = NumberFormat::fixed(c.value, c.decimals);
        else if (c.form == 'F')
            got = NumberFormat::fixed(static_cast<float>(c.value), c.decimals);
        else if (c.form == 'N')
            got = NumberFormat::number(static_cast<float>(c.value), c.decimals);
        else
            got = NumberFormat::percent(static_cast<float>(c.value), c.decimals);
        EXPECT_EQ(got, c.text) << c.form << c.decimals << " of " << c.value;
    }
    EXPECT_EQ(NumberFormat::number(int32_t{1234567}, 0), "1,234,567");
    EXPECT_EQ(NumberFormat::number(int32_t{-1234}, 0), "-1,234");
    // The sum is 0.30000000000000004 as a double, so this fails if general writes out all 17
    // digits.
    EXPECT_EQ(NumberFormat::general(0.1 + 0.2), "0.3");
    EXPECT_EQ(NumberFormat::general(int64_t{-2147483648LL}), "-2147483648");
}

TEST(NumberFormat, DecimalParse) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Commas after the first digit are dropped wherever they stand, so "0,2" reads as 02, which is
    // 2; a comma before any digit is refused.
    const Case cases[] = {
        {"0.1", 0.1},         {" 1,000.5 ", 1000.5}, {"0,2", 2.0},         {"+7", 7.0},
        {"-1e3", -1000.0},    {"1.", 1.0},           {".5", 0.5},          {"", std::nullopt},
        {"  ", std::nullopt}, {"abc", std::nullopt}, {"1e", std::nullopt}, {"1.2.3", std::nullopt},
        {",5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormat::parseDouble(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(NumberFormat::parseFloat("0.1"), 0.1f);
}

}  // namespace
