! The time and date routines: clocks, elapsed time, calendar dates in their
! layouts, and the packed time of the file routines.
subroutine demo_time()
  use dravport
  implicit none
  character(len=9) :: d9
  character(len=11) :: d11
  character(len=8) :: c8, j8
  character(len=24) :: f24
  integer(4) :: m, d, y, hms(3), lt(9), now, packed, hh, mi, ss, hs
  integer(2) :: iy, im, id, ih, imi, is
  real(4) :: ta(2), e, t0
  real(8) :: start
  integer :: k
  real(8) :: x

  write(*,'(a)') '--- time and date (DATE, FDATE, CTIME, ETIME, PACKTIMEQQ, ...) ---'
  t0 = secnds(0.0)
  start = timef()
  call date(d9)
  call date4(d11)
  call jdate(j8)
  call clock(c8)
  call fdate(f24)
  write(*,'(a,a,a,a,a,a,a)') '  DATE "', d9, '"  DATE4 "', d11, '"  JDATE "', j8, '"'
  write(*,'(a,a,a,a,a)') '  CLOCK "', c8, '"  FDATE "', f24, '"'
  call idate(m, d, y)
  call itime(hms)
  write(*,'(a,3(1x,i0),a,3(1x,i0))') '  IDATE (month, day, year):', m, d, y, '   ITIME:', hms
  call getdat(y, m, d)
  call gettim(hh, mi, ss, hs)
  write(*,'(a,i4.4,a,i2.2,a,i2.2,a,i2.2,a,i2.2,a,i2.2,a,i2.2)') '  system clock (UTC): ', &
      y, '-', m, '-', d, ' ', hh, ':', mi, ':', ss, '.', hs

  now = f_time()
  call ltime(now, lt)
  write(*,'(a,i0,a,a)') '  F_TIME() = ', now, ', CTIME of it: ', ctime(now)
  write(*,'(a,i0,a,i0,a,i0)') '  LTIME: day of year ', lt(8), ', day of week ', lt(7), &
      ', daylight saving ', lt(9)

  ! Some work, so that the processor-time routines have something to show.
  x = 0
  do k = 1, 3000000
    x = x + sqrt(real(k, 8))
  end do
  e = etime(ta)
  write(*,'(a,f0.3,a,f0.3,a,f0.3,a,es9.2,a)') '  ETIME: user ', ta(1), ' s, system ', ta(2), &
      ' s, total ', e, ' s (for a loop whose sum is ', x, ')'
  write(*,'(a,f0.1,a,f0.1,a)') '  elapsed: TIMEF ', timef() - start, ' s, SECNDS ', secnds(t0), ' s'

  call packtimeqq(packed, 2026_2, 7_2, 4_2, 12_2, 30_2, 0_2)
  call unpacktimeqq(packed, iy, im, id, ih, imi, is)
  write(*,'(a,i0,a,i4.4,5(a,i2.2))') '  PACKTIMEQQ 2026-07-04 12:30:00 local = ', packed, &
      ', UNPACKTIMEQQ gives ', iy, '-', im, '-', id, ' ', ih, ':', imi, ':', is
  write(*,'(a,i0)') '  SETDAT(2026, 13, 1), an invalid month, returns ', setdat(2026, 13, 1)
end subroutine demo_time
