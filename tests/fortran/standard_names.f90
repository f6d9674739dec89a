! The names Fortran itself defines keep their standard meaning and kinds
! under "use dravport".
program standard_names
  use dravport
  implicit none
  write(*,'(a,i0,a,i0)') 'ishft(12,-3) ', ishft(12, -3), ' dmod(1d10,3d0) ', int(dmod(1d10, 3d0))
  write(*,'(a,4(1x,i0))') 'ishft kinds', ishft(12_1, -3), ishft(12_2, -3), ishft(12_4, -3), ishft(12_8, -3)
  write(*,'(a,4(1x,i0))') 'leadz kinds', leadz(1_1), leadz(1_2), leadz(1_4), leadz(1_8)
  write(*,'(a,4(1x,i0))') 'popcnt kinds', popcnt(-1_1), popcnt(-1_2), popcnt(-1_4), popcnt(-1_8)
  write(*,'(a,2(1x,i0))') 'not iabs', not(0_8), iabs(-5)
  write(*,'(a,2(1x,f0.6))') 'besj0 kinds', besj0(1.0), besj0(1d0)
  write(*,'(a,2(1x,f0.6))') 'besjn orders', besjn(1_2, 1.0), besjn(1_8, 1d0)
end program standard_names
