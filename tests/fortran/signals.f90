! SIGNALQQ with the signal numbers as programs spell them: the SIG$
! constants (INTEGER(4)), the same numbers as INTEGER(2), and numbers that
! name no signal. Checks itself: a wrong result ends it with ERROR STOP.
module signals_handlers
  use iso_c_binding, only: c_int
  implicit none
  integer :: caught = 0, seen_by_other = 0
contains
  subroutine on_signal(sig) bind(c)
    integer(c_int), value :: sig
    caught = sig
  end subroutine on_signal

  subroutine other(sig) bind(c)
    integer(c_int), value :: sig
    seen_by_other = sig
  end subroutine other
end module signals_handlers

program signals
  use dravport
  use signals_handlers
  use iso_c_binding, only: c_funloc, c_intptr_t
  implicit none
  integer(c_intptr_t) :: old, mine
  integer(2) :: term2 = 15

  mine = transfer(c_funloc(on_signal), mine)

  ! INTEGER(4) numbers: the handler is installed for the signal named, and
  ! the next call hands it back as the previous handler. (A handler is used
  ! once: the signal's default comes back before it runs.)
  old = signalqq(SIG$INT, on_signal)
  old = signalqq(SIG$INT, other)
  if (old /= mine) error stop 'SIG$INT previous handler'
  if (raiseqq(SIG$INT) /= 0 .or. seen_by_other /= SIG$INT .or. caught /= 0) error stop 'SIG$INT handler'

  ! INTEGER(2) numbers reach the same signal as the INTEGER(4) constant.
  old = signalqq(term2, on_signal)
  if (raiseqq(SIG$TERM) /= 0 .or. caught /= SIG$TERM) error stop 'INTEGER(2) SIGTERM'

  ! Numbers that name no signal, in either kind: refused with -1, also an
  ! INTEGER(4) number whose low 16 bits are a signal's; SIGINT's handler
  ! stays as it was.
  old = signalqq(SIG$INT, other)
  if (signalqq(9_2, on_signal) /= -1) error stop 'INTEGER(2) 9'
  if (signalqq(9, on_signal) /= -1) error stop 'INTEGER(4) 9'
  if (signalqq(65536 + SIG$INT, on_signal) /= -1) error stop 'INTEGER(4) beyond INTEGER(2)'
  if (signalqq(-1, on_signal) /= -1) error stop 'INTEGER(4) -1'
  old = signalqq(SIG$INT, other)
  if (old /= transfer(c_funloc(other), old)) error stop 'refused numbers changed SIGINT'
  write(*, '(a)') 'signals ok'
end program signals
