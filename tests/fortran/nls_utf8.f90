! Under a UTF-8 locale the console code page is 65001, and the multibyte
! conversions take UTF-8 text to UTF-16 and back, with their flags left
! out. Checks itself: any wrong result ends it with ERROR STOP.
program nls_utf8
  use dravport
  implicit none
  character(len=7) :: name, back
  integer(2) :: units(10)
  integer(2), parameter :: expected(6) = [77_2, 252_2, 108_2, 108_2, 101_2, 114_2]  ! Müller
  integer(4) :: n

  name = 'M' // achar(195) // achar(188) // 'ller'  ! the UTF-8 bytes of "Müller"
  write(*,'(a,i0,1x,i0)') 'code pages ', nlsgetenvironmentcodepage(NLS_CODEPAGE_WINDOWS), &
    nlsgetenvironmentcodepage(NLS_CODEPAGE_CONSOLE)
  units = -1
  n = mbconvertmbtounicode(name, units)
  write(*,'(a,i0,6(1x,i0))') 'to UTF-16 ', n, units(1:6)
  if (n /= 6 .or. any(units(1:6) /= expected)) error stop 'MBCONVERTMBTOUNICODE'
  back = ' '
  n = mbconvertunicodetomb(units(1:6), back)
  if (n /= 7 .or. back /= name) error stop 'MBCONVERTUNICODETOMB'
  ! One byte a character to the lead-byte routines: UTF-8 has no lead bytes.
  if (mblead(name(2:2)) .or. mblen(name) /= 7) error stop 'lead bytes'
  write(*,'(a)') 'UTF-8 ok'
end program nls_utf8
