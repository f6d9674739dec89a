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
  public :: getfileinfoqqi8, fullpathqq, clearstatusfpqq, next_entry, free_address, free

  ! An address kept in an INTEGER(8), as programs written for 64-bit
  ! targets keep it: FREE takes it too.
  interface free
    module procedure free_wide
  end interface free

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

  subroutine free_wide(address)
    integer(8), intent(in) :: address
    call free_address(int(address, c_intptr_t))
  end subroutine free_wide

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
    integer(4) :: handle4
    handle4 = int(handle, 4)
    getfileinfoqqi8 = next_entry(files, buffer, handle4)
    handle = handle4
  end function getfileinfoqqi8

  ! The full path of name into path, blank-filled: its length; 0 when the
  ! name cannot be resolved, a zero byte would cut it, or its full path does
  ! not fit (path blank). The library of this target has no entry point of
  ! its own for it: the system's call gives the full path.
  integer(4) function fullpathqq(name, path)
    character(len=*), intent(in) :: name
    character(len=*), intent(out) :: path
    interface
      integer(c_int32_t) function get_full_path_name(name, size, buffer, file_part) &
          bind(C, name='GetFullPathNameA')
        import :: c_char, c_int32_t, c_ptr
        !GCC$ ATTRIBUTES STDCALL :: get_full_path_name
        character(kind=c_char), intent(in) :: name(*)
        integer(c_int32_t), value :: size
        type(c_ptr), value :: buffer
        type(c_ptr), value :: file_part
      end function get_full_path_name
    end interface
    character(kind=c_char, len=:), allocatable :: text
    character(kind=c_char), allocatable, target :: full(:)
    integer(c_int32_t) :: size, got
    integer :: n, zero
    path = ' '
    fullpathqq = 0
    ! Trailing blanks are no part of the name; a name that only ends in zero
    ! bytes and blanks names what it says.
    n = len_trim(name)
    zero = index(name(1:n), c_null_char)
    if (zero > 0) then
      if (verify(name(zero:n), c_null_char // ' ') > 0) return
    end if
    text = name(1:n) // c_null_char
    size = get_full_path_name(text, 0_c_int32_t, c_null_ptr, c_null_ptr)
    if (size <= 0) return
    allocate(full(size))
    got = get_full_path_name(text, size, c_loc(full), c_null_ptr)
    if (got <= 0 .or. got >= size .or. got > len(path)) return
    do n = 1, got
      path(n:n) = full(n)
    end do
    fullpathqq = got
  end function fullpathqq

  ! Lowers the exception flags of both units; the control word stays. The
  ! library of this target clears the flags only together with the control
  ! word (IEEE_FLAGS' "clearall"): the word is put back as it was.
  subroutine clearstatusfpqq()
    interface
      subroutine get_control(cw) bind(C, name='GETCONTROLFPQQ')
        integer(2), intent(out) :: cw
      end subroutine get_control

      subroutine set_control(cw) bind(C, name='SETCONTROLFPQQ')
        integer(2), intent(in) :: cw
      end subroutine set_control

      integer(c_int32_t) function c_ieee_flags(action, mode, in, out, action_len, mode_len, in_len, out_len) &
          bind(C, name='IEEE_FLAGS')
        import :: c_char, c_int32_t, c_size_t
        character(kind=c_char), intent(in) :: action(*), mode(*), in(*)
        character(kind=c_char), intent(inout) :: out(*)
        integer(c_size_t), value :: action_len, mode_len, in_len, out_len
      end function c_ieee_flags
    end interface
    integer(2) :: cw
    integer(c_int32_t) :: ignored
    character(kind=c_char) :: out(1)
    call get_control(cw)
    ignored = c_ieee_flags('clearall', ' ', ' ', out, 8_c_size_t, 1_c_size_t, 1_c_size_t, 0_c_size_t)
    call set_control(cw)
  end subroutine clearstatusfpqq
end module dravport_arrays
