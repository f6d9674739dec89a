! A tour of what the library does so far, one family after another. Run it
! with a few arguments:
!   demo alpha "two words" 42
program demo
  implicit none
  call demo_frame()
  ! Each family adds its part here, in the order of the README's table.
  call demo_time()
  call demo_files()
  call demo_units()
  call demo_process()
  call demo_intrinsics()
  call demo_fpu()
  call demo_console()
  call demo_nls()
end program demo
