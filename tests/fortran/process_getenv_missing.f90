! GETENV of a variable that is not set ends the program through the
! library's error reporter.
program process_getenv_missing
  use dravport
  implicit none
  character(len=10) :: value
  write(*,'(a)') 'looking up'
  call getenv('DRAVPORT_SURELY_NOT_SET', value)
  write(*,'(a)') 'not reached'
end program process_getenv_missing
