/*
 * Turns numbers into text and back by working on decimal digit strings. Floating-point values are
 * first cut to 7 or 15 significant digits by roundSignificant; generalOf then lays those digits
 * out directly, while fixedOf rounds them again to the wanted decimals and leaves sign, padding
 * and grouping to assemble. Whole numbers skip the rounding and go to assemble with zeros for
 * decimals. Parsing runs the other way: the text is trimmed and checked strictly, and decimals are
 * normalised by cleanDecimal before from_chars converts them.
 */
#include "platform/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace hh {
namespace {

// A finite nonzero magnitude rounded half away from zero to `precision` significant digits:
// `digits` holds exactly `precision` digits, the first one worth 10^exponent.
struct Rounded {
    std::string digits;
    int exponent = 0;
};

// The magnitude must be finite and above zero, which callers ensure by handling special values and
// 0 first. The text needs at most 787 characters, so it fits the buffer.
Rounded roundSignificant(double magnitude, int precision) {
    // glibc prints the exact binary value; with this many digits nothing is rounded before ours.
    std::vector<char> buf(840);
    int n = std::snprintf(buf.data(), buf.size(), "%.780e", magnitude);
    std::string_view s(buf.data(), static_cast<size_t>(n));
    size_t e = s.find('e');
    Rounded r;
    r.exponent = std::atoi(buf.data() + e + 1);
    std::string all;
    all.reserve(e);
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') all.push_back(s[i]);
    r.digits = all.substr(0, static_cast<size_t>(precision));
    // One digit is enough to decide, since the digits are exact and not already rounded. The
    // double nearest 0.15 starts 0.1499..., so at one digit it stays 0.1, while 2.5 becomes 3.
    if (all[static_cast<size_t>(precision)] >= '5') {
        int i = precision - 1;
        while (i >= 0 && r.digits[static_cast<size_t>(i)] == '9')
            r.digits[static_cast<size_t>(i--)] = '0';
        // The digits were all nines. With precision 7, 9.99999996 becomes 0000000, then 1000000
        // with the exponent raised from 0 to 1, so the digit count stays the same.
        if (i < 0) {
            r.digits.insert(r.digits.begin(), '1');
            r.digits.pop_back();
            ++r.exponent;
        } else {
            ++r.digits[static_cast<size_t>(i)];
        }
    }
    return r;
}

const char* special(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return nullptr;
}

std::string generalOf(double v, int precision) {
    if (const char* s = special(v)) return s;
    // Catches negative zero too, which therefore prints without a sign.
    if (v == 0) return "0";
    Rounded r = roundSignificant(std::fabs(v), precision);
    std::string d = r.digits;
    while (d.size() > 1 && d.back() == '0')
        d.pop_back();
    std::string out = v < 0 ? "-" : "";
    int x = r.exponent;
    // The limits are the same for doubles, despite their 15 digits: 12345678.0 prints as
    // 1.2345678E+07.
    if (x > -5 && x < 7) {
        if (x >= 0) {
            // 1200 arrives as digits "12" with exponent 3, so it has 4 integer digits and gets two
            // zeros back.
            size_t intDigits = static_cast<size_t>(x) + 1;
            if (d.size() <= intDigits) {
                out += d + std::string(intDigits - d.size(), '0');
            } else {
                out += d.substr(0, intDigits) + "." + d.substr(intDigits);
            }
        } else {
            // 0.00012 has exponent -4, so three zeros go between the point and "12".
            out += "0." + std::string(static_cast<size_t>(-x - 1), '0') + d;
        }
        return out;
    }
    out += d.substr(0, 1);
    if (d.size() > 1) out += "." + d.substr(1);
    int ax = x < 0 ? -x : x;
    out += x < 0 ? "E-" : "E+";
    // The exponent has at least two digits: 7 gives "07", while 100 stays "100".
    if (ax < 10) out += "0";
    out += std::to_string(ax);
    return out;
}

std::string grouped(const std::string& integerDigits) {
    std::string out;
    size_t n = integerDigits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: "1234567" gets one before
        // the 2 and one before the 5. The test on i keeps "123" from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(integerDigits[i]);
    }
    return out;
}

// Joins sign, integer digits (grouped or not) and `decimals` fraction digits from a digit string
// worth value x 10^decimals.
std::string assemble(bool negative, std::string scaled, int decimals, bool group) {
    size_t dec = static_cast<size_t>(decimals);
    // Guarantees at least one integer digit: "5" with 2 decimals becomes "005" and prints as 0.05.
    if (scaled.size() < dec + 1) scaled.insert(0, dec + 1 - scaled.size(), '0');
    // A value whose shown digits are all zero loses its minus sign, so -0.001 at 2 decimals is
    // "0.00".
    bool zero = scaled.find_first_not_of('0') == std::string::npos;
    std::string integer = scaled.substr(0, scaled.size() - dec);
    std::string out = negative && !zero ? "-" : "";
    out += group ? grouped(integer) : integer;
    if (dec > 0) {
        out.push_back('.');
        out.append(scaled, scaled.size() - dec, dec);
    }
    return out;
}

// F, N and P: first the significant-digit rounding, then half away from zero to `decimals`.
std::string fixedOf(double v, int decimals, int precision, bool group, int shift) {
    if (const char* s = special(v)) return s;
    if (decimals < 0) decimals = 0;
    if (v == 0) return assemble(false, "0", decimals, group);
    Rounded r = roundSignificant(std::fabs(v), precision);
    // Percentages pass a shift of 2, which multiplies by 100 on the exponent alone and so adds no
    // floating-point error.
    int x = r.exponent + shift;
    // Digits worth 10^x down to 10^-decimals.
    int keep = x + decimals + 1;
    std::string scaled;
    char next = '0';
    if (keep > 0) {
        // 1234.5678f rounds to 1234568 with exponent 3; at 2 decimals 6 digits are kept, 123456,
        // and the next one, 8, makes it 1234.57. Places past the precision are filled with zeros,
        // so 16777216.0f shows as 16777220.00.
        for (int i = 0; i < keep; ++i)
            scaled.push_back(i < precision ? r.digits[static_cast<size_t>(i)] : '0');
        if (keep < precision) next = r.digits[static_cast<size_t>(keep)];
    } else {
        scaled = "0";
        // The first digit lies just below the last shown place and can still round up: 0.005 at 2
        // decimals gives 0.01. With a negative keep, as for 0.0005, the value is too small and
        // stays 0.
        if (keep == 0) next = r.digits[0];
    }
    if (next >= '5') {
        int i = static_cast<int>(scaled.size()) - 1;
        while (i >= 0 && scaled[static_cast<size_t>(i)] == '9')
            scaled[static_cast<size_t>(i--)] = '0';
        // Here the string grows, because its digits are tied to fixed places: 9.996 at 2 decimals
        // goes from "999" to "1000", shown as 10.00.
        if (i < 0)
            scaled.insert(scaled.begin(), '1');
        else
            ++scaled[static_cast<size_t>(i)];
    }
    return assemble(v < 0, scaled, decimals, group);
}

std::string integerOf(int64_t v, int decimals, bool group) {
    if (decimals < 0) decimals = 0;
    // Negating in unsigned arithmetic keeps the smallest int64_t from overflowing.
    uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(magnitude) + std::string(static_cast<size_t>(decimals), '0');
    return assemble(v < 0, digits, decimals, group);
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trimmed(std::string_view t) {
    // NULs go before white space, so "12 " followed by NULs is accepted, but a NUL with a space
    // after it remains and makes the parse fail.
    while (!t.empty() && t.back() == '\0')
        t.remove_suffix(1);
    while (!t.empty() && isSpace(t.back()))
        t.remove_suffix(1);
    while (!t.empty() && isSpace(t.front()))
        t.remove_prefix(1);
    return t;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal text without white space, "+" and group commas, ready for from_chars; empty if invalid.
std::string cleanDecimal(std::string_view text) {
    std::string_view t = trimmed(text);
    std::string out;
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') out.push_back('-');
        ++i;
    }
    bool digits = false;
    // Commas count only after a digit, and their spacing is not checked: "1,2,3" reads as 123,
    // while ",5" is refused.
    for (; i < t.size() && (isDigit(t[i]) || (t[i] == ',' && digits)); ++i) {
        if (t[i] != ',') out.push_back(t[i]);
        digits = true;
    }
    if (i < t.size() && t[i] == '.') {
        out.push_back('.');
        for (++i; i < t.size() && isDigit(t[i]); ++i) {
            out.push_back(t[i]);
            digits = true;
        }
    }
    // Needs a digit before or after the point, so "5." and ".5" pass but "." fails. Words such as
    // "NaN" fail here as well.
    if (!digits) return {};
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        out.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) out.push_back(t[i++]);
        size_t start = i;
        for (; i < t.size() && isDigit(t[i]); ++i)
            out.push_back(t[i]);
        if (i == start) return {};
    }
    if (i != t.size()) return {};
    return out;
}

}  // namespace

std::string NumberFormat::general(float value) {
    return generalOf(value, 7);
}
std::string NumberFormat::general(double value) {
    return generalOf(value, 15);
}
std::string NumberFormat::general(int64_t value) {
    return std::to_string(value);
}

std::string NumberFormat::fixed(float value, int decimals) {
    return fixedOf(value, decimals, 7, false, 0);
}
std::string NumberFormat::fixed(double value, int decimals) {
    return fixedOf(value, decimals, 15, false, 0);
}
std::string NumberFormat::fixed(int64_t value, int decimals) {
    return integerOf(value, decimals, false);
}
std::string NumberFormat::number(float value, int decimals) {
    return fixedOf(value, decimals, 7, true, 0);
}
std::string NumberFormat::number(double value, int decimals) {
    return fixedOf(value, decimals, 15, true, 0);
}
std::string NumberFormat::number(int64_t value, int decimals) {
    return integerOf(value, decimals, true);
}
std::string NumberFormat::percent(float value, int decimals) {
    std::string s = fixedOf(value, decimals, 7, true, 2);
    // NaN and infinities are returned without the percent sign.
    return special(value) ? s : s + " %";
}
std::string NumberFormat::percent(double value, int decimals) {
    std::string s = fixedOf(value, decimals, 15, true, 2);
    return special(value) ? s : s + " %";
}

std::optional<int32_t> NumberFormat::parseInt(std::string_view text) {
    std::string_view t = trimmed(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return std::nullopt;
    int64_t v = 0;
    for (char c : t) {
        if (!isDigit(c)) return std::nullopt;
        v = v * 10 + (c - '0');
        // Checking after each digit keeps v far from int64_t overflow, however long the text. One
        // more than the int32_t maximum is let through here because -2147483648 is valid; the
        // positive case is refused after the sign is applied.
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return std::nullopt;
    return static_cast<int32_t>(v);
}

std::optional<double> NumberFormat::parseDouble(std::string_view text) {
    std::string s = cleanDecimal(text);
    if (s.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number outside the type's range, such as "1e999", gives none instead of infinity.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> NumberFormat::parseFloat(std::string_view text) {
    std::string s = cleanDecimal(text);
    if (s.empty()) return std::nullopt;
    // Parsed straight to float, so the value is rounded once and the range is float's: "1e39"
    // fails here but passes parseDouble.
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace hh
