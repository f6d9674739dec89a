! IEEE_FLAGS from Fortran: the rounding direction, shown by a division whose
! result differs by direction, and exception flags raised by arithmetic.
program fpu_flags
  use dravport
  implicit none
  character(len=20) :: out
  character(len=8), parameter :: directions(4) = &
      [character(len=8) :: 'positive', 'negative', 'tozero', 'nearest']
  real(8), volatile :: one, three, zero, big, q
  integer(4) :: r, i

  ! Operands the compiler cannot fold.
  one = 1d0
  three = 3d0
  zero = 0d0
  big = huge(1d0)

  do i = 1, size(directions)
    r = ieee_flags('set', 'direction', directions(i), out)
    q = one / three
    r = ieee_flags('get', 'direction', '', out)
    write(*, '(a,a,a,i0,a,z16.16)') 'direction ', out(1:9), 'code ', r, '  1/3 = ', q
  end do
  r = ieee_flags('set', 'direction', 'positive', out)
  r = ieee_flags('clear', 'direction', '', out)
  q = one / three
  r = ieee_flags('get', 'direction', '', out)
  write(*, '(a,a,a,z16.16)') 'after clear: ', out(1:9), '1/3 = ', q
  r = ieee_flags('set', 'direction', 'upward', out)
  write(*, '(a,i0)') 'set direction upward returns ', r

  r = ieee_flags('clearall', '', '', out)
  q = big * big
  r = ieee_flags('get', 'exception', 'overflow', out)
  write(*, '(a,a,a,z2.2)') 'huge*huge raises ', out(1:13), 'flags ', r
  q = one / zero
  r = ieee_flags('get', 'exception', 'division', out)
  write(*, '(a,a,a,z2.2)') '1/0 raises       ', out(1:13), 'flags ', r
  q = zero / zero
  r = ieee_flags('get', 'exception', '', out)
  write(*, '(a,a,a,z2.2)') '0/0 raises       ', out(1:13), 'flags ', r
  r = ieee_flags('clear', 'exception', 'common', out)
  r = ieee_flags('get', 'exception', '', out)
  write(*, '(a,a,a,z2.2)') 'cleared common:  ', out(1:13), 'flags ', r
  r = ieee_flags('clearall', '', '', out)
  r = ieee_flags('get', 'exception', '', out)
  write(*, '(a,a,a,z2.2)') 'after clearall:  ', out(1:13), 'flags ', r
end program fpu_flags
