! IEEE_HANDLER from Fortran: a procedure written in Fortran is called for an
! overflow trap; then the program goes on with the masked result and ends
! normally.
subroutine on_trap(sig, code)
  implicit none
  integer(4), value :: sig, code
  write(*, '(a,i0,a,z2.2)') 'procedure called: signal ', sig, ', code ', code
end subroutine on_trap

program fpu_handler
  use dravport
  implicit none
  interface
    subroutine on_trap(sig, code)
      integer(4), value :: sig, code
    end subroutine on_trap
  end interface
  integer(8) :: old
  real(8), volatile :: big, x

  big = huge(1d0)
  old = ieee_handler('set', 'overflow', on_trap)
  write(*, '(a,i0)') 'first set returns ', old
  x = big * 2d0
  write(*, '(a,l1)') 'went on; the result is +Infinity: ', x > big
  x = big * 4d0
  write(*, '(a)') 'a second overflow does not trap: it is masked now'
  old = ieee_handler('get', 'overflow', 0_c_intptr_t)
  write(*, '(a,l1)') 'get returns the procedure: ', old /= 0
  old = ieee_handler('clear', 'common', 0_c_intptr_t)
  old = ieee_handler('get', 'overflow', 0_c_intptr_t)
  write(*, '(a,i0)') 'after clear common, get returns ', old
  write(*, '(a)') 'the program ends normally'
end program fpu_handler
