# Checks the manual pages of MAN_DIR/man3 with groff's warnings on, then
# installs the build (BUILD_DIR) under WORK_DIR and looks a routine and an
# alias up with man there.
find_program(GROFF groff REQUIRED)
find_program(MAN man REQUIRED)
file(GLOB pages ${MAN_DIR}/man3/*.3f)
list(LENGTH pages count)
if(count EQUAL 0)
  message(FATAL_ERROR "no manual pages in ${MAN_DIR}/man3")
endif()
set(failed "")
foreach(page IN LISTS pages)
  file(READ ${page} text)
  if(text MATCHES "^\\.so ")
    continue()
  endif()
  execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${page}
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    string(APPEND failed "${page}: ${err}\n")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "groff:\n${failed}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${err}")
endif()
# A routine's own page, found without a section and in section 3f, and an
# alias's link page, which shows its routine's.
foreach(pair IN ITEMS "any:getfileinfoqq:GETFILEINFOQQ" "3f:getfileinfoqqi8:GETFILEINFOQQ" "3:iarg:IARGC")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 section)
  list(GET pair 1 name)
  list(GET pair 2 title)
  if(section STREQUAL "any")
    set(section "")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8
      ${MAN} -M ${WORK_DIR}/prefix/share/man -P cat ${section} ${name}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^${title}\\(3f\\)")
    message(FATAL_ERROR "man ${name}: status ${rc}\n${out}${err}")
  endif()
endforeach()
