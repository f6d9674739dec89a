! The dravport module: explicit interfaces for every routine of the library
! that Fortran programs call. A program that says "use dravport" calls these
! routines in place of a compiler's built-in routines of the same names.
!
! The interfaces describe external procedures: the compiler calls each under
! its lower-case name with a trailing underscore, which the library exports.
! Where programs pass more than one kind for an argument, a generic name
! reaches the entry point for each kind.
module dravport
  use, intrinsic :: iso_c_binding, only: c_intptr_t
  ! The routines with array arguments and results, whose descriptors are
  ! the target's own, and the locale record.
  use dravport_arrays
  implicit none

  ! ---- frame: start-up, error reporting ---------------------------------
  interface
    integer(4) function for_set_reentrancy(mode)
      integer(4), intent(in) :: mode
    end function for_set_reentrancy

    integer(4) function ierrno()
    end function ierrno

    integer(4) function getlasterror()
    end function getlasterror

    integer(4) function getlasterrorqq()
    end function getlasterrorqq

    subroutine gerror(msg)
      character(len=*), intent(inout) :: msg
    end subroutine gerror

    subroutine perror(prefix)
      character(len=*), intent(in) :: prefix
    end subroutine perror
  end interface

  ! ---- process: command-line arguments ----------------------------------
  interface
    integer(4) function iargc()
    end function iargc

    integer(4) function iarg()
    end function iarg

    integer(4) function numarg()
    end function numarg

    integer(4) function nargs()
    end function nargs
  end interface

  ! GETARG takes an INTEGER(4) index, or an INTEGER(2) index with an
  ! optional INTEGER(2) status (the GETARG_STATUS entry point).
  interface getarg
    subroutine getarg(n, arg)
      integer(4), intent(in) :: n
      character(len=*), intent(inout) :: arg
    end subroutine getarg

    subroutine getarg_status(n, buffer, status)
      integer(2), intent(in) :: n
      character(len=*), intent(inout) :: buffer
      integer(2), intent(out), optional :: status
    end subroutine getarg_status
  end interface getarg

  ! ---- process: environment, processes, signals, identity ----------------
  interface
    subroutine getenv(name, value)
      character(len=*), intent(in) :: name
      character(len=*), intent(inout) :: value
    end subroutine getenv

    integer(4) function getenvqq(name, value)
      character(len=*), intent(in) :: name
      character(len=*), intent(inout) :: value
    end function getenvqq

    logical(4) function setenvqq(varval)
      character(len=*), intent(in) :: varval
    end function setenvqq

    subroutine scanenv(pattern, name, value)
      character(len=*), intent(in) :: pattern
      character(len=*), intent(inout) :: name, value
    end subroutine scanenv

    subroutine abort()
    end subroutine abort

    subroutine exit(status)
      integer(4), intent(in), optional :: status
    end subroutine exit

    integer(4) function system(command)
      character(len=*), intent(in) :: command
    end function system

    logical(4) function systemqq(command)
      character(len=*), intent(in) :: command
    end function systemqq

    integer(4) function runqq(filename, commandline)
      character(len=*), intent(in) :: filename, commandline
    end function runqq

    integer(4) function kill(pid, signal)
      integer(4), intent(in) :: pid, signal
    end function kill

    ! The handler is called with the signal's number by value: declare it
    ! bind(c) with an integer(c_int), value argument. The result is the
    ! previous handler, an address.
    integer(c_intptr_t) function signalqq(signum, handler)
      import :: c_intptr_t
      integer(2), intent(in) :: signum
      external :: handler
    end function signalqq

    integer(4) function raiseqq(sig)
      integer(4), intent(in) :: sig
    end function raiseqq

    subroutine sleep(seconds)
      integer(4), intent(in) :: seconds
    end subroutine sleep

    subroutine sleepqq(duration)
      integer(4), intent(in) :: duration
    end subroutine sleepqq

    ! PROMPT is a 4-byte LOGICAL or INTEGER; only the value 1 (.true.)
    ! selects prompting.
    subroutine seterrormodeqq(prompt)
      type(*), intent(in) :: prompt
    end subroutine seterrormodeqq

    integer(4) function getpid()
    end function getpid

    integer(4) function getuid()
    end function getuid

    integer(4) function getgid()
    end function getgid

    subroutine getlog(name)
      character(len=*), intent(inout) :: name
    end subroutine getlog

    integer(4) function hostnm(name)
      character(len=*), intent(inout) :: name
    end function hostnm

    integer(4) function hostnam(name)
      character(len=*), intent(inout) :: name
    end function hostnam
  end interface

  ! ---- intrinsics: bits, merges, numeric conversions ---------------------
  ! Bit routines on INTEGER(4) unless noted. Where a name is also a compiler
  ! built-in (NOT, ISHFT, LSHIFT, RSHIFT, POPCNT, LEADZ, POPPAR, DSHIFTL, ...)
  ! these interfaces take its place: ISHFT, for one, shifts left by the low
  ! five bits of the count, so -1 acts as 31.
  interface
    integer(4) function compl(x)
      integer(4), intent(in) :: x
    end function compl
    integer(4) function f_ocompl(x)
      integer(4), intent(in) :: x
    end function f_ocompl
    integer(4) function jnot(x)
      integer(4), intent(in) :: x
    end function jnot
    integer(4) function leadz(x)
      integer(4), intent(in) :: x
    end function leadz
    integer(4) function popcnt(x)
      integer(4), intent(in) :: x
    end function popcnt
    integer(4) function poppar(x)
      integer(4), intent(in) :: x
    end function poppar
    integer(4) function csmg(a, b, mask)
      integer(4), intent(in) :: a
      integer(4), intent(in) :: b
      integer(4), intent(in) :: mask
    end function csmg
    integer(4) function jishft(x, n)
      integer(4), intent(in) :: x
      integer(4), intent(in) :: n
    end function jishft
    integer(4) function lshift(x, n)
      integer(4), intent(in) :: x
      integer(4), intent(in) :: n
    end function lshift
    integer(4) function shiftl(x, n)
      integer(4), intent(in) :: x
      integer(4), intent(in) :: n
    end function shiftl
    integer(4) function shiftr(x, n)
      integer(4), intent(in) :: x
      integer(4), intent(in) :: n
    end function shiftr
    integer(4) function rshift(x, n)
      integer(4), intent(in) :: x
      integer(4), intent(in) :: n
    end function rshift
    integer(8) function dshiftl(a, b, n)
      integer(8), intent(in) :: a
      integer(8), intent(in) :: b
      integer(4), intent(in) :: n
    end function dshiftl
    integer(8) function dshiftr(a, b, n)
      integer(8), intent(in) :: a
      integer(8), intent(in) :: b
      integer(4), intent(in) :: n
    end function dshiftr
  end interface

  ! NOT and ISHFT take INTEGER(2) operands through INOT and IISHFT.
  interface not
    integer(4) function not(x)
      integer(4), intent(in) :: x
    end function not
    integer(2) function inot(x)
      integer(2), intent(in) :: x
    end function inot
  end interface not

  interface ishft
    integer(4) function ishft(x, n)
      integer(4), intent(in) :: x
      integer(4), intent(in) :: n
    end function ishft
    integer(2) function iishft(x, n)
      integer(2), intent(in) :: x
      integer(2), intent(in) :: n
    end function iishft
  end interface ishft

  ! The conditional merges: portlib_cvmg<t>_<size>(x, nx, y, ny, condition,
  ! result, nr) copies nr elements of size bytes from x when the test holds
  ! for the condition (an INTEGER(4) or LOGICAL(4) scalar), otherwise from y.
  ! Tests: p condition >= 0, m < 0, z == 0, n /= 0, t exactly 1 (.true.).
  ! The arrays may be of any type with elements of that size: REAL(8) and
  ! COMPLEX(4) take the _8 routines, COMPLEX(8) the _16 ones. gfortran's
  ! REAL(10) arrays have 16-byte elements: they take the _16 routines too.
  interface
    subroutine portlib_cvmgp_1(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgp_1
    subroutine portlib_cvmgp_2(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgp_2
    subroutine portlib_cvmgp_4(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgp_4
    subroutine portlib_cvmgp_8(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgp_8
    subroutine portlib_cvmgp_10(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgp_10
    subroutine portlib_cvmgp_16(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgp_16
    subroutine portlib_cvmgm_1(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgm_1
    subroutine portlib_cvmgm_2(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgm_2
    subroutine portlib_cvmgm_4(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgm_4
    subroutine portlib_cvmgm_8(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgm_8
    subroutine portlib_cvmgm_10(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgm_10
    subroutine portlib_cvmgm_16(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgm_16
    subroutine portlib_cvmgz_1(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgz_1
    subroutine portlib_cvmgz_2(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgz_2
    subroutine portlib_cvmgz_4(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgz_4
    subroutine portlib_cvmgz_8(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgz_8
    subroutine portlib_cvmgz_10(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgz_10
    subroutine portlib_cvmgz_16(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgz_16
    subroutine portlib_cvmgn_1(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgn_1
    subroutine portlib_cvmgn_2(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgn_2
    subroutine portlib_cvmgn_4(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgn_4
    subroutine portlib_cvmgn_8(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgn_8
    subroutine portlib_cvmgn_10(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgn_10
    subroutine portlib_cvmgn_16(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgn_16
    subroutine portlib_cvmgt_1(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgt_1
    subroutine portlib_cvmgt_2(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgt_2
    subroutine portlib_cvmgt_4(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgt_4
    subroutine portlib_cvmgt_8(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgt_8
    subroutine portlib_cvmgt_10(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgt_10
    subroutine portlib_cvmgt_16(x, nx, y, ny, condition, result, nr)
      type(*), intent(in) :: x(*), y(*), condition
      integer(4), intent(in) :: nx, ny, nr
      type(*), intent(inout) :: result(*)
    end subroutine portlib_cvmgt_16
  end interface

  ! Remainders, absolute values, differences, conversions. IMOD/JMOD with a
  ! zero divisor give 0 (errno 33); IFIX/JFIX beyond the INTEGER(4) range give
  ! the nearest end of it (errno 34), NaN gives 0 (errno 33).
  interface
    real(4) function amod(a, p)
      real(4), intent(in) :: a
      real(4), intent(in) :: p
    end function amod
    real(8) function dmod(a, p)
      real(8), intent(in) :: a
      real(8), intent(in) :: p
    end function dmod
    integer(2) function imod(a, p)
      integer(2), intent(in) :: a
      integer(2), intent(in) :: p
    end function imod
    integer(2) function jmod(a, p)
      integer(2), intent(in) :: a
      integer(2), intent(in) :: p
    end function jmod
    integer(4) function jdim(a, b)
      integer(4), intent(in) :: a
      integer(4), intent(in) :: b
    end function jdim
    integer(4) function inmax()
    end function inmax
    integer(4) function ifix(x)
      real(4), intent(in) :: x
    end function ifix
    integer(4) function jfix(x)
      real(4), intent(in) :: x
    end function jfix
    real(8) function cdfloat(x)
      real(4), intent(in) :: x
    end function cdfloat
    real(8) function ifloati(i)
      integer(2), intent(in) :: i
    end function ifloati
    real(8) function idfloat(j)
      integer(4), intent(in) :: j
    end function idfloat
    real(8) function ifloatj(j)
      integer(4), intent(in) :: j
    end function ifloatj
    integer(4) function long(h)
      integer(2), intent(in) :: h
    end function long
    integer(2) function intc(w)
      integer(4), intent(in) :: w
    end function intc
    integer(2) function short(w)
      integer(4), intent(in) :: w
    end function short
    integer(4) function portlib_f_1zext(x)
      integer(1), intent(in) :: x
    end function portlib_f_1zext
    integer(2) function portlib_f_1izext(x)
      integer(1), intent(in) :: x
    end function portlib_f_1izext
    integer(4) function portlib_f_1jzext(x)
      integer(1), intent(in) :: x
    end function portlib_f_1jzext
    integer(4) function portlib_f_2zext(x)
      integer(2), intent(in) :: x
    end function portlib_f_2zext
    integer(4) function portlib_f_2jzext(x)
      integer(2), intent(in) :: x
    end function portlib_f_2jzext
    integer(2) function portlib_f_2izext(x)
      integer(2), intent(in) :: x
    end function portlib_f_2izext
    integer(4) function portlib_f_4zext(x)
      integer(4), intent(in) :: x
    end function portlib_f_4zext
    integer(4) function portlib_f_4jzext(x)
      integer(4), intent(in) :: x
    end function portlib_f_4jzext
    integer(4) function my_f_isizeof()
    end function my_f_isizeof
    integer(4) function my_f_iisizeof()
    end function my_f_iisizeof
    integer(4) function my_f_cisizeof()
    end function my_f_cisizeof
    integer(4) function my_f_disizeof()
    end function my_f_disizeof
    integer(4) function my_f_lisizeof()
    end function my_f_lisizeof
    integer(4) function my_f_qisizeof()
    end function my_f_qisizeof
    integer(4) function my_f_cdisizeof()
    end function my_f_cdisizeof
    integer(4) function my_f_clisizeof()
    end function my_f_clisizeof
    integer(4) function my_f_cqisizeof()
    end function my_f_cqisizeof
    real(4) function besj0(x)
      real(4), intent(in) :: x
    end function besj0
    real(4) function besj1(x)
      real(4), intent(in) :: x
    end function besj1
    real(4) function besy0(x)
      real(4), intent(in) :: x
    end function besy0
    real(4) function besy1(x)
      real(4), intent(in) :: x
    end function besy1
    real(4) function besjn(n, x)
      integer(4), intent(in) :: n
      real(4), intent(in) :: x
    end function besjn
    real(4) function besyn(n, x)
      integer(4), intent(in) :: n
      real(4), intent(in) :: x
    end function besyn
    real(8) function dbesj0(x)
      real(8), intent(in) :: x
    end function dbesj0
    real(8) function dbesj1(x)
      real(8), intent(in) :: x
    end function dbesj1
    real(8) function dbesy0(x)
      real(8), intent(in) :: x
    end function dbesy0
    real(8) function dbesy1(x)
      real(8), intent(in) :: x
    end function dbesy1
    real(8) function dbesjn(n, x)
      integer(4), intent(in) :: n
      real(8), intent(in) :: x
    end function dbesjn
    real(8) function dbesyn(n, x)
      integer(4), intent(in) :: n
      real(8), intent(in) :: x
    end function dbesyn
  end interface

  ! IABS takes INTEGER(2) (its result is INTEGER(4)) or, through JABS,
  ! INTEGER(4); DFLOAT takes REAL(4) or, through DFLOATI and DFLOATJ,
  ! INTEGER(2) and INTEGER(4).
  interface iabs
    integer(4) function iabs(x)
      integer(2), intent(in) :: x
    end function iabs
    integer(4) function jabs(x)
      integer(4), intent(in) :: x
    end function jabs
  end interface iabs

  interface dfloat
    real(8) function dfloat(x)
      real(4), intent(in) :: x
    end function dfloat
    real(8) function dfloati(i)
      integer(2), intent(in) :: i
    end function dfloati
    real(8) function dfloatj(j)
      integer(4), intent(in) :: j
    end function dfloatj
  end interface dfloat

  ! ---- time: clocks, dates, packed time ----------------------------------
  ! The text routines are subroutines with one CHARACTER argument; CTIME is
  ! a function of 24 characters. CLOCK, TIME, FDATE and CTIME put zero bytes
  ! after their text, the others blanks.
  interface
    subroutine clock(text)
      character(len=*), intent(out) :: text
    end subroutine clock

    subroutine time(text)
      character(len=*), intent(out) :: text
    end subroutine time

    subroutine clockx(microseconds)
      real(8), intent(out) :: microseconds
    end subroutine clockx

    real(8) function dclock()
    end function dclock

    integer(4) function f_time()
    end function f_time

    real(8) function timef()
    end function timef

    real(4) function secnds(reference)
      real(4), intent(in) :: reference
    end function secnds

    subroutine gettimeofday(tv, zone)
      integer(4), intent(out) :: tv(2)
      integer(4), intent(out) :: zone
    end subroutine gettimeofday

    real(4) function etime(tarray)
      real(4), intent(inout) :: tarray(2)
    end function etime

    real(4) function dtime(tarray)
      real(4), intent(inout) :: tarray(2)
    end function dtime

    subroutine idate4(month, day, year)
      integer(4), intent(out) :: month, day, year
    end subroutine idate4

    subroutine itime(values)
      integer(4), intent(out) :: values(3)
    end subroutine itime

    subroutine getdat(year, month, day)
      integer(4), intent(out), optional :: year, month, day
    end subroutine getdat

    subroutine gettim(hour, minute, second, hundredths)
      integer(4), intent(out) :: hour, minute, second, hundredths
    end subroutine gettim

    subroutine ltime(stime, tarray)
      integer(4), intent(in) :: stime
      integer(4), intent(out) :: tarray(9)
    end subroutine ltime

    subroutine gmtime(stime, tarray)
      integer(4), intent(in) :: stime
      integer(4), intent(out) :: tarray(9)
    end subroutine gmtime

    subroutine date(text)
      character(len=*), intent(out) :: text
    end subroutine date

    subroutine date4(text)
      character(len=*), intent(out) :: text
    end subroutine date4

    subroutine jdate(text)
      character(len=*), intent(out) :: text
    end subroutine jdate

    subroutine jdate4(text)
      character(len=*), intent(out) :: text
    end subroutine jdate4

    subroutine fdate(text)
      character(len=*), intent(out) :: text
    end subroutine fdate

    character(len=24) function ctime(stime)
      integer(4), intent(in) :: stime
    end function ctime

    integer(4) function setdat(year, month, day)
      integer(4), intent(in) :: year, month, day
    end function setdat

    integer(4) function settim(hour, minute, second, hundredths)
      integer(4), intent(in) :: hour, minute, second, hundredths
    end function settim

    subroutine packtimeqq(timedate, iyr, imon, iday, ihr, imin, isec)
      integer(4), intent(out) :: timedate
      integer(2), intent(in) :: iyr, imon, iday, ihr, imin, isec
    end subroutine packtimeqq

    subroutine unpacktimeqq(timedate, iyr, imon, iday, ihr, imin, isec)
      integer(4), intent(in) :: timedate
      integer(2), intent(out) :: iyr, imon, iday, ihr, imin, isec
    end subroutine unpacktimeqq
  end interface

  ! IDATE takes three INTEGER(4) scalars (month, day, year), or one array
  ! of three (day, month, year: the F_IDATE entry point).
  interface idate
    subroutine idate(month, day, year)
      integer(4), intent(out) :: month, day, year
    end subroutine idate

    subroutine f_idate(values)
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
  type file_info
    sequence
    integer(4) :: create_time
    integer(4) :: write_time
    integer(4) :: access_time
    integer(4) :: size
    integer(2) :: attributes
    character(len=255) :: name
  end type file_info

  interface
    integer(4) function access(name, mode)
      character(len=*), intent(in) :: name, mode
    end function access

    integer(4) function chdir(dir)
      character(len=*), intent(in) :: dir
    end function chdir

    integer(4) function getcwd(dir)
      character(len=*), intent(out) :: dir
    end function getcwd

    logical(4) function changedirqq(dir)
      character(len=*), intent(in) :: dir
    end function changedirqq

    logical(4) function changedriveqq(drive)
      character(len=*), intent(in) :: drive
    end function changedriveqq

    integer(4) function getdrivedirqq(drivedir)
      character(len=*), intent(inout) :: drivedir
    end function getdrivedirqq

    ! Position i holds the letter of drive i (A first) or a blank.
    character(len=26) function getdrivesqq()
    end function getdrivesqq

    logical(4) function makedirqq(dir)
      character(len=*), intent(in) :: dir
    end function makedirqq

    logical(4) function deldirqq(dir)
      character(len=*), intent(in) :: dir
    end function deldirqq

    integer(4) function splitpathqq(path, drive, dir, name, ext)
      character(len=*), intent(in) :: path
      character(len=*), intent(out) :: drive, dir, name, ext
    end function splitpathqq

    integer(4) function fullpathqq(name, path)
      character(len=*), intent(in) :: name
      character(len=*), intent(out) :: path
    end function fullpathqq

    integer(4) function findfileqq(filename, varname, pathbuf)
      character(len=*), intent(in) :: filename
      character(len=*), intent(in), optional :: varname
      character(len=*), intent(out) :: pathbuf
    end function findfileqq

    integer(4) function delfilesqq(files)
      character(len=*), intent(in) :: files
    end function delfilesqq

    integer(4) function rename(from, to)
      character(len=*), intent(in) :: from, to
    end function rename

    integer(4) function unlink(name)
      character(len=*), intent(in) :: name
    end function unlink

    logical(4) function renamefileqq(from, to)
      character(len=*), intent(in) :: from, to
    end function renamefileqq

    logical(4) function setfileaccessqq(name, access)
      character(len=*), intent(in) :: name
      integer(4), intent(in) :: access
    end function setfileaccessqq

    logical(4) function setfiletimeqq(name, timedate)
      character(len=*), intent(in) :: name
      integer(4), intent(in) :: timedate
    end function setfiletimeqq
  end interface

  ! Drive sizes in INTEGER(4) (wrapping modulo 2**32) or INTEGER(8).
  interface getdrivesizeqq
    logical(4) function getdrivesizeqq(drive, total, avail)
      character(len=*), intent(in) :: drive
      integer(4), intent(out) :: total, avail
    end function getdrivesizeqq

    logical(4) function getdrivesizeqqi8(drive, total, avail)
      character(len=*), intent(in) :: drive
      integer(8), intent(out) :: total, avail
    end function getdrivesizeqqi8
  end interface getdrivesizeqq

  ! The search handle in INTEGER(4) or INTEGER(8): -1 starts a search, -2
  ! marks its end, -3 a search that could not start.
  interface getfileinfoqq
    integer(4) function getfileinfoqq(files, buffer, handle)
      import :: file_info
      character(len=*), intent(in) :: files
      type(file_info), intent(inout) :: buffer
      integer(4), intent(inout) :: handle
    end function getfileinfoqq

    integer(4) function getfileinfoqqi8(files, buffer, handle)
      import :: file_info
      character(len=*), intent(in) :: files
      type(file_info), intent(inout) :: buffer
      integer(8), intent(inout) :: handle
    end function getfileinfoqqi8
  end interface getfileinfoqq

  ! ---- files: unit I/O and file status -----------------------------------
  ! The routines act on the file connected to a unit that the program
  ! opened; their reads, writes and seeks continue where its READ and WRITE
  ! statements left the unit, and the other way round. FLUSH is a subroutine
  ! here, so that CALL FLUSH(unit) reaches it (its result, 0 or -1, goes to
  ! C callers and to programs that declare it INTEGER without the module).
  interface
    integer(4) function fgetc(unit, ch)
      integer(4), intent(in) :: unit
      character(len=*), intent(inout) :: ch
    end function fgetc

    integer(4) function fputc(unit, ch)
      integer(4), intent(in) :: unit
      character(len=*), intent(in) :: ch
    end function fputc

    subroutine flush(unit)
      integer(4), intent(in) :: unit
    end subroutine flush

    integer(4) function fseek(unit, offset, whence)
      integer(4), intent(in) :: unit, offset, whence
    end function fseek

    integer(4) function ftell(unit)
      integer(4), intent(in) :: unit
    end function ftell

    integer(4) function getpos(unit)
      integer(4), intent(in) :: unit
    end function getpos

    logical(4) function isatty(unit)
      integer(4), intent(in) :: unit
    end function isatty

    subroutine ttynam(name, unit)
      character(len=*), intent(inout) :: name
      integer(4), intent(in) :: unit
    end subroutine ttynam

    logical(4) function commitqq(unit)
      integer(4), intent(in) :: unit
    end function commitqq

    integer(4) function stat(name, statb)
      character(len=*), intent(in) :: name
      integer(4), intent(inout) :: statb(*)
    end function stat

    integer(4) function fstat(unit, statb)
      integer(4), intent(in) :: unit
      integer(4), intent(inout) :: statb(*)
    end function fstat

    integer(4) function lstat(name, statb)
      character(len=*), intent(in) :: name
      integer(4), intent(inout) :: statb(*)
    end function lstat
  end interface

  ! ---- random: generators ------------------------------------------------
  ! The library generator (x <- 16807 x mod 2**31-1): the flag 0 continues,
  ! 1 restarts from the last seed, above 1 seeds with it; negative flags end
  ! the process (1007). RANDOM and RANF use the C run-time's generator.
  interface
    real(4) function rand(flag)
      integer(4), intent(in) :: flag
    end function rand
    real(8) function drand(flag)
      integer(4), intent(in) :: flag
    end function drand
    real(8) function drandm(flag)
      integer(4), intent(in) :: flag
    end function drandm
    integer(4) function irand(flag)
      integer(4), intent(in) :: flag
    end function irand
    integer(4) function irandm(flag)
      integer(4), intent(in) :: flag
    end function irandm
    subroutine seed(v)
      integer(4), intent(in) :: v
    end subroutine seed
    subroutine iranset(v)
      integer(4), intent(in) :: v
    end subroutine iranset
    subroutine ranset(v)
      integer(4), intent(in) :: v
    end subroutine ranset
    integer(4) function iranget()
    end function iranget
    integer(4) function ranget()
    end function ranget
    subroutine random(r)
      real(4), intent(out) :: r
    end subroutine random
    real(4) function ranf()
    end function ranf
  end interface

  ! ---- fpu: IEEE flags and handlers, control and status words ------------
  interface
    integer(4) function ieee_flags(action, mode, in, out)
      character(len=*), intent(in) :: action, mode, in
      character(len=*), intent(inout) :: out
    end function ieee_flags
  end interface

  ! IEEE_HANDLER takes the procedure to attach, or a handler value as an
  ! INTEGER(c_intptr_t) (0 or 1: no procedure, the exceptions are masked;
  ! -1: abort), through the IEEE_HANDLER_VALUE entry point. Handler values
  ! are addresses (INTEGER(8) on x86_64, INTEGER(4) on 32-bit Windows). The
  ! procedure is called with two INTEGER(4) values by value:
  !   subroutine on_trap(sig, code)
  !     integer(4), value :: sig, code
  interface ieee_handler
    integer(c_intptr_t) function ieee_handler(action, exception, handler)
      import :: c_intptr_t
      character(len=*), intent(in) :: action, exception
      external :: handler
    end function ieee_handler

    integer(c_intptr_t) function ieee_handler_value(action, exception, handler)
      import :: c_intptr_t
      character(len=*), intent(in) :: action, exception
      integer(c_intptr_t), value, intent(in) :: handler
    end function ieee_handler_value
  end interface ieee_handler

  interface
    subroutine getcontrolfpqq(cw)
      integer(2), intent(out) :: cw
    end subroutine getcontrolfpqq

    subroutine scwrqq(cw)
      integer(2), intent(out) :: cw
    end subroutine scwrqq

    subroutine setcontrolfpqq(cw)
      integer(2), intent(in) :: cw
    end subroutine setcontrolfpqq

    subroutine lcwrqq(cw)
      integer(2), intent(in) :: cw
    end subroutine lcwrqq

    subroutine getstatusfpqq(sw)
      integer(2), intent(out) :: sw
    end subroutine getstatusfpqq

    subroutine clearstatusfpqq()
    end subroutine clearstatusfpqq

    subroutine sswrqq(sw)
      integer(2), intent(out) :: sw
    end subroutine sswrqq

    integer(4) function for_get_fpe()
    end function for_get_fpe

    integer(4) function for_set_fpe(new)
      integer(4), intent(in) :: new
    end function for_set_fpe

    ! NAME ends at a zero byte (char(0)); LENGTH is not read; the first
    ! INTEGER(2) of INFO is the error type.
    subroutine matherrqq(name, length, info, retcode)
      character(len=*), intent(in) :: name
      integer(2), intent(in) :: length
      type(*), intent(inout) :: info
      integer(2), intent(out) :: retcode
    end subroutine matherrqq

    subroutine for_check_flawed_talvern()
    end subroutine for_check_flawed_talvern
  end interface


  ! ---- mb: multibyte text ------------------------------------------------
  ! Lead bytes are those of the console input code page
  ! (nlssetenvironmentcodepage). The conversions take INTEGER(2) arrays,
  ! sections included, as assumed-shape arguments: the compiler passes its
  ! own array descriptor, which is the library's (see dravport.h).
  interface
    logical(4) function mblead(c)
      character(len=*), intent(in) :: c
    end function mblead

    logical(4) function mbstrlead(string, position)
      character(len=*), intent(in) :: string
      integer(4), intent(in) :: position
    end function mbstrlead

    integer(4) function mbnext(string, position)
      character(len=*), intent(in) :: string
      integer(4), intent(in) :: position
    end function mbnext

    integer(4) function mbprev(string, position)
      character(len=*), intent(in) :: string
      integer(4), intent(in) :: position
    end function mbprev

    integer(4) function mblen(string)
      character(len=*), intent(in) :: string
    end function mblen

    integer(4) function mblen_trim(string)
      character(len=*), intent(in) :: string
    end function mblen_trim

    integer(4) function mbcharlen(string)
      character(len=*), intent(in) :: string
    end function mbcharlen

    integer(4) function mbcurmax()
    end function mbcurmax

    integer(4) function mbindex(string, substring, back)
      character(len=*), intent(in) :: string, substring
      logical(4), intent(in), optional :: back
    end function mbindex

    integer(4) function mbscan(string, set, back)
      character(len=*), intent(in) :: string, set
      logical(4), intent(in), optional :: back
    end function mbscan

    integer(4) function mbverify(string, set, back)
      character(len=*), intent(in) :: string, set
      logical(4), intent(in), optional :: back
    end function mbverify

    logical(4) function mblge(string1, string2, flags)
      character(len=*), intent(in) :: string1, string2
      integer(4), intent(in), optional :: flags
    end function mblge

    logical(4) function mblgt(string1, string2, flags)
      character(len=*), intent(in) :: string1, string2
      integer(4), intent(in), optional :: flags
    end function mblgt

    logical(4) function mblle(string1, string2, flags)
      character(len=*), intent(in) :: string1, string2
      integer(4), intent(in), optional :: flags
    end function mblle

    logical(4) function mbllt(string1, string2, flags)
      character(len=*), intent(in) :: string1, string2
      integer(4), intent(in), optional :: flags
    end function mbllt

    logical(4) function mbleq(string1, string2, flags)
      character(len=*), intent(in) :: string1, string2
      integer(4), intent(in), optional :: flags
    end function mbleq

    logical(4) function mblne(string1, string2, flags)
      character(len=*), intent(in) :: string1, string2
      integer(4), intent(in), optional :: flags
    end function mblne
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

    integer(4) function nlssetlocale(language, country, codepage)
      character(len=*), intent(in) :: language
      character(len=*), intent(in), optional :: country
      integer(4), intent(in), optional :: codepage
    end function nlssetlocale

    subroutine nlsgetlocale(language, country, codepage)
      character(len=*), intent(inout), optional :: language, country
      integer(4), intent(out), optional :: codepage
    end subroutine nlsgetlocale

    integer(4) function nlsgetlocaleinfo(type, outstr)
      integer(4), intent(in) :: type
      character(len=*), intent(inout) :: outstr
    end function nlsgetlocaleinfo

    integer(4) function nlssetenvironmentcodepage(codepage, flags)
      integer(4), intent(in) :: codepage, flags
    end function nlssetenvironmentcodepage

    integer(4) function nlsgetenvironmentcodepage(flags)
      integer(4), intent(in) :: flags
    end function nlsgetenvironmentcodepage

    integer(4) function nlsformatnumber(outstr, instr, flags)
      character(len=*), intent(inout) :: outstr
      character(len=*), intent(in) :: instr
      integer(4), intent(in), optional :: flags
    end function nlsformatnumber

    integer(4) function nlsformatcurrency(outstr, instr, flags)
      character(len=*), intent(inout) :: outstr
      character(len=*), intent(in) :: instr
      integer(4), intent(in), optional :: flags
    end function nlsformatcurrency

    integer(4) function nlsformatdate(outstr, intime, flags)
      character(len=*), intent(inout) :: outstr
      integer(4), intent(in), optional :: intime, flags
    end function nlsformatdate

    integer(4) function nlsformattime(outstr, intime, flags)
      character(len=*), intent(inout) :: outstr
      integer(4), intent(in), optional :: intime, flags
    end function nlsformattime
  end interface

  ! ---- console: keyboard, speaker, utilities -----------------------------
  ! Addresses are 64-bit here: MALLOC returns and FREE takes INTEGER(8).
  ! QSORT takes an array of any type and an INTEGER(4) function of two
  ! elements (by reference).
  interface
    subroutine beepqq(frequency, duration)
      integer(4), intent(in) :: frequency, duration
    end subroutine beepqq

    integer(4) function getstrqq(buffer)
      character(len=*), intent(out) :: buffer
    end function getstrqq

    character(len=1) function getcharqq()
    end function getcharqq

    logical(4) function peekcharqq()
    end function peekcharqq

    ! The address of the block (INTEGER(8) on x86_64, INTEGER(4) on 32-bit
    ! Windows). FREE reads an address-sized word: an INTEGER(8) variable
    ! holding the address serves on both.
    integer(c_intptr_t) function malloc(size)
      import :: c_intptr_t
      integer(4), intent(in) :: size
    end function malloc

    subroutine free(address)
      integer(8), intent(in) :: address
    end subroutine free

    subroutine qsort(array, len, isize, compar)
      !GCC$ ATTRIBUTES NO_ARG_CHECK :: array
      type(*), intent(inout) :: array(*)
      integer(4), intent(in) :: len, isize
      integer(4), external :: compar
    end subroutine qsort

    integer(4) function lnblnk(string)
      character(len=*), intent(in) :: string
    end function lnblnk

    integer(4) function rindex(string, substr)
      character(len=*), intent(in) :: string, substr
    end function rindex
  end interface

end module dravport
