! Run by the unit tests (test_units_tty_posix) on a terminal, and with standard
! output appended to a file: standard input and output are the program's
! preconnected units 5 and 6. The routines are
! called outside WRITE statements on unit 6: like the run-time's own unit
! calls, they wait for a unit that a statement in progress holds.
program units_tty
  use dravport
  implicit none
  character(len=40) :: name
  integer(4) :: r, n
  logical(4) :: out_tty, in_tty

  out_tty = isatty(6)
  in_tty = isatty(5)
  write(*,'(a,l1)') 'isatty 6: ', out_tty
  write(*,'(a,l1)') 'isatty 5: ', in_tty
  call ttynam(name, 6)
  n = len(name)
  if (out_tty) then
    ! The name is followed by blanks and a zero byte in the last position.
    if (name(n:n) /= achar(0)) call fail('zero byte at the end of the name')
    n = n - 1
  end if
  write(*,'(a,a)') 'ttynam 6: ', trim(name(1:n))
  write(*,'(a)', advance='no') 'W'
  r = fputc(6, 'X')
  write(*,'(a)') 'Y'

contains

  subroutine fail(what)
    character(len=*), intent(in) :: what
    write(*,'(a,a)') 'FAILED: ', what
    error stop 1
  end subroutine fail

end program units_tty
