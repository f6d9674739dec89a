! The console and the general utilities. The keyboard routines (GETSTRQQ,
! GETCHARQQ, PEEKCHARQQ) wait for a person at a terminal, so the tour only
! rings the bell.
subroutine demo_console()
  use dravport
  implicit none
  integer(4), external :: demo_console_order
  integer(4) :: values(6) = [42, -1, 7, 19, 0, 7]
  character(len=30) :: line
  integer(8) :: address

  write(*,'(a)') '--- console and utilities (BEEPQQ, QSORT, LNBLNK, RINDEX, MALLOC) ---'
  call beepqq(880, 100)
  write(*,'(a)') '  BEEPQQ(880, 100): the terminal bell, then a tenth of a second'
  call qsort(values, size(values), 4, demo_console_order)
  write(*,'(a,6i4)') '  QSORT with a Fortran comparison:', values
  line = 'path/to/some/file.dat'
  write(*,'(a,a,a,i0)') '  LNBLNK("', line, '") = ', lnblnk(line)
  write(*,'(a,i0)') '  RINDEX(line, "/") = ', rindex(line, '/')
  write(*,'(a,a)') '  so the file name is ', line(rindex(line, '/') + 1:lnblnk(line))
  address = malloc(1024)
  write(*,'(a,l1)') '  MALLOC(1024) gave an address: ', address /= 0
  call free(address)
end subroutine demo_console

integer(4) function demo_console_order(a, b)
  integer(4), intent(in) :: a, b
  demo_console_order = 0
  if (a < b) demo_console_order = -1
  if (a > b) demo_console_order = 1
end function demo_console_order
