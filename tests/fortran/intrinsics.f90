! The bit routines, the merges on REAL(8) and COMPLEX(8) arrays, the numeric
! routines and both generators, called from Fortran through the module.
program intrinsics
  use dravport
  use dravport_intrinsics
  implicit none
  integer(4) :: i, n, cond
  integer(2) :: h, h2
  integer(8) :: a8, b8
  real(8) :: x(3), y(3), r(3)
  complex(8) :: cx(2), cy(2), cr(2)
  logical(4) :: yes
  real(4) :: f, g
  integer(4) :: first(5)

  write(*,'(a)') '-- bits'
  write(*,'(a,i0,1x,i0,1x,i0)') 'lshift ', lshift(1, 31), lshift(1, 32), lshift(1, -1)
  write(*,'(a,i0,1x,i0)') 'rshift shiftr ', rshift(-8, 1), shiftr(-8, 1)
  write(*,'(a,i0,1x,i0)') 'ishft ', ishft(1, 33), ishft(1, -1)
  h = 1; h2 = 15
  write(*,'(a,i0)') 'ishft int2 ', ishft(h, h2)
  write(*,'(a,i0,1x,i0)') 'not ', not(0), not(h)
  a8 = 1; b8 = -1
  write(*,'(a,z0)') 'dshiftl ', dshiftl(a8, b8, 4)
  b8 = 0
  write(*,'(a,z0)') 'dshiftr ', dshiftr(a8, b8, 4)
  write(*,'(a,3(1x,i0))') 'leadz', leadz(0), leadz(1), leadz(-1)
  write(*,'(a,3(1x,i0))') 'popcnt poppar', popcnt(-1), poppar(7), poppar(3)
  write(*,'(a,z0)') 'csmg ', csmg(int(z'1234'), int(z'5678'), int(z'FF00'))
  write(*,'(a,i0,1x,i0)') 'f_ocompl ', f_ocompl(0), f_ocompl(5)

  write(*,'(a)') '-- merges'
  x = [1.5d0, 2.5d0, 3.5d0]
  y = [-1d0, -2d0, -3d0]
  n = 3
  cond = 0
  call portlib_cvmgp_8(x, n, y, n, cond, r, n)
  write(*,'(a,3f6.2)') 'cvmgp_8 0  ', r
  cond = -1
  call portlib_cvmgp_8(x, n, y, n, cond, r, n)
  write(*,'(a,3f6.2)') 'cvmgp_8 -1 ', r
  cx = [(1d0, 2d0), (3d0, 4d0)]
  cy = [(-1d0, -2d0), (-3d0, -4d0)]
  n = 2
  yes = .true.
  call portlib_cvmgt_16(cx, n, cy, n, yes, cr, n)
  write(*,'(a,4f6.2)') 'cvmgt_16 T ', cr
  yes = .false.
  call portlib_cvmgt_16(cx, n, cy, n, yes, cr, n)
  write(*,'(a,4f6.2)') 'cvmgt_16 F ', cr
  cond = 0
  call portlib_cvmgz_16(cx, n, cy, n, cond, cr, n)
  write(*,'(a,4f6.2)') 'cvmgz_16 0 ', cr

  write(*,'(a)') '-- numeric'
  write(*,'(a,2f6.2)') 'amod ', amod(7.0, 2.0), amod(-7.0, 2.0)
  write(*,'(a,3f6.2)') 'dmod ', dmod(-7d0, 2d0), dmod(5d0, 0d0), dmod(1d10, 1d0)
  h = -7; h2 = 2
  write(*,'(a,i0)') 'imod ', imod(h, h2)
  h2 = 0
  i = imod(h, h2)
  write(*,'(a,i0,a,i0)') 'imod by 0 ', i, ' errno ', ierrno()
  write(*,'(a,i0,1x,i0)') 'ifix ', ifix(-2.7), ifix(0.9)
  i = ifix(1.0e10)
  write(*,'(a,i0,a,i0)') 'ifix 1e10 ', i, ' errno ', ierrno()
  h = -32768
  write(*,'(a,i0,1x,i0)') 'iabs ', iabs(h), iabs(-5)
  write(*,'(a,i0,1x,i0)') 'jdim ', jdim(3, 5), jdim(5, 3)
  write(*,'(a,3f10.1)') 'dfloat ', dfloat(h), dfloat(100000), dfloat(0.5)
  h = -1
  write(*,'(a,i0,1x,i0,1x,i0)') 'zext long ', portlib_f_1zext(-1_1), portlib_f_2zext(h), long(h)
  write(*,'(a,i0,1x,i0,1x,i0)') 'short intc 1izext ', short(int(z'12348765')), intc(-1), portlib_f_1izext(-1_1)
  write(*,'(a,2i3)') 'sizeof ', my_f_lisizeof(), my_f_cqisizeof()
  write(*,'(a,f10.6,1x,f10.6)') 'bessel ', dbesj0(2.5d0), besj1(2.5)

  write(*,'(a)') '-- library generator'
  do i = 1, 5
    first(i) = irand(0)
  end do
  write(*,'(a,5(1x,i0))') 'irand', first
  write(*,'(a,i0)') 'irand 1 ', irand(1)
  i = irand(5)
  write(*,'(a,i0,1x,i0)') 'irand 5 ', i, irand(1)
  call seed(7)
  write(*,'(a,i0)') 'iranget ', iranget()
  i = irand(0)
  write(*,'(a,i0,1x,i0)') 'after one ', i, ranget()
  call seed(1)
  write(*,'(a,es16.9)') 'drand ', drand(0)
  write(*,'(a,es16.9)') 'rand  ', rand(0)

  write(*,'(a)') '-- C run-time generator'
  call random(f)
  call random(g)
  write(*,'(a,2f8.1)') 'random twice ', f, g
  write(*,'(a,2f8.1)') 'ranf ', ranf(), ranf()
end program intrinsics
