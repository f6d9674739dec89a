# Directories, listing, path splitting, renaming and deletion, end to end
# from Fortran, in a tree the program makes (and removes) in the build tree.
set(dir ${CMAKE_CURRENT_LIST_DIR})
# On Windows (files.stdout.wine) a formatted line ends with a carriage
# return and a line feed, so the files are one byte longer, and a new file
# has the archive attribute (32).
dravport_fortran_test(NAME files SOURCE ${dir}/files.f90
  ARGS ${CMAKE_CURRENT_BINARY_DIR}/files_e2e_tree
  EXPECT_STDOUT ${dir}/files.stdout EXPECT_STDERR ${dir}/files.stderr)
# FULLPATHQQ (on 32-bit Windows a procedure of the module's own).
dravport_fortran_test(NAME fullpath SOURCE ${dir}/fullpath.f90 EXPECT_STDOUT ${dir}/fullpath.stdout)
