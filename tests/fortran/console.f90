! The general utilities from Fortran: QSORT with Fortran comparison
! functions, LNBLNK, RINDEX, and a MALLOC block used as an array.
program console_utilities
  use dravport
  use iso_c_binding, only: c_ptr, c_null_ptr, c_f_pointer, c_intptr_t
  implicit none
  integer(4), external :: by_value, by_magnitude, by_name
  integer(4) :: values(7) = [5, -3, 9, 0, 9, 2, -7]
  real(8) :: reals(5) = [2.5d0, -1.0d0, 0.125d0, -8.0d0, 3.0d0]
  character(len=5) :: names(4) = ['pear ', 'apple', 'fig  ', 'kiwi ']
  character(len=12) :: text
  integer(8) :: address
  integer(c_intptr_t) :: native_address
  integer(4), pointer :: block(:)
  integer(4) :: i

  call qsort(values, size(values), 4, by_value)
  write(*,'(a,7i4)') 'integers:', values
  call qsort(reals, size(reals), 8, by_magnitude)
  write(*,'(a,5f8.3)') 'reals by magnitude:', reals
  call qsort(names, size(names), len(names), by_name)
  write(*,'(a,4(1x,a))') 'names:', names

  text = 'abc'
  write(*,'(a,i0)') 'lnblnk(''abc'' in 12) = ', lnblnk(text)
  write(*,'(a,i0)') 'lnblnk(blanks) = ', lnblnk('      ')
  write(*,'(a,i0)') 'lnblnk(''a'') = ', lnblnk('a')
  write(*,'(a,i0)') 'rindex(''abcabc'', ''bc'') = ', rindex('abcabc', 'bc')
  write(*,'(a,i0)') 'rindex(''abc'', ''abcd'') = ', rindex('abc', 'abcd')
  write(*,'(a,i0)') 'rindex(''abc'', ''abc'') = ', rindex('abc', 'abc')
  write(*,'(a,i0)') 'rindex(''abc'', '''') = ', rindex('abc', '')

  address = malloc(10 * 4)
  if (address == 0) error stop 'malloc failed'
  call c_f_pointer(transfer(address, c_null_ptr), block, [10])
  block = [(i * i, i = 1, 10)]
  write(*,'(a,i0)') 'sum of squares in a MALLOC block: ', sum(block)
  call free(address)
  write(*,'(a,i0)') 'malloc(-1) = ', malloc(-1)
  address = 0
  call free(address)
  ! The address in the kind MALLOC returns (4 bytes on 32-bit Windows).
  native_address = malloc(64)
  if (native_address == 0) error stop 'malloc failed'
  call free(native_address)
end program console_utilities

integer(4) function by_value(a, b)
  integer(4), intent(in) :: a, b
  by_value = 0
  if (a < b) by_value = -1
  if (a > b) by_value = 1
end function by_value

integer(4) function by_magnitude(a, b)
  real(8), intent(in) :: a, b
  by_magnitude = 0
  if (abs(a) < abs(b)) by_magnitude = -1
  if (abs(a) > abs(b)) by_magnitude = 1
end function by_magnitude

integer(4) function by_name(a, b)
  character(len=5), intent(in) :: a, b
  by_name = 0
  if (llt(a, b)) by_name = -1
  if (lgt(a, b)) by_name = 1
end function by_name
