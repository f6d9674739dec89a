! Paired benchmarks: each routine of the library that the compiler's own
! library also offers, timed against the compiler's routine in the same
! run. Each round times one loop of calls on each side, the side that goes
! first alternating; the result is the median time per call on each side
! and the median of the rounds' ratios (library / compiler), which two loops
! close in time give even on a busy machine. One line per case, fields split by
! '|': name (with the text's size for the long-text scans), the compiler's
! routine, library ns, compiler ns, ratio, calls per loop. The first argument is the text GETARG fetches; the program works
! in files of the current directory. Built by a compiler whose library has
! none of these routines (flang), it runs only the byte cases against the
! compiler's own READ and WRITE statements.
program pairs
  use, intrinsic :: iso_fortran_env, only: compiler_version
  implicit none
  include 'pairs_common.fi'
  integer(4), parameter :: rounds = 41
  character(len=20), parameter :: names(case_count) = [character(len=20) :: &
      'IRAND', 'RAND', 'LNBLNK', 'RINDEX', 'FGETC', 'FPUTC', 'FSEEK+FTELL', 'GETARG', &
      'ETIME', 'DTIME', 'FDATE', 'CTIME', 'LTIME', 'SECNDS', 'STAT', 'FSTAT', 'ACCESS', &
      'GETENV', 'GETCWD', 'HOSTNM', 'FGETC seq', 'FPUTC seq', 'FSEEK+FTELL seq', 'FGETC by READ', &
      'FPUTC by WRITE', 'FSEEK+FTELL by POS=', 'FGETC seq by READ', 'FPUTC seq by WRITE']
  character(len=20), parameter :: references(case_count) = [character(len=20) :: &
      'IRAND', 'RAND', 'LEN_TRIM', 'INDEX(BACK=.TRUE.)', 'FGETC', 'FPUTC', 'FSEEK+FTELL', &
      'GETARG', 'ETIME', 'DTIME', 'FDATE', 'CTIME', 'LTIME', 'SECNDS', 'STAT', 'FSTAT', &
      'ACCESS', 'GETENV', 'GETCWD', 'HOSTNM', 'FGETC', 'FPUTC', 'FSEEK+FTELL', 'READ of one byte', &
      'WRITE of one byte', 'READ(POS=)+INQUIRE', 'READ(''(A1)'')', 'WRITE(''(A1)'')']
  integer(8) :: sink
  integer(4) :: id, s, first

  line = 'needle' // repeat('x', 60)
  word = 'needle'
  scanned = word
  call make_files()
  sink = 0
  first = 1
  if (index(compiler_version(), 'flang') > 0) first = first_statement_case
  do id = first, case_count
    if (id == case_lnblnk .or. id == case_rindex) then
      ! The long-text scans at each size, the size after the name.
      do s = 1, size(scanned_sizes)
        scanned_len = scanned_sizes(s)
        call run_case(id, trim(names(id)) // ' ' // size_name(scanned_len))
      end do
    else
      call run_case(id, trim(names(id)))
    end if
  end do
  if (sink == 42) write(*, *) sink

contains

  ! Times one case in rounds and writes its line.
  subroutine run_case(id, name)
    integer(4), intent(in) :: id
    character(len=*), intent(in) :: name
    real(8) :: library(rounds), compiler(rounds)
    integer(4) :: k, r
    k = calibrate(id)
    do r = 1, rounds
      if (mod(r, 2) == 1) then
        library(r) = per_call(.true., id, k)
        compiler(r) = per_call(.false., id, k)
      else
        compiler(r) = per_call(.false., id, k)
        library(r) = per_call(.true., id, k)
      end if
    end do
    write(*, '(a,"|",a,"|",f0.1,"|",f0.1,"|",f0.3,"|",i0)') name, trim(references(id)), &
        median(library), median(compiler), median(library / compiler), k
  end subroutine run_case

  ! '1 KB', '1 MB', '10 MB': a size in bytes as the report names it.
  function size_name(bytes) result(name)
    integer(4), intent(in) :: bytes
    character(len=:), allocatable :: name
    character(len=12) :: digits
    if (bytes >= 1048576) then
      write(digits, '(i0," MB")') bytes / 1048576
    else
      write(digits, '(i0," KB")') bytes / 1024
    end if
    name = trim(digits)
  end function size_name


  subroutine make_files()
    character(len=8) :: block
    integer(4) :: i
    block = 'abcdefgh'
    open(30, file=read_file, access='stream', form='unformatted', status='replace')
    do i = 1, read_bytes / 8
      write(30) block
    end do
    close(30)
    call copy_file(read_file, compiler_read_file)
    open(unit_read_library, file=read_file, access='stream', form='unformatted', status='old', action='read')
    open(unit_read_gfortran, file=compiler_read_file, access='stream', form='unformatted', status='old', &
        action='read')
    open(unit_write_library, file='pairs_write_library.bin', access='stream', form='unformatted', &
        status='replace')
    open(unit_write_gfortran, file='pairs_write_compiler.bin', access='stream', form='unformatted', &
        status='replace')
    ! The same bytes as lines of a formatted sequential file.
    open(30, file=text_file, form='formatted', status='replace')
    do i = 1, read_bytes / 64
      write(30, '(a)') repeat(block, 7) // 'abcdef'
    end do
    close(30)
    call copy_file(text_file, compiler_text_file)
    open(unit_text_read_library, file=text_file, form='formatted', status='old', action='read')
    open(unit_text_read_gfortran, file=compiler_text_file, form='formatted', status='old', action='read')
    open(unit_text_write_library, file='pairs_write_library.txt', form='formatted', status='replace')
    open(unit_text_write_gfortran, file='pairs_write_compiler.txt', form='formatted', status='replace')
  end subroutine make_files

  ! A copy of a file, byte for byte.
  subroutine copy_file(from, to)
    character(len=*), intent(in) :: from, to
    character(len=:), allocatable :: bytes
    integer(4) :: size_of
    open(31, file=from, access='stream', form='unformatted', status='old', action='read')
    inquire(unit=31, size=size_of)
    allocate(character(len=size_of) :: bytes)
    read(31) bytes
    close(31)
    open(31, file=to, access='stream', form='unformatted', status='replace')
    write(31) bytes
    close(31)
  end subroutine copy_file

  ! Nanoseconds per call of one loop of k calls on one side.
  real(8) function per_call(on_library, id, k)
    logical, intent(in) :: on_library
    integer(4), intent(in) :: id, k
    integer(8) :: t0, t1, rate
    call system_clock(t0, rate)
    if (on_library) then
      call library_case(id, k, sink)
    else
      call gfortran_case(id, k, sink)
    end if
    call system_clock(t1)
    per_call = real(t1 - t0, 8) * (1.0d9 / real(rate, 8)) / real(k, 8)
  end function per_call

  ! Calls per loop: doubled until a loop on the slower side takes 1 ms, at
  ! most half the read file (the byte cases never reach its end).
  integer(4) function calibrate(id)
    integer(4), intent(in) :: id
    real(8) :: t
    calibrate = 16
    t = per_call(.true., id, calibrate) + per_call(.false., id, calibrate)  ! first calls set up
    do
      t = max(per_call(.true., id, calibrate), per_call(.false., id, calibrate)) * calibrate
      if (t >= 1.0d6 .or. calibrate >= read_bytes / 2) exit
      calibrate = calibrate * 2
    end do
  end function calibrate

  real(8) function median(v)
    real(8), intent(in) :: v(:)
    real(8) :: s(size(v)), x
    integer(4) :: i, j
    s = v
    do i = 2, size(s)
      x = s(i)
      j = i - 1
      do while (j >= 1)
        if (s(j) <= x) exit
        s(j + 1) = s(j)
        j = j - 1
      end do
      s(j + 1) = x
    end do
    median = s((size(s) + 1) / 2)
  end function median
end program pairs
