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

  ! ---- random: generators ------------------------------------------------

  ! ---- fpu: IEEE flags and handlers, control and status words ------------

  ! ---- mb: multibyte text ------------------------------------------------

  ! ---- nls: locales and formatting ---------------------------------------

  ! ---- console: keyboard, speaker, utilities -----------------------------

end module dravport
