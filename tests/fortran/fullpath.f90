! FULLPATHQQ: the current directory and the name, joined by the system's
! separator and resolved by their text; trailing blanks dropped; a result
! that does not fit, an empty name and a name a zero byte would cut give 0
! and a blank path. Checks itself: a wrong result ends it with ERROR STOP.
program fullpath
  use dravport
  implicit none
  character(len=1024) :: cwd, path, other
  character(len=:), allocatable :: expected, room
  character(len=1) :: sep
  integer(4) :: n, c
  character(len=1), parameter :: backslash = achar(92)

  if (getcwd(cwd) /= 0) error stop 'GETCWD'
  c = len_trim(cwd)
  n = fullpathqq('a.dat', path)
  if (n /= c + 6) error stop 'FULLPATHQQ length'
  sep = path(c + 1:c + 1)
  if (sep /= '/' .and. sep /= backslash) error stop 'FULLPATHQQ separator'
  expected = cwd(1:c) // sep // 'a.dat'
  if (path /= expected) error stop 'FULLPATHQQ path'

  ! The same file by other spellings of its name.
  n = fullpathqq('a.dat    ', other)
  if (n /= len(expected) .or. other /= expected) error stop 'FULLPATHQQ trailing blanks'
  n = fullpathqq('sub' // backslash // '..' // backslash // '.' // backslash // 'a.dat', other)
  if (n /= len(expected) .or. other /= expected) error stop 'FULLPATHQQ dots'
  n = fullpathqq('a.dat' // char(0) // '  ', other)
  if (n /= len(expected) .or. other /= expected) error stop 'FULLPATHQQ ending zero'

  ! A path that just fits, and one a character short.
  allocate(character(len=len(expected)) :: room)
  room(:) = 'x'
  n = fullpathqq('a.dat', room)
  if (n /= len(expected) .or. room /= expected) error stop 'FULLPATHQQ exact fit'
  deallocate(room)
  allocate(character(len=len(expected) - 1) :: room)
  room(:) = 'x'
  n = fullpathqq('a.dat', room)
  if (n /= 0 .or. room /= ' ') error stop 'FULLPATHQQ too long'

  ! No name, and one that a zero byte would cut.
  other = 'x'
  n = fullpathqq('   ', other)
  if (n /= 0 .or. other /= ' ') error stop 'FULLPATHQQ empty name'
  other = 'x'
  n = fullpathqq('a.dat' // char(0) // '.bak', other)
  if (n /= 0 .or. other /= ' ') error stop 'FULLPATHQQ cut name'
  deallocate(expected, room)
  write(*, '(a)') 'fullpathqq ok'
end program fullpath
