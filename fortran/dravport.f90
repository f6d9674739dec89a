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
    ! bind(c) with an integer(c_int), value argument.
    integer(8) function signalqq(signum, handler)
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

  ! ---- time: clocks, dates, packed time ----------------------------------

  ! ---- files: directories, drives, paths, search, renaming, attributes --

  ! ---- files: unit I/O and file status -----------------------------------

  ! ---- random: generators ------------------------------------------------

  ! ---- fpu: IEEE flags and handlers, control and status words ------------

  ! ---- mb: multibyte text ------------------------------------------------

  ! ---- nls: locales and formatting ---------------------------------------

  ! ---- console: keyboard, speaker, utilities -----------------------------

end module dravport
