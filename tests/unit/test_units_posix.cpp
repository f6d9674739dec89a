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

TEST(Units, AFailedWriteOfAConnectedStreamIsReported) {
  // A buffered C stream on a device that is always full: each routine that
  // writes out its buffer meets the failure, and none reports success.
  auto r = run_in_child([] {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) {
      std::printf("skip");
      return;
    }
    std::setvbuf(full, nullptr, _IOFBF, 8192);
    dravport_connect_unit(61, full, nullptr);
    const std::int32_t unit = 61;
    int fputc_result = FPUTC(&unit, "x", 1);
    std::printf("%d ", fputc_result);
    std::fputc('y', full);  // held in the buffer until the library writes it out
    plat::set_errno(0);
    int flushed = FLUSH(&unit);
    std::printf("%d %d ", flushed, plat::get_errno());
    std::fputc('z', full);
    std::printf("%d", COMMITQQ(&unit));
  });
  if (r.out == "skip") GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(r.out, "28 -1 28 0");
}
