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

  ! ---- files: directories, drives, paths, search, renaming, attributes --

  ! ---- files: unit I/O and file status -----------------------------------

  ! ---- random: generators ------------------------------------------------

  ! ---- fpu: IEEE flags and handlers, control and status words ------------

  ! ---- mb: multibyte text ------------------------------------------------

  ! ---- nls: locales and formatting ---------------------------------------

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

    integer(8) function malloc(size)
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
