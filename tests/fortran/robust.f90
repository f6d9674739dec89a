! Bad input from Fortran: arguments far longer than the routines' own
! buffers, outputs too short for what they receive, and a floating-point
! flag raised by IEEE_FLAGS that a handler then unmasks. Every call returns
! its error result and the program ends normally.
subroutine on_trap(sig, code)
  implicit none
  integer(4), value :: sig, code
  write(*, '(a,i0,a,z2.2)') 'procedure called: signal ', sig, ', code ', code
end subroutine on_trap

program robust
  use dravport
  implicit none
  interface
    subroutine on_trap(sig, code)
      integer(4), value :: sig, code
    end subroutine on_trap
  end interface
  character(len=2000) :: path
  character(len=1) :: drive, tiny
  character(len=2) :: dir, name, ext
  character(len=20) :: out
  integer(4) :: statb(12), n
  integer(8) :: old
  ! The widest real kind: the x87's extended one on x86.
  integer, parameter :: wide = selected_real_kind(18)
  real(wide), volatile :: a, b, c

  path = repeat('n', 1990) // '.extension'
  n = splitpathqq('c:\dir\' // path, drive, dir, name, ext)
  write(*, '(a,i0,4a)') 'splitpathqq into short parts: ', n, ' [', drive // dir // name // ext, ']'
  statb = 7
  n = stat(path, statb)
  write(*, '(a,l1,a,l1)') 'stat of a 2000-character name fails: ', n /= 0, ', status array kept: ', all(statb == 7)
  write(*, '(a,l1)') 'rename of 2000-character names fails: ', rename(path, path(2:)) /= 0
  write(*, '(a,l1)') 'unlink of a 2000-character name fails: ', unlink(path) /= 0
  if (.not. setenvqq('ROBUST_VALUE=0123456789')) error stop 'setenvqq'
  tiny = '#'
  n = getenvqq('robust_value', tiny)
  write(*, '(a,i0,3a)') 'getenvqq into one character: ', n, ' [', tiny, ']'
  n = nlsformatnumber(out, repeat('1', 100))
  write(*, '(a,i0)') 'nlsformatnumber of 100 digits: ', n
  out = '#'
  n = ieee_flags('get' // repeat('x', 40), 'direction', '', out)
  write(*, '(a,i0,3a)') 'ieee_flags with a 43-character action: ', n, ' [', out, ']'

  ! Some x87 arithmetic first, then the flag raised by IEEE_FLAGS and its
  ! trap unmasked: the next x87 instruction reports it. Other processors
  ! trap (where they can) only on an instruction that raises the exception
  ! itself: there the program goes on without a call.
  a = 2.0_wide
  b = 3.0_wide
  c = a * b
  n = ieee_flags('set', 'exception', 'overflow', out)
  old = ieee_handler('set', 'overflow', on_trap)
  c = a * b
  write(*, '(a,f4.1)') 'went on with ', real(c, 8)
  old = ieee_handler('clear', 'all', 0_c_intptr_t)
  write(*, '(a)') 'the program ends normally'
end program robust
