cmake_minimum_required(VERSION 3.25)
# Ties the export table (TABLE) to the Fortran module's sources (every
# .f90 and .inc file of MODULE_DIR): each name that Fortran calls has a
# procedure or a generic of that name in the module, and each entry point
# the module reaches through BIND(C, NAME=...) is a name of the table.
file(STRINGS ${TABLE} rows REGEX "^[A-Za-z_]")
set(fortran_names "")
set(all_names "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 2 calls)
  list(APPEND all_names "${name}")
  if(calls STREQUAL "f")
    string(TOLOWER "${name}" lower)
    list(APPEND fortran_names "${lower}")
  endif()
endforeach()

file(GLOB sources ${MODULE_DIR}/*.f90 ${MODULE_DIR}/*.inc)
set(declared "")
set(bound "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "!.*$" "" line "${line}")
    string(TOLOWER "${line}" lower)
    if(lower MATCHES "^[ \t]*([a-z0-9_(),*= \t]*[ \t])?(function|subroutine|interface)[ \t]+([a-z0-9_]+)")
      list(APPEND declared "${CMAKE_MATCH_3}")
    endif()
    if(line MATCHES "[bB][iI][nN][dD][ \t]*\\([ \t]*[cC][ \t]*,[ \t]*[nN][aA][mM][eE][ \t]*=[ \t]*['\"]([^'\"]+)['\"]")
      list(APPEND bound "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()

set(problems "")
foreach(name IN LISTS fortran_names)
  if(NOT name IN_LIST declared)
    string(APPEND problems "  ${name}: called by Fortran (export table), but the module has no procedure or generic of that name\n")
  endif()
endforeach()
list(REMOVE_DUPLICATES bound)
# The C run-time's and the system's own functions that module procedures
# call themselves (GetFullPathNameA: FULLPATHQQ of the 32-bit Windows
# module, whose library has no entry point for it).
set(c_runtime free GetFullPathNameA)
# The module's own procedure that the library calls (a C part's unit lookup
# has the module register its unit procedures).
set(module_defined dravport_module_units)
foreach(name IN LISTS bound)
  if(NOT name IN_LIST all_names AND NOT name IN_LIST c_runtime AND NOT name IN_LIST module_defined)
    string(APPEND problems "  ${name}: the module calls this entry point, but the export table has no such name\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "the module and the export table disagree:\n${problems}")
endif()
