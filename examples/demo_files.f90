! Directories, drives, paths, file search and information, renaming and
! deletion, in a scratch directory that the demo makes and removes.
subroutine demo_files()
  use dravport
  implicit none
  character(len=512) :: home, here
  character(len=8) :: drive
  character(len=64) :: dir, name, ext
  character(len=26) :: drives
  type(file_info) :: info
  integer(4) :: handle, attr, n, u
  integer(8) :: total, avail
  character(len=*), parameter :: scratch = 'dravport_demo_files'

  write(*,'(a)') '--- directories and drives (GETCWD, GETDRIVESQQ, GETDRIVESIZEQQ) ---'
  if (getcwd(home) /= 0) return
  drives = getdrivesqq()
  write(*,'(a,a,a)') '  GETDRIVESQQ() = "', drives, '"'
  if (getdrivesizeqq(' ', total, avail)) &
      write(*,'(a,i0,a,i0,a)') '  current drive: ', total / 1048576, ' MiB, ', avail / 1048576, ' MiB free'

  write(*,'(a)') '--- MAKEDIRQQ, CHANGEDIRQQ, GETDRIVEDIRQQ ---'
  write(*,'(a,l1)') '  MAKEDIRQQ(scratch): ', makedirqq(scratch)
  write(*,'(a,l1)') '  CHANGEDIRQQ(scratch): ', changedirqq(scratch)
  here = ' '
  n = getdrivedirqq(here)
  write(*,'(a,a)') '  now in ...', here(max(1, n - len(scratch)):n)

  open(newunit=u, file='report.dat', status='replace')
  write(u,'(a)') 'results'
  close(u)
  open(newunit=u, file='notes.txt', status='replace')
  write(u,'(a)') 'notes'
  close(u)

  write(*,'(a)') '--- GETFILEINFOQQ over *.* ---'
  handle = -1
  do
    attr = getfileinfoqq('*.*', info, handle)
    if (handle < 0) exit
    if (info%name(1:1) == '.') cycle
    write(*,'(2x,a,a,i0,a,i0)') info%name(1:12), ' size ', info%size, ' attributes ', attr
  end do

  write(*,'(a)') '--- SPLITPATHQQ ---'
  n = splitpathqq('c:\work\data.old\run.out', drive, dir, name, ext)
  write(*,'(a,a,a,a,a,a,a,a,a,i0)') '  c:\work\data.old\run.out: drive ', trim(drive), ', dir ', trim(dir), &
      ', name ', trim(name), ', ext ', trim(ext), ', result ', n

  write(*,'(a)') '--- RENAMEFILEQQ, SETFILEACCESSQQ, DELFILESQQ ---'
  write(*,'(a,l1)') '  RENAMEFILEQQ(notes.txt, report.dat): ', renamefileqq('notes.txt', 'report.dat')
  write(*,'(a,i0,a)') '    (errno ', ierrno(), ': it never replaces a file)'
  write(*,'(a,l1)') '  SETFILEACCESSQQ(report.dat, read-only): ', setfileaccessqq('report.dat', 1)
  write(*,'(a,i0)') '  DELFILESQQ(*.*) deletes the ordinary files only: ', delfilesqq('*.*')
  write(*,'(a,l1)') '  SETFILEACCESSQQ(report.dat, writable): ', setfileaccessqq('report.dat', 0)
  write(*,'(a,i0)') '  UNLINK(report.dat): ', unlink('report.dat')
  write(*,'(a,l1)') '  CHANGEDIRQQ back: ', changedirqq(home)
  write(*,'(a,l1)') '  DELDIRQQ(scratch): ', deldirqq(scratch)
end subroutine demo_files
