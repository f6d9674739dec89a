! A legacy program's units, some with the module and some without.
module helpers
  use dravport
  private                  ! the library's names stay inside
  public :: show_date
contains
  subroutine show_date()
    character(len=24) :: d
    call fdate(d)          ! covered: the module's host uses dravport
    print *, d
  end subroutine show_date
end module helpers

subroutine count_args(n)
  integer :: n
  character(len=8) :: first
  n = iargc()              ! no module: the compiler's built-ins
  call getarg(1, first)
end subroutine count_args

integer function files_here()
  integer(4) :: handle
  character(len=300) :: name
  handle = -1
  ! A routine only the library has: an external procedure.
  files_here = getfileinfoqq('*', name, handle)
end function files_here

program legacy
  use helpers
  implicit none
  interface
    subroutine getarg(i, s)   ! an interface: the library's routine
      integer :: i
      character(len=*) :: s
    end subroutine getarg
  end interface
  integer, external :: system
  character(len=80) :: arg
  integer :: n
  call getarg(1, arg)
  call count_args(n)
  print *, 'call getarg(2, arg) in a string is not a call'
  n = system('true')
end program legacy
