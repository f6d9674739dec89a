! The unit routines' process-ending paths, one per run, chosen by the first
! argument: seek (whence 3), notopen (FGETC on a unit never opened),
! negative (FPUTC on unit -3), flush (FLUSH on a unit never opened).
program units_fail
  use dravport
  implicit none
  character(len=16) :: what
  character :: c
  integer(4) :: r

  call getarg(1, what)
  open(30, file='units_fail.bin', access='stream', form='unformatted', status='replace')
  write(30) 'abc'
  write(*,'(a)') 'before ' // trim(what)
  select case (what)
  case ('seek')
    r = fseek(30, 0, 3)
  case ('notopen')
    r = fgetc(77, c)
  case ('negative')
    r = fputc(-3, 'a')
  case ('flush')
    call flush(77)
  end select
  write(*,'(a)') 'not reached'
end program units_fail
