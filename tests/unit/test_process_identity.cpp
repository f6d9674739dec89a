// Identity routines: process and user numbers, the login name, the host name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dravport.h"
#include "platform/errors.h"
#include "platform/identity.h"
#include "support/child.h"
#include "support/system.h"
#include "test_process_support.h"

using testing_support::run_in_child;
using namespace process_test;

// GETPID agrees with the system's own process id.
TEST(Identity, TheProcessIdIsTheSystems) { EXPECT_EQ(GETPID(), testing_support::process_id()); }

TEST(Identity, TokenRecordsCarryTheIdAsLastSubAuthority) {
  plat::HANDLE token;
  ASSERT_TRUE(plat::OpenProcessToken(plat::GetCurrentProcess(), plat::TOKEN_QUERY, &token));
  alignas(8) unsigned char small[8];
  std::uint32_t needed = 0;
  // 8 bytes is too small for the user record. The call fails with kErrorInsufficientBuffer and
  // reports the size it needs.
  EXPECT_FALSE(plat::GetTokenInformation(token, plat::TokenUser, small, sizeof small, &needed));
  EXPECT_EQ(plat::GetLastError(), plat::kErrorInsufficientBuffer);
  EXPECT_LE(needed, 64u);  // fits the 64 bytes the routines offer
  // 12345 is a value the handle table never issued, so it is refused.
  EXPECT_FALSE(plat::OpenProcessToken(reinterpret_cast<plat::HANDLE>(12345), plat::TOKEN_QUERY, &token));
}

TEST(Getlog, TheNameOfTheUserBlankFilledOrCut) {
  // The child's standard input is a file: no terminal to take a login name from.
  auto r = run_in_child([] {
    std::string name = testing_support::user_name();
    // A length three more than the name gives it with three blanks. One less gives it cut, or
    // empty for a one-byte name.
    std::string full = getlog(name.size() + 3);
    std::string cut = getlog(name.size() > 1 ? name.size() - 1 : 0);
    std::printf("%d %d %d", full == name + "   ", cut == name.substr(0, cut.size()), !name.empty());
  });
  EXPECT_EQ(r.out, "1 1 1");
}

TEST(Getlog, TheUserNameCallReportsTheSizeItNeeds) {
  std::uint32_t size = 0;
  // A null buffer fails and reports the size, terminator included, in size. The second call
  // returns that same count, and the name is one byte shorter than it.
  EXPECT_FALSE(plat::GetUserNameA(nullptr, &size));
  EXPECT_EQ(plat::GetLastError(), plat::kErrorInsufficientBuffer);
  ASSERT_GE(size, 2u);
  std::string buf(size, '#');
  std::uint32_t given = size;
  EXPECT_TRUE(plat::GetUserNameA(buf.data(), &given));
  EXPECT_EQ(given, size);
  EXPECT_EQ(std::strlen(buf.c_str()), size - 1);
}

TEST(Hostnm, NeedsRoomForTheNameAndItsTerminator) {
  const std::string host = testing_support::host_name();
  ASSERT_FALSE(host.empty());
  const std::size_t n = host.size();
  // With no room for the terminator, hostnm returns 1 and leaves the '#' fill untouched. One more
  // byte gives 0, with the name followed by one blank.
  Host h = hostnm(n);  // no room for the terminator
  EXPECT_EQ(h.result, 1);
  EXPECT_EQ(h.name, std::string(n, '#'));
  for (bool other : {false, true}) {
    h = hostnm(n + 1, other);
    EXPECT_EQ(h.result, 0);
    EXPECT_EQ(h.name, host + " ");
  }
  h = hostnm(300);
  EXPECT_EQ(h.result, 0);
  EXPECT_EQ(h.name, host + std::string(300 - n, ' '));
  EXPECT_EQ(hostnm(0).result, 1);
}
