! Output the program writes before it runs a command or a program comes
! before the child's when its output goes to a file (where the run-time and
! the C streams hold it in their buffers). The program runs itself through
! SYSTEM with its output redirected to a file, and shows the file. It is
! told its system: it runs the command interpreter as a program with RUNQQ.
program process_order
  use dravport
  implicit none
  character(len=16) :: system_name, role
  character(len=512) :: exe, dir, line
  integer :: unit, ios
  integer(4) :: rc
  logical(4) :: ok
  call get_command_argument(1, system_name)
  call get_command_argument(2, role)
  if (role == 'child') then
    write(*,'(a)') 'program: before SYSTEM'
    rc = system('echo command: SYSTEM')
    write(*,'(a)') 'program: before SYSTEMQQ'
    ok = systemqq('echo command: SYSTEMQQ')
    write(*,'(a)') 'program: before RUNQQ'
    if (system_name == 'windows') then
      rc = runqq('cmd', '/c echo command: RUNQQ')
    else
      rc = runqq('sh', '-c "echo command: RUNQQ"')
    end if
    write(*,'(a,i0,1x,l1)') 'program: end ', rc, ok
    ! A command from a function in an output statement's list: the unit is
    ! the statement's while it runs.
    write(*,'(a,i0)') 'program: SYSTEM within a WRITE statement: ', system('exit 2')
    stop
  end if
  call get_command_argument(0, exe)
  call get_environment_variable('DRAVPORT_TEST_DIR', dir)
  rc = system(trim(exe) // ' ' // trim(system_name) // ' child > ' // trim(dir) // '/process_order.txt')
  if (rc /= 0) error stop 'SYSTEM'
  open(newunit=unit, file=trim(dir) // '/process_order.txt', status='old')
  do
    read(unit, '(a)', iostat=ios) line
    if (ios /= 0) exit
    write(*,'(a)') trim(line)
  end do
  close(unit, status='delete')
end program process_order
