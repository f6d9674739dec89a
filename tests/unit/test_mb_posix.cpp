// The multibyte comparisons by the user's locale as Linux gives it: from the
// locale variables of the environment, which Windows does not read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dravport.h"
#include "support/child.h"
#include "support/system.h"

TEST(Compare, ShiftJisTextByJapaneseRulesWhenTheUserIsJapanese) {
  auto r = testing_support::run_in_child([] {
    testing_support::set_env("LANG", "ja_JP.UTF-8");
    const std::string hira = "\x82\xa0", kata = "\x83\x41", kanji = "\x88\x9f";  // あ, ア, 亜
    std::printf("%d%d%d ", MBLLT(hira.data(), kata.data(), nullptr, 2, 2), MBLEQ(hira.data(), kata.data(), nullptr, 2, 2),
                MBLLT(kata.data(), kanji.data(), nullptr, 2, 2));
    std::printf("%d%d ", MBLGT("A\x82", "A", nullptr, 2, 1), MBLNE("\x82", "\x82", nullptr, 1, 1));
    const std::int32_t ignore_kana = 0x10000;
    std::printf("%d", MBLEQ(hira.data(), kata.data(), &ignore_kana, 2, 2));
  });
  EXPECT_EQ(r.out, "101 10 1");
}
