! RUNQQ, SYSTEM and SYSTEMQQ run a program of the current directory that is
! named without a directory, before anything of the same name along PATH:
! the program "tool" this test writes into a scratch directory of its own,
! where it also puts a "printf" that must not be run in place of the
! shell's. Checks itself: any wrong result ends it with ERROR STOP.
program process_here
  use dravport
  implicit none
  character(len=256) :: dir, here
  character(len=80) :: line
  integer(4) :: unit, rc

  call getenv('DRAVPORT_TEST_DIR', dir)
  here = trim(dir) // '/process_here.d'
  rc = system('rm -rf ' // trim(here) // ' && mkdir ' // trim(here))
  if (rc /= 0) error stop 'scratch directory'
  if (.not. changedirqq(trim(here))) error stop 'CHANGEDIRQQ'
  ! Nothing of the current directory along PATH.
  if (.not. setenvqq('PATH=/usr/bin:/bin')) error stop 'SETENVQQ'

  ! tool writes its arguments into tool.out and ends with its first one.
  open(newunit=unit, file='tool', status='replace')
  write(unit, '(a)') '#!/bin/sh', 'echo "ran $*" > tool.out', 'exit $1'
  close(unit)
  open(newunit=unit, file='printf', status='replace')
  write(unit, '(a)') '#!/bin/sh', 'echo "wrong printf" > tool.out', 'exit 9'
  close(unit)
  if (system('chmod +x tool printf') /= 0) error stop 'chmod'

  rc = runqq('tool', '7 from runqq')
  if (rc /= 7) error stop 'RUNQQ status'
  call expect('ran 7 from runqq')
  rc = system('tool 3 from system')
  if (rc /= 3) error stop 'SYSTEM status'
  call expect('ran 3 from system')
  if (.not. systemqq('tool 0 from systemqq')) error stop 'SYSTEMQQ status'
  call expect('ran 0 from systemqq')
  ! A built-in command of the shell stays the shell's.
  if (system('printf "builtin\n" > tool.out') /= 0) error stop 'SYSTEM printf'
  call expect('builtin')

  if (.not. changedirqq(trim(dir))) error stop 'CHANGEDIRQQ back'
  rc = system('rm -rf ' // trim(here))
  write(*,'(a)') 'programs of the current directory ok'

contains

  subroutine expect(text)
    character(len=*), intent(in) :: text
    integer(4) :: u
    open(newunit=u, file='tool.out', status='old', action='read')
    read(u, '(a)') line
    close(u, status='delete')
    if (line /= text) then
      write(*,'(2a)') 'got: ', trim(line)
      error stop 'output'
    end if
  end subroutine expect

end program process_here
