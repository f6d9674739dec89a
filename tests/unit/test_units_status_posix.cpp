// File status on Linux: user and group numbers beyond 16 bits, which a
// file's owner can be given only there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "dravport.h"
#include "support/system.h"

TEST(Status, UserAndGroupAreWidenedAsSigned16Bits) {
  std::string dir = testing_support::make_temp_dir("dravport_status_");
  std::string path = dir + "/status.dat";
  std::ofstream(path) << "hello";
  if (chown(path.c_str(), 65534, 40000) != 0) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "cannot change the owner here";
  }
  std::array<std::int32_t, 13> a;
  a.fill(-77);
  EXPECT_EQ(STAT(path.data(), a.data(), path.size()), 0);
  EXPECT_EQ(a[4], -2);
  EXPECT_EQ(a[5], 40000 - 65536);
  std::filesystem::remove_all(dir);
}
