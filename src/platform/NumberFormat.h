// Number texts with invariant rules ("." decimal point, "," thousands, " %" after a percentage), the
// same on every machine: general form with 7 significant digits for floats (15 for doubles), fixed
// "F", grouped "N" and percent "P" forms, and parsing of whole and decimal numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hh {

class NumberFormat {
public:
    // The default conversion to text: 7 significant digits (doubles 15), half away from zero,
    // trailing zeros dropped, exponent form ("1E-07", "1.234568E+08") outside 1E-05 .. 9999999.
    static std::string general(float value);
    static std::string general(double value);
    static std::string general(int64_t value);

    // "F<decimals>": fixed point, no grouping.
    static std::string fixed(float value, int decimals = 2);
    static std::string fixed(double value, int decimals = 2);
    static std::string fixed(int64_t value, int decimals = 2);
    // "N<decimals>": fixed point with thousands separators ("{0:N}" of 12500 is "12,500.00").
    static std::string number(float value, int decimals = 2);
    static std::string number(double value, int decimals = 2);
    static std::string number(int64_t value, int decimals = 2);
    static std::string number(int32_t value, int decimals = 2) {
        return number(static_cast<int64_t>(value), decimals);
    }
    // "P<decimals>": the value times 100, grouped, followed by " %".
    static std::string percent(float value, int decimals = 2);
    static std::string percent(double value, int decimals = 2);

    // A 32-bit whole number: surrounding ASCII white space, one optional sign, ASCII digits only,
    // trailing NULs ignored. None on anything else or on overflow.
    static std::optional<int32_t> parseInt(std::string_view text);
    // A decimal number: white space, sign, digits (commas between them ignored), an optional
    // fraction and exponent. None when it is not one.
    static std::optional<double> parseDouble(std::string_view text);
    static std::optional<float> parseFloat(std::string_view text);
};

}  // namespace hh
