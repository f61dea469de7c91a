// Number conversions exactly as the game logic uses them. Replays depend on every
// rounding here: conversions to integers round half to even and fail on overflow,
// Int() floors, and text is parsed and written in one fixed format.
#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zk {

// A run-time error of the game logic (bad conversion, subscript out of range, ...).
// The frame loop reports it through its error handler with this description.
class GameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// 16-bit booleans: true is -1, any nonzero value reads as true.
using VBool = int16_t;
inline constexpr VBool kTrue = -1;
inline constexpr VBool kFalse = 0;
inline constexpr VBool ToVBool(bool b) { return b ? kTrue : kFalse; }

// Round to the nearest 32-bit integer, halves to even. Throws GameError("Overflow").
int32_t CLng(double v);
// Round to the nearest 16-bit integer, halves to even. Throws GameError("Overflow").
int16_t CInt(double v);
// Round to the nearest integer, halves to even, as a double (no range limit). Called
// for every rounded number of the game, so inline and without a library call: below
// 2^52, adding 2^52 leaves no fraction bits, and the addition itself rounds half to
// even (2^52 is even, so the parity is that of the integer part). At and above 2^52
// every double is whole already; NaN and infinities come back as they are.
inline double RoundHalfEven(double v) {
  constexpr double kTwo52 = 4503599627370496.0;
  const double a = std::fabs(v);
  if (!(a < kTwo52)) return v;
  return std::copysign((a + kTwo52) - kTwo52, v);
}
// Integer part, rounding toward minus infinity.
double Int(double v);
// Int() converted to a 32-bit integer (floor, then range check).
int32_t IntL(double v);
// Conversion to single precision.
inline float CSng(double v) { return static_cast<float>(v); }

// Value of the leading numeric part of a text, 0 when there is none ("12abc" -> 12,
// "*06" style callers pass "06" -> 6, "abc" -> 0). Leading blanks are skipped.
double Val(std::string_view text);
// Strict conversion of a whole text to a number (surrounding blanks allowed).
// Throws GameError("Type mismatch") when the text is not a number.
double ToDouble(std::string_view text);
inline float ToSingle(std::string_view text) { return CSng(ToDouble(text)); }
int16_t ToInt16(std::string_view text);
int32_t ToInt32(std::string_view text);
// "True"/"False" in any case, or a number (nonzero is true). Throws on anything else.
bool ToBool(std::string_view text);

// General number format: up to 15 significant digits for doubles, no trailing zeros,
// exponent form only for very large or very small values ("1E+20", "1E-05").
std::string FormatNumber(double v);
// The same for single-precision values (7 significant digits).
std::string FormatSingle(float v);
// The "@" mask format: each "@" is one position filled from the right by the value's
// characters (padded with spaces on the left); other mask characters are literal.
std::string FormatMask(std::string_view value, std::string_view mask);
// "True" / "False" for a 16-bit boolean.
inline const char* FormatBool(int v) { return v ? "True" : "False"; }

}  // namespace zk
