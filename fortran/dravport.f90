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

    integer(4) function mbconvertmbtounicode(mbstr, unistr, flags)
      character(len=*), intent(in) :: mbstr
      integer(2), intent(inout) :: unistr(:)
      integer(4), intent(in), optional :: flags
    end function mbconvertmbtounicode

    integer(4) function mbconvertunicodetomb(unistr, mbstr, flags)
      integer(2), intent(in) :: unistr(:)
      character(len=*), intent(inout) :: mbstr
      integer(4), intent(in), optional :: flags
    end function mbconvertunicodetomb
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

  ! An element of nlsenumlocales() (136 bytes).
  type nls_locale
    sequence
    character(len=64) :: language    ! English name, blank-padded
    character(len=64) :: country     ! English name, blank-padded
    integer(4) :: ansi_codepage
    integer(4) :: oem_codepage
  end type nls_locale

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

    ! The array results come back through the compiler's own descriptor of
    ! an allocatable result, which the library fills with malloc'd storage.
    function nlsenumcodepages() result(codepages)
      integer(4), allocatable :: codepages(:)
    end function nlsenumcodepages

    function nlsenumlocales() result(locales)
      import :: nls_locale
      type(nls_locale), allocatable :: locales(:)
    end function nlsenumlocales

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

end module dravport
