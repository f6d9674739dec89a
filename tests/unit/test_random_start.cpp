// The generators' state as the library is loaded: this executable's only
// test, so that nothing has moved either generator before it runs.
#include <gtest/gtest.h>

#include <cstdint>

#include "dravport.h"
#include "platform/crand.h"

TEST(RandomStart, BothGeneratorsStartFromTheirStoredValues) {
  EXPECT_EQ(IRANGET(), 1);
  EXPECT_EQ(iranget(), 1);
  // The C run-time generator starts as if seeded with 1.
  const int first = plat::rand();
  plat::srand(1);
  EXPECT_EQ(first, plat::rand());
  // The library generator from its start value 1.
  const std::int32_t zero = 0, one = 1;
  EXPECT_EQ(IRAND(&zero), 16807);
  EXPECT_EQ(IRAND(&zero), 282475249);
  EXPECT_EQ(IRAND(&one), 16807);  // the start seed is 1
}
