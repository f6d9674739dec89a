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

  ! ---- fpu: IEEE flags and handlers, control and status words ------------

  ! ---- mb: multibyte text ------------------------------------------------

  ! ---- nls: locales and formatting ---------------------------------------

  ! ---- console: keyboard, speaker, utilities -----------------------------

end module dravport
