# Locales, formatting and multibyte conversion, end to end from Fortran.
set(dir ${CMAKE_CURRENT_LIST_DIR})
# Under Wine (nls.stdout.wine): Wine's locale data formats negative
# currency in parentheses and short dates without leading zeros, and its
# enumeration of code pages leaves out 65001; the test runs without a console, so
# the console code page cannot be set and the conversions that follow run
# in the ANSI code page (1252) rather than 932.
dravport_fortran_test(NAME nls SOURCE ${dir}/nls.f90 ENV LANG=C LC_ALL= LC_CTYPE= LC_MESSAGES= TZ=America/New_York
  EXPECT_STDOUT ${dir}/nls.stdout)
# On Linux the code pages follow the locale's character set: UTF-8 here.
if(NOT WIN32)
  dravport_fortran_test(NAME nls_utf8 SOURCE ${dir}/nls_utf8.f90 ENV LANG=C.UTF-8 LC_ALL= LC_CTYPE=
    EXPECT_STDOUT ${dir}/nls_utf8.stdout)
endif()
