! A tour of what the library does so far, one family after another. Run it
! with a few arguments:
!   demo alpha "two words" 42
program demo
  implicit none
  call demo_frame()
  ! Each family adds its part here, in the order of the README's table.
  call demo_units()
end program demo
