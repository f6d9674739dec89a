! Byte and position routines on the run-time's own units, over more bytes
! than the run-time buffers at once: FGETC across buffer refills with READs
! and FTELLs between, FPUTC bytes that a READ after FSEEK must see before
! any flush, and FGETC inside a record that a non-advancing READ began.
program units_direct
  use dravport
  implicit none
  integer(4), parameter :: s = 31, q = 32, n = 20000
  integer(4) :: i, r, pos
  character :: c, d
  character(len=8) :: head
  character(len=40) :: rest

  ! ---- a stream file longer than the run-time's buffer ---------------------
  open(s, file='units_direct.bin', access='stream', form='unformatted', status='replace')
  do i = 0, n - 1
    if (fputc(s, achar(mod(i, 251))) /= 0) call fail('FPUTC', i)
  end do
  if (ftell(s) /= n) call fail('FTELL after the writes', ftell(s))
  if (fseek(s, 0, 0) /= 0) call fail('FSEEK to the start', 0)
  do i = 0, n - 1
    if (mod(i, 997) == 500) then
      ! The program's READ takes the next byte, FGETC continues after it.
      read(s) c
      if (iachar(c) /= mod(i, 251)) call fail('READ among the FGETCs', i)
      cycle
    end if
    r = fgetc(s, c)
    if (r /= 0 .or. iachar(c) /= mod(i, 251)) call fail('FGETC', i)
    if (mod(i, 1999) == 0 .and. ftell(s) /= i + 1) call fail('FTELL among the FGETCs', i)
  end do
  r = fgetc(s, c)
  if (r == 0) call fail('FGETC past the end', r)
  ! Bytes FPUTC put in the middle are what a READ there finds, unflushed.
  if (fseek(s, 12345, 0) /= 12345) call fail('FSEEK into the middle', 0)
  if (fputc(s, 'Q') /= 0 .or. fputc(s, 'R') /= 0) call fail('FPUTC in the middle', 0)
  pos = fseek(s, -2, 1)
  if (pos /= 12345) call fail('FSEEK back over the two bytes', pos)
  read(s) c, d
  if (c /= 'Q' .or. d /= 'R') call fail('READ of the bytes FPUTC wrote', iachar(c))
  r = fgetc(s, c)
  if (r /= 0 .or. iachar(c) /= mod(12347, 251)) call fail('FGETC after them', iachar(c))
  write(*,'(a)') 'stream: FGETC, FPUTC, FSEEK and FTELL agree with READ over 20000 bytes'
  close(s, status='delete')

  ! ---- a record begun by a non-advancing READ -----------------------------
  open(q, file='units_direct.txt', form='formatted', status='replace')
  write(q,'(a)') 'abcdefgh-rest of the first record'
  write(q,'(a)') 'second'
  close(q)
  open(q, file='units_direct.txt', form='formatted', status='old')
  read(q,'(a8)', advance='no') head
  if (head /= 'abcdefgh') call fail('the non-advancing READ', 0)
  r = fgetc(q, c)
  if (r /= 0 .or. c /= '-') call fail('FGETC inside the record', iachar(c))
  if (ftell(q) /= 9) call fail('FTELL inside the record', ftell(q))
  read(q,'(a)') rest
  if (rest /= 'rest of the first record') call fail('the rest of the record', 0)
  read(q,'(a)') rest
  if (rest /= 'second') call fail('the second record', 0)
  write(*,'(a)') 'formatted: FGETC continues inside a record a READ began'
  close(q, status='delete')

contains

  subroutine fail(what, value)
    character(len=*), intent(in) :: what
    integer(4), intent(in) :: value
    write(*,'(a,a,i0)') 'FAILED: ', what, value
    error stop 1
  end subroutine fail
end program units_direct
