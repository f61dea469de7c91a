#include "core/trig.h"

#if defined(__EMSCRIPTEN__)
// WebAssembly's long double is IEEE quadruple precision.
#include <cfloat>
#include <cmath>
static_assert(LDBL_MANT_DIG == 113, "the browser edition needs a quadruple-precision long double");

namespace zk {
namespace {
double ExactSin(double x) { return static_cast<double>(sinl(static_cast<long double>(x))); }
double ExactCos(double x) { return static_cast<double>(cosl(static_cast<long double>(x))); }
double ExactAtan(double x) { return static_cast<double>(atanl(static_cast<long double>(x))); }
}  // namespace
}  // namespace zk

#elif defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The compiler's quadruple-precision library (libquadmath). Declared here rather
// than through quadmath.h, whose complex types not every compiler accepts.
extern "C" {
__float128 sinq(__float128);
__float128 cosq(__float128);
__float128 atanq(__float128);
}

namespace zk {
namespace {
double ExactSin(double x) { return static_cast<double>(sinq(static_cast<__float128>(x))); }
double ExactCos(double x) { return static_cast<double>(cosq(static_cast<__float128>(x))); }
double ExactAtan(double x) { return static_cast<double>(atanq(static_cast<__float128>(x))); }
}  // namespace
}  // namespace zk

#else
#error "no quadruple-precision arithmetic for this target: add it to core/trig.cpp"
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zk {

namespace {

// The correctly rounded functions cost most of a microsecond a call, and the game
// asks the same few hundred angles again and again (whole degrees, the aim of a
// volley's bullets): the last answers are kept in a small table by argument. Every
// entry starts as the argument 0, whose answer is given.
// (Bits copied with memcpy: the browser edition's library has no std::bit_cast.)
inline uint64_t BitsOf(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
inline double DoubleOf(uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

template <double (*F)(double), uint64_t kAnswerAtZero>
class Remembered {
 public:
  Remembered() {
    for (Entry& e : entries_) e = {0, kAnswerAtZero};
  }
  double operator()(double x) {
    const uint64_t bits = BitsOf(x);
    Entry& e = entries_[static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
    if (e.argument != bits) e = {bits, BitsOf(F(x))};
    return DoubleOf(e.answer);
  }

 private:
  static constexpr int kBits = 10;
  struct Entry {
    uint64_t argument, answer;
  };
  Entry entries_[size_t{1} << kBits];
};

constexpr uint64_t kZero = 0, kOne = 0x3FF0000000000000ull;

}  // namespace

double Sin(double x) {
  thread_local Remembered<ExactSin, kZero> remembered;
  return remembered(x);
}
double Cos(double x) {
  thread_local Remembered<ExactCos, kOne> remembered;
  return remembered(x);
}
double Atan(double x) {
  thread_local Remembered<ExactAtan, kZero> remembered;
  return remembered(x);
}

}  // namespace zk
