! The dravport module: explicit interfaces for every routine of the library
! that Fortran programs call. A program that says "use dravport" calls these
! routines in place of a compiler's built-in routines of the same names.
!
! The interfaces describe external procedures: the compiler calls each under
! its lower-case name with a trailing underscore, which the library exports.
! Where programs pass more than one kind for an argument, a generic name
! reaches the entry point for each kind.
module dravport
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

  ! ---- intrinsics: bits, merges, numeric conversions ---------------------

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

  ! ---- files: unit I/O and file status -----------------------------------

  ! ---- random: generators ------------------------------------------------

  ! ---- fpu: IEEE flags and handlers, control and status words ------------

  ! ---- mb: multibyte text ------------------------------------------------

  ! ---- nls: locales and formatting ---------------------------------------

  ! ---- console: keyboard, speaker, utilities -----------------------------

end module dravport
