# The floating-point environment, end to end from Fortran.
set(dir ${CMAKE_CURRENT_LIST_DIR})
dravport_fortran_test(NAME fpu_flags SOURCE ${dir}/fpu_flags.f90
  EXPECT_STDOUT ${dir}/fpu_flags.stdout EXPECT_STDERR ${dir}/fpu_empty.stderr)
# On 64-bit ARM without exception traps (most cores, and qemu), the
# overflow raises its flag and calls no procedure (fpu_handler.stdout.aarch64).
dravport_fortran_test(NAME fpu_handler SOURCE ${dir}/fpu_handler.f90
  EXPECT_STDOUT ${dir}/fpu_handler.stdout EXPECT_STDERR ${dir}/fpu_empty.stderr)
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  # gfortran's 32-bit code computes in the x87 unit by default, which reports
  # an exception only at its next floating-point instruction: here the
  # overflowing store would be reported inside the following WRITE, whose
  # unit the procedure's own WRITE then waits for. Built for the SSE unit,
  # the trap comes at the multiplication, as on x86_64.
  target_compile_options(f_fpu_handler PRIVATE -msse2 -mfpmath=sse)
endif()
# CLEARSTATUSFPQQ (on 32-bit Windows a procedure of the module's own). On
# 32 bits the program computes in the SSE unit, so that both units carry
# flags: IEEE_FLAGS raises the x87 unit's.
dravport_fortran_test(NAME fpu_clear SOURCE ${dir}/fpu_clear.f90 EXPECT_STDOUT ${dir}/fpu_clear.stdout
  EXPECT_STDERR ${dir}/fpu_empty.stderr)
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_compile_options(f_fpu_clear PRIVATE -msse2 -mfpmath=sse)
endif()
