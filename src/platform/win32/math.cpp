// The C run-time's Bessel functions.
#include "platform/math.h"

#include "platform/win32/api.h"

namespace plat {

// Each forwards to the run-time's Bessel function of the first (j) or second (y) kind, of order 0,
// 1 or n.
double _j0(double x) { return w32::_j0(x); }
double _j1(double x) { return w32::_j1(x); }
double _jn(int n, double x) { return w32::_jn(n, x); }
double _y0(double x) { return w32::_y0(x); }
double _y1(double x) { return w32::_y1(x); }
double _yn(int n, double x) { return w32::_yn(n, x); }

}  // namespace plat
