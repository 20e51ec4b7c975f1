#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sysutils.h"

namespace vcl {

namespace {

// 2^63: every long double strictly inside (-2^63, 2^63) has an int64 integer part;
// -2^63 itself is representable too.
constexpr long double kInt64Bound = 9223372036854775808.0L;

[[noreturn]] void RaiseInvalidOperation() {
    throw EMathError("Invalid floating point operation");
}

// Checks the integral value r (already rounded) and converts it.
std::int64_t ToInt64(long double r) {
    if (!(r >= -kInt64Bound && r < kInt64Bound)) RaiseInvalidOperation();
    return static_cast<std::int64_t>(r);
}

// Halves to even on the value itself, so a changed FPU rounding mode cannot alter
// tick positions or pixel coordinates. x - floor(x) is exact in binary floating point.
long double RoundHalfEven(long double x) {
    const long double lower = std::floor(x);
    const long double diff = x - lower;
    if (diff > 0.5L) return lower + 1.0L;
    if (diff < 0.5L) return lower;
    return std::fmod(lower, 2.0L) == 0.0L ? lower : lower + 1.0L;
}

int ClampToPixelRange(long double r) {
    if (std::isnan(r)) return 0;
    if (r >= kPixelCoordLimit) return kPixelCoordLimit;
    if (r <= -kPixelCoordLimit) return -kPixelCoordLimit;
    return static_cast<int>(r);
}

} // namespace

std::int64_t Round(long double x) {
    if (!std::isfinite(x)) RaiseInvalidOperation();
    return ToInt64(RoundHalfEven(x));
}

std::int64_t Trunc(long double x) {
    if (!std::isfinite(x)) RaiseInvalidOperation();
    return ToInt64(std::trunc(x));
}

std::int64_t Floor(long double x) {
    if (!std::isfinite(x)) RaiseInvalidOperation();
    return ToInt64(std::floor(x));
}

std::int64_t Ceil(long double x) {
    if (!std::isfinite(x)) RaiseInvalidOperation();
    return ToInt64(std::ceil(x));
}

long double Int(long double x) {
    return std::trunc(x);
}

long double Frac(long double x) {
    if (std::isinf(x)) return std::numeric_limits<long double>::quiet_NaN();
    return x - std::trunc(x);
}

int RoundToIntClamped(long double x) {
    if (std::isnan(x)) return 0;
    return ClampToPixelRange(RoundHalfEven(x));
}

int TruncToIntClamped(long double x) {
    if (std::isnan(x)) return 0;
    return ClampToPixelRange(std::trunc(x));
}

int PixelCoordClamped(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -kPixelCoordLimit, kPixelCoordLimit));
}

int IntClamped(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

} // namespace vcl
