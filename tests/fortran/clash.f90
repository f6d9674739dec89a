! A program that also calls SLEEP without the module (in a unit of its
! own): the compiler's run-time then links its own getarg_, fdate_, access_,
! ierrno_, hostnm_, qsort_, sleep_ and the like, and the calls through the
! module must still reach the library.
subroutine nap_without_module()
  call sleep(0)
end subroutine nap_without_module

integer(4) function by_value(a, b)
  integer(4), intent(in) :: a, b
  by_value = a - b
end function by_value

program clash
  use dravport
  implicit none
  interface
    integer(4) function by_value(a, b)
      integer(4), intent(in) :: a, b
    end function by_value
  end interface
  character(len=30) :: text
  character(len=4) :: arg
  character(len=256) :: host
  integer(4) :: values(5) = [5, -2, 9, 0, 3]
  integer(4) :: k, r

  call nap_without_module()
  call sleep(0)
  ! An index past the last argument leaves the buffer as it was.
  arg = 'keep'
  call getarg(7, arg)
  write(*,'(a,a)') 'getarg 7: ', arg
  call fdate(text)
  write(*,'(a,l1,l1)') 'fdate: newline in 25, zero bytes after: ', text(25:25) == achar(10), &
      all([(text(k:k) == achar(0), k = 26, 30)])
  r = access('/nonexistent-dir/file', ' ')
  write(*,'(a,i0,a,i0)') 'access missing: ', r, ' ierrno ', ierrno()
  r = hostnm(host)
  write(*,'(a,i0,a,l1)') 'hostnm: ', r, ' named: ', len_trim(host) > 0
  call qsort(values, 5, 4, by_value)
  write(*,'(a,5(1x,i0))') 'qsort:', values
end program clash
