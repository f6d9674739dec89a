// The x87 control and status words, the saved exception settings,
// MATHERRQQ, and the C run-time's control word underneath them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

#include "support/child.h"
#include "test_fpu_support.h"

using namespace fpu_test;
using testing_support::run_in_child;

namespace {

class ControlWord : public FpTest {};

TEST_F(ControlWord, WhatIsLoadedIsReadBackInEveryField) {
  // Masks, precision (the reserved 0x100 too), rounding, infinity control.
  const std::uint16_t words[] = {0x037F, 0x0000, 0x1000, 0x0C3F, 0x0100, 0x0A15, 0x1F2A, 0x0473};
  for (std::uint16_t w : words) {
    std::int16_t cw = static_cast<std::int16_t>(w), got = 0, got2 = 0;
    SETCONTROLFPQQ(&cw);
    GETCONTROLFPQQ(&got);
    SCWRQQ(&got2);
    reset_fp();
    // Bit 6 of the x87 control word always reads as 1.
    EXPECT_EQ(static_cast<std::uint16_t>(got), w | 0x40) << std::hex << w;
    EXPECT_EQ(got2, got);
    LCWRQQ(&cw);
    SCWRQQ(&got2);
    reset_fp();
    EXPECT_EQ(got2, got);
  }
}

TEST_F(ControlWord, TheSseUnitFollowsMasksAndRounding) {
  std::int16_t cw = 0x0832;  // round up, 24-bit, invalid, zero divide and overflow unmasked
  SETCONTROLFPQQ(&cw);
  EXPECT_EQ(mxcsr(), 0x4000u | (0x32u << 7));
  EXPECT_EQ(divide(1.0, 3.0), std::nextafter(1.0 / 3.0, 1.0));
  EXPECT_EQ(plat::_controlfp(0, 0), plat::kEmUnderflow | plat::kEmInexact | plat::kEmDenormal |
                                        plat::kRcUp | plat::kPc24);
}

TEST_F(ControlWord, StatusWordShowsTheFlagsOfBothUnitsAndKeepsThem) {
  divide(1.0, 0.0);        // SSE: zero divide
  divide_x87(0.0L, 0.0L);  // x87: invalid
  std::int16_t sw = 0, sw2 = 0;
  GETSTATUSFPQQ(&sw);
  SSWRQQ(&sw2);
  EXPECT_EQ(sw & 0x3F, 0x05);
  EXPECT_EQ(sw2, sw);
  EXPECT_EQ(plat::_statusfp(), plat::kSwZeroDivide | plat::kSwInvalid);
  EXPECT_EQ(plat::_clearfp(), plat::kSwZeroDivide | plat::kSwInvalid);
  GETSTATUSFPQQ(&sw);
  EXPECT_EQ(sw & 0x3F, 0);
  EXPECT_EQ(mxcsr() & 0x3F, 0u);
}

TEST_F(ControlWord, ClearstatusfpqqLowersTheFlagsOfBothUnitsAndKeepsTheControlWord) {
  std::int16_t cw = 0x0E7F;  // rounding toward zero, 53 bits, every exception masked
  SETCONTROLFPQQ(&cw);
  std::uint32_t sse_control = mxcsr() & ~0x3Fu;
  divide(1.0, 0.0);        // SSE: zero divide
  divide_x87(0.0L, 0.0L);  // x87: invalid
  divide(1.0, 3.0);        // both: inexact
  std::int16_t sw = 0;
  GETSTATUSFPQQ(&sw);
  ASSERT_NE(sw & 0x3F, 0);
  CLEARSTATUSFPQQ();
  GETSTATUSFPQQ(&sw);
  EXPECT_EQ(sw & 0x3F, 0);
  EXPECT_EQ(mxcsr() & 0x3Fu, 0u);
  std::int16_t after = 0;
  GETCONTROLFPQQ(&after);
  EXPECT_EQ(after, cw);
  EXPECT_EQ(mxcsr() & ~0x3Fu, sse_control);
}

TEST_F(ControlWord, CrtControlWordChangesOnlyTheFieldsOfItsMask) {
  EXPECT_EQ(plat::_controlfp(0, 0), plat::kMcwEm);
  EXPECT_EQ(plat::_controlfp(plat::kRcChop | plat::kPc53 | 0x7, plat::kMcwRc | plat::kMcwPc),
            plat::kMcwEm | plat::kRcChop | plat::kPc53);
  EXPECT_EQ(x87_cw(), 0x0E7F);
  EXPECT_EQ(mxcsr(), 0x7F80u);
  EXPECT_EQ(plat::_controlfp(plat::kIcAffine, plat::kIcAffine | 0x00F00000),
            plat::kMcwEm | plat::kRcChop | plat::kPc53 | plat::kIcAffine);
  EXPECT_EQ(plat::_controlfp(0, plat::kEmDenormal | plat::kEmZeroDivide),
            plat::kEmInexact | plat::kEmUnderflow | plat::kEmOverflow | plat::kEmInvalid | plat::kRcChop |
                plat::kPc53 | plat::kIcAffine);
  EXPECT_EQ(mxcsr() & 0x1F80, 0x1C80u);
  EXPECT_EQ(x87_cw() & 0x3F, 0x39);
}

TEST_F(ControlWord, TheWordsBelongToTheCallingThread) {
  std::int16_t cw = 0x0C7F;  // toward zero
  SETCONTROLFPQQ(&cw);
  std::int16_t seen = 0, seen_after = 0;
  bool started = false;
  std::thread other([&] {
    reset_fp();
    GETCONTROLFPQQ(&seen);
    std::int16_t mine = 0x027F;  // 53-bit precision, nearest
    SETCONTROLFPQQ(&mine);
    GETCONTROLFPQQ(&seen_after);
    started = true;
  });
  other.join();
  ASSERT_TRUE(started);
  EXPECT_EQ(seen, 0x037F);
  EXPECT_EQ(seen_after, 0x027F);
  std::int16_t own = 0;
  GETCONTROLFPQQ(&own);
  EXPECT_EQ(own, 0x0C7F);
}

// The saved exception settings are process-wide and filled once: each test
// runs in a child of its own.
TEST(SavedSettings, FilledOnFirstUseAndNotReadAgain) {
  auto r = run_in_child([] {
    reset_fp();
    std::int32_t first = FOR_GET_FPE();
    std::int16_t cw = 0x0360;  // every trap on
    SETCONTROLFPQQ(&cw);
    std::int32_t second = FOR_GET_FPE();
    reset_fp();
    std::printf("%x %x\n", first, second);
  });
  EXPECT_EQ(r.out, "8001f 8001f\n");
}

TEST(SavedSettings, SetSavesAllBitsAppliesTheMasksAndReturnsTheLowHalf) {
  auto r = run_in_child([] {
    reset_fp();
    std::int16_t cw = 0x0C7F;  // toward zero, 24-bit precision: C run-time 0x2031F
    SETCONTROLFPQQ(&cw);
    std::int32_t high = 0x7FF9011B;  // high bits, down, 53-bit, overflow unmasked
    std::int32_t old = FOR_SET_FPE(&high);
    std::int32_t now = FOR_GET_FPE();
    std::uint32_t word = plat::_controlfp(0, 0);
    std::int32_t lower = 0x0008001F;
    std::int32_t old2 = FOR_SET_FPE(&lower);
    reset_fp();
    std::printf("%x %x %x %x\n", old, now, word, old2);
  });
  // The old settings were read on first use (0xA031F) and
  // only their low 16 bits come back; rounding and precision stay.
  EXPECT_EQ(r.out, "31f 7ff9011b a031b 11b\n");
}

TEST(Matherrqq, NamesTheErrorTypeAndClearsRetcode) {
  struct Case {
    std::int16_t type;
    const char* text;
    std::int16_t type_after;
  };
  const Case cases[] = {{1, "Domain error", 1},         {2, "Singularity error", 2},
                        {3, "Overflow error", 3},       {4, "Underflow error", 4},
                        {5, "Total loss of precision", 5}, {6, "Partial loss of precision", 6},
                        {0, "Unknown error", 0},        {7, "Unknown error", 0},
                        {-3, "Unknown error", 0}};
  for (const Case& c : cases) {
    auto r = run_in_child([&] {
      std::int16_t info[8] = {c.type, 11, 12, 13, 14, 15, 16, 17};
      std::int16_t retcode = 99, length = 4;
      MATHERRQQ("sqrt", &length, info, &retcode, 4);
      std::printf("%d %d %d\n", info[0], info[1], retcode);
    });
    EXPECT_EQ(r.out, std::string(" sqrt: ") + c.text + "\n" + std::to_string(c.type_after) + " 11 0\n");
  }
}

TEST(Matherrqq, ANameWithoutZeroIsCutAt64Characters) {
  auto r = run_in_child([] {
    std::string name(100, 'n');
    std::int16_t info = 3, retcode = 1, length = 0;
    MATHERRQQ(name.data(), &length, &info, &retcode, name.size());
  });
  EXPECT_EQ(r.out, " " + std::string(64, 'n') + ": Overflow error\n");
}

TEST(Matherrqq, ANameWithoutZeroEndsAtItsLength) {
  // Exactly the caller's four bytes: nothing after them is read, whether
  // LENGTH says so or only the text's own length does.
  for (std::int16_t length : {4, 0}) {
    auto r = run_in_child([&] {
      std::unique_ptr<char[]> name(new char[4]{'s', 'q', 'r', 't'});
      std::int16_t info = 1, retcode = 1;
      MATHERRQQ(name.get(), &length, &info, &retcode, 4);
    });
    EXPECT_EQ(r.out, " sqrt: Domain error\n") << "length " << length;
  }
}

class SavedState : public FpTest {};

TEST_F(SavedState, FlagsRaisedOrLoweredInTheImageChangeBothUnits) {
  divide(1.0, 0.0);         // SSE: zero divide
  divide_x87(1e4000L, 1e-4000L);  // x87: overflow and inexact
  plat::FpState state;
  plat::fnsave(&state);
  EXPECT_EQ(plat::saved_status_word(state) & 0x3F, 0x2C);
  std::uint16_t sw = plat::saved_status_word(state);
  sw = static_cast<std::uint16_t>((sw | 0x01) & ~0x24);  // raise invalid, lower zero divide and inexact
  plat::set_saved_status_word(state, sw);
  plat::frstor(&state);
  EXPECT_EQ(mxcsr() & 0x3F, 0x01u);       // overflow was never the SSE unit's
  EXPECT_EQ(x87_sw() & 0x3F, 0x09);
  EXPECT_EQ(mxcsr(), 0x1F81u);
  EXPECT_EQ(x87_cw(), 0x037F);
}

TEST(CheckFlawed, DoesNothing) {
  std::int16_t before = 0, after = 0;
  GETCONTROLFPQQ(&before);
  FOR_CHECK_FLAWED_TALVERN();
  GETCONTROLFPQQ(&after);
  EXPECT_EQ(before, after);
}

}  // namespace
