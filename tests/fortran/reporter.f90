! The reporter ends the program with its code as exit status; output written
! earlier on a Fortran unit is not lost.
program reporter
  use, intrinsic :: iso_c_binding, only: c_int32_t
  implicit none
  interface
    subroutine lib_err(code) bind(c, name='_korva_lib_err')
      import :: c_int32_t
      integer(c_int32_t), value :: code
    end subroutine lib_err
  end interface
  write(*,'(a)') 'written before the reporter'
  call lib_err(1001_c_int32_t)
  write(*,'(a)') 'never reached'
end program reporter
