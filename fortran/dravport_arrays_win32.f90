! The routines of the dravport module with array arguments and array
! results, on 32-bit Windows: the library takes the Fortran run-time's own
! array descriptor there, so these procedures describe gfortran's arrays in
! it and call the library's entry points. (The module dravport makes these
! its own; their object code is part of the import library.)
module dravport_arrays
  use, intrinsic :: iso_c_binding
  implicit none
  private
  public :: nls_locale, mbconvertmbtounicode, mbconvertunicodetomb, nlsenumcodepages, nlsenumlocales
  public :: getfileinfoqqi8

  include 'nls_locale.inc'

  ! The run-time's array descriptor (36 bytes).
  type, bind(c) :: array_descriptor
    integer(c_int32_t) :: reserved0 = 0
    type(c_ptr) :: base = c_null_ptr          ! offset 4: the first element
    integer(c_int32_t) :: reserved8 = 0
    integer(c_int32_t) :: element_length = 0  ! offset 12
    integer(c_int32_t) :: reserved16 = 0
    integer(c_int8_t) :: created = 0          ! offset 20
    integer(c_int8_t) :: scattered = 0        ! offset 21: not one contiguous run
    integer(c_int16_t) :: reserved22 = 0
    integer(c_int32_t) :: lower = 0           ! offset 24
    integer(c_int32_t) :: upper = 0           ! offset 28
    integer(c_int32_t) :: stride = 0          ! offset 32, in elements
  end type array_descriptor

  include 'dravport_arrays_entries.inc'

contains

  ! The descriptor of an INTEGER(2) array or array section.
  function described(unistr) result(d)
    integer(2), intent(in), target :: unistr(:)
    type(array_descriptor) :: d
    integer(c_intptr_t) :: first, second
    d%element_length = 2
    d%lower = 1
    d%upper = size(unistr)
    d%stride = 1
    if (size(unistr) >= 1) d%base = c_loc(unistr(1))
    if (size(unistr) >= 2) then
      first = transfer(c_loc(unistr(1)), first)
      second = transfer(c_loc(unistr(2)), second)
      d%stride = int((second - first) / 2, c_int32_t)
      if (d%stride /= 1) d%scattered = 1
    end if
  end function described

  include 'dravport_arrays_procedures.inc'

  ! A directory search with an INTEGER(8) handle (buffer: a file_info): the
  ! handles of 32-bit Windows fit INTEGER(4), which GETFILEINFOQQ takes.
  integer(4) function getfileinfoqqi8(files, buffer, handle)
    character(len=*), intent(in) :: files
    type(*), intent(inout) :: buffer
    integer(8), intent(inout) :: handle
    interface
      integer(4) function c_getfileinfoqq(files, buffer, handle, files_len) &
          bind(C, name='GETFILEINFOQQ')
        import :: c_size_t
        character(len=1), intent(in) :: files(*)
        type(*), intent(inout) :: buffer
        integer(4), intent(inout) :: handle
        integer(c_size_t), value :: files_len
      end function c_getfileinfoqq
    end interface
    integer(4) :: handle4
    handle4 = int(handle, 4)
    getfileinfoqqi8 = c_getfileinfoqq(files, buffer, handle4, len(files, c_size_t))
    handle = handle4
  end function getfileinfoqqi8
end module dravport_arrays
