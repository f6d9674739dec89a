! Units as programs open them today, with NEWUNIT= (negative numbers): every
! unit routine serves them as it serves a fixed number, a C part's lookup
! and release included; a number that CLOSE gave back and OPEN gave again
! stands for the new file. FSEEK puts an unformatted sequential unit back
! at a record, where the program's next READ reads it again; a SCRATCH unit
! serves the byte routines, FSEEK and FLUSH; FSEEK on a formatted unit open
! for writing only places the next WRITE or fails, never reports a move that
! does not happen.
program units_newunit
  use, intrinsic :: iso_c_binding, only: c_int32_t, c_char, c_null_char
  use dravport
  implicit none
  include 'units_release.fi'
  integer(4) :: u, v, r, i, eol, at(3), rec(2)
  integer(4) :: statb(13)
  character :: c
  character(len=12) :: name
  character(len=8) :: text

  ! ---- a stream unit --------------------------------------------------------
  open(newunit=u, file='units_newunit.bin', access='stream', form='unformatted', status='replace')
  if (u >= 0) call fail('NEWUNIT gave a number that is not negative', u)
  do i = 0, 4
    if (fputc(u, achar(iachar('a') + i)) /= 0) call fail('FPUTC', i)
  end do
  if (ftell(u) /= 5 .or. getpos(u) /= 5) call fail('FTELL and GETPOS after FPUTC', ftell(u))
  if (fseek(u, 1, 0) /= 1) call fail('FSEEK', 0)
  r = fgetc(u, c)
  if (r /= 0 .or. c /= 'b') call fail('FGETC after FSEEK', r)
  read(u) c
  if (c /= 'c') call fail('READ after FGETC: ' // c, 0)
  if (fseek(u, 0, 2) /= 5) call fail('FSEEK to the end', 0)
  c = '#'
  r = fgetc(u, c)
  if (r /= -1 .or. c /= '#') call fail('FGETC at the end', r)
  statb = -1
  if (fstat(u, statb) /= 0 .or. statb(8) /= 5) call fail('FSTAT size', statb(8))
  if (isatty(u)) call fail('ISATTY of a file', 1)
  name = 'x'
  call ttynam(name, u)
  if (name /= ' ' .or. ierrno() /= 25) call fail('TTYNAM of a file', ierrno())
  if (.not. commitqq(u)) call fail('COMMITQQ', 0)
  call flush(u)
  ! A C part reads a byte through the lookup's stream and hands it back.
  if (fseek(u, 3, 0) /= 3) call fail('FSEEK before the C part', 0)
  r = stream_getc(u)
  if (r /= iachar('d')) call fail('the C part''s byte', r)
  if (dravport_release_unit(u) /= 0) call fail('the release', 0)
  r = unit_name_ends_with(u, 'units_newunit.bin' // c_null_char)
  if (r /= 1) call fail('the file name of the lookup', r)
  read(u) c
  if (c /= 'e') call fail('READ after the release: ' // c, 0)
  close(u, status='delete')
  ! Closed, the number is a unit that is not open.
  if (ftell(u) /= -1) call fail('FTELL of the closed unit', 0)
  if (commitqq(u)) call fail('COMMITQQ of the closed unit', 0)
  r = unit_name_ends_with(u, 'units_newunit.bin' // c_null_char)
  if (r /= -1) call fail('the file name of the closed unit', r)
  write(*,'(a)') 'stream: every routine serves a NEWUNIT unit'

  ! ---- a number given again, to a formatted unit -----------------------------
  ! A record ends with the system's line end: 1 byte on Linux, 2 on Windows.
  open(newunit=v, file='units_newunit.txt', form='formatted', status='replace')
  write(v, '(a)') 'one'
  eol = ftell(v) - 3
  if (fputc(v, 'x') /= 0 .or. fputc(v, achar(10)) /= 0) call fail('FPUTC on the formatted unit', 0)
  if (ftell(v) /= 5 + eol) call fail('FTELL on the formatted unit', ftell(v))
  statb = -1
  if (fstat(v, statb) /= 0 .or. statb(8) /= 5 + eol) call fail('FSTAT of the formatted unit', statb(8))
  close(v)
  open(newunit=v, file='units_newunit.txt', form='formatted', status='old')
  read(v, '(a)') text
  r = fgetc(v, c)
  if (text /= 'one' .or. r /= 0 .or. c /= 'x') call fail('the file read back: ' // trim(text) // c, r)
  close(v, status='delete')
  write(*,'(a)') 'formatted: a NEWUNIT number given again stands for the new file'

  ! ---- unformatted sequential: FSEEK back to a record ------------------------
  open(newunit=u, file='units_newunit.seq', form='unformatted', status='replace')
  do i = 1, 3
    at(i) = ftell(u)
    write(u) i, 10 * i
  end do
  if (fseek(u, 0, 0) /= 0) call fail('FSEEK to the first record', 0)
  read(u) rec
  if (rec(1) /= 1 .or. rec(2) /= 10) call fail('the first record again', rec(1))
  if (fseek(u, at(3), 0) /= at(3)) call fail('FSEEK to the third record', at(3))
  read(u) rec
  if (rec(1) /= 3) call fail('the third record', rec(1))
  if (fseek(u, at(2), 0) /= at(2)) call fail('FSEEK back to the second record', at(2))
  read(u) rec
  if (rec(1) /= 2) call fail('the second record again', rec(1))
  close(u, status='delete')
  write(*,'(a)') 'sequential: READ after FSEEK reads the record again'

  ! ---- a SCRATCH unit ----------------------------------------------------------
  open(newunit=u, status='scratch', access='stream', form='unformatted')
  if (fputc(u, 'p') /= 0 .or. fputc(u, 'q') /= 0) call fail('FPUTC on the scratch unit', 0)
  call flush(u)
  if (fseek(u, 0, 0) /= 0) call fail('FSEEK on the scratch unit', 0)
  r = fgetc(u, c)
  if (r /= 0 .or. c /= 'p') call fail('FGETC on the scratch unit', r)
  read(u) c
  if (c /= 'q') call fail('READ on the scratch unit', 0)
  r = fgetc(u, c)
  if (r /= -1) call fail('FGETC at the end of the scratch unit', r)
  if (isatty(u)) call fail('ISATTY of the scratch unit', 1)
  close(u)
  write(*,'(a)') 'scratch: FPUTC, FLUSH, FSEEK and FGETC serve it'

  ! ---- a formatted unit open for writing only ---------------------------------
  ! FSEEK either places the program's next WRITE (gfortran) or, where a
  ! statement cannot (flang: Fortran places such a unit only by reading),
  ! fails with errno 29 and leaves the unit where it was; it never reports a
  ! move that the next WRITE does not follow.
  open(newunit=u, file='units_newunit.out', form='formatted', status='replace', action='write')
  write(u, '(a)') 'first'
  r = fseek(u, 0, 0)
  if (r == -1 .and. ierrno() /= 29) call fail('errno of a refused FSEEK', ierrno())
  if (r /= -1 .and. r /= 0) call fail('FSEEK on a unit open for writing', r)
  write(u, '(a)') 'again'
  close(u)
  open(newunit=u, file='units_newunit.out', form='formatted', status='old', action='read')
  read(u, '(a)') text
  if (r == -1) then
    if (text /= 'first') call fail('the record before a refused FSEEK: ' // trim(text), 0)
    read(u, '(a)') text
  end if
  if (text /= 'again') call fail('the WRITE after FSEEK: ' // trim(text), r)
  close(u, status='delete')
  write(*,'(a)') 'writing: FSEEK places the next WRITE or says it cannot'

contains

  subroutine fail(what, value)
    character(len=*), intent(in) :: what
    integer(4), intent(in) :: value
    write(*,'(a,a,a,i0)') 'FAILED: ', what, ' ', value
    error stop 1
  end subroutine fail

end program units_newunit
