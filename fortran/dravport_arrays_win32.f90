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

    ! The C run-time's free: the library's arrays come from its malloc.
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

  type(c_ptr) function optional_address(flags)
    integer(4), intent(in), optional, target :: flags
    optional_address = c_null_ptr
    if (present(flags)) optional_address = c_loc(flags)
  end function optional_address

  integer(4) function mbconvertmbtounicode(mbstr, unistr, flags)
    character(len=*), intent(in) :: mbstr
    integer(2), intent(inout), target :: unistr(:)
    integer(4), intent(in), optional, target :: flags
    if (len(mbstr) == 0) then
      mbconvertmbtounicode = mb_to_unicode(' ', described(unistr), optional_address(flags), 0_c_size_t)
    else
      mbconvertmbtounicode = mb_to_unicode(mbstr, described(unistr), optional_address(flags), &
                                           int(len(mbstr), c_size_t))
    end if
  end function mbconvertmbtounicode

  integer(4) function mbconvertunicodetomb(unistr, mbstr, flags)
    integer(2), intent(in), target :: unistr(:)
    character(len=*), intent(inout) :: mbstr
    integer(4), intent(in), optional, target :: flags
    character(len=1) :: none
    if (len(mbstr) == 0) then
      mbconvertunicodetomb = unicode_to_mb(described(unistr), none, optional_address(flags), 0_c_size_t)
    else
      mbconvertunicodetomb = unicode_to_mb(described(unistr), mbstr, optional_address(flags), &
                                           int(len(mbstr), c_size_t))
    end if
  end function mbconvertunicodetomb

  ! The number of elements of an array the library created.
  integer function elements(d)
    type(array_descriptor), intent(in) :: d
    elements = 0
    if (c_associated(d%base)) elements = max(0, d%upper - d%lower + 1)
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
