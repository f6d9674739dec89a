! Bit and numeric routines, a conditional merge, and the two random-number
! generators.
subroutine demo_intrinsics()
  use dravport
  use dravport_intrinsics
  implicit none
  real(8) :: x(3), y(3), r(3)
  integer(4) :: n, cond, i
  real(4) :: f

  write(*,'(a)') '--- bits (POPCNT, LEADZ, SHIFTL, DSHIFTL) ---'
  write(*,'(a,i0,a,i0,a,i0)') '  POPCNT(255) = ', popcnt(255), ', LEADZ(1) = ', leadz(1), &
      ', POPPAR(7) = ', poppar(7)
  write(*,'(a,i0,a,i0)') '  SHIFTL(1, 31) = ', shiftl(1, 31), ', SHIFTL(1, 32) = ', shiftl(1, 32)
  write(*,'(a,z0)') '  DSHIFTL(1, -1, 4) = Z', dshiftl(1_8, -1_8, 4)

  write(*,'(a)') '--- a conditional merge on REAL(8) arrays (portlib_cvmgm_8) ---'
  x = [1d0, 2d0, 3d0]
  y = [10d0, 20d0, 30d0]
  n = 3
  do cond = -1, 1, 2
    call portlib_cvmgm_8(x, n, y, n, cond, r, n)
    write(*,'(a,i0,a,3f6.1)') '  condition ', cond, ':', r
  end do

  write(*,'(a)') '--- numeric (AMOD, IFIX, DFLOAT) ---'
  write(*,'(a,f5.1,a,i0,a,f9.1)') '  AMOD(-7, 2) = ', amod(-7.0, 2.0), ', IFIX(-2.7) = ', ifix(-2.7), &
      ', DFLOAT(-32768 as INTEGER(2)) = ', dfloat(int(-32768, 2))

  write(*,'(a)') '--- random numbers (IRAND, SEED, RANDOM) ---'
  call seed(1)
  write(*,'(a,3(1x,i0))') '  IRAND(0) from seed 1:', (irand(0), i = 1, 3)
  call random(f)
  write(*,'(a,f8.1)') '  RANDOM (the C run-time generator seeded from it):', f
end subroutine demo_intrinsics
