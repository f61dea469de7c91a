#include "core/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zk {

int32_t CLng(double v) {
  if (std::isnan(v)) throw GameError("Overflow");
  double r = RoundHalfEven(v);
  if (r < -2147483648.0 || r > 2147483647.0) throw GameError("Overflow");
  return static_cast<int32_t>(r);
}

int16_t CInt(double v) {
  if (std::isnan(v)) throw GameError("Overflow");
  double r = RoundHalfEven(v);
  if (r < -32768.0 || r > 32767.0) throw GameError("Overflow");
  return static_cast<int16_t>(r);
}

double Int(double v) { return std::floor(v); }

int32_t IntL(double v) {
  if (std::isnan(v)) throw GameError("Overflow");
  double r = std::floor(v);
  if (r < -2147483648.0 || r > 2147483647.0) throw GameError("Overflow");
  return static_cast<int32_t>(r);
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Length of the longest prefix of s that forms a decimal number
// ([sign] digits [. digits] [E [sign] digits]); 0 when none.
size_t NumericPrefix(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  return i;
}

double ParsePrefix(std::string_view s, size_t n) {
  char buf[128];
  if (n >= sizeof buf) n = sizeof buf - 1;
  std::memcpy(buf, s.data(), n);
  buf[n] = 0;
  for (size_t i = 0; i < n; ++i)
    if (buf[i] == 'd' || buf[i] == 'D') buf[i] = 'E';
#if defined(__cpp_lib_to_chars)
  // Bullet speeds and script fields are read every frame: from_chars rounds as
  // strtod does, without its locale and its arbitrary-precision set-up. It knows no
  // leading "+", and out-of-range values are left to strtod.
  const char* first = buf[0] == '+' ? buf + 1 : buf;
  double v = 0;
  const auto r = std::from_chars(first, buf + n, v);
  if (r.ec == std::errc() && r.ptr == buf + n) return v;
#endif
  return std::strtod(buf, nullptr);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

double Val(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  size_t n = NumericPrefix(text);
  if (n == 0) return 0.0;
  return ParsePrefix(text, n);
}

double ToDouble(std::string_view text) {
  std::string_view t = Trim(text);
  size_t n = NumericPrefix(t);
  if (n == 0 || n != t.size()) throw GameError("Type mismatch");
  double v = ParsePrefix(t, n);
  if (std::isinf(v)) throw GameError("Overflow");
  return v;
}

int16_t ToInt16(std::string_view text) { return CInt(ToDouble(text)); }
int32_t ToInt32(std::string_view text) { return CLng(ToDouble(text)); }

bool ToBool(std::string_view text) {
  std::string_view t = Trim(text);
  if (EqualsNoCase(t, "true")) return true;
  if (EqualsNoCase(t, "false")) return false;
  return ToDouble(t) != 0.0;
}

namespace {

// printf's %G with the given precision, then trailing zeros (and a bare point)
// removed, and the exponent written without leading zeros beyond two digits.
std::string General(double v, int precision) {
  if (v == 0.0) return "0";  // also turns -0 into "0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", precision, v);
  std::string s(buf);
  size_t e = s.find('E');
  std::string mant = e == std::string::npos ? s : s.substr(0, e);
  std::string exp = e == std::string::npos ? "" : s.substr(e);
  if (mant.find('.') != std::string::npos) {
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
  }
  return mant + exp;
}

}  // namespace

std::string FormatNumber(double v) {
  // A whole number below 10^15 prints with %.15G exactly as the integer does; the
  // debug overlay formats every live character's life each frame, so take the short way.
  if (v > -1e15 && v < 1e15 && v == std::trunc(v) && v != 0.0) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
    return std::string(buf, r.ptr);
  }
  return General(v, 15);
}
std::string FormatSingle(float v) { return General(static_cast<double>(v), 7); }

std::string FormatMask(std::string_view value, std::string_view mask) {
  std::string out(mask);
  // Fill the "@" positions from the right with the value's characters.
  long vi = static_cast<long>(value.size()) - 1;
  for (long mi = static_cast<long>(mask.size()) - 1; mi >= 0; --mi) {
    if (mask[mi] != '@') continue;
    out[mi] = vi >= 0 ? value[vi--] : ' ';
  }
  // A value longer than the mask keeps its extra leading characters in front.
  if (vi >= 0) out.insert(0, value.substr(0, vi + 1));
  return out;
}

}  // namespace zk
