// The library generator, its seeding and flags, and the C run-time generator
// with its recorded seed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <set>
#include <thread>

#include "dravport.h"
#include "platform/crand.h"
#include "platform/errors.h"
#include "support/child.h"

using testing_support::run_in_child;

namespace {

void seed_with(std::int32_t v) { SEED(&v); }

std::int32_t irand(std::int32_t flag) { return IRAND(&flag); }

// The generator's rule written out with 64-bit arithmetic, as a reference
// for the library's 32-bit form.
std::int32_t reference_step(std::int64_t x) { return static_cast<std::int32_t>(16807 * x % 2147483647); }

}  // namespace

TEST(LibraryGenerator, FirstValuesFromOne) {
  seed_with(1);
  const std::int32_t expected[] = {16807, 282475249, 1622650073, 984943658, 1144108930};
  for (std::int32_t v : expected) EXPECT_EQ(irand(0), v);
}

TEST(LibraryGenerator, AgreesWithTheRuleOverALongRun) {
  // Seeds across the range, the extremes included, and 10000 steps from each.
  for (std::int32_t s : {1, 2, 127773, 2147483646, 1043618065, 123456789}) {
    seed_with(s);
    std::int64_t x = s;
    for (int i = 0; i < 10000; ++i) {
      x = reference_step(x);
      ASSERT_EQ(irand(0), x) << "seed " << s << " step " << i;
    }
  }
}

TEST(LibraryGenerator, Flags) {
  seed_with(1);
  EXPECT_EQ(irand(0), 16807);
  EXPECT_EQ(irand(0), 282475249);
  EXPECT_EQ(irand(1), 16807);
  // A flag above 1 seeds with it and becomes the start seed.
  EXPECT_EQ(irand(5), 84035);
  EXPECT_EQ(irand(0), reference_step(84035));
  EXPECT_EQ(irand(1), 84035);
  EXPECT_EQ(IRANGET(), 84035);
}

TEST(LibraryGenerator, SeedingRules) {
  struct Case {
    std::int32_t seed, becomes;
  };
  const Case cases[] = {{5, 5}, {-5, 5}, {2147483647, 2}, {2147483646, 2147483646}, {-2147483647, 2},
                        {INT32_MIN, 3}};
  for (const Case& c : cases) {
    seed_with(c.seed);
    EXPECT_EQ(IRANGET(), c.becomes) << c.seed;
    EXPECT_EQ(RANGET(), c.becomes) << c.seed;
    EXPECT_EQ(irand(0), reference_step(c.becomes)) << c.seed;
    EXPECT_EQ(irand(1), reference_step(c.becomes)) << c.seed;  // it is the start seed too
  }
  // The three seeding routines are alike.
  const std::int32_t seven = 7;
  IRANSET(&seven);
  EXPECT_EQ(IRANGET(), 7);
  seed_with(1);
  RANSET(&seven);
  EXPECT_EQ(IRANGET(), 7);
  EXPECT_EQ(irand(0), 117649);
  EXPECT_EQ(IRANGET(), 117649);
}

TEST(LibraryGenerator, SeedZeroTakesTheClock) {
  // Seconds XOR milliseconds of the wall clock at the call: one of the values
  // the clock went through while the call ran.
  using namespace std::chrono;
  auto now_ms = [] { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); };
  const auto before = now_ms();
  seed_with(0);
  const auto after = now_ms();
  std::set<std::int64_t> possible;
  for (auto ms = before; ms <= after; ++ms) possible.insert((ms / 1000) ^ (ms % 1000));
  const std::int32_t seeded = IRANGET();
  EXPECT_TRUE(possible.count(seeded)) << seeded;
  EXPECT_EQ(irand(1), reference_step(seeded == 0 ? 1 : seeded));
}

TEST(LibraryGenerator, ScaledResults) {
  seed_with(1);
  const std::int32_t zero = 0;
  // Real results come back at the precision of the result register (the
  // x87's extended precision on 32-bit x86): compare them as the REAL*8
  // caller stores them.
  EXPECT_EQ(static_cast<double>(DRAND(&zero)), 16807.0 / 2147483647.0);
  EXPECT_EQ(RAND(&zero), static_cast<float>(282475249 * std::ldexp(1.0, -31)));
  EXPECT_EQ(f_rand(&zero), static_cast<float>(1622650073 * std::ldexp(1.0, -31)));
  EXPECT_EQ(static_cast<double>(DRANDM(&zero)), 984943658.0 / 2147483647.0);
  EXPECT_EQ(IRANDM(&zero), 1144108930);
}

TEST(LibraryGenerator, SingleResultRoundsToOneAtTheTop) {
  // The current value after a step from s is 16807 s mod (2^31-1): find
  // seeds whose next values straddle 2147483584.
  struct Case {
    std::int32_t next;
    bool is_one;
  };
  const Case cases[] = {{2147483584, true}, {2147483646, true}, {2147483583, false}};
  for (const Case& c : cases) {
    // Step back: s = next * 16807^-1 mod (2^31-1); 16807^-1 is 1407677000.
    const auto s = static_cast<std::int32_t>(static_cast<std::int64_t>(c.next) * 1407677000 % 2147483647);
    ASSERT_EQ(reference_step(s), c.next);
    seed_with(s);
    const std::int32_t zero = 0;
    const float r = RAND(&zero);
    EXPECT_EQ(r == 1.0f, c.is_one) << c.next << " gives " << r;
  }
}

TEST(LibraryGenerator, BadFlagsEndTheProcess) {
  struct Case {
    const std::int32_t* flag;
    int code;
    const char* line;
  };
  static const std::int32_t minus_one = -1;
  const Case cases[] = {
      {nullptr, DRAVPORT_ERR_BAD_ADDRESS, "*** E - 1001 - Input parameters contain invalid parameter address\n"},
      {static_cast<const std::int32_t*>(DRAVPORT_OMITTED), DRAVPORT_ERR_BAD_ADDRESS,
       "*** E - 1001 - Input parameters contain invalid parameter address\n"},
      {&minus_one, DRAVPORT_ERR_INVALID_VALUE, "*** E - 1007 - Input value was invalid\n"},
  };
  using Fn = void (*)(const std::int32_t*);
  const Fn routines[] = {
      [](const std::int32_t* f) { RAND(f); },  [](const std::int32_t* f) { f_rand(f); },
      [](const std::int32_t* f) { DRAND(f); }, [](const std::int32_t* f) { DRANDM(f); },
      [](const std::int32_t* f) { IRAND(f); }, [](const std::int32_t* f) { IRANDM(f); },
  };
  for (Fn fn : routines) {
    for (const Case& c : cases) {
      auto r = run_in_child([&] { fn(c.flag); });
      ASSERT_TRUE(r.exited);
      EXPECT_EQ(r.status, c.code & 0xFF);
      EXPECT_EQ(r.err, c.line);
    }
  }
}

// ---- the C run-time generator ---------------------------------------------------

TEST(CrtGenerator, SequenceOfTheCRunTime) {
  // s <- s * 214013 + 2531011 (mod 2^32), value bits 16..30.
  for (unsigned int s : {1u, 0u, 12345u, 0xFFFFFFFFu}) {
    plat::srand(s);
    std::uint32_t state = s;
    for (int i = 0; i < 1000; ++i) {
      state = state * 214013u + 2531011u;
      ASSERT_EQ(plat::rand(), static_cast<int>((state >> 16) & 0x7FFF)) << s << " " << i;
    }
  }
  plat::srand(1);
  EXPECT_EQ(plat::rand(), 41);
  EXPECT_EQ(plat::rand(), 18467);
  EXPECT_EQ(plat::rand(), 6334);
}

TEST(CrtGenerator, StateIsPerThread) {
  plat::srand(99);
  const int here = plat::rand();
  int there = -1;
  std::thread t([&] { there = plat::rand(); });
  t.join();
  plat::srand(1);
  EXPECT_EQ(there, plat::rand());  // a new thread starts from 1
  plat::srand(99);
  EXPECT_EQ(plat::rand(), here);
}

TEST(CrtGenerator, RandomSeedsFromTheLibraryGeneratorWithoutMovingIt) {
  seed_with(1);
  irand(0);  // current value 16807
  float a = -1, b = -1;
  RANDOM(&a);
  RANDOM(&b);
  EXPECT_EQ(a, b);
  plat::srand(16807);
  EXPECT_EQ(a, static_cast<float>(plat::rand()));
  EXPECT_EQ(IRANGET(), 16807);
  // Moving the library generator changes RANDOM's value source.
  irand(0);
  RANDOM(&b);
  plat::srand(282475249);
  EXPECT_EQ(b, static_cast<float>(plat::rand()));
  // The recorded seed is not touched by RANDOM.
  const std::int32_t s = 77;
  seed(&s);
  RANDOM(&a);
  EXPECT_EQ(iranget(), 77);
}

TEST(CrtGenerator, RanfContinuesTheCRunTimeSequence) {
  const std::int32_t s = 12345;
  seed(&s);
  const float first = RANF(), second = RANF();
  plat::srand(12345);
  EXPECT_EQ(first, static_cast<float>(plat::rand()));
  EXPECT_EQ(second, static_cast<float>(plat::rand()));
}

TEST(CrtGenerator, LowerCaseSeedingRecordsTheIntegerPart) {
  struct Case {
    double value;
    std::int32_t recorded;
  };
  const Case cases[] = {{3.9, 3}, {-3.9, -3}, {0.5, 0}, {-0.5, 0}, {2147483647.0, 2147483647},
                        {1.0e12, INT32_MAX}, {-1.0e12, INT32_MIN}, {NAN, 0}};
  for (const Case& c : cases) {
    dranset(&c.value);
    EXPECT_EQ(iranget(), c.recorded) << c.value;
    const int next = plat::rand();
    plat::srand(static_cast<unsigned int>(c.recorded));
    EXPECT_EQ(next, plat::rand()) << c.value;  // srand was called with it
  }
  const float f = -7.99f;
  ranset(&f);
  EXPECT_EQ(iranget(), -7);
  const long double l = 1234.75L;
  lranset(&l);
  std::int32_t out = 0;
  ranget(&out);
  EXPECT_EQ(out, 1234);
  const std::int32_t i = -42;
  seed(&i);
  EXPECT_EQ(iranget(), -42);
}
