// The platform layer's Win32 environment on Linux.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/environment.h"
#include "platform/errors.h"

namespace {

bool block_has(const char* entry) {
  char* block = plat::GetEnvironmentStringsA();
  bool found = false;
  for (char* p = block; *p; p += std::strlen(p) + 1)
    if (std::strcmp(p, entry) == 0) found = true;
  plat::FreeEnvironmentStringsA(block);
  return found;
}

}  // namespace

TEST(Environment, PlainNamesAreThePosixEnvironment) {
  ASSERT_TRUE(plat::SetEnvironmentVariableA("DRAVPORT_T1", "value one"));
#if !defined(_WIN32)
  // One environment on Linux; on Windows the C run-time keeps its own table.
  EXPECT_STREQ(std::getenv("DRAVPORT_T1"), "value one");
#endif
  char buf[32];
  EXPECT_EQ(plat::GetEnvironmentVariableA("DRAVPORT_T1", buf, sizeof buf), 9u);
  EXPECT_STREQ(buf, "value one");
  EXPECT_TRUE(block_has("DRAVPORT_T1=value one"));
  ASSERT_TRUE(plat::SetEnvironmentVariableA("DRAVPORT_T1", nullptr));
  EXPECT_EQ(std::getenv("DRAVPORT_T1"), nullptr);  // never set on Windows
  plat::SetLastError(0);
  EXPECT_EQ(plat::GetEnvironmentVariableA("DRAVPORT_T1", buf, sizeof buf), 0u);
  EXPECT_EQ(plat::GetLastError(), plat::kErrorEnvvarNotFound);
}

TEST(Environment, TooSmallABufferGivesTheSizeNeeded) {
  ASSERT_TRUE(plat::SetEnvironmentVariableA("DRAVPORT_T2", "12345"));
  char buf[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(plat::GetEnvironmentVariableA("DRAVPORT_T2", buf, sizeof buf), 6u);
  EXPECT_EQ(buf[0], 'x');
  EXPECT_EQ(plat::GetEnvironmentVariableA("DRAVPORT_T2", nullptr, 0), 6u);
  plat::SetEnvironmentVariableA("DRAVPORT_T2", nullptr);
}

TEST(Environment, NamesWithEqualsLiveInTheLayersOwnStore) {
  ASSERT_TRUE(plat::SetEnvironmentVariableA("=Q:", "/tmp/q"));
  char buf[32];
  EXPECT_EQ(plat::GetEnvironmentVariableA("=Q:", buf, sizeof buf), 6u);
  EXPECT_STREQ(buf, "/tmp/q");
  EXPECT_TRUE(block_has("=Q:=/tmp/q"));
  ASSERT_TRUE(plat::SetEnvironmentVariableA("=Q:", nullptr));
  EXPECT_EQ(plat::GetEnvironmentVariableA("=Q:", buf, sizeof buf), 0u);
  EXPECT_FALSE(plat::SetEnvironmentVariableA("", "x"));
  EXPECT_EQ(plat::GetLastError(), plat::kErrorInvalidParameter);
}
