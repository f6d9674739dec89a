! One side of the paired benchmarks, compiled twice: with LIBRARY_SIDE
! defined it calls the library's routines through the module (the
! subroutine library_case), without it the compiler's own routines of the
! same names (gfortran_case: no module, so the names are the compiler's
! intrinsics), or the compiler's statements for the same job. Each case
! calls its routine k times. A compiler whose library lacks the routines
! (flang) builds the statement cases alone on its side.
#ifdef LIBRARY_SIDE
#define SIDE_CASE library_case
#define UNIT_READ unit_read_library
#define UNIT_WRITE unit_write_library
#define UNIT_TEXT_READ unit_text_read_library
#define UNIT_TEXT_WRITE unit_text_write_library
#define STIME_KIND 4
! The library's routines serve the statement cases too.
#define FGETC_CASES case_fgetc, case_fgetc_sequential, case_fgetc_read, case_fgetc_read_sequential
#define FPUTC_CASES case_fputc, case_fputc_sequential, case_fputc_write, case_fputc_write_sequential
#define FSEEK_CASES case_fseek_ftell, case_fseek_ftell_sequential, case_fseek_ftell_pos
#else
#define SIDE_CASE gfortran_case
#define UNIT_READ unit_read_gfortran
#define UNIT_WRITE unit_write_gfortran
#define UNIT_TEXT_READ unit_text_read_gfortran
#define UNIT_TEXT_WRITE unit_text_write_gfortran
#define STIME_KIND 8
#define FGETC_CASES case_fgetc, case_fgetc_sequential
#define FPUTC_CASES case_fputc, case_fputc_sequential
#define FSEEK_CASES case_fseek_ftell, case_fseek_ftell_sequential
#endif
subroutine SIDE_CASE(id, k, sink)
#ifdef LIBRARY_SIDE
  use dravport
#endif
  implicit none
  integer(4), intent(in) :: id, k
  integer(8), intent(inout) :: sink
  include 'pairs_common.fi'
  integer(4) :: i, r, statb(13), values(9)
  integer(STIME_KIND) :: stime
  real(4) :: x, tarray(2)
  character(len=64) :: text
  character(len=24) :: when
  character(len=1) :: c
  integer(4) :: reading, writing
  integer(8) :: position

  ! The byte cases on a stream unit, or again on a formatted sequential one.
  reading = UNIT_READ
  writing = UNIT_WRITE
  if (id == case_fgetc_sequential .or. id == case_fputc_sequential .or. &
      id == case_fseek_ftell_sequential .or. id == case_fgetc_read_sequential .or. &
      id == case_fputc_write_sequential) then
    reading = UNIT_TEXT_READ
    writing = UNIT_TEXT_WRITE
  end if

  select case (id)
#ifndef LIBRARY_SIDE
  case (case_fgetc_read)
    rewind(reading)
    do i = 1, k
      read(reading, iostat=r) c
      sink = sink + r
    end do
    sink = sink + iachar(c)
  case (case_fgetc_read_sequential)
    rewind(reading)
    do i = 1, k
      read(reading, '(a1)', advance='no', iostat=r) c
      sink = sink + r
    end do
    sink = sink + iachar(c)
  case (case_fputc_write)
    rewind(writing)
    do i = 1, k
      write(writing, iostat=r) 'x'
      sink = sink + r
    end do
  case (case_fputc_write_sequential)
    rewind(writing)
    do i = 1, k
      write(writing, '(a1)', advance='no', iostat=r) 'x'
      sink = sink + r
    end do
  case (case_fseek_ftell_pos)
    do i = 1, k
      read(reading, pos=mod(i, 4096) + 1, iostat=r)
      inquire(unit=reading, pos=position)
      sink = sink + position + r
    end do
#endif
#if defined(LIBRARY_SIDE) || !defined(__flang__)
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
      scanned(7:7) = achar(32 + iand(i, 1))
#ifdef LIBRARY_SIDE
      sink = sink + lnblnk(scanned(1:scanned_len))
#else
      sink = sink + len_trim(scanned(1:scanned_len))
#endif
    end do
  case (case_rindex)
    do i = 1, k
      scanned(7:7) = achar(32 + iand(i, 1))
#ifdef LIBRARY_SIDE
      sink = sink + rindex(scanned(1:scanned_len), word)
#else
      sink = sink + index(scanned(1:scanned_len), word, back=.true.)
#endif
    end do
  case (FGETC_CASES)
    call rewind_unit(reading)
    do i = 1, k
      sink = sink + fgetc(reading, c)
    end do
    sink = sink + iachar(c)
  case (FPUTC_CASES)
    call rewind_unit(writing)
    do i = 1, k
      sink = sink + fputc(writing, 'x')
    end do
  case (FSEEK_CASES)
    do i = 1, k
#ifdef LIBRARY_SIDE
      r = fseek(reading, mod(i, 4096), 0)
#else
      call fseek(reading, mod(i, 4096), 0, r)
#endif
      sink = sink + ftell(reading) + r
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
    do i = 1, k
      call ltime(1700000000 + i, values)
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
      sink = sink + fstat(UNIT_READ, statb) + statb(8)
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
#endif
  end select

contains

  ! Back to the start of the file, through the same side's FSEEK.
  subroutine rewind_unit(unit)
    integer(4), intent(in) :: unit
#ifdef LIBRARY_SIDE
    sink = sink + fseek(unit, 0, 0)
#elif !defined(__flang__)
    call fseek(unit, 0, 0)
#else
    rewind(unit)
#endif
  end subroutine rewind_unit
end subroutine SIDE_CASE
