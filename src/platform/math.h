// The C run-time's Bessel functions of the first and second kind, with the
// run-time's meaning for arguments outside their domain.
#pragma once

namespace plat {

// Bessel functions of the first kind of order 0, 1 and n.
double _j0(double x);
double _j1(double x);
double _jn(int n, double x);

// Bessel functions of the second kind of order 0, 1 and n. For x = 0 they
// return minus infinity; for a negative x they set errno to 33 (EDOM) and
// return minus infinity. A NaN argument gives NaN.
double _y0(double x);
double _y1(double x);
double _yn(int n, double x);

}  // namespace plat
