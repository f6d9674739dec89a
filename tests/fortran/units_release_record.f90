! A C part of the program reads a byte inside a formatted record through the
! stream that get_fildes_from_lun gives, and hands the unit back with
! dravport_release_unit: the rest of the record continues after it.
program units_release_record
  use, intrinsic :: iso_c_binding, only: c_int32_t, c_char
  use dravport
  implicit none
  include 'units_release.fi'
  integer(4), parameter :: q = 42
  character(len=16) :: line
  integer(4) :: r

  open(q, file='units_release.txt', form='formatted', status='replace')
  write(q,'(a)') 'ABCDEFGH'
  write(q,'(a)') 'second'
  close(q)
  open(q, file='units_release.txt', form='formatted', status='old', action='read')
  read(q,'(a2)', advance='no') line
  if (ftell(q) /= 2) call fail('FTELL inside the record', ftell(q))
  r = stream_getc(q)
  if (r /= iachar('C')) call fail('the C part''s byte in the record', r)
  r = dravport_release_unit(q)
  if (r /= 0) call fail('the release in the record', r)
  read(q,'(a)') line
  if (line /= 'DEFGH') call fail('the rest of the record: ' // line, 0)
  read(q,'(a)') line
  if (line /= 'second') call fail('the next record: ' // line, 0)
  write(*,'(a)') 'formatted read: the record continues after the C part''s byte'
  close(q, status='delete')

contains

  include 'units_fail.fi'
end program units_release_record
