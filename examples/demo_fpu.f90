! The floating-point environment: rounding, exception flags, the control
! word, and a procedure of the program called for an overflow trap.
subroutine demo_fpu_on_trap(sig, code)
  implicit none
  integer(4), value :: sig, code
  write(*, '(a,i0,a,z2.2)') '  the program''s procedure is called: signal ', sig, ', code ', code
end subroutine demo_fpu_on_trap

subroutine demo_fpu()
  use dravport
  implicit none
  interface
    subroutine demo_fpu_on_trap(sig, code)
      integer(4), value :: sig, code
    end subroutine demo_fpu_on_trap
  end interface
  character(len=20) :: out
  real(8), volatile :: one, three, big, x
  real(8) :: up, down
  integer(4) :: r
  integer(2) :: cw, sw
  integer(8) :: old

  one = 1d0
  three = 3d0
  big = huge(1d0)

  write(*, '(a)') '--- floating point (IEEE_FLAGS, IEEE_HANDLER, GETCONTROLFPQQ) ---'
  r = ieee_flags('set', 'direction', 'positive', out)
  up = one / three
  r = ieee_flags('set', 'direction', 'negative', out)
  down = one / three
  r = ieee_flags('get', 'direction', '', out)
  write(*, '(a,a)') '  rounding direction now: ', trim(out)
  write(*, '(a,l1)') '  1/3 rounded up > 1/3 rounded down: ', up > down
  r = ieee_flags('clear', 'direction', '', out)

  x = big * big
  r = ieee_flags('get', 'exception', 'overflow', out)
  write(*, '(a,a,a,z2.2)') '  after huge*huge: ', trim(out), ', flags ', r
  call getstatusfpqq(sw)
  write(*, '(a,z4.4)') '  GETSTATUSFPQQ: ', sw
  call getcontrolfpqq(cw)
  write(*, '(a,z4.4)') '  GETCONTROLFPQQ: ', cw

  old = ieee_handler('set', 'overflow', demo_fpu_on_trap)
  x = big * 2d0
  write(*, '(a,l1)') '  after the trap the program goes on; result is +Infinity: ', x > big
  old = ieee_handler('clear', 'overflow', 0_c_intptr_t)
  r = ieee_flags('clearall', '', '', out)
end subroutine demo_fpu
