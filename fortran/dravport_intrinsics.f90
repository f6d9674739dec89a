! The library's routines whose names Fortran itself, or the compilers, give
! other meanings: a program that says "use dravport_intrinsics" calls the
! library's NOT, ISHFT, LEADZ, POPCNT, POPPAR, LSHIFT, RSHIFT, SHIFTL,
! SHIFTR, DSHIFTL, DSHIFTR, AMOD, DMOD, IABS and IFIX in place of the
! compiler's. "use dravport" alone leaves those names to the compiler.
!
! What differs: the operands are INTEGER(4) (INTEGER(2) too for NOT, ISHFT
! and IABS, INTEGER(8) for DSHIFTL and DSHIFTR); ISHFT, LSHIFT, SHIFTL and
! SHIFTR shift left by the low five bits of the count (RSHIFT and SHIFTR
! right), so -1 acts as 31; IABS of an INTEGER(2) is an INTEGER(4); IFIX
! beyond the INTEGER(4) range gives the nearest end of it (errno 34).
module dravport_intrinsics
  use dravport, only: inot, iishft, jabs
  implicit none

  interface
    integer(4) function leadz(x) bind(C, name='LEADZ')
      integer(4), intent(in) :: x
    end function leadz
    integer(4) function popcnt(x) bind(C, name='POPCNT')
      integer(4), intent(in) :: x
    end function popcnt
    integer(4) function poppar(x) bind(C, name='POPPAR')
      integer(4), intent(in) :: x
    end function poppar
    integer(4) function lshift(x, n) bind(C, name='LSHIFT')
      integer(4), intent(in) :: x
      integer(4), intent(in) :: n
    end function lshift
    integer(4) function shiftl(x, n) bind(C, name='SHIFTL')
      integer(4), intent(in) :: x
      integer(4), intent(in) :: n
    end function shiftl
    integer(4) function shiftr(x, n) bind(C, name='SHIFTR')
      integer(4), intent(in) :: x
      integer(4), intent(in) :: n
    end function shiftr
    integer(4) function rshift(x, n) bind(C, name='RSHIFT')
      integer(4), intent(in) :: x
      integer(4), intent(in) :: n
    end function rshift
    integer(8) function dshiftl(a, b, n) bind(C, name='DSHIFTL')
      integer(8), intent(in) :: a
      integer(8), intent(in) :: b
      integer(4), intent(in) :: n
    end function dshiftl
    integer(8) function dshiftr(a, b, n) bind(C, name='DSHIFTR')
      integer(8), intent(in) :: a
      integer(8), intent(in) :: b
      integer(4), intent(in) :: n
    end function dshiftr
    real(4) function amod(a, p) bind(C, name='AMOD')
      real(4), intent(in) :: a
      real(4), intent(in) :: p
    end function amod
    real(8) function dmod(a, p) bind(C, name='DMOD')
      real(8), intent(in) :: a
      real(8), intent(in) :: p
    end function dmod
    integer(4) function ifix(x) bind(C, name='IFIX')
      real(4), intent(in) :: x
    end function ifix
  end interface

  interface not
    integer(4) function not(x) bind(C, name='NOT')
      integer(4), intent(in) :: x
    end function not
    procedure inot
  end interface not

  interface ishft
    integer(4) function ishft(x, n) bind(C, name='ISHFT')
      integer(4), intent(in) :: x
      integer(4), intent(in) :: n
    end function ishft
    procedure iishft
  end interface ishft

  interface iabs
    integer(4) function iabs(x) bind(C, name='IABS')
      integer(2), intent(in) :: x
    end function iabs
    procedure jabs
  end interface iabs
end module dravport_intrinsics
