# The frame and the command line, end to end from Fortran.
set(dir ${CMAKE_CURRENT_LIST_DIR})
# Under Wine (args*.stdout.wine): the command name ends in ".exe", as on
# Windows, and Wine's C run-time words errno 34 "Numerical result out of
# range" where the Windows C run-time says "Result too large".
dravport_fortran_test(NAME args SOURCE ${dir}/args.f90
  ARGS alpha "two wds" exactly8 ninechars
  EXPECT_STDOUT ${dir}/args.stdout EXPECT_STDERR ${dir}/args.stderr)
dravport_fortran_test(NAME args_none PROGRAM f_args
  EXPECT_STDOUT ${dir}/args_none.stdout EXPECT_STDERR ${dir}/args_none.stderr)
# 1001 as an exit status: Linux keeps its low 8 bits, 233.
dravport_fortran_test(NAME reporter SOURCE ${dir}/reporter.f90
  EXPECT_RC 233 EXPECT_STDOUT ${dir}/reporter.stdout EXPECT_STDERR ${dir}/reporter.stderr)
# Calls through the module while the compiler's run-time has routines of the
# same names linked in.
dravport_fortran_test(NAME clash SOURCE ${dir}/clash.f90 EXPECT_STDOUT ${dir}/clash.stdout
  EXPECT_STDERR ${dir}/clash.stderr)
