! The program's own READ and WRITE statements and FPUTC, FGETC, FSEEK and
! FTELL take turns on one unit, stream and formatted sequential: every byte
! lands where the last of them left the unit, and FTELL counts them all.
program units_interleave
  use dravport
  implicit none
  integer(4), parameter :: s = 51, q = 52
  character :: c
  character(len=16) :: line

  ! ---- stream access ------------------------------------------------------
  open(s, file='units_interleave.bin', access='stream', form='unformatted', status='replace')
  write(s) 'AB'
  call put(s, 'C')
  write(s) 'DE'
  call expect_position(s, 5, 'after WRITE, FPUTC, WRITE')
  call seek(s, 1, 0)
  call get(s, 'B')
  read(s) c
  if (c /= 'C') call fail('READ after FGETC gives ' // c)
  call put(s, 'd')
  call expect_position(s, 4, 'after the FPUTC over D')
  read(s) c
  if (c /= 'E') call fail('READ after FPUTC gives ' // c)
  call put(s, 'F')
  call seek(s, -1, 1)
  call get(s, 'F')
  write(s) 'G'
  call seek(s, 0, 2)
  call expect_position(s, 7, 'at the end')
  close(s)
  call expect_file('units_interleave.bin', 'ABCdEFG')
  write(*,'(a)') 'stream: ABCdEFG'

  ! ---- formatted sequential access ----------------------------------------
  ! The positions below count a record's end as one byte (a line feed).
  ! Where the run-time ends records with carriage return and line feed
  ! (Windows), this part is left out, with a line that says so.
  if (record_end_length() /= 1) then
    write(*,'(a)') 'formatted: records end in two bytes here, left out'
    stop
  end if
  open(q, file='units_interleave.txt', form='formatted', status='replace')
  write(q,'(a)', advance='no') 'ab'
  call put(q, 'c')
  write(q,'(a)') 'd'
  call expect_position(q, 5, 'after the first record')
  call put(q, 'e')
  call put(q, achar(10))
  write(q,'(a)') 'fgh'
  call expect_position(q, 11, 'after the third record')
  rewind(q)
  read(q,'(a)') line
  if (line /= 'abcd') call fail('the first record reads ' // trim(line))
  call get(q, 'e')
  call expect_position(q, 6, 'after FGETC past the first record')
  call get(q, achar(10))
  read(q,'(a)') line
  if (line /= 'fgh') call fail('the third record reads ' // trim(line))
  call seek(q, 1, 0)
  call get(q, 'b')
  call expect_position(q, 2, 'after FSEEK and FGETC in the first record')
  close(q)
  ! Open for reading only, the program's next READ starts where FSEEK put
  ! the unit, forward and back, and after a READ that read ahead.
  open(q, file='units_interleave.txt', form='formatted', status='old', action='read')
  read(q,'(a)') line
  call seek(q, 1, 0)
  call expect_record(q, 'bcd')
  call seek(q, 8, 0)
  call expect_record(q, 'gh')
  call seek(q, 5, 0)
  call expect_record(q, 'e')
  call seek(q, 2, 0)
  call get(q, 'c')
  call expect_record(q, 'd')
  call expect_position(q, 5, 'after the READ that followed FSEEK and FGETC')
  close(q)
  call expect_file('units_interleave.txt', 'abcd' // achar(10) // 'e' // achar(10) // 'fgh' // achar(10))
  write(*,'(a)') 'formatted: abcd, e, fgh; read back after FSEEK'

contains

  ! The bytes the run-time ends a formatted record with.
  integer(4) function record_end_length()
    integer(4) :: size_of
    open(60, file='units_interleave.eol', form='formatted', status='replace')
    write(60,'(a)') 'x'
    close(60)
    open(60, file='units_interleave.eol', access='stream', form='unformatted', status='old', action='read')
    inquire(60, size=size_of)
    close(60, status='delete')
    record_end_length = size_of - 1
  end function record_end_length

  subroutine put(unit, byte)
    integer(4), intent(in) :: unit
    character, intent(in) :: byte
    if (fputc(unit, byte) /= 0) call fail('FPUTC of ' // byte)
  end subroutine put

  subroutine get(unit, byte)
    integer(4), intent(in) :: unit
    character, intent(in) :: byte
    character :: got
    got = '?'
    if (fgetc(unit, got) /= 0 .or. got /= byte) call fail('FGETC gives ' // got // ', not ' // byte)
  end subroutine get

  subroutine seek(unit, offset, whence)
    integer(4), intent(in) :: unit, offset, whence
    integer(4) :: r
    r = fseek(unit, offset, whence)
  end subroutine seek

  subroutine expect_record(unit, text)
    integer(4), intent(in) :: unit
    character(len=*), intent(in) :: text
    character(len=16) :: got
    got = '?'
    read(unit,'(a)') got
    if (got /= text) call fail('READ after FSEEK gives ' // trim(got) // ', not ' // text)
  end subroutine expect_record

  subroutine expect_position(unit, position, when)
    integer(4), intent(in) :: unit, position
    character(len=*), intent(in) :: when
    character(len=12) :: got
    if (ftell(unit) /= position) then
      write(got,'(i0)') ftell(unit)
      call fail('FTELL ' // when // ' is ' // got)
    end if
  end subroutine expect_position

  ! The file holds exactly the bytes.
  subroutine expect_file(name, bytes)
    character(len=*), intent(in) :: name, bytes
    character(len=len(bytes)) :: held
    integer(4) :: size_of
    open(60, file=name, access='stream', form='unformatted', status='old', action='read')
    inquire(60, size=size_of)
    if (size_of /= len(bytes)) call fail(name // ' has another length')
    read(60) held
    close(60, status='delete')
    if (held /= bytes) call fail(name // ' holds ' // held)
  end subroutine expect_file

  subroutine fail(what)
    character(len=*), intent(in) :: what
    write(*,'(a,a)') 'FAILED: ', what
    error stop 1
  end subroutine fail
end program units_interleave
