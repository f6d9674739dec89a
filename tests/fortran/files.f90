! Directories, listing, path splitting, renaming and deletion through the
! module, in a tree of its own below the directory named by argument 1.
program files_e2e
  use dravport
  use iso_c_binding, only: c_intptr_t
  implicit none
  character(len=512) :: base, home
  type(file_info) :: info
  integer(4) :: handle, attr, n, i, stamp
  integer(c_intptr_t) :: handle8
  character(len=40) :: found(10)
  integer(4) :: sizes(10), attrs(10)
  character(len=8) :: drive
  character(len=40) :: dir, name, ext

  call getarg(1, base)
  if (getcwd(home) /= 0) error stop 'getcwd'
  call clean(trim(base))

  write(*,'(a)') '--- directories'
  write(*,'(a,l1)') 'MAKEDIRQQ tree:       ', makedirqq(trim(base))
  write(*,'(a,l1)') 'MAKEDIRQQ again:      ', makedirqq(trim(base))
  write(*,'(a,i0)') '  errno ', ierrno()
  write(*,'(a,l1)') 'CHANGEDIRQQ tree:     ', changedirqq(trim(base) // '   ')
  write(*,'(a,l1)') 'MAKEDIRQQ sub:        ', makedirqq('sub')
  call make_file('a.dat', 'hello')
  call make_file('b.dat', 'hi')
  call make_file('c.txt', 'text')
  call make_file('sub\inner.dat', 'x')

  write(*,'(a)') '--- GETFILEINFOQQ *.DAT (case ignored)'
  n = 0
  handle = -1
  do
    attr = getfileinfoqq('*.DAT', info, handle)
    if (handle < 0) exit
    n = n + 1
    found(n) = info%name(1:40)
    sizes(n) = info%size
    attrs(n) = attr
  end do
  call sort(n)
  do i = 1, n
    write(*,'(2x,a,a,i0,a,i0)') found(i)(1:8), ' size ', sizes(i), ' attributes ', attrs(i)
  end do
  write(*,'(a,i0,a,i0,a,i0)') 'entries ', n, ', handle ', handle, ', last error ', getlasterrorqq()

  write(*,'(a)') '--- GETFILEINFOQQ * with an address-sized handle: directories'
  handle8 = -1
  do
    attr = getfileinfoqq('*', info, handle8)
    if (handle8 < 0) exit
    if (iand(attr, 16) /= 0 .and. info%name(1:1) /= '.') write(*,'(2x,a,a,i0)') trim(info%name), ' attributes ', attr
  end do
  handle = -1
  attr = getfileinfoqq('*.none', info, handle)
  write(*,'(a,i0,a,i0)') 'no match: handle ', handle, ', result ', attr

  write(*,'(a)') '--- file_info layout'
  write(*,'(a,6(1x,i0))') 'offsets', loc(info%create_time) - loc(info), loc(info%write_time) - loc(info), &
      loc(info%access_time) - loc(info), loc(info%size) - loc(info), loc(info%attributes) - loc(info), &
      loc(info%name) - loc(info)

  write(*,'(a)') '--- SETFILETIMEQQ and the times GETFILEINFOQQ reports'
  stamp = 1234567890
  write(*,'(a,l1)') 'SETFILETIMEQQ b.dat:  ', setfiletimeqq('b.dat', stamp)
  handle = -1
  attr = getfileinfoqq('b.dat', info, handle)
  write(*,'(a,l1,l1)') 'write and access time equal it: ', info%write_time == stamp, info%access_time == stamp

  write(*,'(a)') '--- SPLITPATHQQ'
  call split('c:\work\data.old\run.out')
  call split('..\file')
  call split('readme.')
  call split('.profile')
  call split('a/b\c.txt')

  write(*,'(a)') '--- renaming and deleting'
  write(*,'(a,l1)') 'RENAMEFILEQQ c.txt -> sub\c2.txt: ', renamefileqq('c.txt', 'sub\c2.txt')
  write(*,'(a,l1)') 'RENAMEFILEQQ a.dat -> b.dat:      ', renamefileqq('a.dat', 'b.dat')
  write(*,'(a,i0)') '  errno ', ierrno()
  write(*,'(a,i0)') 'RENAME a.dat -> sub/a.dat:        ', rename('a.dat   ', 'sub/a.dat')
  write(*,'(a,i0)') 'RENAME to blanks:                 ', rename('b.dat', '    ')
  write(*,'(a,l1)') 'SETFILEACCESSQQ b.dat read-only:  ', setfileaccessqq('b.dat', 1)
  write(*,'(a,i0)') 'ACCESS b.dat w:                   ', access('b.dat', 'w')
  write(*,'(a,i0)') 'UNLINK b.dat:                     ', unlink('b.dat')
  write(*,'(a,i0)') 'DELFILESQQ *.dat:                 ', delfilesqq('*.dat')
  write(*,'(a,l1)') 'SETFILEACCESSQQ b.dat writable:   ', setfileaccessqq('b.dat', 0)
  write(*,'(a,i0)') 'UNLINK b.dat:                     ', unlink('b.dat')
  write(*,'(a,i0)') 'UNLINK b.dat again:               ', unlink('b.dat')
  write(*,'(a,l1)') 'DELDIRQQ sub (not empty):         ', deldirqq('sub')
  write(*,'(a,i0)') '  errno ', ierrno()
  write(*,'(a,i0)') 'DELFILESQQ sub\*.*:               ', delfilesqq('sub\*.*')
  write(*,'(a,l1)') 'DELDIRQQ sub:                     ', deldirqq('sub')
  if (chdir(trim(home)) /= 0) error stop 'chdir home'
  write(*,'(a,l1)') 'DELDIRQQ tree:                    ', deldirqq(trim(base))

contains

  subroutine make_file(path, text)
    character(len=*), intent(in) :: path, text
    integer :: u
    character(len=len(path)) :: native
    native = path
    do i = 1, len(native)
      if (native(i:i) == '\') native(i:i) = '/'
    end do
    open(newunit=u, file=native, status='replace', action='write')
    write(u, '(a)') text
    close(u)
  end subroutine make_file

  subroutine sort(count)
    integer(4), intent(in) :: count
    integer(4) :: j, k, ts, ta
    character(len=40) :: tn
    do j = 2, count
      k = j
      do while (k > 1)
        if (found(k - 1) <= found(k)) exit
        tn = found(k); found(k) = found(k - 1); found(k - 1) = tn
        ts = sizes(k); sizes(k) = sizes(k - 1); sizes(k - 1) = ts
        ta = attrs(k); attrs(k) = attrs(k - 1); attrs(k - 1) = ta
        k = k - 1
      end do
    end do
  end subroutine sort

  subroutine split(path)
    character(len=*), intent(in) :: path
    integer(4) :: r
    r = splitpathqq(path, drive, dir, name, ext)
    write(*,'(2x,a,a,a,a,a,a,a,a,a,a,i0)') path, ' -> [', trim(drive), '] [', trim(dir), '] [', &
        trim(name), '] [', trim(ext), '] ', r
  end subroutine split

  ! Removes what an earlier run may have left.
  subroutine clean(tree)
    character(len=*), intent(in) :: tree
    logical(4) :: ok
    if (.not. changedirqq(tree)) return
    ok = setfileaccessqq('b.dat', 0)
    n = delfilesqq('sub\*')
    ok = deldirqq('sub')
    n = delfilesqq('*')
    if (chdir(trim(home)) /= 0) error stop 'chdir home'
    ok = deldirqq(tree)
  end subroutine clean

end program files_e2e
