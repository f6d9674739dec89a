// Units on a pseudo-terminal made by the test: ISATTY says so, TTYNAM and
// dravport_ttyname name its device, and a unit that is not open answers for
// standard input. (Windows names no terminal device but the console, which
// Wine does not give a test.)
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "dravport.h"
#include "platform/errors.h"
#include "support/child.h"
#include "test_units_support.h"

using testing_support::run_in_child;
using units_test::ttynam;

TEST(Units, IsattyAndTtynamOnAPseudoTerminal) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::string device = ::ttyname(slave);
  std::FILE* term = fdopen(slave, "r+");
  ASSERT_NE(term, nullptr);
  ASSERT_EQ(dravport_connect_unit(42, term, nullptr), 0);
  const std::int32_t unit = 42;
  EXPECT_EQ(ISATTY(&unit), 1);
  EXPECT_STREQ(dravport_ttyname(42), device.c_str());
  plat::set_errno(0);
  std::string padded = device + std::string(4, ' ');
  padded.back() = '\0';
  EXPECT_EQ(ttynam(42, device.size() + 4), padded);
  EXPECT_EQ(ttynam(42, device.size()), device);
  EXPECT_EQ(plat::get_errno(), 0);
  EXPECT_EQ(ttynam(42, 5), device.substr(0, 5));
  EXPECT_EQ(plat::get_errno(), 34);

  // A unit that is not open answers for standard input.
  auto r = run_in_child([slave] {
    dup2(slave, 0);
    std::int32_t u = 987;
    std::printf("%d", ISATTY(&u));
  });
  EXPECT_EQ(r.out, "1");
  dravport_disconnect_unit(42);
  std::fclose(term);
  close(master);
}
