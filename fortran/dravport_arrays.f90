! The routines of the dravport module with array arguments and array
! results, on Linux: the library reads and fills a rank-1 array descriptor of
! its own layout (dravport_array in dravport.h), so these procedures, compiled
! by the program's compiler whatever its own descriptors are like, describe
! the arrays in it and call the library's entry points. (The module dravport
! makes these its own.)
module dravport_arrays
  use, intrinsic :: iso_c_binding
  implicit none
  private
  public :: nls_locale, mbconvertmbtounicode, mbconvertunicodetomb, nlsenumcodepages, nlsenumlocales
  public :: getfileinfoqqi8, fullpathqq, clearstatusfpqq, next_entry, free_address

  include 'nls_locale.inc'

  ! The library's array descriptor (64 bytes).
  type, bind(c) :: array_descriptor
    type(c_ptr) :: base = c_null_ptr             ! the first element
    integer(c_intptr_t) :: offset = 0
    integer(c_size_t) :: element_length = 0
    integer(c_int32_t) :: version = 0
    integer(c_int8_t) :: rank = 1
    integer(c_int8_t) :: type = 0
    integer(c_int16_t) :: attribute = 0
    integer(c_intptr_t) :: span = 0              ! bytes between elements
    integer(c_intptr_t) :: stride = 1            ! in elements
    integer(c_intptr_t) :: lower = 1
    integer(c_intptr_t) :: upper = 0
  end type array_descriptor

  include 'dravport_arrays_entries.inc'

  interface
    ! Lowers the exception flags of both units; the control word stays.
    subroutine clearstatusfpqq() bind(C, name='CLEARSTATUSFPQQ')
    end subroutine clearstatusfpqq
  end interface

contains

  ! The descriptor of an INTEGER(2) array or array section.
  function described(unistr) result(d)
    integer(2), intent(in), target :: unistr(:)
    type(array_descriptor) :: d
    integer(c_intptr_t) :: first, second
    d%element_length = 2
    d%span = 2
    d%upper = size(unistr)
    if (size(unistr) >= 1) d%base = c_loc(unistr(1))
    if (size(unistr) >= 2) then
      first = transfer(c_loc(unistr(1)), first)
      second = transfer(c_loc(unistr(2)), second)
      d%stride = (second - first) / 2
    end if
    d%offset = -d%stride
  end function described

  include 'dravport_arrays_procedures.inc'

  ! A directory search with an INTEGER(8) handle (buffer: a file_info).
  integer(4) function getfileinfoqqi8(files, buffer, handle)
    character(len=*), intent(in) :: files
    type(*), intent(inout) :: buffer
    integer(8), intent(inout) :: handle
    interface
      integer(4) function c_getfileinfoqqi8(files, buffer, handle, files_len) &
          bind(C, name='GETFILEINFOQQI8')
        import :: c_size_t
        character(len=1), intent(in) :: files(*)
        type(*), intent(inout) :: buffer
        integer(8), intent(inout) :: handle
        integer(c_size_t), value :: files_len
      end function c_getfileinfoqqi8
    end interface
    getfileinfoqqi8 = c_getfileinfoqqi8(files, buffer, handle, len(files, c_size_t))
  end function getfileinfoqqi8

  ! The full path of name into path, blank-filled; its length, or 0.
  integer(4) function fullpathqq(name, path)
    character(len=*), intent(in) :: name
    character(len=*), intent(out) :: path
    interface
      integer(4) function c_fullpathqq(name, path, name_len, path_len) bind(C, name='FULLPATHQQ')
        import :: c_size_t
        character(len=1), intent(in) :: name(*)
        character(len=1), intent(out) :: path(*)
        integer(c_size_t), value :: name_len, path_len
      end function c_fullpathqq
    end interface
    fullpathqq = c_fullpathqq(name, path, len(name, c_size_t), len(path, c_size_t))
  end function fullpathqq
end module dravport_arrays
