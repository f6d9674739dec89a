! Byte I/O on units the program opened: all 256 byte values through FPUTC,
! FSEEK, FGETC, FTELL and GETPOS on a stream file, and the library's bytes
! among the records of a formatted sequential file. The program's own READ
! and WRITE statements must see every byte where the routines put it.
program units_stream
  use dravport
  implicit none
  integer(4), parameter :: s = 20, q = 21
  integer(4) :: i, r, eol
  integer(4) :: statb(13)
  character :: c
  character(len=1) :: bytes(0:255)
  character(len=20) :: line
  character(len=12) :: name

  ! ---- stream access -----------------------------------------------------
  open(s, file='units_stream.bin', access='stream', form='unformatted', status='replace')
  do i = 0, 255
    if (fputc(s, achar(i)) /= 0) call fail('FPUTC', i)
    if (ftell(s) /= i + 1) call fail('FTELL after FPUTC', i)
  end do
  if (getpos(s) /= 256) call fail('GETPOS after the writes', getpos(s))
  if (fseek(s, 0, 2) /= 256) call fail('FSEEK to the end', 0)
  if (fseek(s, 0, 0) /= 0) call fail('FSEEK to the start', 0)
  do i = 0, 255
    c = '#'
    r = fgetc(s, c)
    if (r /= 0 .or. iachar(c) /= i) call fail('FGETC', i)
    if (ftell(s) /= i + 1 .or. getpos(s) /= i + 1) call fail('position after FGETC', i)
  end do
  c = '#'
  r = fgetc(s, c)
  if (r == 0 .or. c /= '#') call fail('FGETC at end of file', r)
  write(*,'(a)') 'stream: 256 bytes written and read back'
  statb = -1
  if (fstat(s, statb) /= 0 .or. statb(8) /= 256 .or. statb(12) /= -1) call fail('FSTAT size', statb(8))
  statb = -1
  if (stat('units_stream.bin   ', statb) /= 0 .or. statb(8) /= 256) call fail('STAT size', statb(8))
  if (iand(statb(3), int(z'F000')) /= int(z'8000')) call fail('STAT mode', statb(3))

  ! Overwrite in the middle, step back from the current position.
  if (fseek(s, 100, 0) /= 100) call fail('FSEEK 100', 0)
  if (fputc(s, achar(200)) /= 0) call fail('FPUTC 200', 0)
  if (fseek(s, -1, 1) /= 100) call fail('FSEEK back', 0)
  r = fgetc(s, c)
  if (r /= 0 .or. iachar(c) /= 200) call fail('FGETC of the overwritten byte', iachar(c))
  if (fseek(s, -1, 1) /= 100 .or. fputc(s, achar(100)) /= 0) call fail('restore byte 100', 0)

  ! The program's READ continues where FSEEK put the unit, and FGETC
  ! continues where READ stopped.
  if (fseek(s, 10, 0) /= 10) call fail('FSEEK 10', 0)
  read(s) c
  if (iachar(c) /= 10) call fail('READ after FSEEK', iachar(c))
  if (ftell(s) /= 11) call fail('FTELL after READ', ftell(s))
  r = fgetc(s, c)
  if (r /= 0 .or. iachar(c) /= 11) call fail('FGETC after READ', iachar(c))
  ! The program's WRITE lands where FGETC left the unit.
  write(s) achar(12)
  if (getpos(s) /= 13) call fail('GETPOS after WRITE', getpos(s))
  ! A READ has read ahead; FPUTC changes a byte inside what it read.
  if (fseek(s, 0, 0) /= 0) call fail('FSEEK 0', 0)
  read(s) c
  if (fseek(s, 50, 0) /= 50 .or. fputc(s, achar(201)) /= 0) call fail('FPUTC at 50', 0)
  if (fseek(s, 50, 0) /= 50) call fail('FSEEK 50', 0)
  read(s) c
  if (iachar(c) /= 201) call fail('READ of the byte FPUTC changed', iachar(c))
  if (fseek(s, 50, 0) /= 50 .or. fputc(s, achar(50)) /= 0) call fail('restore byte 50', 0)
  if (isatty(s)) call fail('ISATTY of a file', 1)
  name = 'x'
  call ttynam(name, s)
  if (name /= ' ' .or. ierrno() /= 25) call fail('TTYNAM of a file', ierrno())
  close(s)

  open(s, file='units_stream.bin', access='stream', form='unformatted', status='old')
  read(s) bytes
  close(s, status='delete')
  do i = 0, 255
    if (iachar(bytes(i)) /= i) call fail('byte in the file', i)
  end do
  write(*,'(a)') 'stream: every byte where it belongs after FSEEK, READ and WRITE'

  ! ---- formatted sequential --------------------------------------------
  ! A record ends with the system's line end: 1 byte on Linux, 2 on Windows.
  open(q, file='units_eol.txt', form='formatted', status='replace')
  write(q,'(a)') ''
  eol = ftell(q)
  close(q, status='delete')
  open(q, file='units_stream.txt', form='formatted', status='replace')
  write(q,'(a)') 'first record'
  write(q,'(i5)') 42
  if (ftell(q) /= 17 + 2 * eol) call fail('FTELL after two records', ftell(q))
  if (fstat(q, statb) /= 0 .or. statb(8) /= 17 + 2 * eol) call fail('FSTAT after two records', statb(8))
  line = 'abc' // achar(10) // 'xyz' // achar(10)
  do i = 1, 8
    if (fputc(q, line(i:i)) /= 0) call fail('FPUTC after the records', i)
  end do
  if (ftell(q) /= 25 + 2 * eol) call fail('FTELL after FPUTC', ftell(q))
  write(q,'(a)') 'after'
  close(q)

  open(q, file='units_stream.txt', form='formatted', status='old')
  read(q,'(a)') line
  if (line /= 'first record') call fail('record 1', 1)
  r = fgetc(q, c)
  if (r /= 0 .or. c /= ' ') call fail('FGETC after READ', iachar(c))
  read(q,'(a)') line
  if (line /= '  42') call fail('rest of record 2', 2)
  read(q,'(a)') line
  if (line /= 'abc') call fail('record abc', 3)
  read(q,'(a)') line
  if (line /= 'xyz') call fail('record xyz', 4)
  read(q,'(a)') line
  if (line /= 'after') call fail('record after the library''s bytes', 5)
  read(q,'(a)', iostat=r) line
  if (r >= 0) call fail('end of the file', r)
  close(q, status='delete')
  write(*,'(a)') 'sequential: the library''s bytes follow the records, nothing lost or doubled'

  ! ---- a unit closed and opened again on another file ---------------------
  open(q, file='units_first.bin', access='stream', form='unformatted', status='replace')
  if (fputc(q, 'A') /= 0) call fail('FPUTC to the first file', 1)
  close(q)
  open(q, file='units_second.bin', access='stream', form='unformatted', status='replace')
  if (fputc(q, 'B') /= 0 .or. fputc(q, 'C') /= 0) call fail('FPUTC to the second file', 2)
  if (.not. commitqq(q)) call fail('COMMITQQ', 0)
  call flush(q)
  close(q)
  open(q, file='units_first.bin', access='stream', form='unformatted', status='old', action='read')
  read(q) c
  if (c /= 'A' .or. fstat(q, statb) /= 0 .or. statb(8) /= 1) call fail('the first file', statb(8))
  ! Opened for reading only: FPUTC reports the failure as an errno.
  if (fputc(q, 'Z') /= 9) call fail('FPUTC on a unit open for reading', 0)
  close(q, status='delete')
  open(q, file='units_second.bin', access='stream', form='unformatted', status='old', position='append')
  if (ftell(q) /= 2) call fail('FTELL of a unit opened at its end', ftell(q))
  close(q, status='delete')
  if (commitqq(q) .or. commitqq(-1)) call fail('COMMITQQ of a unit that is not open', 0)
  ! Open for writing only.
  open(q, file='units_write.txt', form='formatted', status='replace', action='write')
  write(q,'(a)') 'one'
  if (fputc(q, '2') /= 0 .or. fputc(q, achar(10)) /= 0) call fail('FPUTC on a unit open for writing', 0)
  write(q,'(a)') 'three'
  if (ftell(q) /= 10 + 2 * eol .or. getpos(q) /= 10 + 2 * eol) call fail('FTELL on a unit open for writing', ftell(q))
  close(q)
  open(q, file='units_write.txt', form='formatted', status='old')
  read(q,'(a)') line
  read(q,'(a)') name
  read(q,'(a)') line(5:)
  if (line /= 'one three' .or. name /= '2') call fail('the file written', 0)
  close(q, status='delete')
  write(*,'(a)') 'reopened units: each routine acts on the file open now'

contains

  subroutine fail(what, value)
    character(len=*), intent(in) :: what
    integer(4), intent(in) :: value
    write(*,'(a,a,a,i0)') 'FAILED: ', what, ' ', value
    error stop 1
  end subroutine fail

end program units_stream
