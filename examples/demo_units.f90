! Byte I/O and positions on a unit the program opened, terminals, and file
! status.
subroutine demo_units()
  use dravport
  implicit none
  integer(4), parameter :: u = 31
  integer(4) :: i, r, pos, statb(12)
  character :: c
  character(len=40) :: line, name
  logical(4) :: tty

  write(*,'(a)') '--- unit I/O (FPUTC, FSEEK, FGETC, FTELL, GETPOS) ---'
  open(u, file='demo_units.txt', form='formatted', status='replace')
  write(u,'(a)') 'written by WRITE'
  line = 'by FPUTC' // achar(10)
  do i = 1, 9
    r = fputc(u, line(i:i))
  end do
  write(u,'(a)') 'and WRITE again'
  pos = ftell(u)
  write(*,'(a,i0)') '  FTELL after the writes: ', pos
  pos = fseek(u, 0, 0)
  line = ''
  do i = 1, 7
    r = fgetc(u, c)
    line(i:i) = c
  end do
  pos = getpos(u)
  write(*,'(a,a,a,i0)') '  FGETC read "', trim(line), '", GETPOS: ', pos
  read(u,'(a)') line
  write(*,'(a,a,a)') '  READ continues: "', trim(line), '"'
  r = fseek(u, 0, 2)
  write(*,'(a,i0)') '  FSEEK to the end: ', r
  write(*,'(a,l1)') '  COMMITQQ: ', commitqq(u)

  write(*,'(a)') '--- file status (STAT, FSTAT, LSTAT) ---'
  statb = 0
  r = fstat(u, statb)
  write(*,'(a,i0,a,i0,a,z4)') '  FSTAT: ', r, ', size ', statb(8), ', mode ', statb(3)
  r = stat('demo_units.txt   ', statb)
  write(*,'(a,i0,a,i0)') '  STAT of the name with trailing blanks: ', r, ', size ', statb(8)
  r = stat('no/such/file', statb)
  write(*,'(a,i0)') '  STAT of a missing file: ', r
  write(*,'(a,i0)') '  LSTAT: ', lstat('demo_units.txt', statb)

  write(*,'(a)') '--- terminals (ISATTY, TTYNAM) ---'
  tty = isatty(u)
  call ttynam(name, u)
  write(*,'(a,l1,a,i0)') '  the file: ISATTY ', tty, ', TTYNAM errno ', ierrno()
  tty = isatty(6)
  call ttynam(name, 6)
  if (tty) then
    write(*,'(a,a)') '  standard output is the terminal ', trim(name(1:len(name)-1))
  else
    write(*,'(a)') '  standard output is not a terminal'
  end if
  close(u, status='delete')
end subroutine demo_units
