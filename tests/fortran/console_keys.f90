! The keyboard routines as a Fortran program calls them: a line, one key,
! and a test for a waiting key. Run on a terminal by the unit tests.
program console_keys
  use dravport
  implicit none
  character(len=6) :: line
  character(len=1) :: key
  integer(4) :: n

  line = '******'
  n = getstrqq(line)
  write(*,'(a,i0,a,a,a)') 'getstrqq ', n, ' "', line, '"'
  flush(6)
  key = getcharqq()
  write(*,'(a,i0)') 'getcharqq ', ichar(key)
  write(*,'(a,l1)') 'peekcharqq ', peekcharqq()
end program console_keys
