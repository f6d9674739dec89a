! Reads the command line through the module: run with the arguments
!   alpha "two wds" exactly8 ninechars
program args
  use dravport
  implicit none
  character(len=8) :: buf
  character(len=256) :: name
  integer(4) :: i, n, k
  integer(2) :: i2, st

  n = iargc()
  write(*,'(a,4(1x,i0))') 'counts', iargc(), iarg(), numarg(), nargs()

  call getarg(0, name)
  k = len_trim(name)
  if (k < 6) error stop 'argument 0 too short'
  write(*,'(a,a)') 'command ends with ', name(k-5:k)

  do i = 1, n
    buf = '########'
    call getarg(i, buf)
    write(*,'(a,i0,a,a,a,i0)') 'arg ', i, ' [', buf, '] errno ', ierrno()
  end do

  ! Failures leave the buffer alone and set errno 34.
  buf = '########'
  call getarg(n + 1, buf)
  write(*,'(a,a,a,i0)') 'out of range [', buf, '] errno ', ierrno()
  call getarg(-1, buf)
  write(*,'(a,a,a,i0)') 'negative [', buf, '] errno ', ierrno()

  ! The INTEGER(2) form with and without a status.
  i2 = 1
  st = -99
  call getarg(i2, buf, st)
  write(*,'(a,a,a,i0)') 'status form [', buf, '] status ', st
  i2 = 2
  call getarg(i2, buf)
  write(*,'(a,a,a)') 'status form, no status [', buf, ']'
  i2 = 4
  buf = '########'
  call getarg(i2, buf, st)
  write(*,'(a,a,a,i0)') 'status form too long [', buf, '] status ', st
  call getarg_status(0_2, name, st)
  write(*,'(a,l1)') 'status form name length right: ', st == len_trim(name)

  ! errno routines
  call gerror(buf)
  write(*,'(a,a,a)') 'gerror [', buf, ']'
  flush(6)
  call perror('prefix')
  write(*,'(a,i0)') 'reentrancy ', for_set_reentrancy(3)
  write(*,'(a,l1)') 'last error same: ', getlasterror() == getlasterrorqq()
end program args
