! The date and time routines through the module, on a clock stopped at
! Thursday 5 February 2026, 07:08:09 in New York (run under faketime with
! TZ=America/New_York).
program time_dates
  use dravport
  implicit none
  character(len=9) :: d9
  character(len=11) :: d11
  character(len=10) :: j10
  character(len=8) :: c8, t8
  character(len=30) :: f30
  character(len=24) :: c24
  integer(4) :: m, d, y, arr3(3), lt(9), gt(9), tv(2), zone, hh, mi, ss, hs, k, t
  integer(4) :: packed
  integer(2) :: iy, im, id, ih, imi, is
  real(4) :: ta(2), td(2), e, dt, s
  real(8) :: us, t0

  call date(d9)
  call date4(d11)
  write(*,'(a,a,a)') 'DATE   [', d9, ']'
  write(*,'(a,a,a)') 'DATE4  [', d11, ']'
  call jdate(c8)
  call jdate4(j10)
  write(*,'(a,a,a)') 'JDATE  [', c8, ']'
  write(*,'(a,a,a)') 'JDATE4 [', j10, ']'
  call idate(m, d, y)
  write(*,'(a,3(1x,i0))') 'IDATE ', m, d, y
  call idate4(m, d, y)
  write(*,'(a,3(1x,i0))') 'IDATE4', m, d, y
  call idate(arr3)
  write(*,'(a,3(1x,i0))') 'F_IDATE', arr3
  call itime(arr3)
  write(*,'(a,3(1x,i0))') 'ITIME ', arr3

  call clock(c8)
  call time(t8)
  write(*,'(a,a,a,a,a)') 'CLOCK  [', c8, '] TIME [', t8, ']'

  ! FDATE copies like strncpy: 24 characters, a newline, then zero bytes.
  f30 = repeat('#', 30)
  call fdate(f30)
  write(*,'(a,a,a)') 'FDATE  [', f30(1:24), ']'
  if (f30(25:25) /= achar(10)) error stop 'FDATE: no newline in position 25'
  do k = 26, 30
    if (f30(k:k) /= achar(0)) error stop 'FDATE: not zero-filled'
  end do
  t = 951868800
  c24 = ctime(t)
  write(*,'(a,a,a)') 'CTIME  [', c24, ']'

  call ltime(t, lt)
  call gmtime(t, gt)
  write(*,'(a,9(1x,i0))') 'LTIME ', lt
  write(*,'(a,9(1x,i0))') 'GMTIME', gt

  call getdat(y, m, d)
  call gettim(hh, mi, ss, hs)
  write(*,'(a,3(1x,i0),a,4(1x,i0))') 'GETDAT', y, m, d, ' GETTIM', hh, mi, ss, hs
  write(*,'(a,i0)') 'SETDAT month 13: ', setdat(2026, 13, 1)
  call getdat(y, m)
  write(*,'(a,i0)') 'GETDAT without a day: errno ', ierrno()

  call gettimeofday(tv, zone)
  write(*,'(a,i0,1x,i0,1x,i0,1x,l1)') 'GETTIMEOFDAY ', tv(1), tv(2), zone, tv(1) == f_time()
  call clockx(us)
  write(*,'(a,f0.1)') 'CLOCKX ', us
  s = secnds(0.0)
  write(*,'(a,f0.1,1x,f0.1)') 'SECNDS ', s, secnds(25000.0)
  t0 = timef()
  write(*,'(a,f0.1)') 'TIMEF  ', t0
  if (dclock() < 0.0d0) error stop 'DCLOCK negative'

  ! Processor times vary from run to run: check their relations.
  e = etime(ta)
  dt = dtime(td)
  if (ta(1) < 0.0 .or. ta(2) < 0.0 .or. e /= ta(1) + ta(2)) error stop 'ETIME'
  if (td(1) < 0.0 .or. td(2) < 0.0 .or. dt /= td(1) + td(2)) error stop 'DTIME'
  if (abs(td(1) - ta(1)) > 0.05 .or. abs(td(2) - ta(2)) > 0.05) error stop 'first DTIME is not ETIME'
  dt = dtime(td)
  if (dt < 0.0 .or. dt > 0.05) error stop 'second DTIME not small'
  write(*,'(a)') 'ETIME and DTIME agree'

  ! Packed time round trip across both daylight-saving changes of 2026.
  call round_trip(2026_2, 3_2, 8_2, 1_2, 59_2, 59_2)
  call round_trip(2026_2, 3_2, 8_2, 3_2, 0_2, 0_2)
  call round_trip(2026_2, 11_2, 1_2, 0_2, 59_2, 59_2)
  call round_trip(2026_2, 11_2, 1_2, 2_2, 0_2, 0_2)
  call packtimeqq(packed, 2039_2, 1_2, 1_2, 0_2, 0_2, 0_2)
  write(*,'(a,i0)') 'PACKTIMEQQ 2039: ', packed
  call unpacktimeqq(-1, iy, im, id, ih, imi, is)
  write(*,'(a,6(1x,i0))') 'UNPACKTIMEQQ -1:', iy, im, id, ih, imi, is

contains

  include 'round_trip.inc'
end program time_dates
