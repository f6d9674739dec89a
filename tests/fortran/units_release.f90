! A C part of the program reads and writes a unit through the stream that
! get_fildes_from_lun gives, between the program's own READs and WRITEs,
! and hands the unit back with dravport_release_unit: the next statement
! continues after the C part's byte.
program units_release
  use, intrinsic :: iso_c_binding, only: c_int32_t, c_char
  use dravport
  implicit none
  include 'units_release.fi'
  integer(4), parameter :: s = 41
  character :: c1, c2, c3
  character(len=4) :: four
  integer(4) :: r

  ! ---- reading: 2 bytes by READ, 1 by C, then READ gives the fourth ---------
  open(s, file='units_release.bin', access='stream', form='unformatted', status='replace')
  write(s) 'ABCDEFGH'
  close(s)
  open(s, file='units_release.bin', access='stream', form='unformatted', status='old', action='read')
  read(s) c1, c2
  ! (The C part's lookup comes before any unit routine of the module: with a
  ! run-time that the library reaches only through the module's procedures,
  ! the lookup has the module hand them over.)
  r = stream_getc(s)
  if (r /= iachar('C')) call fail('the C part''s byte', r)
  r = dravport_release_unit(s)
  if (r /= 0) call fail('the release after reading', r)
  read(s) c3
  if (c1 // c2 // c3 /= 'ABD') call fail('the READ after the release: ' // c1 // c2 // c3, 0)
  if (ftell(s) /= 4) call fail('FTELL after the READ', ftell(s))
  write(*,'(a)') 'stream read: READ continues after the C part''s byte'
  close(s)

  ! ---- writing: 2 bytes by WRITE, 1 by C, then WRITE puts the fourth after it
  open(s, file='units_release.bin', access='stream', form='unformatted', status='replace')
  write(s) 'ab'
  r = stream_putc(s, iachar('c'))
  if (r /= 0) call fail('the C part''s write', r)
  r = dravport_release_unit(s)
  if (r /= 0) call fail('the release after writing', r)
  write(s) 'd'
  close(s)
  open(s, file='units_release.bin', access='stream', form='unformatted', status='old', action='read')
  read(s) four
  if (four /= 'abcd') call fail('the file written: ' // four, 0)
  write(*,'(a)') 'stream write: WRITE continues after the C part''s byte'
  close(s, status='delete')

  ! ---- a unit that was never looked up -------------------------------------
  r = dravport_release_unit(97)
  if (r /= 9) call fail('the release of a unit not looked up', r)
  write(*,'(a)') 'a unit not looked up: 9'

contains

  include 'units_fail.fi'
end program units_release
