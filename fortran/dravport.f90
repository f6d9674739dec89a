! The dravport module: explicit interfaces for every routine of the library
! that Fortran programs call. A program that says "use dravport" calls these
! routines in place of a compiler's built-in routines of the same names.
!
! The interfaces describe external procedures: the compiler calls each under
! its lower-case name with a trailing underscore, which the library exports.
! Where programs pass more than one kind for an argument, a generic name
! reaches the entry point for each kind.
module dravport
  use, intrinsic :: iso_fortran_env, only: iostat_eor, iostat_end
  use, intrinsic :: iso_c_binding, only: c_intptr_t, c_size_t, c_funptr, c_funloc, c_int32_t, c_int64_t
  ! The routines with array arguments and results, whose descriptors are
  ! the target's own, and the locale record.
  use dravport_arrays
  implicit none

  ! ---- frame: start-up, error reporting ---------------------------------
  interface
    integer(4) function for_set_reentrancy(mode) bind(C, name='FOR_SET_REENTRANCY')
      integer(4), intent(in) :: mode
    end function for_set_reentrancy

    integer(4) function ierrno() bind(C, name='IERRNO')
    end function ierrno

    integer(4) function getlasterror() bind(C, name='GETLASTERROR')
    end function getlasterror

    integer(4) function getlasterrorqq() bind(C, name='GETLASTERRORQQ')
    end function getlasterrorqq
  end interface

  ! ---- process: command-line arguments ----------------------------------
  interface
    integer(4) function iargc() bind(C, name='IARGC')
    end function iargc

    integer(4) function iarg() bind(C, name='IARG')
    end function iarg

    integer(4) function numarg() bind(C, name='NUMARG')
    end function numarg

    integer(4) function nargs() bind(C, name='NARGS')
    end function nargs
  end interface

  ! GETARG takes an INTEGER(4) index, or an INTEGER(2) index with an
  ! optional INTEGER(2) status (the GETARG_STATUS entry point).
  interface getarg
    module procedure getarg
    module procedure getarg_status
  end interface getarg

  ! ---- process: environment, processes, signals, identity ----------------
  interface
    subroutine abort() bind(C, name='ABORT')
    end subroutine abort

    subroutine exit(status) bind(C, name='EXIT')
      integer(4), intent(in), optional :: status
    end subroutine exit

    integer(4) function kill(pid, signal) bind(C, name='KILL')
      integer(4), intent(in) :: pid, signal
    end function kill

    integer(4) function raiseqq(sig) bind(C, name='RAISEQQ')
      integer(4), intent(in) :: sig
    end function raiseqq

    subroutine sleep(seconds) bind(C, name='SLEEP')
      integer(4), intent(in) :: seconds
    end subroutine sleep

    subroutine sleepqq(duration) bind(C, name='SLEEPQQ')
      integer(4), intent(in) :: duration
    end subroutine sleepqq

    ! PROMPT is a 4-byte LOGICAL or INTEGER; only the value 1 (.true.)
    ! selects prompting.
    subroutine seterrormodeqq(prompt) bind(C, name='SETERRORMODEQQ')
      type(*), intent(in) :: prompt
    end subroutine seterrormodeqq

    integer(4) function getpid() bind(C, name='GETPID')
    end function getpid

    integer(4) function getuid() bind(C, name='GETUID')
    end function getuid

    integer(4) function getgid() bind(C, name='GETGID')
    end function getgid
  end interface

  ! SIGNALQQ takes the signal's number as INTEGER(2), or as INTEGER(4) as
  ! RAISEQQ and KILL do (the kind of the SIG$ constants).
  interface signalqq
    module procedure signalqq
    module procedure signalqq_int4
  end interface signalqq
  private :: signalqq_int4

  ! ---- intrinsics: bits, merges, numeric conversions ---------------------
  ! Bit routines on INTEGER(4) unless noted. The names that Fortran itself
  ! defines (NOT, ISHFT, LEADZ, POPCNT, POPPAR, SHIFTL, SHIFTR, DSHIFTL,
  ! DSHIFTR, AMOD, DMOD, IABS, IFIX) and LSHIFT and RSHIFT keep the
  ! compiler's meaning under "use dravport": the library's routines of those
  ! names, which differ (its ISHFT shifts left by the low five bits of the
  ! count, so -1 acts as 31), come from the module dravport_intrinsics.
  interface
    integer(4) function compl(x) bind(C, name='COMPL')
      integer(4), intent(in) :: x
    end function compl
    integer(4) function f_ocompl(x) bind(C, name='F_OCOMPL')
      integer(4), intent(in) :: x
    end function f_ocompl
    integer(4) function jnot(x) bind(C, name='JNOT')
      integer(4), intent(in) :: x
    end function jnot
    integer(4) function csmg(a, b, mask) bind(C, name='CSMG')
      integer(4), intent(in) :: a
      integer(4), intent(in) :: b
      integer(4), intent(in) :: mask
    end function csmg
    integer(4) function jishft(x, n) bind(C, name='JISHFT')
      integer(4), intent(in) :: x
      integer(4), intent(in) :: n
    end function jishft
  end interface

  ! The INTEGER(2) complement and shift, and the INTEGER(4) absolute value.
  interface
    integer(2) function inot(x) bind(C, name='INOT')
      integer(2), intent(in) :: x
    end function inot
    integer(2) function iishft(x, n) bind(C, name='IISHFT')
      integer(2), intent(in) :: x
      integer(2), intent(in) :: n
    end function iishft
    integer(4) function jabs(x) bind(C, name='JABS')
      integer(4), intent(in) :: x
    end function jabs
  end interface

  ! The conditional merges: portlib_cvmg<t>_<size>(x, nx, y, ny, condition,
  ! result, nr) copies nr elements of size bytes from x when the test holds
  ! for the condition (an INTEGER(4) or LOGICAL(4) scalar), otherwise from y.
  ! Tests: p condition >= 0, m < 0, z == 0, n /= 0, t exactly 1 (.true.).
  ! The arrays may be of any type with elements of that size: REAL(8) and
  ! COMPLEX(4) take the _8 routines, COMPLEX(8) the _16 ones. gfortran's
  ! REAL(10) arrays have 16-byte elements: they take the _16 routines too.
  interface
    subroutine portlib_cvmgp_1(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgp_1')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgp_1
    subroutine portlib_cvmgp_2(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgp_2')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgp_2
    subroutine portlib_cvmgp_4(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgp_4')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgp_4
    subroutine portlib_cvmgp_8(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgp_8')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgp_8
    subroutine portlib_cvmgp_10(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgp_10')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgp_10
    subroutine portlib_cvmgp_16(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgp_16')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgp_16
    subroutine portlib_cvmgm_1(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgm_1')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgm_1
    subroutine portlib_cvmgm_2(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgm_2')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgm_2
    subroutine portlib_cvmgm_4(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgm_4')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgm_4
    subroutine portlib_cvmgm_8(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgm_8')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgm_8
    subroutine portlib_cvmgm_10(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgm_10')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgm_10
    subroutine portlib_cvmgm_16(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgm_16')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgm_16
    subroutine portlib_cvmgz_1(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgz_1')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgz_1
    subroutine portlib_cvmgz_2(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgz_2')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgz_2
    subroutine portlib_cvmgz_4(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgz_4')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgz_4
    subroutine portlib_cvmgz_8(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgz_8')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgz_8
    subroutine portlib_cvmgz_10(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgz_10')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgz_10
    subroutine portlib_cvmgz_16(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgz_16')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgz_16
    subroutine portlib_cvmgn_1(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgn_1')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgn_1
    subroutine portlib_cvmgn_2(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgn_2')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgn_2
    subroutine portlib_cvmgn_4(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgn_4')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgn_4
    subroutine portlib_cvmgn_8(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgn_8')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgn_8
    subroutine portlib_cvmgn_10(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgn_10')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgn_10
    subroutine portlib_cvmgn_16(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgn_16')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgn_16
    subroutine portlib_cvmgt_1(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgt_1')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgt_1
    subroutine portlib_cvmgt_2(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgt_2')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgt_2
    subroutine portlib_cvmgt_4(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgt_4')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgt_4
    subroutine portlib_cvmgt_8(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgt_8')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgt_8
    subroutine portlib_cvmgt_10(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgt_10')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgt_10
    subroutine portlib_cvmgt_16(x, nx, y, ny, condition, result, nr) bind(C, name='portlib_cvmgt_16')
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgt_16
  end interface

  ! Remainders, absolute values, differences, conversions. IMOD/JMOD with a
  ! zero divisor give 0 (errno 33); IFIX/JFIX beyond the INTEGER(4) range give
  ! the nearest end of it (errno 34), NaN gives 0 (errno 33).
  interface
    integer(2) function imod(a, p) bind(C, name='IMOD')
      integer(2), intent(in) :: a
      integer(2), intent(in) :: p
    end function imod
    integer(2) function jmod(a, p) bind(C, name='JMOD')
      integer(2), intent(in) :: a
      integer(2), intent(in) :: p
    end function jmod
    integer(4) function jdim(a, b) bind(C, name='JDIM')
      integer(4), intent(in) :: a
      integer(4), intent(in) :: b
    end function jdim
    integer(4) function inmax() bind(C, name='INMAX')
    end function inmax
    integer(4) function jfix(x) bind(C, name='JFIX')
      real(4), intent(in) :: x
    end function jfix
    real(8) function cdfloat(x) bind(C, name='CDFLOAT')
      real(4), intent(in) :: x
    end function cdfloat
    real(8) function ifloati(i) bind(C, name='IFLOATI')
      integer(2), intent(in) :: i
    end function ifloati
    real(8) function idfloat(j) bind(C, name='IDFLOAT')
      integer(4), intent(in) :: j
    end function idfloat
    real(8) function ifloatj(j) bind(C, name='IFLOATJ')
      integer(4), intent(in) :: j
    end function ifloatj
    integer(4) function long(h) bind(C, name='LONG')
      integer(2), intent(in) :: h
    end function long
    integer(2) function intc(w) bind(C, name='INTC')
      integer(4), intent(in) :: w
    end function intc
    integer(2) function short(w) bind(C, name='SHORT')
      integer(4), intent(in) :: w
    end function short
    integer(4) function portlib_f_1zext(x) bind(C, name='portlib_f_1zext')
      integer(1), intent(in) :: x
    end function portlib_f_1zext
    integer(2) function portlib_f_1izext(x) bind(C, name='portlib_f_1izext')
      integer(1), intent(in) :: x
    end function portlib_f_1izext
    integer(4) function portlib_f_1jzext(x) bind(C, name='portlib_f_1jzext')
      integer(1), intent(in) :: x
    end function portlib_f_1jzext
    integer(4) function portlib_f_2zext(x) bind(C, name='portlib_f_2zext')
      integer(2), intent(in) :: x
    end function portlib_f_2zext
    integer(4) function portlib_f_2jzext(x) bind(C, name='portlib_f_2jzext')
      integer(2), intent(in) :: x
    end function portlib_f_2jzext
    integer(2) function portlib_f_2izext(x) bind(C, name='portlib_f_2izext')
      integer(2), intent(in) :: x
    end function portlib_f_2izext
    integer(4) function portlib_f_4zext(x) bind(C, name='portlib_f_4zext')
      integer(4), intent(in) :: x
    end function portlib_f_4zext
    integer(4) function portlib_f_4jzext(x) bind(C, name='portlib_f_4jzext')
      integer(4), intent(in) :: x
    end function portlib_f_4jzext
    integer(4) function my_f_isizeof() bind(C, name='my_f_isizeof')
    end function my_f_isizeof
    integer(4) function my_f_iisizeof() bind(C, name='my_f_iisizeof')
    end function my_f_iisizeof
    integer(4) function my_f_cisizeof() bind(C, name='my_f_cisizeof')
    end function my_f_cisizeof
    integer(4) function my_f_disizeof() bind(C, name='my_f_disizeof')
    end function my_f_disizeof
    integer(4) function my_f_lisizeof() bind(C, name='my_f_lisizeof')
    end function my_f_lisizeof
    integer(4) function my_f_qisizeof() bind(C, name='my_f_qisizeof')
    end function my_f_qisizeof
    integer(4) function my_f_cdisizeof() bind(C, name='my_f_cdisizeof')
    end function my_f_cdisizeof
    integer(4) function my_f_clisizeof() bind(C, name='my_f_clisizeof')
    end function my_f_clisizeof
    integer(4) function my_f_cqisizeof() bind(C, name='my_f_cqisizeof')
    end function my_f_cqisizeof
  end interface

  ! The Bessel functions take REAL(4) or, through DBESJ0 and the others,
  ! REAL(8); BESJN and BESYN take orders of INTEGER(2), (4) or (8).
  interface besj0
    real(4) function besj0(x) bind(C, name='BESJ0')
      real(4), intent(in) :: x
    end function besj0
    real(8) function dbesj0(x) bind(C, name='DBESJ0')
      real(8), intent(in) :: x
    end function dbesj0
  end interface besj0

  interface besj1
    real(4) function besj1(x) bind(C, name='BESJ1')
      real(4), intent(in) :: x
    end function besj1
    real(8) function dbesj1(x) bind(C, name='DBESJ1')
      real(8), intent(in) :: x
    end function dbesj1
  end interface besj1

  interface besy0
    real(4) function besy0(x) bind(C, name='BESY0')
      real(4), intent(in) :: x
    end function besy0
    real(8) function dbesy0(x) bind(C, name='DBESY0')
      real(8), intent(in) :: x
    end function dbesy0
  end interface besy0

  interface besy1
    real(4) function besy1(x) bind(C, name='BESY1')
      real(4), intent(in) :: x
    end function besy1
    real(8) function dbesy1(x) bind(C, name='DBESY1')
      real(8), intent(in) :: x
    end function dbesy1
  end interface besy1

  interface besjn
    real(4) function besjn(n, x) bind(C, name='BESJN')
      integer(4), intent(in) :: n
      real(4), intent(in) :: x
    end function besjn
    real(8) function dbesjn(n, x) bind(C, name='DBESJN')
      integer(4), intent(in) :: n
      real(8), intent(in) :: x
    end function dbesjn
    module procedure besjn_i2, besjn_i8, dbesjn_i2, dbesjn_i8
  end interface besjn

  interface besyn
    real(4) function besyn(n, x) bind(C, name='BESYN')
      integer(4), intent(in) :: n
      real(4), intent(in) :: x
    end function besyn
    real(8) function dbesyn(n, x) bind(C, name='DBESYN')
      integer(4), intent(in) :: n
      real(8), intent(in) :: x
    end function dbesyn
    module procedure besyn_i2, besyn_i8, dbesyn_i2, dbesyn_i8
  end interface besyn

  ! DFLOAT takes REAL(4) or, through DFLOATI and DFLOATJ, INTEGER(2) and
  ! INTEGER(4).

  interface dfloat
    real(8) function dfloat(x) bind(C, name='DFLOAT')
      real(4), intent(in) :: x
    end function dfloat
    real(8) function dfloati(i) bind(C, name='DFLOATI')
      integer(2), intent(in) :: i
    end function dfloati
    real(8) function dfloatj(j) bind(C, name='DFLOATJ')
      integer(4), intent(in) :: j
    end function dfloatj
  end interface dfloat

  ! ---- time: clocks, dates, packed time ----------------------------------
  ! The text routines are subroutines with one CHARACTER argument; CTIME is
  ! a function of 24 characters. CLOCK, TIME, FDATE and CTIME put zero bytes
  ! after their text, the others blanks.
  interface
    subroutine clockx(microseconds) bind(C, name='CLOCKX')
      real(8), intent(out) :: microseconds
    end subroutine clockx

    real(8) function dclock() bind(C, name='DCLOCK')
    end function dclock

    integer(4) function f_time() bind(C, name='F_TIME')
    end function f_time

    real(8) function timef() bind(C, name='TIMEF')
    end function timef

    real(4) function secnds(reference) bind(C, name='SECNDS')
      real(4), intent(in) :: reference
    end function secnds

    subroutine gettimeofday(tv, zone) bind(C, name='GETTIMEOFDAY')
      integer(4), intent(out) :: tv(2)
      integer(4), intent(out) :: zone
    end subroutine gettimeofday

    real(4) function etime(tarray) bind(C, name='ETIME')
      real(4), intent(inout) :: tarray(2)
    end function etime

    real(4) function dtime(tarray) bind(C, name='DTIME')
      real(4), intent(inout) :: tarray(2)
    end function dtime

    subroutine idate4(month, day, year) bind(C, name='IDATE4')
      integer(4), intent(out) :: month, day, year
    end subroutine idate4

    subroutine itime(values) bind(C, name='ITIME')
      integer(4), intent(out) :: values(3)
    end subroutine itime

    subroutine getdat(year, month, day) bind(C, name='GETDAT')
      integer(4), intent(out), optional :: year, month, day
    end subroutine getdat

    subroutine gettim(hour, minute, second, hundredths) bind(C, name='GETTIM')
      integer(4), intent(out) :: hour, minute, second, hundredths
    end subroutine gettim

    subroutine ltime(stime, tarray) bind(C, name='LTIME')
      integer(4), intent(in) :: stime
      integer(4), intent(out) :: tarray(9)
    end subroutine ltime

    subroutine gmtime(stime, tarray) bind(C, name='GMTIME')
      integer(4), intent(in) :: stime
      integer(4), intent(out) :: tarray(9)
    end subroutine gmtime

    integer(4) function setdat(year, month, day) bind(C, name='SETDAT')
      integer(4), intent(in) :: year, month, day
    end function setdat

    integer(4) function settim(hour, minute, second, hundredths) bind(C, name='SETTIM')
      integer(4), intent(in) :: hour, minute, second, hundredths
    end function settim

    subroutine packtimeqq(timedate, iyr, imon, iday, ihr, imin, isec) bind(C, name='PACKTIMEQQ')
      integer(4), intent(out) :: timedate
      integer(2), intent(in) :: iyr, imon, iday, ihr, imin, isec
    end subroutine packtimeqq

    subroutine unpacktimeqq(timedate, iyr, imon, iday, ihr, imin, isec) bind(C, name='UNPACKTIMEQQ')
      integer(4), intent(in) :: timedate
      integer(2), intent(out) :: iyr, imon, iday, ihr, imin, isec
    end subroutine unpacktimeqq
  end interface

  ! CALL FDATE(text) reaches the library. FDATE is a generic name, so that
  ! where the compiler has an FDATE function of its own (gfortran), text =
  ! FDATE() still compiles and gives the same 24 characters; Fortran allows
  ! no one name to be both a subroutine and a function of a module.
  interface fdate
    module procedure fdate_text
  end interface fdate
  private :: fdate_text

  ! IDATE takes three INTEGER(4) scalars (month, day, year), or one array
  ! of three (day, month, year: the F_IDATE entry point).
  interface idate
    subroutine idate(month, day, year) bind(C, name='IDATE')
      integer(4), intent(out) :: month, day, year
    end subroutine idate

    subroutine f_idate(values) bind(C, name='F_IDATE')
      integer(4), intent(out) :: values(3)
    end subroutine f_idate
  end interface idate

  ! ---- files: directories, drives, paths, search, renaming, attributes --

  ! One entry of a directory search (getfileinfoqq): the fields lie at byte
  ! offsets 0, 4, 8, 12, 16 and 18, 273 bytes in all. Times are seconds
  ! since 1970-01-01 UTC; attributes: 1 read-only, 2 hidden, 4 system,
  ! 16 directory, 32 archive. gfortran rounds the storage of a variable of
  ! this type up to 276 bytes unless the program is compiled with
  ! -fpack-derived; the library writes only the 273.
  include 'dravport_constants.inc'

  type file_info
    sequence
    integer(4) :: create_time
    integer(4) :: write_time
    integer(4) :: access_time
    integer(4) :: size
    integer(2) :: attributes
    character(len=255) :: name
  end type file_info

  ! Drive sizes in INTEGER(4) (wrapping modulo 2**32) or INTEGER(8).
  interface getdrivesizeqq
    module procedure getdrivesizeqq
    module procedure getdrivesizeqqi8
  end interface getdrivesizeqq

  ! The search handle in INTEGER(4) or INTEGER(8) (GETFILEINFOQQI8, from
  ! dravport_arrays): -1 starts a search, -2 marks its end, -3 a search that
  ! could not start.
  interface getfileinfoqq
    module procedure getfileinfoqq
    module procedure getfileinfoqq_record
    module procedure getfileinfoqqi8
  end interface getfileinfoqq

  ! ---- files: unit I/O and file status -----------------------------------
  ! The routines act on the file connected to a unit that the program
  ! opened; their reads, writes and seeks continue where its READ and WRITE
  ! statements left the unit, and the other way round. FLUSH is a subroutine
  ! here, so that CALL FLUSH(unit) reaches it (its result, 0 or -1, goes to
  ! C callers and to programs that declare it INTEGER without the module).
  ! Before its first call of the library each unit routine hands the library
  ! the procedures of this module that reach the run-time's units through
  ! Fortran statements (unit_query and the others, below), for run-times
  ! whose own unit calls the library cannot find (flang's, linked into the
  ! program).
  logical, save, private :: units_reached = .false.
  ! The kinds of unit the procedures tell the library of, as the library
  ! numbers them.
  integer(c_int32_t), parameter, private :: unit_other = 0, unit_stream = 1, unit_formatted_sequential = 2, &
                                           unit_formatted_stream = 3, unit_unformatted_sequential = 4, &
                                           unit_direct = 5, unit_access_form = 15, unit_reads = 16, &
                                           unit_writes = 32

  ! ---- random: generators ------------------------------------------------
  ! The library generator (x <- 16807 x mod 2**31-1): the flag 0 continues,
  ! 1 restarts from the last seed, above 1 seeds with it; negative flags end
  ! the process (1007). RANDOM and RANF use the C run-time's generator.
  interface
    real(4) function rand(flag) bind(C, name='RAND')
      integer(4), intent(in) :: flag
    end function rand
    real(8) function drand(flag) bind(C, name='DRAND')
      integer(4), intent(in) :: flag
    end function drand
    real(8) function drandm(flag) bind(C, name='DRANDM')
      integer(4), intent(in) :: flag
    end function drandm
    integer(4) function irand(flag) bind(C, name='IRAND')
      integer(4), intent(in) :: flag
    end function irand
    integer(4) function irandm(flag) bind(C, name='IRANDM')
      integer(4), intent(in) :: flag
    end function irandm
    subroutine seed(v) bind(C, name='SEED')
      integer(4), intent(in) :: v
    end subroutine seed
    subroutine iranset(v) bind(C, name='IRANSET')
      integer(4), intent(in) :: v
    end subroutine iranset
    subroutine ranset(v) bind(C, name='RANSET')
      integer(4), intent(in) :: v
    end subroutine ranset
    integer(4) function iranget() bind(C, name='IRANGET')
    end function iranget
    integer(4) function ranget() bind(C, name='RANGET')
    end function ranget
    subroutine random(r) bind(C, name='RANDOM')
      real(4), intent(out) :: r
    end subroutine random
    real(4) function ranf() bind(C, name='RANF')
    end function ranf
  end interface

  ! ---- fpu: IEEE flags and handlers, control and status words ------------

  ! IEEE_HANDLER takes the procedure to attach, or a handler value as an
  ! INTEGER(c_intptr_t) (0 or 1: no procedure, the exceptions are masked;
  ! -1: abort), through the IEEE_HANDLER_VALUE entry point. Handler values
  ! are addresses (INTEGER(8) on x86_64, INTEGER(4) on 32-bit Windows). The
  ! procedure is called with two INTEGER(4) values by value:
  !   subroutine on_trap(sig, code)
  !     integer(4), value :: sig, code
  interface ieee_handler
    module procedure ieee_handler
    module procedure ieee_handler_value
  end interface ieee_handler

  interface
    subroutine getcontrolfpqq(cw) bind(C, name='GETCONTROLFPQQ')
      integer(2), intent(out) :: cw
    end subroutine getcontrolfpqq

    subroutine scwrqq(cw) bind(C, name='SCWRQQ')
      integer(2), intent(out) :: cw
    end subroutine scwrqq

    subroutine setcontrolfpqq(cw) bind(C, name='SETCONTROLFPQQ')
      integer(2), intent(in) :: cw
    end subroutine setcontrolfpqq

    subroutine lcwrqq(cw) bind(C, name='LCWRQQ')
      integer(2), intent(in) :: cw
    end subroutine lcwrqq

    subroutine getstatusfpqq(sw) bind(C, name='GETSTATUSFPQQ')
      integer(2), intent(out) :: sw
    end subroutine getstatusfpqq

    subroutine sswrqq(sw) bind(C, name='SSWRQQ')
      integer(2), intent(out) :: sw
    end subroutine sswrqq

    integer(4) function for_get_fpe() bind(C, name='FOR_GET_FPE')
    end function for_get_fpe

    integer(4) function for_set_fpe(new) bind(C, name='FOR_SET_FPE')
      integer(4), intent(in) :: new
    end function for_set_fpe

    subroutine for_check_flawed_talvern() bind(C, name='FOR_CHECK_FLAWED_TALVERN')
    end subroutine for_check_flawed_talvern
  end interface

  ! ---- mb: multibyte text ------------------------------------------------
  ! Lead bytes are those of the console input code page
  ! (nlssetenvironmentcodepage). The conversions take INTEGER(2) arrays,
  ! sections included, as assumed-shape arguments: the compiler passes its
  ! own array descriptor, which is the library's (see dravport.h).
  interface
    integer(4) function mbcurmax() bind(C, name='MBCURMAX')
    end function mbcurmax
  end interface

  ! ---- nls: locales and formatting ---------------------------------------
  integer(4), parameter :: NLS_SUCCESS = 0
  integer(4), parameter :: NLS_ERR_NO_LANGUAGE = -1000000
  integer(4), parameter :: NLS_ERR_NO_COUNTRY = -1000001
  integer(4), parameter :: NLS_ERR_BAD_CODEPAGE = -1000002
  integer(4), parameter :: NLS_ERR_CONSOLE_REFUSED = -1000003
  integer(4), parameter :: NLS_ERR_BAD_FLAG = -1004
  integer(4), parameter :: NLS_ERR_CALL_FAILED = -87
  integer(4), parameter :: NLS_CODEPAGE_WINDOWS = -2
  integer(4), parameter :: NLS_CODEPAGE_LOCALE = -3
  integer(4), parameter :: NLS_CODEPAGE_CONSOLE = -4

  interface
    ! Makes the user's default locale current; call it once first.
    subroutine nls_initialize() bind(C, name='_I_NLS_INITIALIZE')
    end subroutine nls_initialize

    integer(4) function nlssetenvironmentcodepage(codepage, flags) bind(C, name='NLSSETENVIRONMENTCODEPAGE')
      integer(4), intent(in) :: codepage, flags
    end function nlssetenvironmentcodepage

    integer(4) function nlsgetenvironmentcodepage(flags) bind(C, name='NLSGETENVIRONMENTCODEPAGE')
      integer(4), intent(in) :: flags
    end function nlsgetenvironmentcodepage
  end interface

  ! ---- console: keyboard, speaker, utilities -----------------------------
  ! MALLOC returns and FREE takes an address-sized INTEGER (c_intptr_t).
  ! QSORT takes an array of any type and an INTEGER(4) function of two
  ! elements (by reference).
  interface
    subroutine beepqq(frequency, duration) bind(C, name='BEEPQQ')
      integer(4), intent(in) :: frequency, duration
    end subroutine beepqq

    logical(4) function peekcharqq() bind(C, name='PEEKCHARQQ')
    end function peekcharqq

    ! The address of the block (INTEGER(8) on 64-bit targets, INTEGER(4) on
    ! 32-bit Windows).
    integer(c_intptr_t) function malloc(size) bind(C, name='MALLOC')
      import :: c_intptr_t
      integer(4), intent(in) :: size
    end function malloc
  end interface

  ! FREE takes the address as MALLOC returns it; on 32-bit Windows the
  ! arrays module adds an INTEGER(8) form to this generic name.
  interface free
    procedure free_address
  end interface free

  private :: next_entry, length_of, order, reach_units, unit_query, unit_flush, unit_tell, &
             unit_seek, seek_sequential, skip_characters, unit_getc, unit_putc

contains

  ! The hidden length of an optional CHARACTER argument: 0 when omitted.
  pure integer(c_size_t) function length_of(text)
    character(len=*), intent(in), optional :: text
    length_of = 0
    if (present(text)) length_of = len(text, c_size_t)
  end function length_of

  ! ---- frame: start-up, error reporting ---------------------------------

  subroutine gerror(msg)
    character(len=*), intent(inout) :: msg
    interface
      subroutine c_gerror(msg, msg_len) &
          bind(C, name='GERROR')
        import :: c_size_t
        character(len=1), intent(inout) :: msg(*)
        integer(c_size_t), value :: msg_len
      end subroutine c_gerror
    end interface
    call c_gerror(msg, len(msg, c_size_t))
  end subroutine gerror

  subroutine perror(prefix)
    character(len=*), intent(in) :: prefix
    interface
      subroutine c_perror(prefix, prefix_len) &
          bind(C, name='PERROR')
        import :: c_size_t
        character(len=1), intent(in) :: prefix(*)
        integer(c_size_t), value :: prefix_len
      end subroutine c_perror
    end interface
    call c_perror(prefix, len(prefix, c_size_t))
  end subroutine perror

  ! ---- process: command-line arguments ----------------------------------

  subroutine getarg(n, arg)
    integer(4), intent(in) :: n
    character(len=*), intent(inout) :: arg
    interface
      subroutine c_getarg(n, arg, arg_len) &
          bind(C, name='GETARG')
        import :: c_size_t
        integer(4), intent(in) :: n
        character(len=1), intent(inout) :: arg(*)
        integer(c_size_t), value :: arg_len
      end subroutine c_getarg
    end interface
    call c_getarg(n, arg, len(arg, c_size_t))
  end subroutine getarg

  subroutine getarg_status(n, buffer, status)
    integer(2), intent(in) :: n
    character(len=*), intent(inout) :: buffer
    integer(2), intent(out), optional :: status
    interface
      subroutine c_getarg_status(n, buffer, status, buffer_len) &
          bind(C, name='GETARG_STATUS')
        import :: c_size_t
        integer(2), intent(in) :: n
        character(len=1), intent(inout) :: buffer(*)
        integer(2), intent(out), optional :: status
        integer(c_size_t), value :: buffer_len
      end subroutine c_getarg_status
    end interface
    call c_getarg_status(n, buffer, status, len(buffer, c_size_t))
  end subroutine getarg_status

  ! ---- process: environment, processes, signals, identity ----------------

  subroutine getenv(name, value)
    character(len=*), intent(in) :: name
    character(len=*), intent(inout) :: value
    interface
      subroutine c_getenv(name, value, name_len, value_len) &
          bind(C, name='GETENV')
        import :: c_size_t
        character(len=1), intent(in) :: name(*)
        character(len=1), intent(inout) :: value(*)
        integer(c_size_t), value :: name_len
        integer(c_size_t), value :: value_len
      end subroutine c_getenv
    end interface
    call c_getenv(name, value, len(name, c_size_t), len(value, c_size_t))
  end subroutine getenv

  integer(4) function getenvqq(name, value)
    character(len=*), intent(in) :: name
    character(len=*), intent(inout) :: value
    interface
      integer(4) function c_getenvqq(name, value, name_len, value_len) &
          bind(C, name='GETENVQQ')
        import :: c_size_t
        character(len=1), intent(in) :: name(*)
        character(len=1), intent(inout) :: value(*)
        integer(c_size_t), value :: name_len
        integer(c_size_t), value :: value_len
      end function c_getenvqq
    end interface
    getenvqq = c_getenvqq(name, value, len(name, c_size_t), len(value, c_size_t))
  end function getenvqq

  logical(4) function setenvqq(varval)
    character(len=*), intent(in) :: varval
    interface
      logical(4) function c_setenvqq(varval, varval_len) &
          bind(C, name='SETENVQQ')
        import :: c_size_t
        character(len=1), intent(in) :: varval(*)
        integer(c_size_t), value :: varval_len
      end function c_setenvqq
    end interface
    setenvqq = c_setenvqq(varval, len(varval, c_size_t))
  end function setenvqq

  subroutine scanenv(pattern, name, value)
    character(len=*), intent(in) :: pattern
    character(len=*), intent(inout) :: name, value
    interface
      subroutine c_scanenv(pattern, name, value, pattern_len, name_len, value_len) &
          bind(C, name='SCANENV')
        import :: c_size_t
        character(len=1), intent(in) :: pattern(*)
        character(len=1), intent(inout) :: name(*), value(*)
        integer(c_size_t), value :: pattern_len
        integer(c_size_t), value :: name_len
        integer(c_size_t), value :: value_len
      end subroutine c_scanenv
    end interface
    call c_scanenv(pattern, name, value, len(pattern, c_size_t), len(name, c_size_t), &
        len(value, c_size_t))
  end subroutine scanenv

  integer(4) function system(command)
    character(len=*), intent(in) :: command
    interface
      integer(4) function c_system(command, command_len) &
          bind(C, name='SYSTEM')
        import :: c_size_t
        character(len=1), intent(in) :: command(*)
        integer(c_size_t), value :: command_len
      end function c_system
    end interface
    system = c_system(command, len(command, c_size_t))
  end function system

  logical(4) function systemqq(command)
    character(len=*), intent(in) :: command
    interface
      logical(4) function c_systemqq(command, command_len) &
          bind(C, name='SYSTEMQQ')
        import :: c_size_t
        character(len=1), intent(in) :: command(*)
        integer(c_size_t), value :: command_len
      end function c_systemqq
    end interface
    systemqq = c_systemqq(command, len(command, c_size_t))
  end function systemqq

  integer(4) function runqq(filename, commandline)
    character(len=*), intent(in) :: filename, commandline
    interface
      integer(4) function c_runqq(filename, commandline, filename_len, commandline_len) &
          bind(C, name='RUNQQ')
        import :: c_size_t
        character(len=1), intent(in) :: filename(*), commandline(*)
        integer(c_size_t), value :: filename_len
        integer(c_size_t), value :: commandline_len
      end function c_runqq
    end interface
    runqq = c_runqq(filename, commandline, len(filename, c_size_t), len(commandline, c_size_t))
  end function runqq

  ! The handler is called with the signal's number by value: declare it
  ! bind(c) with an integer(c_int), value argument. The result is the
  ! previous handler, an address.
  integer(c_intptr_t) function signalqq(signum, handler)
    integer(2), intent(in) :: signum
    external :: handler
    interface
      integer(c_intptr_t) function c_signalqq(signum, handler) &
          bind(C, name='SIGNALQQ')
        import :: c_funptr, c_intptr_t
        integer(2), intent(in) :: signum
        type(c_funptr), value :: handler
      end function c_signalqq
    end interface
    signalqq = c_signalqq(signum, c_funloc(handler))
  end function signalqq

  ! A number that INTEGER(2) cannot hold is no signal: it is passed as -1,
  ! which the library refuses as any other unknown number.
  integer(c_intptr_t) function signalqq_int4(signum, handler)
    integer(4), intent(in) :: signum
    external :: handler
    integer(2) :: number
    number = -1_2
    if (signum >= -huge(number) - 1 .and. signum <= huge(number)) number = int(signum, 2)
    signalqq_int4 = signalqq(number, handler)
  end function signalqq_int4

  subroutine getlog(name)
    character(len=*), intent(inout) :: name
    interface
      subroutine c_getlog(name, name_len) &
          bind(C, name='GETLOG')
        import :: c_size_t
        character(len=1), intent(inout) :: name(*)
        integer(c_size_t), value :: name_len
      end subroutine c_getlog
    end interface
    call c_getlog(name, len(name, c_size_t))
  end subroutine getlog

  integer(4) function hostnm(name)
    character(len=*), intent(inout) :: name
    interface
      integer(4) function c_hostnm(name, name_len) &
          bind(C, name='HOSTNM')
        import :: c_size_t
        character(len=1), intent(inout) :: name(*)
        integer(c_size_t), value :: name_len
      end function c_hostnm
    end interface
    hostnm = c_hostnm(name, len(name, c_size_t))
  end function hostnm

  integer(4) function hostnam(name)
    character(len=*), intent(inout) :: name
    interface
      integer(4) function c_hostnam(name, name_len) &
          bind(C, name='HOSTNAM')
        import :: c_size_t
        character(len=1), intent(inout) :: name(*)
        integer(c_size_t), value :: name_len
      end function c_hostnam
    end interface
    hostnam = c_hostnam(name, len(name, c_size_t))
  end function hostnam

  ! ---- intrinsics: bits, merges, numeric conversions ---------------------

  ! The Bessel functions of orders of other kinds.
  real(4) function besjn_i2(n, x)
    integer(2), intent(in) :: n
    real(4), intent(in) :: x
    besjn_i2 = besjn(int(n, 4), x)
  end function besjn_i2

  real(4) function besjn_i8(n, x)
    integer(8), intent(in) :: n
    real(4), intent(in) :: x
    besjn_i8 = besjn(order(n), x)
  end function besjn_i8

  real(8) function dbesjn_i2(n, x)
    integer(2), intent(in) :: n
    real(8), intent(in) :: x
    dbesjn_i2 = dbesjn(int(n, 4), x)
  end function dbesjn_i2

  real(8) function dbesjn_i8(n, x)
    integer(8), intent(in) :: n
    real(8), intent(in) :: x
    dbesjn_i8 = dbesjn(order(n), x)
  end function dbesjn_i8

  real(4) function besyn_i2(n, x)
    integer(2), intent(in) :: n
    real(4), intent(in) :: x
    besyn_i2 = besyn(int(n, 4), x)
  end function besyn_i2

  real(4) function besyn_i8(n, x)
    integer(8), intent(in) :: n
    real(4), intent(in) :: x
    besyn_i8 = besyn(order(n), x)
  end function besyn_i8

  real(8) function dbesyn_i2(n, x)
    integer(2), intent(in) :: n
    real(8), intent(in) :: x
    dbesyn_i2 = dbesyn(int(n, 4), x)
  end function dbesyn_i2

  real(8) function dbesyn_i8(n, x)
    integer(8), intent(in) :: n
    real(8), intent(in) :: x
    dbesyn_i8 = dbesyn(order(n), x)
  end function dbesyn_i8

  ! An INTEGER(8) order as INTEGER(4), held within its range.
  pure integer(4) function order(n)
    integer(8), intent(in) :: n
    order = int(max(min(n, int(huge(order), 8)), -int(huge(order), 8) - 1), 4)
  end function order

  ! ---- time: clocks, dates, packed time ----------------------------------

  subroutine clock(text)
    character(len=*), intent(out) :: text
    interface
      subroutine c_clock(text, text_len) &
          bind(C, name='CLOCK')
        import :: c_size_t
        character(len=1), intent(out) :: text(*)
        integer(c_size_t), value :: text_len
      end subroutine c_clock
    end interface
    call c_clock(text, len(text, c_size_t))
  end subroutine clock

  subroutine time(text)
    character(len=*), intent(out) :: text
    interface
      subroutine c_time(text, text_len) &
          bind(C, name='TIME')
        import :: c_size_t
        character(len=1), intent(out) :: text(*)
        integer(c_size_t), value :: text_len
      end subroutine c_time
    end interface
    call c_time(text, len(text, c_size_t))
  end subroutine time

  subroutine date(text)
    character(len=*), intent(out) :: text
    interface
      subroutine c_date(text, text_len) &
          bind(C, name='DATE')
        import :: c_size_t
        character(len=1), intent(out) :: text(*)
        integer(c_size_t), value :: text_len
      end subroutine c_date
    end interface
    call c_date(text, len(text, c_size_t))
  end subroutine date

  subroutine date4(text)
    character(len=*), intent(out) :: text
    interface
      subroutine c_date4(text, text_len) &
          bind(C, name='DATE4')
        import :: c_size_t
        character(len=1), intent(out) :: text(*)
        integer(c_size_t), value :: text_len
      end subroutine c_date4
    end interface
    call c_date4(text, len(text, c_size_t))
  end subroutine date4

  subroutine jdate(text)
    character(len=*), intent(out) :: text
    interface
      subroutine c_jdate(text, text_len) &
          bind(C, name='JDATE')
        import :: c_size_t
        character(len=1), intent(out) :: text(*)
        integer(c_size_t), value :: text_len
      end subroutine c_jdate
    end interface
    call c_jdate(text, len(text, c_size_t))
  end subroutine jdate

  subroutine jdate4(text)
    character(len=*), intent(out) :: text
    interface
      subroutine c_jdate4(text, text_len) &
          bind(C, name='JDATE4')
        import :: c_size_t
        character(len=1), intent(out) :: text(*)
        integer(c_size_t), value :: text_len
      end subroutine c_jdate4
    end interface
    call c_jdate4(text, len(text, c_size_t))
  end subroutine jdate4

  subroutine fdate_text(text)
    character(len=*), intent(out) :: text
    interface
      subroutine c_fdate(text, text_len) &
          bind(C, name='FDATE')
        import :: c_size_t
        character(len=1), intent(out) :: text(*)
        integer(c_size_t), value :: text_len
      end subroutine c_fdate
    end interface
    call c_fdate(text, len(text, c_size_t))
  end subroutine fdate_text

  character(len=24) function ctime(stime)
    integer(4), intent(in) :: stime
    interface
      subroutine c_ctime(result, result_len, stime) &
          bind(C, name='CTIME')
        import :: c_size_t
        character(len=1), intent(out) :: result(*)
        integer(c_size_t), value :: result_len
        integer(4), intent(in) :: stime
      end subroutine c_ctime
    end interface
    call c_ctime(ctime, 24_c_size_t, stime)
  end function ctime

  ! ---- files: directories, drives, paths, search, renaming, attributes --

  integer(4) function access(name, mode)
    character(len=*), intent(in) :: name, mode
    interface
      integer(4) function c_access(name, mode, name_len, mode_len) &
          bind(C, name='ACCESS')
        import :: c_size_t
        character(len=1), intent(in) :: name(*), mode(*)
        integer(c_size_t), value :: name_len
        integer(c_size_t), value :: mode_len
      end function c_access
    end interface
    access = c_access(name, mode, len(name, c_size_t), len(mode, c_size_t))
  end function access

  integer(4) function chdir(dir)
    character(len=*), intent(in) :: dir
    interface
      integer(4) function c_chdir(dir, dir_len) &
          bind(C, name='CHDIR')
        import :: c_size_t
        character(len=1), intent(in) :: dir(*)
        integer(c_size_t), value :: dir_len
      end function c_chdir
    end interface
    chdir = c_chdir(dir, len(dir, c_size_t))
  end function chdir

  integer(4) function getcwd(dir)
    character(len=*), intent(out) :: dir
    interface
      integer(4) function c_getcwd(dir, dir_len) &
          bind(C, name='GETCWD')
        import :: c_size_t
        character(len=1), intent(out) :: dir(*)
        integer(c_size_t), value :: dir_len
      end function c_getcwd
    end interface
    getcwd = c_getcwd(dir, len(dir, c_size_t))
  end function getcwd

  logical(4) function changedirqq(dir)
    character(len=*), intent(in) :: dir
    interface
      logical(4) function c_changedirqq(dir, dir_len) &
          bind(C, name='CHANGEDIRQQ')
        import :: c_size_t
        character(len=1), intent(in) :: dir(*)
        integer(c_size_t), value :: dir_len
      end function c_changedirqq
    end interface
    changedirqq = c_changedirqq(dir, len(dir, c_size_t))
  end function changedirqq

  logical(4) function changedriveqq(drive)
    character(len=*), intent(in) :: drive
    interface
      logical(4) function c_changedriveqq(drive, drive_len) &
          bind(C, name='CHANGEDRIVEQQ')
        import :: c_size_t
        character(len=1), intent(in) :: drive(*)
        integer(c_size_t), value :: drive_len
      end function c_changedriveqq
    end interface
    changedriveqq = c_changedriveqq(drive, len(drive, c_size_t))
  end function changedriveqq

  integer(4) function getdrivedirqq(drivedir)
    character(len=*), intent(inout) :: drivedir
    interface
      integer(4) function c_getdrivedirqq(drivedir, drivedir_len) &
          bind(C, name='GETDRIVEDIRQQ')
        import :: c_size_t
        character(len=1), intent(inout) :: drivedir(*)
        integer(c_size_t), value :: drivedir_len
      end function c_getdrivedirqq
    end interface
    getdrivedirqq = c_getdrivedirqq(drivedir, len(drivedir, c_size_t))
  end function getdrivedirqq

  ! Position i holds the letter of drive i (A first) or a blank.
  character(len=26) function getdrivesqq()
    interface
      subroutine c_getdrivesqq(result, result_len) &
          bind(C, name='GETDRIVESQQ')
        import :: c_size_t
        character(len=1), intent(out) :: result(*)
        integer(c_size_t), value :: result_len
      end subroutine c_getdrivesqq
    end interface
    call c_getdrivesqq(getdrivesqq, 26_c_size_t)
  end function getdrivesqq

  logical(4) function makedirqq(dir)
    character(len=*), intent(in) :: dir
    interface
      logical(4) function c_makedirqq(dir, dir_len) &
          bind(C, name='MAKEDIRQQ')
        import :: c_size_t
        character(len=1), intent(in) :: dir(*)
        integer(c_size_t), value :: dir_len
      end function c_makedirqq
    end interface
    makedirqq = c_makedirqq(dir, len(dir, c_size_t))
  end function makedirqq

  logical(4) function deldirqq(dir)
    character(len=*), intent(in) :: dir
    interface
      logical(4) function c_deldirqq(dir, dir_len) &
          bind(C, name='DELDIRQQ')
        import :: c_size_t
        character(len=1), intent(in) :: dir(*)
        integer(c_size_t), value :: dir_len
      end function c_deldirqq
    end interface
    deldirqq = c_deldirqq(dir, len(dir, c_size_t))
  end function deldirqq

  integer(4) function splitpathqq(path, drive, dir, name, ext)
    character(len=*), intent(in) :: path
    character(len=*), intent(out) :: drive, dir, name, ext
    interface
      integer(4) function c_splitpathqq(path, drive, dir, name, ext, path_len, drive_len, dir_len, name_len, ext_len) &
          bind(C, name='SPLITPATHQQ')
        import :: c_size_t
        character(len=1), intent(in) :: path(*)
        character(len=1), intent(out) :: drive(*), dir(*), name(*), ext(*)
        integer(c_size_t), value :: path_len
        integer(c_size_t), value :: drive_len
        integer(c_size_t), value :: dir_len
        integer(c_size_t), value :: name_len
        integer(c_size_t), value :: ext_len
      end function c_splitpathqq
    end interface
    splitpathqq = c_splitpathqq(path, drive, dir, name, ext, len(path, c_size_t), &
        len(drive, c_size_t), len(dir, c_size_t), len(name, c_size_t), len(ext, c_size_t))
  end function splitpathqq

  integer(4) function findfileqq(filename, varname, pathbuf)
    character(len=*), intent(in) :: filename
    character(len=*), intent(in), optional :: varname
    character(len=*), intent(out) :: pathbuf
    interface
      integer(4) function c_findfileqq(filename, varname, pathbuf, filename_len, varname_len, pathbuf_len) &
          bind(C, name='FINDFILEQQ')
        import :: c_size_t
        character(len=1), intent(in) :: filename(*)
        character(len=1), intent(in), optional :: varname(*)
        character(len=1), intent(out) :: pathbuf(*)
        integer(c_size_t), value :: filename_len
        integer(c_size_t), value :: varname_len
        integer(c_size_t), value :: pathbuf_len
      end function c_findfileqq
    end interface
    findfileqq = c_findfileqq(filename, varname, pathbuf, len(filename, c_size_t), &
        length_of(varname), len(pathbuf, c_size_t))
  end function findfileqq

  integer(4) function delfilesqq(files)
    character(len=*), intent(in) :: files
    interface
      integer(4) function c_delfilesqq(files, files_len) &
          bind(C, name='DELFILESQQ')
        import :: c_size_t
        character(len=1), intent(in) :: files(*)
        integer(c_size_t), value :: files_len
      end function c_delfilesqq
    end interface
    delfilesqq = c_delfilesqq(files, len(files, c_size_t))
  end function delfilesqq

  integer(4) function rename(from, to)
    character(len=*), intent(in) :: from, to
    interface
      integer(4) function c_rename(from, to, from_len, to_len) &
          bind(C, name='RENAME')
        import :: c_size_t
        character(len=1), intent(in) :: from(*), to(*)
        integer(c_size_t), value :: from_len
        integer(c_size_t), value :: to_len
      end function c_rename
    end interface
    rename = c_rename(from, to, len(from, c_size_t), len(to, c_size_t))
  end function rename

  integer(4) function unlink(name)
    character(len=*), intent(in) :: name
    interface
      integer(4) function c_unlink(name, name_len) &
          bind(C, name='UNLINK')
        import :: c_size_t
        character(len=1), intent(in) :: name(*)
        integer(c_size_t), value :: name_len
      end function c_unlink
    end interface
    unlink = c_unlink(name, len(name, c_size_t))
  end function unlink

  logical(4) function renamefileqq(from, to)
    character(len=*), intent(in) :: from, to
    interface
      logical(4) function c_renamefileqq(from, to, from_len, to_len) &
          bind(C, name='RENAMEFILEQQ')
        import :: c_size_t
        character(len=1), intent(in) :: from(*), to(*)
        integer(c_size_t), value :: from_len
        integer(c_size_t), value :: to_len
      end function c_renamefileqq
    end interface
    renamefileqq = c_renamefileqq(from, to, len(from, c_size_t), len(to, c_size_t))
  end function renamefileqq

  logical(4) function setfileaccessqq(name, access)
    character(len=*), intent(in) :: name
    integer(4), intent(in) :: access
    interface
      logical(4) function c_setfileaccessqq(name, access, name_len) &
          bind(C, name='SETFILEACCESSQQ')
        import :: c_size_t
        character(len=1), intent(in) :: name(*)
        integer(4), intent(in) :: access
        integer(c_size_t), value :: name_len
      end function c_setfileaccessqq
    end interface
    setfileaccessqq = c_setfileaccessqq(name, access, len(name, c_size_t))
  end function setfileaccessqq

  logical(4) function setfiletimeqq(name, timedate)
    character(len=*), intent(in) :: name
    integer(4), intent(in) :: timedate
    interface
      logical(4) function c_setfiletimeqq(name, timedate, name_len) &
          bind(C, name='SETFILETIMEQQ')
        import :: c_size_t
        character(len=1), intent(in) :: name(*)
        integer(4), intent(in) :: timedate
        integer(c_size_t), value :: name_len
      end function c_setfiletimeqq
    end interface
    setfiletimeqq = c_setfiletimeqq(name, timedate, len(name, c_size_t))
  end function setfiletimeqq

  logical(4) function getdrivesizeqq(drive, total, avail)
    character(len=*), intent(in) :: drive
    integer(4), intent(out) :: total, avail
    interface
      logical(4) function c_getdrivesizeqq(drive, total, avail, drive_len) &
          bind(C, name='GETDRIVESIZEQQ')
        import :: c_size_t
        character(len=1), intent(in) :: drive(*)
        integer(4), intent(out) :: total, avail
        integer(c_size_t), value :: drive_len
      end function c_getdrivesizeqq
    end interface
    getdrivesizeqq = c_getdrivesizeqq(drive, total, avail, len(drive, c_size_t))
  end function getdrivesizeqq

  logical(4) function getdrivesizeqqi8(drive, total, avail)
    character(len=*), intent(in) :: drive
    integer(8), intent(out) :: total, avail
    interface
      logical(4) function c_getdrivesizeqqi8(drive, total, avail, drive_len) &
          bind(C, name='GETDRIVESIZEQQI8')
        import :: c_size_t
        character(len=1), intent(in) :: drive(*)
        integer(8), intent(out) :: total, avail
        integer(c_size_t), value :: drive_len
      end function c_getdrivesizeqqi8
    end interface
    getdrivesizeqqi8 = c_getdrivesizeqqi8(drive, total, avail, len(drive, c_size_t))
  end function getdrivesizeqqi8

  integer(4) function getfileinfoqq(files, buffer, handle)
    character(len=*), intent(in) :: files
    type(file_info), intent(inout) :: buffer
    integer(4), intent(inout) :: handle
    getfileinfoqq = next_entry(files, buffer, handle)
  end function getfileinfoqq

  ! The same search into the record under its legacy name (file$info).
  integer(4) function getfileinfoqq_record(files, buffer, handle)
    character(len=*), intent(in) :: files
    type(file$info), intent(inout) :: buffer
    integer(4), intent(inout) :: handle
    getfileinfoqq_record = next_entry(files, buffer, handle)
  end function getfileinfoqq_record

  ! ---- files: unit I/O and file status -----------------------------------

  ! Without a unit (CALL FLUSH()), every unit's output is written out.
  subroutine flush(unit)
    integer(4), intent(in), optional :: unit
    interface
      subroutine c_flush(unit) bind(C, name='FLUSH')
        integer(4), intent(in), optional :: unit
      end subroutine c_flush
    end interface
    call reach_units()
    call c_flush(unit)
  end subroutine flush

  integer(4) function fseek(unit, offset, whence)
    integer(4), intent(in) :: unit, offset, whence
    interface
      integer(4) function c_fseek(unit, offset, whence) bind(C, name='FSEEK')
        integer(4), intent(in) :: unit, offset, whence
      end function c_fseek
    end interface
    call reach_units()
    fseek = c_fseek(unit, offset, whence)
  end function fseek

  integer(4) function ftell(unit)
    integer(4), intent(in) :: unit
    interface
      integer(4) function c_ftell(unit) bind(C, name='FTELL')
        integer(4), intent(in) :: unit
      end function c_ftell
    end interface
    call reach_units()
    ftell = c_ftell(unit)
  end function ftell

  integer(4) function getpos(unit)
    integer(4), intent(in) :: unit
    interface
      integer(4) function c_getpos(unit) bind(C, name='GETPOS')
        integer(4), intent(in) :: unit
      end function c_getpos
    end interface
    call reach_units()
    getpos = c_getpos(unit)
  end function getpos

  logical(4) function isatty(unit)
    integer(4), intent(in) :: unit
    interface
      logical(4) function c_isatty(unit) bind(C, name='ISATTY')
        integer(4), intent(in) :: unit
      end function c_isatty
    end interface
    call reach_units()
    isatty = c_isatty(unit)
  end function isatty

  logical(4) function commitqq(unit)
    integer(4), intent(in) :: unit
    interface
      logical(4) function c_commitqq(unit) bind(C, name='COMMITQQ')
        integer(4), intent(in) :: unit
      end function c_commitqq
    end interface
    call reach_units()
    commitqq = c_commitqq(unit)
  end function commitqq

  integer(4) function fstat(unit, statb)
    integer(4), intent(in) :: unit
    integer(4), intent(inout) :: statb(*)
    interface
      integer(4) function c_fstat(unit, statb) bind(C, name='FSTAT')
        integer(4), intent(in) :: unit
        integer(4), intent(inout) :: statb(*)
      end function c_fstat
    end interface
    call reach_units()
    fstat = c_fstat(unit, statb)
  end function fstat

  ! Registers the procedures below with the library, once.
  subroutine reach_units()
    interface
      subroutine register_units(query, flush, tell, seek, getc, putc) bind(C, name='dravport_register_units')
        import :: c_funptr
        type(c_funptr), value :: query, flush, tell, seek, getc, putc
      end subroutine register_units
    end interface
    if (units_reached) return
    call register_units(c_funloc(unit_query), c_funloc(unit_flush), c_funloc(unit_tell), c_funloc(unit_seek), &
                        c_funloc(unit_getc), c_funloc(unit_putc))
    units_reached = .true.
  end subroutine reach_units

  ! The library calls this where a C part of the program looks a unit up
  ! before any unit routine above has run (get_fildes_from_lun). Public, as
  ! a procedure with a binding label is: the library's own name.
  subroutine dravport_module_units() bind(C, name='dravport_module_units')
    call reach_units()
  end subroutine dravport_module_units

  ! Whether the unit is open, its kind (unit_stream ... unit_direct, plus
  ! unit_reads and unit_writes for the actions it is open for), its file's
  ! name and its position in bytes from the start of the file (-1 when the
  ! run-time gives none). The library keeps the kind and passes it back to
  ! the procedures below, which then need no INQUIRE of their own.
  subroutine unit_query(unit, opened, kind, name, position, name_len) bind(C, name='')
    integer(c_int32_t), intent(in) :: unit
    integer(c_int32_t), intent(out) :: opened, kind
    integer(c_size_t), value :: name_len
    character(len=1), intent(out) :: name(name_len)
    integer(c_int64_t), intent(out) :: position
    character(len=4096) :: text
    character(len=16) :: access, form, action
    logical :: is_open
    integer :: status, k
    opened = 0
    kind = unit_other
    position = -1
    name = ' '
    inquire(unit=unit, opened=is_open, iostat=status)
    if (status /= 0 .or. .not. is_open) return
    opened = 1
    inquire(unit=unit, access=access, form=form, action=action, iostat=status)
    if (status == 0) then
      if (access == 'STREAM' .and. form == 'UNFORMATTED') kind = unit_stream
      if (access == 'SEQUENTIAL' .and. form == 'FORMATTED') kind = unit_formatted_sequential
      if (access == 'STREAM' .and. form == 'FORMATTED') kind = unit_formatted_stream
      if (access == 'SEQUENTIAL' .and. form == 'UNFORMATTED') kind = unit_unformatted_sequential
      if (access == 'DIRECT') kind = unit_direct
      if (action == 'READ' .or. action == 'READWRITE') kind = kind + unit_reads
      if (action == 'WRITE' .or. action == 'READWRITE') kind = kind + unit_writes
    end if
    text = ' '
    inquire(unit=unit, name=text, iostat=status)
    if (status /= 0) text = ' '
    do k = 1, int(min(name_len, int(len_trim(text), c_size_t)))
      name(k) = text(k:k)
    end do
    call unit_tell(unit, position)
  end subroutine unit_query

  ! Writes out the run-time's buffered output for the unit.
  subroutine unit_flush(unit) bind(C, name='')
    integer(c_int32_t), intent(in) :: unit
    integer :: status
    flush(unit, iostat=status)
  end subroutine unit_flush

  ! The unit's position in bytes from the start of its file; -1 when the
  ! run-time gives none.
  subroutine unit_tell(unit, position) bind(C, name='')
    integer(c_int32_t), intent(in) :: unit
    integer(c_int64_t), intent(out) :: position
    integer(c_int64_t) :: pos
    integer :: status
    position = -1
    inquire(unit=unit, pos=pos, iostat=status)
    if (status == 0 .and. pos >= 1) position = pos - 1
  end subroutine unit_tell

  ! Puts a unit at a position (bytes from the start of its file): a stream
  ! unit by POS=, a sequential unit by reading up to the position (see
  ! seek_sequential). Status 0 when done; 1 where the
  ! unit cannot stand at the position (the file ends before it, no record
  ! starts there, or a formatted unit is open for writing only, where only
  ! its own position is one), and it is left where it was; 2 for other
  ! units, which no statement puts anywhere.
  subroutine unit_seek(unit, kind, position, status) bind(C, name='')
    integer(c_int32_t), intent(in) :: unit, kind
    integer(c_int64_t), intent(in) :: position
    integer(c_int32_t), intent(out) :: status
    integer(c_int64_t) :: at
    integer :: ios
    status = 2
    select case (iand(kind, unit_access_form))
    case (unit_stream)
      if (iand(kind, unit_reads) /= 0) then
        read(unit, pos=position + 1, iostat=ios)
      else
        write(unit, pos=position + 1, iostat=ios)
      end if
      if (ios == 0) status = 0
    case (unit_formatted_stream)
      if (iand(kind, unit_reads) /= 0) then
        read(unit, '(a)', advance='no', pos=position + 1, iostat=ios)
      else
        write(unit, '(a)', advance='no', pos=position + 1, iostat=ios)
      end if
      if (ios == 0) status = 0
    case (unit_formatted_sequential, unit_unformatted_sequential)
      call unit_tell(unit, at)
      if (at == position) then
        status = 0
      else if (at < 0 .or. iand(kind, unit_reads) == 0) then
        status = 1
      else
        call seek_sequential(unit, kind, position, status)
        ! Put back where it stood where it cannot stand there.
        if (status == 1) call seek_sequential(unit, kind, at, ios)
      end if
    end select
  end subroutine unit_seek

  ! Puts a sequential unit at a byte by reading: from where it stands when
  ! that is not past the byte, else from the start. So the program's next
  ! READ continues at the byte, and the cost grows with the distance read.
  ! Status 0, 1 where the file ends before the byte or no record starts
  ! there (an unformatted unit is read a record at a time), 2 where a read
  ! fails (the unit is not of the kind the caller said).
  subroutine seek_sequential(unit, kind, position, status)
    integer(c_int32_t), intent(in) :: unit, kind
    integer(c_int64_t), intent(in) :: position
    integer(c_int32_t), intent(out) :: status
    integer(c_int64_t) :: at
    integer :: ios
    call unit_tell(unit, at)
    if (at < 0 .or. at > position) then
      rewind(unit, iostat=ios)
      at = 0
    end if
    if (iand(kind, unit_access_form) == unit_formatted_sequential) then
      call skip_characters(unit, position - at, status)
      return
    end if
    ios = 0
    do while (at < position .and. ios == 0)
      read(unit, iostat=ios)
      call unit_tell(unit, at)
    end do
    status = 1
    if (ios == 0 .and. at == position) status = 0
    if (ios > 0) status = 2
  end subroutine seek_sequential

  ! Reads count characters of a formatted sequential unit with non-advancing
  ! reads, in which a record's end counts as one byte. Status 0, 1 where
  ! the file ends first, 2 where a read fails.
  subroutine skip_characters(unit, count, status)
    integer(c_int32_t), intent(in) :: unit
    integer(c_int64_t), intent(in) :: count
    integer(c_int32_t), intent(out) :: status
    character(len=4096) :: skipped
    integer(c_int64_t) :: left
    integer :: ios, got, n
    status = 0
    left = count
    do while (left > 0 .and. status == 0)
      n = int(min(left, int(len(skipped), c_int64_t)))
      got = 0
      read(unit, '(a)', advance='no', size=got, iostat=ios) skipped(1:n)
      if (ios == iostat_eor) then
        left = left - got - 1
      else if (ios == 0) then
        left = left - n
      else if (ios > 0) then
        status = 2
      else
        status = 1
      end if
    end do
  end subroutine skip_characters

  ! A byte read or written at the unit's position by one statement of the
  ! unit's kind: on a formatted unit a record's end reads as a line feed,
  ! and a line feed written ends the record. Status 0, -1 at the end of the
  ! file, else the statement's error.
  subroutine unit_getc(unit, kind, byte, status) bind(C, name='')
    integer(c_int32_t), intent(in) :: unit, kind
    character(len=1), intent(out) :: byte
    integer(c_int32_t), intent(out) :: status
    integer :: ios
    if (iand(kind, unit_access_form) == unit_stream) then
      read(unit, iostat=ios) byte
    else
      read(unit, '(a1)', advance='no', iostat=ios) byte
      if (ios == iostat_eor) then
        byte = achar(10)
        ios = 0
      end if
    end if
    status = ios
    if (ios == iostat_end) then
      status = -1
    else if (ios < 0) then
      status = 1
    end if
  end subroutine unit_getc

  subroutine unit_putc(unit, kind, byte, status) bind(C, name='')
    integer(c_int32_t), intent(in) :: unit, kind
    character(len=1), intent(in) :: byte
    integer(c_int32_t), intent(out) :: status
    integer :: ios
    if (iand(kind, unit_access_form) == unit_stream) then
      write(unit, iostat=ios) byte
    else if (byte == achar(10)) then
      write(unit, '(a)', iostat=ios) ''
    else
      write(unit, '(a1)', advance='no', iostat=ios) byte
    end if
    status = ios
    if (ios < 0) status = 1
  end subroutine unit_putc

  integer(4) function fgetc(unit, ch)
    integer(4), intent(in) :: unit
    character(len=*), intent(inout) :: ch
    interface
      integer(4) function c_fgetc(unit, ch, ch_len) &
          bind(C, name='FGETC')
        import :: c_size_t
        integer(4), intent(in) :: unit
        character(len=1), intent(inout) :: ch(*)
        integer(c_size_t), value :: ch_len
      end function c_fgetc
    end interface
    call reach_units()
    fgetc = c_fgetc(unit, ch, len(ch, c_size_t))
  end function fgetc

  integer(4) function fputc(unit, ch)
    integer(4), intent(in) :: unit
    character(len=*), intent(in) :: ch
    interface
      integer(4) function c_fputc(unit, ch, ch_len) &
          bind(C, name='FPUTC')
        import :: c_size_t
        integer(4), intent(in) :: unit
        character(len=1), intent(in) :: ch(*)
        integer(c_size_t), value :: ch_len
      end function c_fputc
    end interface
    call reach_units()
    fputc = c_fputc(unit, ch, len(ch, c_size_t))
  end function fputc

  subroutine ttynam(name, unit)
    character(len=*), intent(inout) :: name
    integer(4), intent(in) :: unit
    interface
      subroutine c_ttynam(name, unit, name_len) &
          bind(C, name='TTYNAM')
        import :: c_size_t
        character(len=1), intent(inout) :: name(*)
        integer(4), intent(in) :: unit
        integer(c_size_t), value :: name_len
      end subroutine c_ttynam
    end interface
    call reach_units()
    call c_ttynam(name, unit, len(name, c_size_t))
  end subroutine ttynam

  integer(4) function stat(name, statb)
    character(len=*), intent(in) :: name
    integer(4), intent(inout) :: statb(*)
    interface
      integer(4) function c_stat(name, statb, name_len) &
          bind(C, name='STAT')
        import :: c_size_t
        character(len=1), intent(in) :: name(*)
        integer(4), intent(inout) :: statb(*)
        integer(c_size_t), value :: name_len
      end function c_stat
    end interface
    stat = c_stat(name, statb, len(name, c_size_t))
  end function stat

  integer(4) function lstat(name, statb)
    character(len=*), intent(in) :: name
    integer(4), intent(inout) :: statb(*)
    interface
      integer(4) function c_lstat(name, statb, name_len) &
          bind(C, name='LSTAT')
        import :: c_size_t
        character(len=1), intent(in) :: name(*)
        integer(4), intent(inout) :: statb(*)
        integer(c_size_t), value :: name_len
      end function c_lstat
    end interface
    lstat = c_lstat(name, statb, len(name, c_size_t))
  end function lstat

  ! ---- fpu: IEEE flags and handlers, control and status words ------------

  integer(4) function ieee_flags(action, mode, in, out)
    character(len=*), intent(in) :: action, mode, in
    character(len=*), intent(inout) :: out
    interface
      integer(4) function c_ieee_flags(action, mode, in, out, action_len, mode_len, in_len, out_len) &
          bind(C, name='IEEE_FLAGS')
        import :: c_size_t
        character(len=1), intent(in) :: action(*), mode(*), in(*)
        character(len=1), intent(inout) :: out(*)
        integer(c_size_t), value :: action_len
        integer(c_size_t), value :: mode_len
        integer(c_size_t), value :: in_len
        integer(c_size_t), value :: out_len
      end function c_ieee_flags
    end interface
    ieee_flags = c_ieee_flags(action, mode, in, out, len(action, c_size_t), len(mode, &
        c_size_t), len(in, c_size_t), len(out, c_size_t))
  end function ieee_flags

  integer(c_intptr_t) function ieee_handler(action, exception, handler)
    character(len=*), intent(in) :: action, exception
    external :: handler
    ieee_handler = ieee_handler_value(action, exception, transfer(c_funloc(handler), 0_c_intptr_t))
  end function ieee_handler

  integer(c_intptr_t) function ieee_handler_value(action, exception, handler)
    character(len=*), intent(in) :: action, exception
    integer(c_intptr_t), value, intent(in) :: handler
    interface
      integer(c_intptr_t) function c_ieee_handler_value(action, exception, handler, action_len, exception_len) &
          bind(C, name='IEEE_HANDLER')
        import :: c_size_t, c_intptr_t
        character(len=1), intent(in) :: action(*), exception(*)
        integer(c_intptr_t), value, intent(in) :: handler
        integer(c_size_t), value :: action_len
        integer(c_size_t), value :: exception_len
      end function c_ieee_handler_value
    end interface
    ieee_handler_value = c_ieee_handler_value(action, exception, handler, len(action, &
        c_size_t), len(exception, c_size_t))
  end function ieee_handler_value

  ! NAME ends at a zero byte (char(0)); LENGTH is not read; the first
  ! INTEGER(2) of INFO is the error type.
  subroutine matherrqq(name, length, info, retcode)
    character(len=*), intent(in) :: name
    integer(2), intent(in) :: length
    type(*), intent(inout) :: info
    integer(2), intent(out) :: retcode
    interface
      subroutine c_matherrqq(name, length, info, retcode, name_len) &
          bind(C, name='MATHERRQQ')
        import :: c_size_t
        character(len=1), intent(in) :: name(*)
        integer(2), intent(in) :: length
        type(*), intent(inout) :: info
        integer(2), intent(out) :: retcode
        integer(c_size_t), value :: name_len
      end subroutine c_matherrqq
    end interface
    call c_matherrqq(name, length, info, retcode, len(name, c_size_t))
  end subroutine matherrqq

  ! ---- mb: multibyte text ------------------------------------------------

  logical(4) function mblead(c)
    character(len=*), intent(in) :: c
    interface
      logical(4) function c_mblead(c, c_len) &
          bind(C, name='MBLEAD')
        import :: c_size_t
        character(len=1), intent(in) :: c(*)
        integer(c_size_t), value :: c_len
      end function c_mblead
    end interface
    mblead = c_mblead(c, len(c, c_size_t))
  end function mblead

  logical(4) function mbstrlead(string, position)
    character(len=*), intent(in) :: string
    integer(4), intent(in) :: position
    interface
      logical(4) function c_mbstrlead(string, position, string_len) &
          bind(C, name='MBSTRLEAD')
        import :: c_size_t
        character(len=1), intent(in) :: string(*)
        integer(4), intent(in) :: position
        integer(c_size_t), value :: string_len
      end function c_mbstrlead
    end interface
    mbstrlead = c_mbstrlead(string, position, len(string, c_size_t))
  end function mbstrlead

  integer(4) function mbnext(string, position)
    character(len=*), intent(in) :: string
    integer(4), intent(in) :: position
    interface
      integer(4) function c_mbnext(string, position, string_len) &
          bind(C, name='MBNEXT')
        import :: c_size_t
        character(len=1), intent(in) :: string(*)
        integer(4), intent(in) :: position
        integer(c_size_t), value :: string_len
      end function c_mbnext
    end interface
    mbnext = c_mbnext(string, position, len(string, c_size_t))
  end function mbnext

  integer(4) function mbprev(string, position)
    character(len=*), intent(in) :: string
    integer(4), intent(in) :: position
    interface
      integer(4) function c_mbprev(string, position, string_len) &
          bind(C, name='MBPREV')
        import :: c_size_t
        character(len=1), intent(in) :: string(*)
        integer(4), intent(in) :: position
        integer(c_size_t), value :: string_len
      end function c_mbprev
    end interface
    mbprev = c_mbprev(string, position, len(string, c_size_t))
  end function mbprev

  integer(4) function mblen(string)
    character(len=*), intent(in) :: string
    interface
      integer(4) function c_mblen(string, string_len) &
          bind(C, name='MBLEN')
        import :: c_size_t
        character(len=1), intent(in) :: string(*)
        integer(c_size_t), value :: string_len
      end function c_mblen
    end interface
    mblen = c_mblen(string, len(string, c_size_t))
  end function mblen

  integer(4) function mblen_trim(string)
    character(len=*), intent(in) :: string
    interface
      integer(4) function c_mblen_trim(string, string_len) &
          bind(C, name='MBLEN_TRIM')
        import :: c_size_t
        character(len=1), intent(in) :: string(*)
        integer(c_size_t), value :: string_len
      end function c_mblen_trim
    end interface
    mblen_trim = c_mblen_trim(string, len(string, c_size_t))
  end function mblen_trim

  integer(4) function mbcharlen(string)
    character(len=*), intent(in) :: string
    interface
      integer(4) function c_mbcharlen(string, string_len) &
          bind(C, name='MBCHARLEN')
        import :: c_size_t
        character(len=1), intent(in) :: string(*)
        integer(c_size_t), value :: string_len
      end function c_mbcharlen
    end interface
    mbcharlen = c_mbcharlen(string, len(string, c_size_t))
  end function mbcharlen

  integer(4) function mbindex(string, substring, back)
    character(len=*), intent(in) :: string, substring
    logical(4), intent(in), optional :: back
    interface
      integer(4) function c_mbindex(string, substring, back, string_len, substring_len) &
          bind(C, name='MBINDEX')
        import :: c_size_t
        character(len=1), intent(in) :: string(*), substring(*)
        logical(4), intent(in), optional :: back
        integer(c_size_t), value :: string_len
        integer(c_size_t), value :: substring_len
      end function c_mbindex
    end interface
    mbindex = c_mbindex(string, substring, back, len(string, c_size_t), len(substring, c_size_t))
  end function mbindex

  integer(4) function mbscan(string, set, back)
    character(len=*), intent(in) :: string, set
    logical(4), intent(in), optional :: back
    interface
      integer(4) function c_mbscan(string, set, back, string_len, set_len) &
          bind(C, name='MBSCAN')
        import :: c_size_t
        character(len=1), intent(in) :: string(*), set(*)
        logical(4), intent(in), optional :: back
        integer(c_size_t), value :: string_len
        integer(c_size_t), value :: set_len
      end function c_mbscan
    end interface
    mbscan = c_mbscan(string, set, back, len(string, c_size_t), len(set, c_size_t))
  end function mbscan

  integer(4) function mbverify(string, set, back)
    character(len=*), intent(in) :: string, set
    logical(4), intent(in), optional :: back
    interface
      integer(4) function c_mbverify(string, set, back, string_len, set_len) &
          bind(C, name='MBVERIFY')
        import :: c_size_t
        character(len=1), intent(in) :: string(*), set(*)
        logical(4), intent(in), optional :: back
        integer(c_size_t), value :: string_len
        integer(c_size_t), value :: set_len
      end function c_mbverify
    end interface
    mbverify = c_mbverify(string, set, back, len(string, c_size_t), len(set, c_size_t))
  end function mbverify

  logical(4) function mblge(string1, string2, flags)
    character(len=*), intent(in) :: string1, string2
    integer(4), intent(in), optional :: flags
    interface
      logical(4) function c_mblge(string1, string2, flags, string1_len, string2_len) &
          bind(C, name='MBLGE')
        import :: c_size_t
        character(len=1), intent(in) :: string1(*), string2(*)
        integer(4), intent(in), optional :: flags
        integer(c_size_t), value :: string1_len
        integer(c_size_t), value :: string2_len
      end function c_mblge
    end interface
    mblge = c_mblge(string1, string2, flags, len(string1, c_size_t), len(string2, c_size_t))
  end function mblge

  logical(4) function mblgt(string1, string2, flags)
    character(len=*), intent(in) :: string1, string2
    integer(4), intent(in), optional :: flags
    interface
      logical(4) function c_mblgt(string1, string2, flags, string1_len, string2_len) &
          bind(C, name='MBLGT')
        import :: c_size_t
        character(len=1), intent(in) :: string1(*), string2(*)
        integer(4), intent(in), optional :: flags
        integer(c_size_t), value :: string1_len
        integer(c_size_t), value :: string2_len
      end function c_mblgt
    end interface
    mblgt = c_mblgt(string1, string2, flags, len(string1, c_size_t), len(string2, c_size_t))
  end function mblgt

  logical(4) function mblle(string1, string2, flags)
    character(len=*), intent(in) :: string1, string2
    integer(4), intent(in), optional :: flags
    interface
      logical(4) function c_mblle(string1, string2, flags, string1_len, string2_len) &
          bind(C, name='MBLLE')
        import :: c_size_t
        character(len=1), intent(in) :: string1(*), string2(*)
        integer(4), intent(in), optional :: flags
        integer(c_size_t), value :: string1_len
        integer(c_size_t), value :: string2_len
      end function c_mblle
    end interface
    mblle = c_mblle(string1, string2, flags, len(string1, c_size_t), len(string2, c_size_t))
  end function mblle

  logical(4) function mbllt(string1, string2, flags)
    character(len=*), intent(in) :: string1, string2
    integer(4), intent(in), optional :: flags
    interface
      logical(4) function c_mbllt(string1, string2, flags, string1_len, string2_len) &
          bind(C, name='MBLLT')
        import :: c_size_t
        character(len=1), intent(in) :: string1(*), string2(*)
        integer(4), intent(in), optional :: flags
        integer(c_size_t), value :: string1_len
        integer(c_size_t), value :: string2_len
      end function c_mbllt
    end interface
    mbllt = c_mbllt(string1, string2, flags, len(string1, c_size_t), len(string2, c_size_t))
  end function mbllt

  logical(4) function mbleq(string1, string2, flags)
    character(len=*), intent(in) :: string1, string2
    integer(4), intent(in), optional :: flags
    interface
      logical(4) function c_mbleq(string1, string2, flags, string1_len, string2_len) &
          bind(C, name='MBLEQ')
        import :: c_size_t
        character(len=1), intent(in) :: string1(*), string2(*)
        integer(4), intent(in), optional :: flags
        integer(c_size_t), value :: string1_len
        integer(c_size_t), value :: string2_len
      end function c_mbleq
    end interface
    mbleq = c_mbleq(string1, string2, flags, len(string1, c_size_t), len(string2, c_size_t))
  end function mbleq

  logical(4) function mblne(string1, string2, flags)
    character(len=*), intent(in) :: string1, string2
    integer(4), intent(in), optional :: flags
    interface
      logical(4) function c_mblne(string1, string2, flags, string1_len, string2_len) &
          bind(C, name='MBLNE')
        import :: c_size_t
        character(len=1), intent(in) :: string1(*), string2(*)
        integer(4), intent(in), optional :: flags
        integer(c_size_t), value :: string1_len
        integer(c_size_t), value :: string2_len
      end function c_mblne
    end interface
    mblne = c_mblne(string1, string2, flags, len(string1, c_size_t), len(string2, c_size_t))
  end function mblne

  ! ---- nls: locales and formatting ---------------------------------------

  integer(4) function nlssetlocale(language, country, codepage)
    character(len=*), intent(in) :: language
    character(len=*), intent(in), optional :: country
    integer(4), intent(in), optional :: codepage
    interface
      integer(4) function c_nlssetlocale(language, country, codepage, language_len, country_len) &
          bind(C, name='NLSSETLOCALE')
        import :: c_size_t
        character(len=1), intent(in) :: language(*)
        character(len=1), intent(in), optional :: country(*)
        integer(4), intent(in), optional :: codepage
        integer(c_size_t), value :: language_len
        integer(c_size_t), value :: country_len
      end function c_nlssetlocale
    end interface
    nlssetlocale = c_nlssetlocale(language, country, codepage, len(language, c_size_t), &
        length_of(country))
  end function nlssetlocale

  subroutine nlsgetlocale(language, country, codepage)
    character(len=*), intent(inout), optional :: language, country
    integer(4), intent(out), optional :: codepage
    interface
      subroutine c_nlsgetlocale(language, country, codepage, language_len, country_len) &
          bind(C, name='NLSGETLOCALE')
        import :: c_size_t
        character(len=1), intent(inout), optional :: language(*), country(*)
        integer(4), intent(out), optional :: codepage
        integer(c_size_t), value :: language_len
        integer(c_size_t), value :: country_len
      end subroutine c_nlsgetlocale
    end interface
    call c_nlsgetlocale(language, country, codepage, length_of(language), length_of(country))
  end subroutine nlsgetlocale

  integer(4) function nlsgetlocaleinfo(type, outstr)
    integer(4), intent(in) :: type
    character(len=*), intent(inout) :: outstr
    interface
      integer(4) function c_nlsgetlocaleinfo(type, outstr, outstr_len) &
          bind(C, name='NLSGETLOCALEINFO')
        import :: c_size_t
        integer(4), intent(in) :: type
        character(len=1), intent(inout) :: outstr(*)
        integer(c_size_t), value :: outstr_len
      end function c_nlsgetlocaleinfo
    end interface
    nlsgetlocaleinfo = c_nlsgetlocaleinfo(type, outstr, len(outstr, c_size_t))
  end function nlsgetlocaleinfo

  integer(4) function nlsformatnumber(outstr, instr, flags)
    character(len=*), intent(inout) :: outstr
    character(len=*), intent(in) :: instr
    integer(4), intent(in), optional :: flags
    interface
      integer(4) function c_nlsformatnumber(outstr, instr, flags, outstr_len, instr_len) &
          bind(C, name='NLSFORMATNUMBER')
        import :: c_size_t
        character(len=1), intent(inout) :: outstr(*)
        character(len=1), intent(in) :: instr(*)
        integer(4), intent(in), optional :: flags
        integer(c_size_t), value :: outstr_len
        integer(c_size_t), value :: instr_len
      end function c_nlsformatnumber
    end interface
    nlsformatnumber = c_nlsformatnumber(outstr, instr, flags, len(outstr, c_size_t), &
        len(instr, c_size_t))
  end function nlsformatnumber

  integer(4) function nlsformatcurrency(outstr, instr, flags)
    character(len=*), intent(inout) :: outstr
    character(len=*), intent(in) :: instr
    integer(4), intent(in), optional :: flags
    interface
      integer(4) function c_nlsformatcurrency(outstr, instr, flags, outstr_len, instr_len) &
          bind(C, name='NLSFORMATCURRENCY')
        import :: c_size_t
        character(len=1), intent(inout) :: outstr(*)
        character(len=1), intent(in) :: instr(*)
        integer(4), intent(in), optional :: flags
        integer(c_size_t), value :: outstr_len
        integer(c_size_t), value :: instr_len
      end function c_nlsformatcurrency
    end interface
    nlsformatcurrency = c_nlsformatcurrency(outstr, instr, flags, len(outstr, c_size_t), &
        len(instr, c_size_t))
  end function nlsformatcurrency

  integer(4) function nlsformatdate(outstr, intime, flags)
    character(len=*), intent(inout) :: outstr
    integer(4), intent(in), optional :: intime, flags
    interface
      integer(4) function c_nlsformatdate(outstr, intime, flags, outstr_len) &
          bind(C, name='NLSFORMATDATE')
        import :: c_size_t
        character(len=1), intent(inout) :: outstr(*)
        integer(4), intent(in), optional :: intime, flags
        integer(c_size_t), value :: outstr_len
      end function c_nlsformatdate
    end interface
    nlsformatdate = c_nlsformatdate(outstr, intime, flags, len(outstr, c_size_t))
  end function nlsformatdate

  integer(4) function nlsformattime(outstr, intime, flags)
    character(len=*), intent(inout) :: outstr
    integer(4), intent(in), optional :: intime, flags
    interface
      integer(4) function c_nlsformattime(outstr, intime, flags, outstr_len) &
          bind(C, name='NLSFORMATTIME')
        import :: c_size_t
        character(len=1), intent(inout) :: outstr(*)
        integer(4), intent(in), optional :: intime, flags
        integer(c_size_t), value :: outstr_len
      end function c_nlsformattime
    end interface
    nlsformattime = c_nlsformattime(outstr, intime, flags, len(outstr, c_size_t))
  end function nlsformattime

  ! ---- console: keyboard, speaker, utilities -----------------------------

  integer(4) function getstrqq(buffer)
    character(len=*), intent(out) :: buffer
    interface
      integer(4) function c_getstrqq(buffer, buffer_len) &
          bind(C, name='GETSTRQQ')
        import :: c_size_t
        character(len=1), intent(out) :: buffer(*)
        integer(c_size_t), value :: buffer_len
      end function c_getstrqq
    end interface
    getstrqq = c_getstrqq(buffer, len(buffer, c_size_t))
  end function getstrqq

  character(len=1) function getcharqq()
    interface
      subroutine c_getcharqq(result, result_len) &
          bind(C, name='GETCHARQQ')
        import :: c_size_t
        character(len=1), intent(out) :: result(*)
        integer(c_size_t), value :: result_len
      end subroutine c_getcharqq
    end interface
    call c_getcharqq(getcharqq, 1_c_size_t)
  end function getcharqq

  subroutine qsort(array, len, isize, compar)
    !GCC$ ATTRIBUTES NO_ARG_CHECK :: array
    type(*), intent(inout) :: array(*)
    integer(4), intent(in) :: len, isize
    integer(4), external :: compar
    interface
      subroutine c_qsort(array, len, isize, compar) &
          bind(C, name='QSORT')
        import :: c_funptr
        type(*), intent(inout) :: array(*)
        integer(4), intent(in) :: len, isize
        type(c_funptr), value :: compar
      end subroutine c_qsort
    end interface
    call c_qsort(array, len, isize, c_funloc(compar))
  end subroutine qsort

  integer(4) function lnblnk(string)
    character(len=*), intent(in) :: string
    interface
      integer(4) function c_lnblnk(string, string_len) &
          bind(C, name='LNBLNK')
        import :: c_size_t
        character(len=1), intent(in) :: string(*)
        integer(c_size_t), value :: string_len
      end function c_lnblnk
    end interface
    lnblnk = c_lnblnk(string, len(string, c_size_t))
  end function lnblnk

  integer(4) function rindex(string, substr)
    character(len=*), intent(in) :: string, substr
    interface
      integer(4) function c_rindex(string, substr, string_len, substr_len) &
          bind(C, name='RINDEX')
        import :: c_size_t
        character(len=1), intent(in) :: string(*), substr(*)
        integer(c_size_t), value :: string_len
        integer(c_size_t), value :: substr_len
      end function c_rindex
    end interface
    rindex = c_rindex(string, substr, len(string, c_size_t), len(substr, c_size_t))
  end function rindex
end module dravport

