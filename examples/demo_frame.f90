! The command line and the error routines.
subroutine demo_frame()
  use dravport
  implicit none
  character(len=40) :: arg
  character(len=60) :: msg
  integer(4) :: i
  integer(2) :: i2, status

  write(*,'(a)') '--- command line (GETARG, IARGC, NARGS) ---'
  write(*,'(a,i0)') 'IARGC() = ', iargc()
  write(*,'(a,i0,a)') 'NARGS() = ', nargs(), ' (the command counted too)'
  do i = 0, iargc()
    call getarg(i, arg)
    write(*,'(a,i0,a,a,a)') '  GETARG(', i, ') = "', trim(arg), '"'
  end do
  if (iargc() >= 1) then
    i2 = 1
    call getarg(i2, arg, status)
    write(*,'(a,i0)') '  GETARG with INTEGER(2) index and status: length ', status
  end if

  write(*,'(a)') '--- errors (IERRNO, GERROR, PERROR) ---'
  write(*,'(a)') '  asking for an argument that does not exist:'
  flush(6)
  call getarg(iargc() + 1, arg)
  write(*,'(a,i0)') '  IERRNO() = ', ierrno()
  call gerror(msg)
  write(*,'(a,a,a)') '  GERROR: "', trim(msg), '"'
  flush(6)
  call perror('  PERROR')
end subroutine demo_frame
