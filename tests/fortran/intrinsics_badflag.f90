! A negative generator flag ends the program through the library's reporter.
program intrinsics_badflag
  use dravport
  implicit none
  write(*,'(a)') 'before'
  flush(6)
  write(*,'(i0)') irand(-1)
  write(*,'(a)') 'not reached'
end program intrinsics_badflag
