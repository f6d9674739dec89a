// Command-line arguments.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dravport.h"
#include "platform/errors.h"
#include "rt/rt.h"
#include "support/child.h"

using testing_support::run_in_child;

namespace {

// Saves the process's argument vector before each test and puts it back after, so use() can
// replace it freely.
class Args : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_argc_ = rt::xargc();
    saved_argv_ = rt::xargv();
  }
  void TearDown() override { rt::set_arguments(saved_argc_, saved_argv_); }

  // Sets the vector; a null text gives a null entry.
  void use(std::vector<const char*> words) {
    // words_ holds the array whose data pointer goes to set_arguments, and it keeps that array
    // alive for the rest of the test.
    words_ = std::move(words);
    rt::set_arguments(static_cast<int>(words_.size()), const_cast<char* const*>(words_.data()));
  }

  std::vector<const char*> words_;
  int saved_argc_ = 0;
  char* const* saved_argv_ = nullptr;
};

}  // namespace

TEST(ArgsAtLoad, TheProcessVectorIsReadyBeforeMain) {
  ASSERT_GE(rt::xargc(), 1);
  ASSERT_NE(rt::xargv()[0], nullptr);
  // The vector is in place before main runs, and entry 0 names this test program.
  EXPECT_NE(std::string(rt::xargv()[0]).find("test_getarg"), std::string::npos);
}

TEST_F(Args, CountsExcludeTheCommandNameButNargsCountsIt) {
  use({"prog"});
  // IARGC leaves out entry 0 while NARGS counts it, so four entries give 3 and 4.
  EXPECT_EQ(IARGC(), 0);
  EXPECT_EQ(NARGS(), 1);
  use({"prog", "a", "b", "c"});
  EXPECT_EQ(IARGC(), 3);
  EXPECT_EQ(NARGS(), 4);
}

TEST_F(Args, CopiesBlankFilledOrExactlyFull) {
  use({"prog", "abc", "", "exactly8"});
  struct Case {
    std::int32_t n;
    std::size_t len;
    std::string want;
  };
  // Index 0 is the command name. An empty argument gives all blanks. "exactly8" and "abc" into 3
  // bytes fill the buffer exactly with no error, and errno stays 0 throughout.
  const Case cases[] = {
      {0, 6, "prog  "}, {1, 5, "abc  "}, {2, 3, "   "}, {3, 8, "exactly8"}, {1, 3, "abc"},
  };
  for (const Case& c : cases) {
    std::string out(c.len, '#');
    plat::set_errno(0);
    GETARG(&c.n, out.data(), out.size());
    EXPECT_EQ(out, c.want) << c.n;
    EXPECT_EQ(IERRNO(), 0);
  }
}

TEST_F(Args, FailuresPrintLeaveTheOutputAndSetErrno) {
  // Entry 2 is null: asking for it prints "argument not found" and leaves errno at 77.
  use({"prog", "toolong", nullptr});
  struct Case {
    const std::int32_t* n;
    std::size_t len;
    const char* message;
    int errno_after;
  };
  static const std::int32_t minus_one = -1, three = 3, one = 1, two = 2;
  // Every failure leaves the '#'-filled output untouched. A null index, -1, an index past the end,
  // and "toolong" into 6 bytes all set errno to 34.
  const Case cases[] = {
      {nullptr, 8, "GETARG: bad index argument\n", 34},
      {&minus_one, 8, "GETARG: bad index argument\n", 34},
      {&three, 8, "GETARG: argument index (3) out of range\n", 34},
      {&one, 6, "GETARG: not enough space to hold the 1 argument\n", 34},
      {&two, 8, "GETARG: argument not found\n", 77},  // errno left alone
  };
  for (const Case& c : cases) {
    auto r = run_in_child([&] {
      plat::set_errno(77);
      std::string out(c.len, '#');
      GETARG(c.n, out.data(), out.size());
      std::printf("%s|%d", out.c_str(), IERRNO());
    });
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, std::string(c.len, '#') + "|" + std::to_string(c.errno_after));
  }
}

TEST_F(Args, StatusFormReportsLengthOrMinusOne) {
  use({"prog", "hello", ""});
  std::int16_t status = 99;
  std::int16_t n = 1;
  std::string out(7, '#');
  GETARG_STATUS(&n, out.data(), &status, out.size());
  EXPECT_EQ(out, "hello  ");
  // status gets the argument's length: 5 for "hello", 0 for the empty argument, whose output is
  // all blanks.
  EXPECT_EQ(status, 5);
  n = 2;
  GETARG_STATUS(&n, out.data(), &status, out.size());
  EXPECT_EQ(out, "       ");
  EXPECT_EQ(status, 0);

  auto r = run_in_child([&] {
    std::int16_t bad = 9, st = 99;
    std::string o(4, '#');
    GETARG_STATUS(&bad, o.data(), &st, o.size());
    std::printf("%s|%d|%d", o.c_str(), st, IERRNO());
  });
  // An out-of-range index prints the same message as GETARG, leaves the output alone, sets status
  // to -1 and sets errno to 34.
  EXPECT_EQ(r.err, "GETARG: argument index (9) out of range\n");
  EXPECT_EQ(r.out, "####|-1|34");
}

TEST_F(Args, StatusFormWithStatusOmittedInEitherForm) {
  use({"prog", "xy"});
  std::int16_t n = 1;
  // Status omitted as null or as DRAVPORT_OMITTED: the copy still takes place.
  for (void* omitted : {static_cast<void*>(nullptr), DRAVPORT_OMITTED}) {
    std::string out(3, '#');
    GETARG_STATUS(&n, out.data(), static_cast<std::int16_t*>(omitted), out.size());
    EXPECT_EQ(out, "xy ");
  }
  // With status omitted, a bad index still prints its message and leaves the output alone.
  auto r = run_in_child([&] {
    std::int16_t neg = -1;
    std::string o(3, '#');
    GETARG_STATUS(&neg, o.data(), static_cast<std::int16_t*>(DRAVPORT_OMITTED), o.size());
    std::printf("%s", o.c_str());
  });
  EXPECT_EQ(r.err, "GETARG: bad index argument\n");
  EXPECT_EQ(r.out, "###");
}
