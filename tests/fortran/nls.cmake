# Locales, formatting and multibyte conversion, end to end from Fortran.
set(dir ${CMAKE_CURRENT_LIST_DIR})
dravport_fortran_test(NAME nls SOURCE ${dir}/nls.f90 ENV LANG=C LC_ALL= LC_MESSAGES= TZ=America/New_York
  EXPECT_STDOUT ${dir}/nls.stdout)
