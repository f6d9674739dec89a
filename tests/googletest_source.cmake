# GoogleTest, built from its sources (Debian's googletest package) with the
# cross compiler: the build machine's own libgtest is for its processor.
set(DRAVPORT_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${DRAVPORT_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
