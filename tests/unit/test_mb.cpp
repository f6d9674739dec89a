// The multibyte routines in Shift-JIS (code page 932) and in a single-byte
// code page: navigation, lengths, searches, comparison and conversion.
// Shift-JIS trail bytes may look like ASCII (ア is 83 41, "A" after 83) or
// like lead bytes (亜 is 88 9F): a character starts only where a walk from
// the first byte says so.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dravport.h"
#include "nls_test_env.h"
#include "platform/codepage.h"
#include "support/arrays.h"
#include "support/child.h"
#include "support/system.h"

namespace {

const bool kUserLocale = nls_test::use_english_user_locale();

const std::string A_KANA = "\x83\x41";  // ア
const std::string HIRA_A = "\x82\xa0";  // あ
const std::string KANJI = "\x88\x9f";   // 亜

const std::int32_t kTrue = 1;
const std::int32_t* const kOmitted = static_cast<const std::int32_t*>(DRAVPORT_OMITTED);

std::int32_t at(std::int32_t (*f)(const char*, const std::int32_t*, std::size_t), const std::string& s,
                std::int32_t p) {
  return f(s.data(), &p, s.size());
}

std::int32_t index(const std::string& s, const std::string& sub, const std::int32_t* back = nullptr) {
  return MBINDEX(s.data(), sub.data(), back, s.size(), sub.size());
}
std::int32_t scan(const std::string& s, const std::string& set, const std::int32_t* back = nullptr) {
  return MBSCAN(s.data(), set.data(), back, s.size(), set.size());
}
std::int32_t verify(const std::string& s, const std::string& set, const std::int32_t* back = nullptr) {
  return MBVERIFY(s.data(), set.data(), back, s.size(), set.size());
}

class ShiftJis : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(plat::SetConsoleCP(932)); }
};

class SingleByte : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(plat::SetConsoleCP(1252)); }
};

}  // namespace

TEST_F(ShiftJis, LeadBytes) {
  EXPECT_NE(MBLEAD(HIRA_A.data(), 2), 0);
  EXPECT_NE(MBLEAD("\x82", 1), 0);
  EXPECT_EQ(MBLEAD("A", 1), 0);
  EXPECT_EQ(MBLEAD("\0", 1), 0);
  EXPECT_EQ(MBLEAD(nullptr, 1), 0);
  EXPECT_EQ(MBLEAD("\x82", 0), 0);

  const std::string s = "A" + HIRA_A + KANJI + "\x82";  // lead byte at the end
  const std::int32_t want[] = {0, 0, 1, 0, 1, 0, 1, 0};  // positions 0..7
  for (std::int32_t p = 0; p <= 7; ++p) EXPECT_EQ(at(MBSTRLEAD, s, p), want[p]) << p;
}

TEST_F(ShiftJis, NextAndPrevious) {
  const std::string s = "A" + HIRA_A + "B" + KANJI;  // positions 1, 2-3, 4, 5-6
  EXPECT_EQ(at(MBNEXT, s, 1), 2);
  EXPECT_EQ(at(MBNEXT, s, 2), 4);
  EXPECT_EQ(at(MBNEXT, s, 4), 5);
  EXPECT_EQ(at(MBNEXT, s, 5), 0);  // its trail byte is the last byte
  EXPECT_EQ(at(MBNEXT, s, 6), 0);  // the last position
  EXPECT_EQ(at(MBNEXT, s, 0), 0);
  EXPECT_EQ(at(MBNEXT, std::string("A"), 1), 0);

  EXPECT_EQ(at(MBPREV, s, 2), 1);
  EXPECT_EQ(at(MBPREV, HIRA_A, 2), 1);  // position 2 gives 1 whatever the first byte
  EXPECT_EQ(at(MBPREV, s, 4), 2);
  EXPECT_EQ(at(MBPREV, s, 5), 4);
  EXPECT_EQ(at(MBPREV, s, 1), 0);
  EXPECT_EQ(at(MBPREV, s, 7), 0);
  // 亜's trail byte 9F is also a lead byte: the character before "b" is "a".
  const std::string t = KANJI + "ab";
  EXPECT_EQ(at(MBPREV, t, 4), 3);
  EXPECT_EQ(at(MBPREV, t, 3), 1);
  EXPECT_EQ(at(MBPREV, std::string("AB\x82"), 3), 2);  // a lead byte at the end
}

TEST_F(ShiftJis, Lengths) {
  EXPECT_EQ(MBLEN(("A" + HIRA_A + "  ").data(), 5), 4);
  EXPECT_EQ(MBLEN_TRIM(("A" + HIRA_A + "  ").data(), 5), 2);
  EXPECT_EQ(MBLEN("     ", 5), 5);
  EXPECT_EQ(MBLEN_TRIM("     ", 5), 0);
  EXPECT_EQ(MBLEN("A\0B\0", 4), 2);
  EXPECT_EQ(MBLEN(("A" + A_KANA + KANJI).data(), 5), 3);
  EXPECT_EQ(MBLEN("A\x82", 2), 2);  // a lead byte at the end counts
  EXPECT_EQ(MBLEN("", 0), 0);
  EXPECT_EQ(MBLEN(nullptr, 3), 0);

  EXPECT_EQ(MBCHARLEN(HIRA_A.data(), 2), 2);
  EXPECT_EQ(MBCHARLEN("\x82\0", 2), 1);
  EXPECT_EQ(MBCHARLEN("\x82", 1), 1);
  EXPECT_EQ(MBCHARLEN("AB", 2), 1);
  EXPECT_EQ(MBCHARLEN("\0A", 2), 0);
  EXPECT_EQ(MBCHARLEN("A", 0), 0);
  EXPECT_EQ(MBCURMAX(), 2);
}

TEST_F(ShiftJis, IndexFindsOnlyWholeCharacters) {
  const std::string s = A_KANA + "A" + A_KANA + "A";  // "A" also hides in each ア
  std::string copy = s;
  EXPECT_EQ(index(copy, "A"), 3);
  EXPECT_EQ(copy, s);
  EXPECT_EQ(index(s, "A", &kTrue), 6);
  EXPECT_EQ(index(s, A_KANA), 1);
  EXPECT_EQ(index(s, A_KANA, &kTrue), 4);
  EXPECT_EQ(index(s, A_KANA, kOmitted), 1);
  EXPECT_EQ(index(KANJI + "z", "z"), 3);  // after a trail byte that is also a lead byte
  EXPECT_EQ(index(HIRA_A, "\xa0"), 0);
  EXPECT_EQ(index("AB", "ABC"), 0);
  EXPECT_EQ(index("", "A"), 0);
  EXPECT_EQ(index("A", ""), 0);
  EXPECT_EQ(index("A\x82", "\x82"), 2);  // a lead byte at the end stands alone
}

TEST_F(ShiftJis, ScanAndVerifyTakeCharactersOfStringAndSet) {
  const std::string s = "A" + A_KANA + KANJI;  // positions 1, 2-3, 4-5
  EXPECT_EQ(scan(s, A_KANA), 2);
  EXPECT_EQ(scan(s, "A"), 1);
  EXPECT_EQ(scan(A_KANA, "A"), 0);  // a trail byte is not a character
  EXPECT_EQ(scan(s, KANJI, &kTrue), 4);
  EXPECT_EQ(scan(s, "A" + A_KANA, &kTrue), 2);
  EXPECT_EQ(scan(s, "\x41\x83"), 1);
  EXPECT_EQ(verify(s, "A"), 2);
  EXPECT_EQ(verify(s, "A" + A_KANA), 4);
  EXPECT_EQ(verify(s, "A" + A_KANA + KANJI), 0);
  EXPECT_EQ(verify(s, A_KANA + KANJI, &kTrue), 0 + 1);
  EXPECT_EQ(verify(s, "A" + KANJI, &kTrue), 2);
  // Lead bytes at the ends: the last byte of a string is a character of its
  // own; a lead byte ending the set takes no part.
  EXPECT_EQ(scan("A\x82", "\x82"), 0);
  EXPECT_EQ(scan("A\x82", "B\x82"), 0);
  EXPECT_EQ(verify("A\x82", "A"), 2);
  EXPECT_EQ(verify("A\x82", "A", &kTrue), 2);
  EXPECT_EQ(scan("\x82" "A", "\x82" "A"), 1);  // the pair 82 41 in both
  for (const std::int32_t* back : {static_cast<const std::int32_t*>(nullptr), &kTrue}) {
    EXPECT_EQ(scan("", "A", back), 0);
    EXPECT_EQ(verify("", "A", back), 0);
  }
}

// A plain scan to hold MBSCAN and MBVERIFY against: the characters of
// STRING and of SET both come from a walk from the first byte (a lead byte
// that is not the last byte takes the next byte as its trail), and each
// character of STRING is looked for by walking the whole SET. Lead bytes
// come from is_lead (lead_bytes()).
std::int32_t reference_scan(const std::string& s, const std::string& set, bool back, bool wanted,
                            const std::array<bool, 256>& is_lead) {
  auto lead = [&is_lead](char b) { return is_lead[static_cast<unsigned char>(b)]; };
  auto in_set = [&](std::size_t k, bool pair) {
    for (std::size_t j = 0; j < set.size();) {
      bool set_pair = lead(set[j]);
      if (set_pair) {
        if (pair && j + 1 < set.size() && set[j] == s[k] && set[j + 1] == s[k + 1]) return true;
      } else if (!pair && set[j] == s[k]) {
        return true;
      }
      j += set_pair ? 2 : 1;
    }
    return false;
  };
  std::int32_t found = 0;
  for (std::size_t k = 0; k < s.size();) {
    bool pair = lead(s[k]) && k + 1 < s.size();
    if (in_set(k, pair) == wanted) {
      found = static_cast<std::int32_t>(k + 1);
      if (!back) break;
    }
    k += pair ? 2 : 1;
  }
  return found;
}

// MBLEAD's answer for each byte value, asked once: each call reads the
// console's code page, which costs milliseconds on Wine's console.
std::array<bool, 256> lead_bytes() {
  std::array<bool, 256> is_lead{};
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    is_lead[static_cast<std::size_t>(b)] = MBLEAD(&c, 1) != 0;
  }
  return is_lead;
}

// Many fixed pseudo-random strings and sets over few bytes, so that matches
// are common: ASCII, Shift-JIS lead bytes, trail bytes that look like ASCII
// or like lead bytes, and zero. Lone lead bytes turn up at either end.
void expect_scans_match_reference() {
  const char bytes[] = {'A', 'b', ' ', '\0', '\x41', '\x82', '\x83', '\x88', '\x9f', '\xa0', '\xe0', '\xfc'};
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 16;
  };
  auto text = [&](std::size_t max) {
    std::string t(next() % (max + 1), ' ');
    for (char& c : t) c = bytes[next() % sizeof bytes];
    return t;
  };
  const std::int32_t kFalse = 0;
  const std::array<bool, 256> is_lead = lead_bytes();
  for (int round = 0; round < 3000; ++round) {
    const std::string s = text(12), set = text(round % 10 == 0 ? 200 : 8);
    for (const std::int32_t* back : {static_cast<const std::int32_t*>(nullptr), kOmitted, &kFalse, &kTrue}) {
      bool b = back == &kTrue;
      ASSERT_EQ(scan(s, set, back), reference_scan(s, set, b, true, is_lead))
          << "round " << round << " back " << b;
      ASSERT_EQ(verify(s, set, back), reference_scan(s, set, b, false, is_lead))
          << "round " << round << " back " << b;
    }
  }
}

TEST_F(ShiftJis, ScanAndVerifyMatchAPlainScan) { expect_scans_match_reference(); }

TEST_F(SingleByte, EveryByteIsACharacter) {
  EXPECT_EQ(MBLEAD("\x82", 1), 0);
  EXPECT_EQ(MBCURMAX(), 1);
  EXPECT_EQ(MBLEN("\x82\xa0\x88\x9f", 4), 4);
  EXPECT_EQ(at(MBPREV, std::string("\x88\x9f" "ab"), 4), 3);
  EXPECT_EQ(index("\x83\x41", "A"), 2);
  EXPECT_EQ(scan("x", "x", &kTrue), 1);
  EXPECT_EQ(scan("abcabc", "c", &kTrue), 6);
  EXPECT_EQ(verify("abcabc", "ab"), 3);
  EXPECT_EQ(verify("abcabc", "bc", &kTrue), 4);
}

TEST_F(SingleByte, ScanAndVerifyMatchAPlainScan) { expect_scans_match_reference(); }

TEST(Compare, SixRoutinesMapOneComparison) {
  using Fn = std::int32_t (*)(const char*, const char*, const std::int32_t*, std::size_t, std::size_t);
  const Fn fns[] = {MBLGE, MBLGT, MBLLE, MBLLT, MBLEQ, MBLNE};
  struct Case {
    std::string a, b;
    const std::int32_t* flags;
    std::int32_t want[6];  // LGE LGT LLE LLT LEQ LNE
  };
  const std::int32_t ignore_case = 1;
  const Case cases[] = {
      {"abc", "abd", nullptr, {0, 0, 1, 1, 0, 1}},
      {"abd", "abc", nullptr, {1, 1, 0, 0, 0, 1}},
      {"abc", "abc", nullptr, {1, 0, 1, 0, 1, 0}},
      {"abc", "abc ", nullptr, {0, 0, 1, 1, 0, 1}},  // trailing blanks count
      {"abc", "ABC", kOmitted, {0, 0, 1, 1, 0, 1}},
      {"abc", "ABC", &ignore_case, {1, 0, 1, 0, 1, 0}},
      {"", "abc", nullptr, {0, 0, 0, 0, 0, 0}},
      {"abc", "", nullptr, {0, 0, 0, 0, 0, 0}},
      {"", "", nullptr, {1, 0, 1, 0, 1, 0}},
  };
  for (const Case& c : cases)
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(fns[i](c.a.data(), c.b.data(), c.flags, c.a.size(), c.b.size()), c.want[i])
          << "'" << c.a << "' '" << c.b << "' routine " << i;
  const std::int32_t bad = 8;
  EXPECT_EQ(MBLNE("a", "b", &bad, 1, 1), 0);  // the system refuses: no answer
}

TEST_F(ShiftJis, ToUnicode) {
  std::vector<std::int16_t> u(10, -1);
  dravport_array d = testing_support::int16_array(u.data(), 10);
  EXPECT_EQ(MBCONVERTMBTOUNICODE("abc", &d, nullptr, 3), 3);
  EXPECT_EQ(u[2], 'c');
  for (int i = 3; i < 10; ++i) EXPECT_EQ(u[i], -1);

  const std::string s = "A" + A_KANA + KANJI;
  EXPECT_EQ(MBCONVERTMBTOUNICODE(s.data(), &d, kOmitted, s.size()), 3);
  EXPECT_EQ(static_cast<std::uint16_t>(u[1]), 0x30A2);
  EXPECT_EQ(static_cast<std::uint16_t>(u[2]), 0x4E9C);
  const std::int32_t strict = 8;
  EXPECT_EQ(MBCONVERTMBTOUNICODE("A\x82", &d, &strict, 2), MB_ERR_NO_UNICODE_TRANSLATION);  // lead byte at the end

  dravport_array two = testing_support::int16_array(u.data(), 2);
  EXPECT_EQ(MBCONVERTMBTOUNICODE(s.data(), &two, nullptr, s.size()), MB_ERR_INSUFFICIENT_BUFFER);
  dravport_array none = testing_support::int16_array(u.data(), 0);
  EXPECT_EQ(MBCONVERTMBTOUNICODE("A", &none, nullptr, 1), MB_ERR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(MBCONVERTMBTOUNICODE("", &d, nullptr, 0), 0);

  std::fill(u.begin(), u.end(), -1);
  dravport_array strided = testing_support::int16_array(u.data(), 5, 2);
  EXPECT_EQ(MBCONVERTMBTOUNICODE("AB", &strided, nullptr, 2), MB_ERR_INSUFFICIENT_BUFFER);  // one element only
  EXPECT_EQ(MBCONVERTMBTOUNICODE(KANJI.data(), &strided, nullptr, 2), 1);
  EXPECT_EQ(static_cast<std::uint16_t>(u[0]), 0x4E9C);
  EXPECT_EQ(u[1], -1);
  dravport_array component = testing_support::int16_array(u.data(), 5);
  testing_support::mark_scattered(component);  // every other INTEGER*2 of a record array
  EXPECT_EQ(MBCONVERTMBTOUNICODE("AB", &component, nullptr, 2), MB_ERR_INSUFFICIENT_BUFFER);
}

TEST_F(ShiftJis, FromUnicode) {
  std::int16_t u[] = {'A', 0x30A2, 0x4E9C, 'z'};
  dravport_array d = testing_support::int16_array(u, 4);
  std::string out(8, '#');
  EXPECT_EQ(MBCONVERTUNICODETOMB(&d, out.data(), nullptr, out.size()), 6);
  EXPECT_EQ(out, "A" + A_KANA + KANJI + "z##");  // not blank-filled
  EXPECT_EQ(MBCONVERTUNICODETOMB(&d, out.data(), kOmitted, 5), MB_ERR_INSUFFICIENT_BUFFER);
  dravport_array strided = testing_support::int16_array(u, 2, 2);
  EXPECT_EQ(MBCONVERTUNICODETOMB(&strided, out.data(), nullptr, out.size()), 1);
  ASSERT_TRUE(plat::SetConsoleCP(65001));
  // With UTF-8 the flags left out are none (the system takes no 0x220
  // there); the flags named are the caller's. Wine's conversion takes any
  // flags with UTF-8.
  EXPECT_EQ(MBCONVERTUNICODETOMB(&d, out.data(), nullptr, out.size()), 8);
  EXPECT_EQ(out, "A\xe3\x82\xa2\xe4\xba\x9cz");
  const std::int32_t separate = 0x220, none = 0;
  EXPECT_EQ(MBCONVERTUNICODETOMB(&d, out.data(), &separate, out.size()),
            testing_support::under_wine() ? 8 : MB_ERR_INVALID_FLAGS);
  out.assign(8, '#');
  EXPECT_EQ(MBCONVERTUNICODETOMB(&d, out.data(), &none, out.size()), 8);
  EXPECT_EQ(out, "A\xe3\x82\xa2\xe4\xba\x9cz");
}
