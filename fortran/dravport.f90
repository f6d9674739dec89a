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
  interface
    integer(4) function ieee_flags(action, mode, in, out)
      character(len=*), intent(in) :: action, mode, in
      character(len=*), intent(inout) :: out
    end function ieee_flags
  end interface

  ! IEEE_HANDLER takes the procedure to attach, or a handler value as an
  ! INTEGER(8) (0 or 1: no procedure, the exceptions are masked; -1: abort),
  ! through the IEEE_HANDLER_VALUE entry point. Handler values are addresses,
  ! 64-bit here. The procedure is called with two INTEGER(4) values by value:
  !   subroutine on_trap(sig, code)
  !     integer(4), value :: sig, code
  interface ieee_handler
    integer(8) function ieee_handler(action, exception, handler)
      character(len=*), intent(in) :: action, exception
      external :: handler
    end function ieee_handler

    integer(8) function ieee_handler_value(action, exception, handler)
      character(len=*), intent(in) :: action, exception
      integer(8), value, intent(in) :: handler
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

  ! ---- nls: locales and formatting ---------------------------------------

  ! ---- console: keyboard, speaker, utilities -----------------------------

end module dravport
