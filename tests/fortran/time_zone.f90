! The date and time routines that take their instant from the caller,
! through the module, in the zone EST5EDT (run with TZ=EST5EDT, a form that
! both systems' C libraries read), and the relations of those that read the
! clock. Needs no fixed clock, so it runs on every system.
program time_zone
  use dravport
  implicit none
  character(len=24) :: c24
  character(len=30) :: f30
  integer(4) :: lt(9), gt(9), k, y, m, packed
  integer(4), parameter :: winter = 951868800   ! 2000-03-01 00:00:00 UTC
  integer(4), parameter :: summer = 962409600   ! 2000-07-01 00:00:00 UTC
  integer(2) :: iy, im, id, ih, imi, is
  real(4) :: ta(2), td(2), e, dt

  c24 = ctime(winter)
  write(*,'(a,a,a)') 'CTIME winter [', c24, ']'
  c24 = ctime(summer)
  write(*,'(a,a,a)') 'CTIME summer [', c24, ']'
  call ltime(winter, lt)
  call gmtime(winter, gt)
  write(*,'(a,9(1x,i0))') 'LTIME  winter', lt
  write(*,'(a,9(1x,i0))') 'GMTIME winter', gt
  call ltime(summer, lt)
  write(*,'(a,9(1x,i0))') 'LTIME  summer', lt

  ! FDATE copies like strncpy: 24 characters, a newline, then zero bytes.
  f30 = repeat('#', 30)
  call fdate(f30)
  if (f30(25:25) /= achar(10)) error stop 'FDATE: no newline in position 25'
  do k = 26, 30
    if (f30(k:k) /= achar(0)) error stop 'FDATE: not zero-filled'
  end do
  if (f30(4:4) /= ' ' .or. f30(14:14) /= ':' .or. f30(17:17) /= ':') error stop 'FDATE: not a date'
  write(*,'(a)') 'FDATE has the form of CTIME'

  write(*,'(a,i0)') 'SETDAT month 13: ', setdat(2026, 13, 1)
  call getdat(y, m)
  write(*,'(a,i0)') 'GETDAT without a day: errno ', ierrno()

  e = etime(ta)
  dt = dtime(td)
  if (ta(1) < 0.0 .or. ta(2) < 0.0 .or. e /= ta(1) + ta(2)) error stop 'ETIME'
  if (td(1) < 0.0 .or. td(2) < 0.0 .or. dt /= td(1) + td(2)) error stop 'DTIME'
  write(*,'(a)') 'ETIME and DTIME add up'

  call round_trip(2000_2, 2_2, 29_2, 19_2, 0_2, 0_2)
  call round_trip(2000_2, 6_2, 30_2, 20_2, 0_2, 0_2)
  call round_trip(1999_2, 12_2, 31_2, 23_2, 59_2, 59_2)
  call packtimeqq(packed, 2039_2, 1_2, 1_2, 0_2, 0_2, 0_2)
  write(*,'(a,i0)') 'PACKTIMEQQ 2039: ', packed
  call unpacktimeqq(-1, iy, im, id, ih, imi, is)
  write(*,'(a,6(1x,i0))') 'UNPACKTIMEQQ -1:', iy, im, id, ih, imi, is

contains

  include 'round_trip.inc'
end program time_zone
