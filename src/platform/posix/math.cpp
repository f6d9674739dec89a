#include "platform/math.h"

#include <math.h>

#include <limits>

#include "platform/errors.h"

namespace plat {

namespace {

// The second-kind functions have no value at 0 and none for negative x; the
// C run-time answers both with minus infinity, and marks the negative case
// in errno.
template <typename F>
double second_kind(double x, F&& f) {
  if (x < 0.0) {
    set_errno(kEDOM);
    return -std::numeric_limits<double>::infinity();
  }
  if (x == 0.0) return -std::numeric_limits<double>::infinity();
  return f(x);
}

}  // namespace

double _j0(double x) { return ::j0(x); }
double _j1(double x) { return ::j1(x); }
double _jn(int n, double x) { return ::jn(n, x); }

double _y0(double x) { return second_kind(x, [](double v) { return ::y0(v); }); }
double _y1(double x) { return second_kind(x, [](double v) { return ::y1(v); }); }
double _yn(int n, double x) { return second_kind(x, [n](double v) { return ::yn(n, v); }); }

}  // namespace plat
