! A program written the way legacy programs are, changed only in its USE
! line: the routines' special values by their '$' names, the search record
! by its legacy name and components, a GETFILEINFOQQ loop that stops on a
! zero result, NARGS with the command counted, SYSTEM's status, SYSTEMQQ's
! finished command, FDATE as a function. Run in a scratch directory (its
! first argument) with two more arguments.
program legacy
  use dravport
  implicit none
  type(file$info) :: info
  integer(4) :: handle, result, entries, archived, status, n
  integer(2) :: cw, sw
  logical(4) :: ok
  character(len=MAXPATH) :: dir, path
  character(len=24) :: today
  character(len=16) :: line
  character(len=5), parameter :: names(3) = ['a.dat', 'b.dat', 'c.dat']

  n = nargs()
  write(*, '(a,i0,a,i0)') 'nargs ', n, ', arguments ', n - 1
  call getarg(1, dir)
  ok = changedirqq(trim(dir))
  write(*, '(a,l1)') 'changedirqq ', ok

  ! Three ordinary files, then a search that stops when the result is 0.
  do n = 1, 3
    open(10, file=names(n), status='replace')
    write(10, '(a)') 'data'
    close(10)
  end do
  entries = 0
  archived = 0
  handle = FILE$FIRST
  do
    result = getfileinfoqq('*.dat', info, handle)
    if (result == 0) exit
    entries = entries + 1
    if (iand(result, FILE$ARCHIVE) /= 0 .and. iand(result, FILE$DIR) == 0) archived = archived + 1
    if (info%length /= 5 .or. info%permit /= result) write(*, '(a,a)') 'odd entry ', trim(info%name)
  end do
  write(*, '(a,i0,a,i0,a,l1)') 'entries ', entries, ', archive ', archived, &
      ', ended ', handle == FILE$LAST
  handle = FILE$FIRST
  result = getfileinfoqq('*.none', info, handle)
  write(*, '(a,i0,a,l1)') 'no match ', result, ', error handle ', handle == FILE$ERROR

  ! The full path of a name, and IERRNO against the ERR$ values.
  n = fullpathqq('a.dat', path)
  write(*, '(a,l1)') 'fullpathqq ', n > 0 .and. path(n - 5:n) == '/a.dat'
  ok = deldirqq('no-such-folder')
  write(*, '(a,l1,a,l1)') 'deldirqq ', ok, ', ERR$NOENT ', ierrno() == ERR$NOENT

  ! SYSTEM gives the command's status; SYSTEMQQ returns when its command has
  ! finished, true only for status 0.
  status = system('exit 3')
  write(*, '(a,i0)') 'system exit 3: ', status
  status = system('true')
  write(*, '(a,i0)') 'system true: ', status
  ok = systemqq('echo made > made.txt')
  open(11, file='made.txt', status='old')
  read(11, '(a)') line
  close(11, status='delete')
  write(*, '(a,l1,a,a)') 'systemqq ', ok, ', the file holds ', trim(line)
  write(*, '(a,l1)') 'systemqq exit 1: ', systemqq('exit 1')

  ! FDATE as a function: "Sun Sep 16 01:03:52 1973" has its blanks at
  ! 4, 8, 11 and 20 whatever the date.
  today = fdate()
  write(*, '(a,l1)') 'fdate ', len_trim(today) == 24 .and. today(4:4) == ' ' .and. &
      today(8:8) == ' ' .and. today(11:11) == ' ' .and. today(20:20) == ' '

  ! The control word's exception masks and precision, and the status flags
  ! lowered by CLEARSTATUSFPQQ.
  call getcontrolfpqq(cw)
  write(*, '(a,l1)') 'all exceptions masked ', iand(cw, FPCW$MCW_EM) == FPCW$MCW_EM
  cw = ior(iand(cw, not(FPCW$MCW_RC)), FPCW$CHOP)
  call setcontrolfpqq(cw)
  call getcontrolfpqq(cw)
  write(*, '(a,l1)') 'rounding chop ', iand(cw, FPCW$MCW_RC) == FPCW$CHOP
  cw = ior(iand(cw, not(FPCW$MCW_RC)), FPCW$NEAR)
  call setcontrolfpqq(cw)
  call clearstatusfpqq()
  call getstatusfpqq(sw)
  write(*, '(a,l1)') 'status clear ', iand(sw, FPSW$MSW_EM) == 0

  write(*, '(a,i0,1x,i0,1x,i0)') 'signals ', SIG$INT, SIG$FPE, SIG$TERM
  result = delfilesqq('*.dat')
  write(*, '(a,i0)') 'delfilesqq ', result
end program legacy
