! Locales and formatting, the lists of locales and code pages, and
! multibyte (Shift-JIS) text. Formatted texts are in the locale's ANSI code
! page (the euro sign is byte 128 in code page 1252).
subroutine demo_nls()
  use dravport
  implicit none
  character(len=40) :: out
  character(len=64) :: language, country
  character(len=12) :: sjis
  type(nls_locale), allocatable :: locales(:)
  integer(4), allocatable :: codepages(:)
  integer(2) :: units(12)
  integer(4) :: i, k, cp
  character(len=8), parameter :: langs(3) = [character(len=8) :: 'English', 'German', 'French']
  character(len=13), parameter :: ctrys(3) = [character(len=13) :: 'United States', 'Germany', 'France']

  write(*,'(a)') '--- locales (NLSSETLOCALE, NLSGETLOCALE, NLSFORMAT...) ---'
  call nls_initialize()
  call nlsgetlocale(language, country, cp)
  write(*,'(a,a,a,a,a,i0)') '  user locale: ', trim(language), ' (', trim(country), '), ANSI code page ', cp
  do i = 1, size(langs)
    k = nlssetlocale(trim(langs(i)), trim(ctrys(i)))
    write(*,'(a,a,a)', advance='no') '  ', langs(i), ':'
    k = nlsformatnumber(out, '1234567.891')
    write(*,'(1x,a)', advance='no') out(1:k)
    k = nlsformatcurrency(out, '-42.5')
    write(*,'(1x,a)', advance='no') out(1:k)
    k = nlsformatdate(out, 1000000000, 2)
    write(*,'(1x,a)', advance='no') out(1:k)
    k = nlsformattime(out, 1000000000)
    write(*,'(1x,a)') out(1:k)
  end do
  write(*,'(a)') '  (the texts are in each locale''s ANSI code page, 1252 here: the euro sign is byte 128,'
  write(*,'(a)') '   which a UTF-8 terminal cannot show)'
  k = nlssetlocale('English', 'United States')

  locales = nlsenumlocales()
  codepages = nlsenumcodepages()
  write(*,'(a,i0,a,i0,a)') '  ', size(locales), ' locales and ', size(codepages), ' code pages installed; the first:'
  do i = 1, min(3, size(locales))
    write(*,'(4x,a,a,a,a,i0,a,i0)') trim(locales(i)%language), ' (', trim(locales(i)%country), &
      '): ANSI ', locales(i)%ansi_codepage, ', OEM ', locales(i)%oem_codepage
  end do

  write(*,'(a)') '--- Shift-JIS text (MBLEN, MBINDEX, MBCONVERT...) ---'
  k = nlssetenvironmentcodepage(932, NLS_CODEPAGE_CONSOLE)
  sjis = 'Kana ' // achar(131) // achar(65) // achar(131) // achar(67) // ' A'
  write(*,'(a,i0,a,i0)') '  12 bytes, characters: ', mblen(sjis), ', "A" at byte ', mbindex(sjis, 'A')
  k = mbconvertmbtounicode(sjis(1:11), units)
  write(*,'(a,i0,a,12(1x,z4.4))') '  to UTF-16 (', k, ' units):', units(1:max(k, 0))
end subroutine demo_nls
