! Environment variables, commands and programs, signals, sleeping, and who
! and where we are.
module demo_process_handlers
  use iso_c_binding, only: c_int
  implicit none
contains
  subroutine demo_on_signal(sig) bind(c)
    integer(c_int), value :: sig
    write(*,'(a,i0)') '  handler called with signal ', sig
  end subroutine demo_on_signal
end module demo_process_handlers

subroutine demo_process()
  use dravport
  use demo_process_handlers
  implicit none
  character(len=60) :: value, name
  character(len=64) :: user, host
  integer(4) :: n, rc
  integer(8) :: old
  logical(4) :: ok

  write(*,'(a)') '--- environment (SETENVQQ, GETENVQQ, GETENV, SCANENV) ---'
  ok = setenvqq('demo_colour=Blue')
  ok = setenvqq('DEMO_SHAPE=Round')
  write(*,'(a,l1)') '  SETENVQQ("demo_colour=Blue") = ', ok
  n = getenvqq('DEMO_COLOUR', value)
  write(*,'(a,i0,a,a,a)') '  GETENVQQ("DEMO_COLOUR") = ', n, ', "', trim(value), '"'
  call getenv('DEMO_SHAPE', value)
  write(*,'(a,a,a)') '  GETENV("DEMO_SHAPE") = "', trim(value), '"'
  write(*,'(a)') '  SCANENV("demo_") walks the names in order, then repeats the last:'
  do n = 1, 3
    call scanenv('demo_', name, value)
    write(*,'(a,a,a,a)') '    ', trim(name), ' = ', trim(value)
  end do

  write(*,'(a)') '--- commands and programs (SYSTEM, SYSTEMQQ, RUNQQ) ---'
  flush(6)
  rc = system('echo "  SYSTEM ran this through /bin/sh and waited"')
  write(*,'(a,i0)') '  SYSTEM returned ', rc
  flush(6)
  rc = runqq('printf', '"  RUNQQ argument: [%s]\n" "two words" plain')
  write(*,'(a,i0)') '  RUNQQ returned the exit code ', rc
  write(*,'(a,i0)') '  RUNQQ of a program not on PATH: ', runqq('no-such-program-here', '')
  write(*,'(a,l1)') '  SYSTEMQQ ran a command that ended with status 0: ', systemqq('true')
  write(*,'(a,i0)') '  SYSTEM returned the status of exit 3: ', system('exit 3')

  write(*,'(a)') '--- signals and sleeping (SIGNALQQ, RAISEQQ, KILL, SLEEPQQ) ---'
  old = signalqq(22_2, demo_on_signal)
  flush(6)
  rc = raiseqq(22)
  write(*,'(a,i0)') '  RAISEQQ(22) returned ', rc
  write(*,'(a,i0)') '  KILL with signal 15 is refused: ', kill(getpid(), 15)
  call sleepqq(50)
  write(*,'(a)') '  slept 50 ms'

  write(*,'(a)') '--- identity (GETPID, GETUID, GETGID, GETLOG, HOSTNM) ---'
  call getlog(user)
  rc = hostnm(host)
  write(*,'(a,a,a,a)') '  user ', trim(user), ', host ', trim(host)
  write(*,'(a,i0,a,i0,a,i0)') '  pid ', getpid(), ', uid ', getuid(), ', gid ', getgid()
end subroutine demo_process
