// IEEE_FLAGS: rounding direction and precision, exception flags and trap
// masks through words.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "support/child.h"
#include "test_fpu_support.h"

using namespace fpu_test;
using testing_support::run_in_child;

namespace {

class IeeeFlags : public FpTest {};

// Cases run in this order because tozero is checked against the quotient that negative produced,
// so negative must come first. Nearest runs last and leaves the default for the closing checks.
// The get codes are positive 2, negative 1, tozero 3 and nearest 0.
TEST_F(IeeeFlags, DirectionChangesHowADivisionRounds) {
  struct Case {
    const char* word;
    std::int32_t code;
  };
  const Case cases[] = {{"positive", 2}, {"negative", 1}, {"tozero", 3}, {"nearest", 0}};
  double up = 0, down = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(ieee_flags("set", "direction", c.word).result, 0) << c.word;
    FlagsResult got = ieee_flags("get", "direction");
    EXPECT_EQ(got.result, c.code) << c.word;
    EXPECT_EQ(got.out, padded(c.word));
    double q = divide(1.0, 3.0);
    if (c.code == 2) up = q;
    if (c.code == 1) down = q;
    if (c.code == 3) EXPECT_EQ(q, down);  // a positive quotient: toward zero is downward
    if (c.code == 0) EXPECT_EQ(q, 1.0 / 3.0);
  }
  EXPECT_GT(up, down);
  // 1/3 has no exact double, so the two directed roundings land on neighbouring doubles, one step
  // apart.
  EXPECT_EQ(std::nextafter(down, 1.0), up);
}

TEST_F(IeeeFlags, DirectionActsOnBothUnits) {
  ieee_flags("set", "direction", "positive");
  // MXCSR keeps rounding in bits 13 and 14, where 0x4000 means up. The x87 control word keeps it
  // in bits 10 and 11, where 0x0800 means up.
  EXPECT_EQ(mxcsr() & 0x6000, 0x4000u);
  EXPECT_EQ(x87_cw() & 0x0C00, 0x0800);
  long double up = divide_x87(1.0L, 3.0L);
  ieee_flags("set", "direction", "negative");
  EXPECT_GT(up, divide_x87(1.0L, 3.0L));
}

TEST_F(IeeeFlags, PrecisionIsTheX87sAlone) {
  struct Case {
    const char* word;
    std::int32_t code;
    std::uint16_t x87_field;
  };
  // The x87 precision field is bits 8 and 9: 0x000 is 24 bits, 0x200 is 53 and 0x300 is 64. The
  // get codes are 0, 2 and 3.
  const Case cases[] = {{"single", 0, 0x000}, {"double", 2, 0x200}, {"extended", 3, 0x300}};
  for (const Case& c : cases) {
    EXPECT_EQ(ieee_flags("set", "precision", c.word).result, 0);
    FlagsResult got = ieee_flags("get", "precision");
    EXPECT_EQ(got.result, c.code);
    EXPECT_EQ(got.out, padded(c.word));
    EXPECT_EQ(x87_cw() & 0x300, c.x87_field);
    // 0x1F80 is the value reset_fp loads, so a changed precision never reaches MXCSR.
    EXPECT_EQ(mxcsr(), 0x1F80u);  // the SSE unit has no precision field
  }
  ieee_flags("set", "precision", "single");
  // At 24-bit precision the x87 rounds the significand of 1/3 the way a float division does, so
  // the long double result equals 1.0f / 3.0f.
  EXPECT_EQ(divide_x87(1.0L, 3.0L), static_cast<long double>(1.0f / 3.0f));
}

TEST_F(IeeeFlags, ReservedPrecisionIsAnInternalError) {
  // Runs in a child so the message on stderr can be captured and the odd control word dies with
  // the child.
  auto r = run_in_child([] {
    std::int16_t cw = 0x017F;  // precision field 0x100: reserved
    SETCONTROLFPQQ(&cw);
    FlagsResult got = ieee_flags("get", "precision");
    std::printf("%d [%s]\n", got.result, got.out.c_str());
  });
  // A field that names no precision gets a message on stderr, a result of -1 and an all-blank OUT.
  EXPECT_EQ(r.err, "ieee_flags () internal error: precision = 30000\n");
  EXPECT_EQ(r.out, "-1 [" + padded("") + "]\n");
}

TEST_F(IeeeFlags, WordsThatAreNoKeywords) {
  // tozero is set first, so the final check showing 3 proves that "clear directions" and "reset"
  // did not reset rounding to nearest.
  ieee_flags("set", "direction", "tozero");
  struct Case {
    const char *action, *mode, *in;
    std::int32_t result;
    std::string out;
  };
  // Keywords are matched case-sensitively. An unknown action returns 0 and writes only blanks. An
  // unknown mode gives "mode not available". An unknown word after set returns 1. The word
  // denormal is taken with 0 but changes nothing.
  const Case cases[] = {
      {"GET", "direction", "", 0, padded("")},
      {"get", "Direction", "", 0, padded("mode not available")},
      {"get", "", "", 0, padded("mode not available")},
      {"set", "rounding", "nearest", 1, padded("")},
      {"set", "direction", "up", 1, padded("")},
      {"set", "precision", "quad", 1, padded("")},
      {"set", "exception", "denormal", 0, padded("")},
      {"set", "mask", "denormal", 0, padded("")},
      {"clear", "directions", "", 0, padded("")},
      {"reset", "direction", "nearest", 0, padded("")},
  };
  for (const Case& c : cases) {
    FlagsResult got = ieee_flags(c.action, c.mode, c.in);
    EXPECT_EQ(got.result, c.result) << c.action << ' ' << c.mode << ' ' << c.in;
    EXPECT_EQ(got.out, c.out) << c.action << ' ' << c.mode << ' ' << c.in;
  }
  // None of them changed anything.
  EXPECT_EQ(ieee_flags("get", "direction").result, 3);
  EXPECT_EQ(plat::_statusfp(), 0u);
  // A get mask result of 0x1F is the all-masked state that FpTest starts with.
  EXPECT_EQ(ieee_flags("get", "mask").result, 0x1F);
}

TEST_F(IeeeFlags, AWordEndsAtItsFirstBlankOrZeroByte) {
  // Each word is cut at its first blank, so "set   " is read as set, "direction and more" as
  // direction and "positive " as positive.
  EXPECT_EQ(ieee_flags("set   ", "direction and more", "positive ").result, 0);
  EXPECT_EQ(ieee_flags(std::string("get\0xyz", 7), "direction").result, 2);
  // A first word of 20 characters or more matches nothing.
  EXPECT_EQ(ieee_flags("get", "direction" + std::string(11, 'x')).out, padded("mode not available"));
  // The argument is 39 bytes long, but the word ends at its first blank after 9 letters, so it
  // matches direction and reads back positive (2) from the call above.
  EXPECT_EQ(ieee_flags("get", "direction" + std::string(30, ' ')).result, 2);
}

TEST_F(IeeeFlags, OutIsBlankedOnEveryCallAndNeverOverrun) {
  // get mask writes no name; set writes none either.
  EXPECT_EQ(ieee_flags("get", "mask", "", 7).out, "       ");
  EXPECT_EQ(ieee_flags("set", "direction", "nearest", 3).out, "   ");
  std::string buffer = "0123456789";
  const char* action = "get";
  const char* mode = "zzz";
  // Lengths 3, 3, 0 and 4 are passed, so "mode not available" is cut to its first 4 bytes and
  // bytes 4 to 9 of the buffer stay as they were.
  IEEE_FLAGS(action, mode, "", buffer.data(), 3, 3, 0, 4);
  EXPECT_EQ(buffer, "mode456789");
  // OUT omitted.
  EXPECT_EQ(IEEE_FLAGS(action, "direction", "", nullptr, 3, 9, 0, 0), 0);
}

TEST_F(IeeeFlags, ExceptionFlagsRaisedByArithmetic) {
  // The flag bits are invalid 0x01, division 0x04, overflow 0x08, underflow 0x10 and inexact 0x20,
  // so 0x28 is overflow plus inexact.
  multiply(1e308, 10.0);  // overflow and inexact
  EXPECT_EQ(ieee_flags("get", "exception", "inexact").result, 0x28);
  EXPECT_EQ(ieee_flags("get", "exception", "inexact").out, padded("inexact"));
  // OUT names the IN word if that exception is raised. Otherwise it names a raised one by
  // priority: invalid before overflow, and overflow before division.
  EXPECT_EQ(ieee_flags("get", "exception", "underflow").out, padded("overflow"));
  EXPECT_EQ(ieee_flags("get", "exception", "all").out, padded("overflow"));
  EXPECT_EQ(ieee_flags("get", "exception", "common").out, padded("overflow"));
  divide(1.0, 0.0);
  FlagsResult got = ieee_flags("get", "exception", "");
  EXPECT_EQ(got.result, 0x2C);
  EXPECT_EQ(got.out, padded("overflow"));  // overflow leads division
  divide(0.0, 0.0);
  EXPECT_EQ(ieee_flags("get", "exception").out, padded("invalid"));
  EXPECT_EQ(ieee_flags("get", "exception").result, 0x2D);
  multiply(1e-300, 1e-300);
  // 1e-300 squared is 1e-600, below the double range, so it adds underflow 0x10 to 0x2D and gives
  // 0x3D.
  EXPECT_EQ(ieee_flags("get", "exception", "underflow").result, 0x3D);
  EXPECT_EQ(ieee_flags("get", "exception", "underflow").out, padded("underflow"));
  // Reading leaves the flags raised.
  EXPECT_EQ(ieee_flags("get", "exception").result, 0x3D);
}

TEST_F(IeeeFlags, FlagsOfTheX87AreReportedToo) {
  divide_x87(1.0L, 0.0L);
  FlagsResult got = ieee_flags("get", "exception", "division");
  EXPECT_EQ(got.result, 0x04);
  EXPECT_EQ(got.out, padded("division"));
  // This flag is raised in the x87 status word alone, and IEEE_FLAGS still reports it.
  EXPECT_EQ(mxcsr() & 0x3F, 0u);
}

TEST_F(IeeeFlags, NoExceptionRaised) {
  FlagsResult got = ieee_flags("get", "exception", "overflow");
  EXPECT_EQ(got.result, 0);
  EXPECT_EQ(got.out, padded("no exception"));
}

TEST_F(IeeeFlags, SetAndClearExceptionChangeBothUnitsButNotDenormal) {
  volatile double tiny = 1e-310;  // a denormal operand raises the denormal flag
  volatile double r = tiny * 2.0;
  (void)r;
  ASSERT_EQ(mxcsr() & 0x02, 0x02u);
  EXPECT_EQ(ieee_flags("set", "exception", "all").result, 0);
  EXPECT_EQ(ieee_flags("get", "exception").result, 0x3D);
  EXPECT_EQ(mxcsr() & 0x3D, 0x3Du);
  EXPECT_EQ(x87_sw() & 0x3D, 0x3D);
  EXPECT_EQ(x87_sw() & 0x02, 0);  // never raised in the x87 by set
  EXPECT_EQ(ieee_flags("clear", "exception", "common").result, 0);
  // common is invalid, division and overflow (0x0D), so clearing it leaves 0x3D & ~0x0D = 0x30.
  EXPECT_EQ(ieee_flags("get", "exception").result, 0x30);
  // 0x32 is the 0x30 still set plus the denormal flag 0x02 from the multiply above, which no word
  // clears.
  EXPECT_EQ(mxcsr() & 0x3F, 0x32u);  // denormal still raised
  EXPECT_EQ(x87_sw() & 0x3F, 0x30);
  ieee_flags("clear", "exception", "all");
  EXPECT_EQ(ieee_flags("get", "exception").result, 0);
  EXPECT_EQ(mxcsr() & 0x3F, 0x02u);
  // One exception at a time, by its own bit.
  const std::pair<const char*, std::int32_t> words[] = {
      {"inexact", 0x20}, {"division", 0x04}, {"underflow", 0x10}, {"overflow", 0x08}, {"invalid", 0x01}};
  for (const auto& [word, bit] : words) {
    ieee_flags("set", "exception", word);
    EXPECT_EQ(ieee_flags("get", "exception").result, bit) << word;
    ieee_flags("clear", "exception", word);
    EXPECT_EQ(ieee_flags("get", "exception").result, 0) << word;
  }
}

TEST_F(IeeeFlags, MasksEnableTrapsAndClearMasksAll) {
  EXPECT_EQ(ieee_flags("set", "mask", "common").result, 0);
  EXPECT_EQ(ieee_flags("get", "mask").result, 0x03);
  // MXCSR mask bits run from 0x80 (invalid) to 0x1000 (inexact). 0x1900 keeps inexact, underflow
  // and denormal masked, and the x87 value 0x32 masks the same three.
  EXPECT_EQ(mxcsr() & 0x1F80, 0x1900u);  // invalid, zero divide and overflow traps on
  EXPECT_EQ(x87_cw() & 0x3F, 0x32);
  ieee_flags("set", "mask", "inexact");
  // set adds to the traps already enabled, so adding inexact takes one more bit off 0x03.
  EXPECT_EQ(ieee_flags("get", "mask").result, 0x02);
  // clear mask ignores its IN word and masks every exception again.
  EXPECT_EQ(ieee_flags("clear", "mask", "whatever").result, 0);
  EXPECT_EQ(ieee_flags("get", "mask").result, 0x1F);
  ieee_flags("set", "mask", "all");
  EXPECT_EQ(ieee_flags("get", "mask").result, 0x00);
  EXPECT_EQ(mxcsr() & 0x100, 0x100u);  // the denormal mask is not one of them
  ieee_flags("clear", "mask", "");
}

TEST_F(IeeeFlags, ClearAndClearallRestoreTheDefaults) {
  // Raises overflow so that clearall's clearing of the flags can be seen below.
  multiply(1e308, 10.0);
  std::int16_t cw = 0x1C60;  // toward zero, 24-bit, infinity control, traps on but inexact
  SETCONTROLFPQQ(&cw);
  EXPECT_EQ(ieee_flags("clear", "direction", "positive").result, 0);
  EXPECT_EQ(ieee_flags("get", "direction").result, 0);
  EXPECT_EQ(ieee_flags("clear", "precision").result, 0);
  EXPECT_EQ(ieee_flags("get", "precision").result, 3);
  // The two clear calls above reset fields of the control word, so it is loaded again before
  // clearall is tested.
  SETCONTROLFPQQ(&cw);
  EXPECT_EQ(ieee_flags("clearall", "", "").result, 0);
  EXPECT_EQ(ieee_flags("get", "direction").out, padded("nearest"));
  EXPECT_EQ(ieee_flags("get", "precision").out, padded("extended"));
  EXPECT_EQ(ieee_flags("get", "mask").result, 0x1F);
  FlagsResult ex = ieee_flags("get", "exception");
  EXPECT_EQ(ex.result, 0);
  EXPECT_EQ(ex.out, padded("no exception"));
  // The denormal mask and infinity control keep their values.
  EXPECT_EQ(x87_cw(), 0x137D);
}

TEST_F(IeeeFlags, TheWordsBelongToTheCallingThread) {
  ieee_flags("set", "direction", "tozero");
  ieee_flags("set", "exception", "overflow");
  std::int32_t seen_direction = -1, seen_exception = -1;
  std::thread other([&] {
    // The other thread sets a known state of its own before reading, so seeing 0 and 0 depends
    // only on that reset.
    reset_fp();
    seen_direction = ieee_flags("get", "direction").result;
    seen_exception = ieee_flags("get", "exception").result;
    ieee_flags("set", "direction", "positive");
    ieee_flags("set", "mask", "all");
  });
  other.join();
  EXPECT_EQ(seen_direction, 0);
  EXPECT_EQ(seen_exception, 0);
  // The other thread's positive rounding and enabled traps leave this thread's words as they were.
  EXPECT_EQ(ieee_flags("get", "direction").result, 3);
  EXPECT_EQ(ieee_flags("get", "mask").result, 0x1F);
  EXPECT_EQ(ieee_flags("get", "exception").result, 0x08);
}

}  // namespace
