! A unit opened again on another file by an OPEN statement, without a CLOSE,
! standing where the byte routines last left it: FPUTC checks the new
! connection's access again and refuses a byte for a file open for reading,
! whose bytes stay as they were.
program units_reopen
  use dravport
  implicit none
  integer(4), parameter :: u = 53, w = 54
  character :: c1, c2, c3
  character(len=5) :: held
  integer(4) :: r

  open(w, file='units_reopen_b.bin', access='stream', form='unformatted', status='replace')
  write(w) 'VWXYZ'
  close(w)
  open(u, file='units_reopen_a.bin', access='stream', form='unformatted', status='replace')
  if (fputc(u, 'a') /= 0 .or. fputc(u, 'b') /= 0 .or. fputc(u, 'c') /= 0) call fail('FPUTC to the first file', 0)
  ! The same unit on the other file, for reading, at the same position.
  open(u, file='units_reopen_b.bin', access='stream', form='unformatted', status='old', action='read')
  read(u) c1, c2, c3
  if (ftell(u) /= 3) call fail('FTELL after the READ', ftell(u))
  r = fputc(u, 'Q')
  if (r /= 9) call fail('FPUTC on the unit open for reading', r)
  close(u)
  open(u, file='units_reopen_b.bin', access='stream', form='unformatted', status='old', action='read')
  read(u) held
  close(u, status='delete')
  if (held /= 'VWXYZ') call fail('the file open for reading holds ' // held, 0)
  open(u, file='units_reopen_a.bin', access='stream', form='unformatted', status='old', action='read')
  read(u) c1, c2, c3
  close(u, status='delete')
  if (c1 // c2 // c3 /= 'abc') call fail('the first file holds ' // c1 // c2 // c3, 0)
  write(*,'(a)') 'reopened for reading: FPUTC refused, both files as written'

contains

  include 'units_fail.fi'
end program units_reopen
