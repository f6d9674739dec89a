! CLEARSTATUSFPQQ: the exception flags of both units lowered, the control
! word (rounding, precision, masks) kept as it was. Flags are raised in the
! x87 unit by IEEE_FLAGS and in the unit the program computes in by
! arithmetic. Checks itself: a wrong result ends it with ERROR STOP.
program fpu_clear
  use dravport
  implicit none
  character(len=20) :: out
  integer(2) :: cw0, cw, sw, after
  integer(4) :: r
  real(8), volatile :: one, three, big, q
  integer(2), parameter :: chop = int(z'0C00', 2), rounding = int(z'0C00', 2), flags = int(z'003F', 2)

  one = 1d0
  three = 3d0
  big = huge(1d0)
  call getcontrolfpqq(cw0)
  cw = ior(iand(cw0, not(rounding)), chop)
  call setcontrolfpqq(cw)

  r = ieee_flags('set', 'exception', 'all', out)
  q = one / three
  q = big * three
  r = ieee_flags('get', 'exception', 'all', out)
  if (r == 0) error stop 'no flag raised'

  call clearstatusfpqq()
  r = ieee_flags('get', 'exception', 'all', out)
  if (r /= 0) error stop 'flags left raised'
  call getstatusfpqq(sw)
  if (iand(sw, flags) /= 0) error stop 'status word flags left'
  call getcontrolfpqq(after)
  if (after /= cw) error stop 'control word changed'
  r = ieee_flags('get', 'direction', '', out)
  if (out /= 'tozero') error stop 'rounding of the computing unit changed'

  call setcontrolfpqq(cw0)
  write(*, '(a)') 'clearstatusfpqq ok'
end program fpu_clear
