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

  interface
    integer(c_int32_t) function mb_to_unicode(mbstr, unistr, flags, mbstr_len) &
        bind(c, name='MBCONVERTMBTOUNICODE')
      import :: c_int32_t, c_char, c_ptr, c_size_t, array_descriptor
      character(kind=c_char), intent(in) :: mbstr(*)
      type(array_descriptor), intent(in) :: unistr
      type(c_ptr), value :: flags
      integer(c_size_t), value :: mbstr_len
    end function mb_to_unicode

    integer(c_int32_t) function unicode_to_mb(unistr, mbstr, flags, mbstr_len) &
        bind(c, name='MBCONVERTUNICODETOMB')
      import :: c_int32_t, c_char, c_ptr, c_size_t, array_descriptor
      type(array_descriptor), intent(in) :: unistr
      character(kind=c_char), intent(inout) :: mbstr(*)
      type(c_ptr), value :: flags
      integer(c_size_t), value :: mbstr_len
    end function unicode_to_mb

    subroutine enum_code_pages(result) bind(c, name='NLSENUMCODEPAGES')
      import :: array_descriptor
      type(array_descriptor), intent(inout) :: result
    end subroutine enum_code_pages

    subroutine enum_locales(result) bind(c, name='NLSENUMLOCALES')
      import :: array_descriptor
      type(array_descriptor), intent(inout) :: result
    end subroutine enum_locales

    ! The C library's free: the library's arrays come from its malloc.
    subroutine c_free(p) bind(c, name='free')
      import :: c_ptr
      type(c_ptr), value :: p
    end subroutine c_free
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

  type(c_ptr) function optional_address(flags)
    integer(4), intent(in), optional, target :: flags
    optional_address = c_null_ptr
    if (present(flags)) optional_address = c_loc(flags)
  end function optional_address

  integer(4) function mbconvertmbtounicode(mbstr, unistr, flags)
    character(len=*), intent(in) :: mbstr
    integer(2), intent(inout), target :: unistr(:)
    integer(4), intent(in), optional, target :: flags
    mbconvertmbtounicode = mb_to_unicode(mbstr, described(unistr), optional_address(flags), &
                                         int(len(mbstr), c_size_t))
  end function mbconvertmbtounicode

  integer(4) function mbconvertunicodetomb(unistr, mbstr, flags)
    integer(2), intent(in), target :: unistr(:)
    character(len=*), intent(inout) :: mbstr
    integer(4), intent(in), optional, target :: flags
    mbconvertunicodetomb = unicode_to_mb(described(unistr), mbstr, optional_address(flags), &
                                         int(len(mbstr), c_size_t))
  end function mbconvertunicodetomb

  ! The number of elements of an array the library created.
  integer function elements(d)
    type(array_descriptor), intent(in) :: d
    elements = 0
    if (c_associated(d%base)) elements = int(max(0_c_intptr_t, d%upper - d%lower + 1))
  end function elements

  function nlsenumcodepages() result(codepages)
    integer(4), allocatable :: codepages(:)
    type(array_descriptor) :: d
    integer(4), pointer :: got(:)
    call enum_code_pages(d)
    allocate(codepages(elements(d)))
    if (size(codepages) > 0) then
      call c_f_pointer(d%base, got, [size(codepages)])
      codepages = got
    end if
    call c_free(d%base)
  end function nlsenumcodepages

  function nlsenumlocales() result(locales)
    type(nls_locale), allocatable :: locales(:)
    type(array_descriptor) :: d
    integer(c_int8_t), pointer :: bytes(:)
    type(nls_locale) :: mold
    call enum_locales(d)
    allocate(locales(elements(d)))
    if (size(locales) > 0) then
      call c_f_pointer(d%base, bytes, [size(locales) * storage_size(mold) / 8])
      locales = transfer(bytes, mold, size(locales))
    end if
    call c_free(d%base)
  end function nlsenumlocales
end module dravport_arrays
