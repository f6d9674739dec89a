# Reads the export table and writes, into OUT_DIR:
#   exports.txt      the sorted list of names the library must export
# for Linux (the shared object):
#   dravport.map     the linker version script (only the table's names are global)
#   aliases.ld       symbol assignments that put every alias and every
#                    Fortran-mangled name on its entry point
# for Windows (the DLL):
#   dravport.def     the module-definition file of the DLL: every name
#                    undecorated, each alias on its entry point's symbol
#   implib.def       the import library's definitions: the DLL's names, and
#                    the lower-case Fortran names ("getarg_") mapped onto them
#   groups.txt       "NAME ENTRY" for every exported name, for the export test
# and sets DRAVPORT_EXPORT_NAMES, DRAVPORT_EXPORT_ENTRIES (counts) and
# DRAVPORT_FORTRAN_NAMES (the names Fortran programs call) in the caller.
# The 64-bit DLL groups names as the shared object does (an address-sized
# word needs the entry points x86_64 has), exports the names that exist for
# x86_64 only as well, and exports the lower-case Fortran names itself, each
# on its entry point, as the shared object does.
function(dravport_generate_exports TABLE OUT_DIR)
  set(win64 FALSE)
  if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(win64 TRUE)
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TABLE}")
  file(STRINGS "${TABLE}" lines)
  set(rows "")
  set(version_nodes "")
  set(line_no 0)
  foreach(line IN LISTS lines)
    math(EXPR line_no "${line_no} + 1")
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields n)
    if(n LESS 3)
      message(FATAL_ERROR "${TABLE}:${line_no}: expected name, entry, calls [, options]")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 entry)
    list(GET fields 2 calls)
    if(NOT calls MATCHES "^[fc]$")
      message(FATAL_ERROR "${TABLE}:${line_no}: calls must be f or c, not '${calls}'")
    endif()
    set(symbol_of_${name} "${name}")
    set(posix_only_${name} FALSE)
    set(win32_entry_${name} "${entry}")
    set(options "")
    if(n GREATER 3)
      list(SUBLIST fields 3 -1 options)
    endif()
    foreach(option IN LISTS options)
      if(option MATCHES "^posix=([A-Za-z_][A-Za-z0-9_]*)$")
        set(symbol_of_${name} "${CMAKE_MATCH_1}")
      elseif(option STREQUAL "only=posix")
        set(posix_only_${name} TRUE)
      elseif(option MATCHES "^win32=([A-Za-z_][A-Za-z0-9_]*)$")
        set(win32_entry_${name} "${CMAKE_MATCH_1}")
      elseif(option MATCHES "^version=([A-Za-z_][A-Za-z0-9_.]*)$")
        # A name of another library's, defined where the process looks
        # first, under that library's own version node: Linux only.
        set(version_of_${name} "${CMAKE_MATCH_1}")
        list(APPEND version_nodes "${CMAKE_MATCH_1}")
      else()
        message(FATAL_ERROR "${TABLE}:${line_no}: unknown option '${option}'")
      endif()
    endforeach()
    list(APPEND rows "${name}|${entry}|${calls}")
    if(calls STREQUAL "f")
      list(APPEND fortran_names "${name}")
    endif()
  endforeach()

  # Entry points: rows whose entry is their own name (on Windows: whose
  # Windows entry is, among the rows Windows exports).
  set(entries "")
  set(win_entries "")
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" f "${row}")
    list(GET f 0 name)
    list(GET f 1 entry)
    if(name STREQUAL entry)
      list(APPEND entries "${name}")
    endif()
    if(win64)
      set(win32_entry_${name} "${entry}")
      set(posix_only_${name} FALSE)
    endif()
    if(DEFINED version_of_${name})
      set(posix_only_${name} TRUE)
    endif()
    if(NOT posix_only_${name} AND name STREQUAL win32_entry_${name})
      list(APPEND win_entries "${name}")
    endif()
  endforeach()

  set(names "")
  set(assignments "")
  set(win_names "")
  set(def_lines "")
  set(implib_lines "")
  set(group_lines "")
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" f "${row}")
    list(GET f 0 name)
    list(GET f 1 entry)
    list(GET f 2 calls)
    if(NOT entry IN_LIST entries)
      message(FATAL_ERROR "export table: '${name}' names entry '${entry}', which has no row of its own")
    endif()
    string(TOLOWER "${name}" lower)
    # Linux
    set(target "${symbol_of_${entry}}")
    set(exported "${symbol_of_${name}}")
    if(NOT name STREQUAL entry)
      list(APPEND assignments "${exported} = ${target}")
    endif()
    list(APPEND names "${exported}")
    if(DEFINED version_of_${name})
      list(APPEND node_${version_of_${name}} "${exported}")
    else()
      list(APPEND node_DRAVPORT_1 "${exported}")
    endif()
    if(calls STREQUAL "f")
      list(APPEND node_DRAVPORT_1 "${lower}_")
      list(APPEND assignments "${lower}_ = ${target}")
      list(APPEND names "${lower}_")
    endif()
    # Windows
    set(wentry "${win32_entry_${name}}")
    if(posix_only_${name})
      # Not exported; a Fortran caller of the name still reaches its entry
      # point where the DLL has one.
      if(calls STREQUAL "f" AND NOT posix_only_${wentry})
        list(APPEND implib_lines "${lower}_ == ${wentry}")
      endif()
      continue()
    endif()
    if(NOT wentry IN_LIST win_entries)
      message(FATAL_ERROR "export table: '${name}' stands on '${wentry}' on Windows, which is no Windows entry point")
    endif()
    list(APPEND win_names "${name}")
    set(wsymbol "${symbol_of_${wentry}}")
    if(name STREQUAL wsymbol)
      list(APPEND def_lines "${name}")
    else()
      list(APPEND def_lines "${name} = ${wsymbol}")
    endif()
    list(APPEND implib_lines "${name}")
    list(APPEND group_lines "${name} ${wentry}")
    if(calls STREQUAL "f" AND win64)
      list(APPEND win_names "${lower}_")
      list(APPEND def_lines "${lower}_ = ${wsymbol}")
      list(APPEND implib_lines "${lower}_")
      list(APPEND group_lines "${lower}_ ${wentry}")
    elseif(calls STREQUAL "f")
      list(APPEND implib_lines "${lower}_ == ${name}")
    endif()
  endforeach()

  foreach(list_name names win_names)
    set(seen "")
    foreach(n IN LISTS ${list_name})
      if(n IN_LIST seen)
        message(FATAL_ERROR "export table: the name '${n}' is exported twice")
      endif()
      list(APPEND seen "${n}")
    endforeach()
  endforeach()

  if(WIN32)
    list(SORT win_names)
    list(JOIN win_names "\n" plain)
    file(CONFIGURE OUTPUT "${OUT_DIR}/exports.txt" CONTENT "${plain}\n" @ONLY)
    list(JOIN def_lines "\n  " defs)
    file(CONFIGURE OUTPUT "${OUT_DIR}/dravport.def" CONTENT
"; generated from the export table; do not edit
LIBRARY libdravport.dll
EXPORTS
  ${defs}
" @ONLY)
    list(JOIN implib_lines "\n  " imps)
    file(CONFIGURE OUTPUT "${OUT_DIR}/implib.def" CONTENT
"; generated from the export table; do not edit
LIBRARY libdravport.dll
EXPORTS
  ${imps}
" @ONLY)
    list(JOIN group_lines "\n" groups)
    file(CONFIGURE OUTPUT "${OUT_DIR}/groups.txt" CONTENT "${groups}\n" @ONLY)
    list(LENGTH win_names n_names)
    list(LENGTH win_entries n_entries)
  else()
    list(SORT names)
    # Names of other libraries' version nodes first, each in its node.
    set(other_nodes "")
    list(REMOVE_DUPLICATES version_nodes)
    foreach(node IN LISTS version_nodes)
      list(SORT node_${node})
      list(JOIN node_${node} ";\n    " node_globals)
      string(APPEND other_nodes "${node} {\n  global:\n    ${node_globals};\n};\n")
    endforeach()
    list(SORT node_DRAVPORT_1)
    list(JOIN node_DRAVPORT_1 ";\n    " globals)
    file(CONFIGURE OUTPUT "${OUT_DIR}/dravport.map" CONTENT
"/* generated from the export table; do not edit */
${other_nodes}DRAVPORT_1 {
  global:
    ${globals};
  local:
    *;
};
" @ONLY)
    list(JOIN assignments ";\n" assigns)
    if(assigns)
      string(APPEND assigns ";")
    endif()
    file(CONFIGURE OUTPUT "${OUT_DIR}/aliases.ld" CONTENT
"/* generated from the export table; do not edit */
${assigns}
" @ONLY)
    list(JOIN names "\n" plain)
    file(CONFIGURE OUTPUT "${OUT_DIR}/exports.txt" CONTENT "${plain}\n" @ONLY)
    list(LENGTH rows n_names)
    list(LENGTH entries n_entries)
  endif()
  set(DRAVPORT_EXPORT_NAMES ${n_names} PARENT_SCOPE)
  # The names Fortran programs call (for the source scanner).
  set(DRAVPORT_FORTRAN_NAMES ${fortran_names} PARENT_SCOPE)
  set(DRAVPORT_EXPORT_ENTRIES ${n_entries} PARENT_SCOPE)
endfunction()
