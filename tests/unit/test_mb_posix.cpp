// The multibyte comparisons by the user's locale as Linux gives it: from the
// locale variables of the environment, which Windows does not read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "dravport.h"
#include "support/arrays.h"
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

// The multibyte routines read the console code page, which starts at the
// locale's character set when that is UTF-8 or Latin-1 (the C locale keeps
// code page 437). UTF-8 is no double-byte character set: no byte leads.
TEST(CodePage, ConversionsAndLeadBytesFollowTheLocalesCharacterSet) {
  const std::string utf8 = "M\xc3\xbcller", latin1 = "M\xfcller";
  struct Case {
    const char* lc_ctype;
    const std::string& text;
    const char* units;   // MBCONVERTMBTOUNICODE's result and units, flags left out
    const char* others;  // MBCONVERTUNICODETOMB back, MBLEAD of its second byte, MBLEN, MBCURMAX
  };
  const Case cases[] = {
      {"C.UTF-8", utf8, "6: 4d fc 6c 6c 65 72", "7 M\xc3\xbcller 0 7 4"},
      {"en_US.utf8", utf8, "6: 4d fc 6c 6c 65 72", "7 M\xc3\xbcller 0 7 4"},
      {"en_US.ISO-8859-1", latin1, "6: 4d fc 6c 6c 65 72", "6 M\xfcller 0 6 1"},
      {"C", utf8, "7: 4d 251c 255d 6c 6c 65 72", "7 M\xc3\xbcller 0 7 1"},  // code page 437's box drawing
  };
  for (const Case& c : cases) {
    auto r = testing_support::run_in_child([&] {
      testing_support::unset_env("LC_ALL");
      testing_support::set_env("LC_CTYPE", c.lc_ctype);
      testing_support::set_env("LANG", "C");
      std::int16_t u[16] = {};
      dravport_array a = testing_support::int16_array(u, 16);
      int n = MBCONVERTMBTOUNICODE(c.text.data(), &a, nullptr, c.text.size());
      std::printf("%d:", n);
      for (int i = 0; i < n; ++i) std::printf(" %x", static_cast<unsigned>(static_cast<std::uint16_t>(u[i])));
      dravport_array back_units = testing_support::int16_array(u, n > 0 ? n : 1);
      std::string back(16, ' ');
      int m = MBCONVERTUNICODETOMB(&back_units, back.data(), nullptr, back.size());
      std::printf("|%d %s %d %d %d", m, back.substr(0, m > 0 ? m : 0).c_str(), MBLEAD(c.text.data() + 1, 1),
                  MBLEN(c.text.data(), c.text.size()), MBCURMAX());
    });
    EXPECT_EQ(r.out, std::string(c.units) + "|" + c.others) << c.lc_ctype;
  }
}
