// The platform layer's Win32 environment on Linux.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/environment.h"
#include "platform/errors.h"

namespace {

// Walks the layer's block: NUL-terminated "name=value" entries that end at an empty one. Each call
// frees its block, so every check sees a fresh snapshot.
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
  // On success the count leaves out the terminating NUL: "value one" gives 9.
  EXPECT_EQ(plat::GetEnvironmentVariableA("DRAVPORT_T1", buf, sizeof buf), 9u);
  EXPECT_STREQ(buf, "value one");
  EXPECT_TRUE(block_has("DRAVPORT_T1=value one"));
  ASSERT_TRUE(plat::SetEnvironmentVariableA("DRAVPORT_T1", nullptr));
  EXPECT_EQ(std::getenv("DRAVPORT_T1"), nullptr);  // never set on Windows
  // Cleared first, so the error checked below can only come from this lookup.
  plat::SetLastError(0);
  EXPECT_EQ(plat::GetEnvironmentVariableA("DRAVPORT_T1", buf, sizeof buf), 0u);
  EXPECT_EQ(plat::GetLastError(), plat::kErrorEnvvarNotFound);
}

TEST(Environment, TooSmallABufferGivesTheSizeNeeded) {
  ASSERT_TRUE(plat::SetEnvironmentVariableA("DRAVPORT_T2", "12345"));
  char buf[5] = {'x', 'x', 'x', 'x', 'x'};
  // Five bytes cannot hold "12345" and its NUL, so the call returns the size it needs with the NUL
  // (6) and writes nothing, which the untouched 'x' shows.
  EXPECT_EQ(plat::GetEnvironmentVariableA("DRAVPORT_T2", buf, sizeof buf), 6u);
  EXPECT_EQ(buf[0], 'x');
  // With no buffer at all, the call still reports the size needed.
  EXPECT_EQ(plat::GetEnvironmentVariableA("DRAVPORT_T2", nullptr, 0), 6u);
  plat::SetEnvironmentVariableA("DRAVPORT_T2", nullptr);
}

TEST(Environment, NamesWithEqualsLiveInTheLayersOwnStore) {
  // A name starting with '=' cannot go through setenv, yet the layer keeps it and lists it in the
  // block like any other.
  ASSERT_TRUE(plat::SetEnvironmentVariableA("=Q:", "/tmp/q"));
  char buf[32];
  EXPECT_EQ(plat::GetEnvironmentVariableA("=Q:", buf, sizeof buf), 6u);
  EXPECT_STREQ(buf, "/tmp/q");
  EXPECT_TRUE(block_has("=Q:=/tmp/q"));
  ASSERT_TRUE(plat::SetEnvironmentVariableA("=Q:", nullptr));
  EXPECT_EQ(plat::GetEnvironmentVariableA("=Q:", buf, sizeof buf), 0u);
  // An empty name is refused, and the last error tells why.
  EXPECT_FALSE(plat::SetEnvironmentVariableA("", "x"));
  EXPECT_EQ(plat::GetLastError(), plat::kErrorInvalidParameter);
}

#if !defined(_WIN32)
// The layer's changes and the program's own setenv and unsetenv, one after
// the other, on enough variables that the table grows several times: each
// sees what the other did, through the layer and through the C library.
TEST(Environment, ChangesBetweenTheCLibrarysOwnKeepEveryVariable) {
  constexpr int kVariables = 400;
  auto name = [](int k) { return "DRAVPORT_MIX" + std::to_string(k); };
  auto value = [](int k, int round) { return std::to_string(k) + "/" + std::to_string(round); };
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < kVariables; ++k) {
      const std::string n = name(k), v = value(k, round);
      // Each third variable goes through the C library and the rest through the layer, so both
      // paths add to the same table.
      if (k % 3 == 0)
        ASSERT_EQ(::setenv(n.c_str(), v.c_str(), 1), 0);
      else
        ASSERT_TRUE(plat::SetEnvironmentVariableA(n.c_str(), v.c_str()));
    }
    // Every other one goes, half by each.
    for (int k = 0; k < kVariables; k += 2) {
      const std::string n = name(k);
      // The even ones are removed, half by unsetenv and half by the layer. For example, k=6 is set
      // by setenv (6%3==0) but removed by the layer (6%4==2).
      if (k % 4 == 0)
        ASSERT_EQ(::unsetenv(n.c_str()), 0);
      else
        ASSERT_TRUE(plat::SetEnvironmentVariableA(n.c_str(), nullptr));
    }
    char buf[32];
    for (int k = 0; k < kVariables; ++k) {
      const std::string n = name(k), v = value(k, round);
      const char* seen = std::getenv(n.c_str());
      // In the second round every variable is set again, so the even ones come back after their
      // removal before being removed once more.
      if (k % 2 == 0) {
        EXPECT_EQ(seen, nullptr) << n;
        EXPECT_EQ(plat::GetEnvironmentVariableA(n.c_str(), buf, sizeof buf), 0u) << n;
      } else {
        EXPECT_STREQ(seen, v.c_str()) << n;
        EXPECT_EQ(plat::GetEnvironmentVariableA(n.c_str(), buf, sizeof buf), v.size()) << n;
        EXPECT_STREQ(buf, v.c_str()) << n;
        EXPECT_TRUE(block_has((n + "=" + v).c_str())) << n;
      }
    }
  }
  // Each variable once in the block.
  char* block = plat::GetEnvironmentStringsA();
  int entries = 0;
  for (char* p = block; *p; p += std::strlen(p) + 1)
    if (std::strncmp(p, "DRAVPORT_MIX", 12) == 0) ++entries;
  plat::FreeEnvironmentStringsA(block);
  // Only the 200 odd variables remain, and a duplicate entry would push the count above that.
  EXPECT_EQ(entries, kVariables / 2);
  for (int k = 1; k < kVariables; k += 2) plat::SetEnvironmentVariableA(name(k).c_str(), nullptr);
}
#endif
