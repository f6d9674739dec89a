! Environment, commands, programs, signals and identity through the module.
! Checks itself: any wrong result ends it with ERROR STOP. Its argument names
! the system ("linux" or "windows"): the command interpreter and the
! environment's tables differ.
module process_handlers
  use iso_c_binding, only: c_int
  implicit none
  integer :: caught = 0
contains
  subroutine on_signal(sig) bind(c)
    integer(c_int), value :: sig
    caught = sig
  end subroutine on_signal
end module process_handlers

program process
  use dravport
  use process_handlers
  implicit none
  character(len=20) :: value
  character(len=40) :: name, val, line
  character(len=128) :: dir, host, user, expected
  integer(4) :: n, rc, unit
  integer(8) :: old
  logical(4) :: ok
  integer(2) :: sigterm = 15
  character(len=10) :: os
  logical :: windows

  call getarg(1, os)
  windows = os == 'windows'

  ! ---- environment ----
  ok = setenvqq('dravport_demo_var=Hello World')
  if (.not. ok) error stop 'SETENVQQ failed'
  n = getenvqq('DRAVPORT_DEMO_VAR', value)
  if (n /= 11 .or. value /= 'Hello World') error stop 'GETENVQQ'
  if (.not. windows) then
    ! One table on Linux; on Windows GETENV reads the C run-time's own copy,
    ! which SETENVQQ does not change.
    call getenv('DRAVPORT_DEMO_VAR', value)
    if (value /= 'Hello World') error stop 'GETENV'
  end if
  ok = setenvqq('DRAVPORT_DEMO_VAR2=second')
  call scanenv('DRAVPORT_DEMO_', name, val)
  if (name /= 'DRAVPORT_DEMO_VAR' .or. val /= 'Hello World') error stop 'SCANENV 1'
  call scanenv('DRAVPORT_DEMO_', name, val)
  if (name /= 'DRAVPORT_DEMO_VAR2' .or. val /= 'second') error stop 'SCANENV 2'
  ok = setenvqq('DRAVPORT_DEMO_VAR=')
  if (getenvqq('DRAVPORT_DEMO_VAR', value) /= 0 .or. ierrno() /= 2) error stop 'removal'
  write(*,'(a)') 'environment ok'

  ! ---- a command with SYSTEM, a program with RUNQQ ----
  call getenv('DRAVPORT_TEST_DIR', dir)
  ! A command both interpreters run alike.
  rc = system('echo from the shell> ' // trim(dir) // '/process_system.txt')
  if (rc /= 0) error stop 'SYSTEM'
  open(newunit=unit, file=trim(dir) // '/process_system.txt', status='old')
  read(unit, '(a)') line
  close(unit, status='delete')
  if (line /= 'from the shell') error stop 'SYSTEM output'
  ! The command's own status; SYSTEMQQ is true for status 0 only.
  if (system('exit 3') /= 3) error stop 'SYSTEM status'
  if (systemqq('exit 1')) error stop 'SYSTEMQQ status'
  if (.not. systemqq('exit 0')) error stop 'SYSTEMQQ success'
  flush(6)
  if (windows) then
    if (runqq('cmd', '/c "exit 5"') /= 5) error stop 'RUNQQ exit code'
  else
    rc = runqq('printf', '"[%s]\n" "two words" a\"b')
    if (rc /= 0) error stop 'RUNQQ'
    if (runqq('sh', '-c "exit 5"') /= 5) error stop 'RUNQQ exit code'
  end if
  if (runqq('dravport-not-a-program', '') /= -1) error stop 'RUNQQ not found'
  write(*,'(a)') 'commands ok'

  ! ---- signals ----
  old = signalqq(sigterm, on_signal)
  if (raiseqq(15) /= 0 .or. caught /= 15) error stop 'SIGNALQQ/RAISEQQ'
  if (signalqq(9_2, on_signal) /= -1) error stop 'SIGNALQQ 9'
  if (kill(getpid(), 15) /= 1004) error stop 'KILL 15'
  call sleepqq(10)
  call sleep(0)
  ! The error mode takes a LOGICAL or an INTEGER.
  call seterrormodeqq(.true.)
  call seterrormodeqq(0)
  write(*,'(a)') 'signals ok'

  ! ---- user and host ----
  call getlog(user)
  if (hostnm(host) /= 0) error stop 'HOSTNM'
  if (hostnam(host) /= 0) error stop 'HOSTNAM'
  if (windows) then
    rc = system('echo %USERNAME%> ' // trim(dir) // '/process_user.txt')
    rc = system('echo %COMPUTERNAME%>> ' // trim(dir) // '/process_user.txt')
  else
    rc = system('(logname 2>/dev/null || id -un) > ' // trim(dir) // '/process_user.txt; uname -n >> ' &
                // trim(dir) // '/process_user.txt')
  end if
  open(newunit=unit, file=trim(dir) // '/process_user.txt', status='old')
  read(unit, '(a)') expected
  if (user /= expected) error stop 'GETLOG'
  read(unit, '(a)') expected
  if (host /= expected) error stop 'HOSTNM name'
  close(unit, status='delete')
  write(*,'(a,a,a,a)') 'user ', trim(user), ' on host ', trim(host)
  write(*,'(a,i0,a,i0,a,i0)') 'pid ', getpid(), ' uid ', getuid(), ' gid ', getgid()
end program process
