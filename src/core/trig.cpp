#include "core/trig.h"

#if defined(__EMSCRIPTEN__)
// WebAssembly's long double is IEEE quadruple precision.
#include <cfloat>
#include <cmath>
static_assert(LDBL_MANT_DIG == 113, "the browser edition needs a quadruple-precision long double");

namespace zk {
double Sin(double x) { return static_cast<double>(sinl(static_cast<long double>(x))); }
double Cos(double x) { return static_cast<double>(cosl(static_cast<long double>(x))); }
double Atan(double x) { return static_cast<double>(atanl(static_cast<long double>(x))); }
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
double Sin(double x) { return static_cast<double>(sinq(static_cast<__float128>(x))); }
double Cos(double x) { return static_cast<double>(cosq(static_cast<__float128>(x))); }
double Atan(double x) { return static_cast<double>(atanq(static_cast<__float128>(x))); }
}  // namespace zk

#else
#error "no quadruple-precision arithmetic for this target: add it to core/trig.cpp"
#endif
