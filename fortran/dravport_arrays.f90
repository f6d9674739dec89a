! The routines of the dravport module with array arguments and array
! results, where the library takes gfortran's own array descriptors: plain
! explicit interfaces of the external procedures. (The module dravport
! makes these its own.)
module dravport_arrays
  implicit none

  include 'nls_locale.inc'

  interface
    integer(4) function mbconvertmbtounicode(mbstr, unistr, flags)
      character(len=*), intent(in) :: mbstr
      integer(2), intent(inout) :: unistr(:)
      integer(4), intent(in), optional :: flags
    end function mbconvertmbtounicode

    integer(4) function mbconvertunicodetomb(unistr, mbstr, flags)
      integer(2), intent(in) :: unistr(:)
      character(len=*), intent(inout) :: mbstr
      integer(4), intent(in), optional :: flags
    end function mbconvertunicodetomb

    ! The array results come back through the compiler's own descriptor of
    ! an allocatable result, which the library fills with malloc'd storage.
    function nlsenumcodepages() result(codepages)
      integer(4), allocatable :: codepages(:)
    end function nlsenumcodepages

    function nlsenumlocales() result(locales)
      import :: nls_locale
      type(nls_locale), allocatable :: locales(:)
    end function nlsenumlocales
  end interface
end module dravport_arrays
