! The library's side of the paired benchmarks: each case calls one routine k
! times through the module, the way a program that uses it calls it.
subroutine library_case(id, k, sink)
  use dravport
  implicit none
  integer(4), intent(in) :: id, k
  integer(8), intent(inout) :: sink
  include 'pairs_common.fi'
  integer(4) :: i, r, statb(13), values(9), stime
  real(4) :: x, tarray(2)
  character(len=64) :: text
  character(len=24) :: when
  character(len=1) :: c

  select case (id)
  case (case_irand)
    do i = 1, k
      sink = sink + irand(0)
    end do
  case (case_rand)
    x = 0
    do i = 1, k
      x = x + rand(0)
    end do
    sink = sink + int(x, 8)
  case (case_lnblnk)
    do i = 1, k
      sink = sink + lnblnk(line)
    end do
  case (case_rindex)
    do i = 1, k
      sink = sink + rindex(line, word)
    end do
  case (case_fgetc)
    sink = sink + fseek(unit_read_library, 0, 0)
    do i = 1, k
      sink = sink + fgetc(unit_read_library, c)
    end do
    sink = sink + iachar(c)
  case (case_fputc)
    sink = sink + fseek(unit_write_library, 0, 0)
    do i = 1, k
      sink = sink + fputc(unit_write_library, 'x')
    end do
  case (case_fseek_ftell)
    do i = 1, k
      r = fseek(unit_read_library, mod(i, 4096), 0)
      sink = sink + ftell(unit_read_library) + r
    end do
  case (case_getarg)
    do i = 1, k
      call getarg(1, text)
      sink = sink + iachar(text(1:1))
    end do
  case (case_etime)
    do i = 1, k
      x = etime(tarray)
    end do
    sink = sink + int(x, 8)
  case (case_dtime)
    do i = 1, k
      x = dtime(tarray)
    end do
    sink = sink + int(x, 8)
  case (case_fdate)
    do i = 1, k
      call fdate(when)
      sink = sink + iachar(when(1:1))
    end do
  case (case_ctime)
    stime = 1700000000
    do i = 1, k
      when = ctime(stime + i)
      sink = sink + iachar(when(24:24))
    end do
  case (case_ltime)
    stime = 1700000000
    do i = 1, k
      call ltime(stime + i, values)
      sink = sink + values(1)
    end do
  case (case_secnds)
    x = 0
    do i = 1, k
      x = x + secnds(0.0)
    end do
    sink = sink + int(x, 8)
  case (case_stat)
    do i = 1, k
      sink = sink + stat(read_file, statb) + statb(8)
    end do
  case (case_fstat)
    do i = 1, k
      sink = sink + fstat(unit_read_library, statb) + statb(8)
    end do
  case (case_access)
    do i = 1, k
      sink = sink + access(read_file, 'r')
    end do
  case (case_getenv)
    do i = 1, k
      call getenv(variable, text)
      sink = sink + iachar(text(1:1))
    end do
  case (case_getcwd)
    do i = 1, k
      sink = sink + getcwd(text)
    end do
  case (case_hostnm)
    do i = 1, k
      sink = sink + hostnm(text)
    end do
  end select
end subroutine library_case
