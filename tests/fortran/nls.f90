! Locales, formatting, the lists of locales and code pages, and Shift-JIS
! text to Unicode and back, through the module. Run with LANG=C.
program nls
  use dravport
  implicit none
  character(len=40) :: out
  character(len=64) :: language, country
  character(len=8) :: sjis
  type(nls_locale), allocatable :: locales(:)
  integer(4), allocatable :: codepages(:)
  integer(2) :: units(10)
  integer(4) :: n, i, cp

  call nls_initialize()
  call nlsgetlocale(language, country, cp)
  write(*,'(a,1x,a,1x,i0)') trim(language), trim(country), cp

  call show('English', 'United States')
  call show('German', 'Germany')
  call show('French', 'France')
  call show('Japanese', 'Japan')

  n = nlssetlocale('Klingon')
  write(*,'(a,i0)') 'Klingon: ', n
  n = nlssetlocale('German', 'Mars')
  write(*,'(a,i0)') 'German on Mars: ', n

  locales = nlsenumlocales()
  if (size(locales) < 50) error stop 'too few locales'
  do i = 1, size(locales)
    if (locales(i)%language == 'German' .and. locales(i)%country == 'Germany') then
      write(*,'(a,1x,a,1x,i0,1x,i0)') 'listed', trim(locales(i)%country), locales(i)%ansi_codepage, &
        locales(i)%oem_codepage
    end if
  end do
  codepages = nlsenumcodepages()
  write(*,'(a,3(1x,l1))') 'code pages 437 932 65001:', any(codepages == 437), any(codepages == 932), &
    any(codepages == 65001)

  n = nlssetenvironmentcodepage(932, NLS_CODEPAGE_CONSOLE)
  write(*,'(a,i0,1x,i0)') 'console ', n, nlsgetenvironmentcodepage(NLS_CODEPAGE_CONSOLE)
  sjis = 'A' // achar(130) // achar(160) // achar(136) // achar(159) // 'z'
  units = -1
  n = mbconvertmbtounicode(sjis(1:6), units)
  write(*,'(a,i0,a,10(1x,i0))') 'to Unicode ', n, ':', units
  write(*,'(a,i0,1x,i0)') 'characters ', mblen(sjis(1:6)), mbindex(sjis(1:6), 'z')
  n = mbconvertmbtounicode(sjis(1:6), units(1:10:2))
  write(*,'(a,i0)') 'into a strided section ', n
  n = mbconvertmbtounicode(sjis(4:5), units(1:10:2))
  write(*,'(a,i0,a,4(1x,i0))') 'one character into it ', n, ':', units(1:4)
  units(1:4) = [int(90,2), int(12354,2), int(20124,2), int(65,2)]
  sjis = '########'
  n = mbconvertunicodetomb(units(1:4), sjis)
  write(*,'(a,i0,a,8(1x,i0))') 'back ', n, ':', (iachar(sjis(i:i)), i = 1, 8)
  n = mbconvertunicodetomb(units(1:4), sjis(1:3))
  write(*,'(a,i0)') 'too short ', n
  ! The arrays the enumerations gave are the program's to free.
  deallocate(locales, codepages)

contains

  subroutine show(lang, ctry)
    character(len=*), intent(in) :: lang, ctry
    integer(4) :: k
    k = nlssetlocale(lang, ctry)
    if (k /= 0) then
      write(*,'(a,a,i0)') lang, ' not set: ', k
      return
    end if
    k = nlsformatnumber(out, '1234.567')
    write(*,'(a,a,a,a)') lang, ' | ', out(1:k), ' |'
    k = nlsformatcurrency(out, '-1234.567  ')
    write(*,'(a,a,a,a)') lang, ' | ', out(1:k), ' |'
    k = nlsformatdate(out, 0)
    write(*,'(a,a,a,a)') lang, ' | ', out(1:k), ' |'
    k = nlsformattime(out, 45296)
    write(*,'(a,a,a,a)') lang, ' | ', out(1:k), ' |'
  end subroutine show

end program nls
