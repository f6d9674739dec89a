// MALLOC, FREE, QSORT, LNBLNK and RINDEX.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dravport.h"
#include "platform/errors.h"

namespace {

int32_t lnblnk(const std::string& s) { return LNBLNK(s.data(), s.size()); }

int32_t rindex(const std::string& s, const std::string& sub) {
  return RINDEX(s.data(), sub.data(), s.size(), sub.size());
}

// The plain backward search, for comparison.
int32_t naive_rindex(const std::string& s, const std::string& sub) {
  if (sub.size() > s.size()) return 0;
  for (std::size_t i = s.size() - sub.size() + 1; i-- > 0;)
    if (s.compare(i, sub.size(), sub) == 0) return static_cast<int32_t>(i + 1);
  return 0;
}

// A fixed pseudo-random sequence, so that every run sees the same texts.
struct Sequence {
  std::uint32_t state = 12345;
  std::uint32_t next(std::uint32_t bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % bound;
  }
  std::string text(std::size_t n, const char* alphabet) {
    std::string s(n, ' ');
    std::size_t k = std::strlen(alphabet);
    for (char& c : s) c = alphabet[next(static_cast<std::uint32_t>(k))];
    return s;
  }
};

}  // namespace

// ---- LNBLNK ----------------------------------------------------------------

TEST(Lnblnk, OnlyTheBlankIsBlank) {
  struct Case {
    std::string s;
    int32_t expected;
  };
  const Case cases[] = {
      {"", 0},          {"    ", 0},         {"a", 1},       {"a   ", 1},
      {"  a", 3},       {"ab c  ", 4},       {"a\t  ", 2},    {std::string("a\0  ", 4), 2},
      {"\n", 1},        {std::string(100, ' '), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(lnblnk(c.s), c.expected) << '"' << c.s << '"';
}

TEST(Lnblnk, FindsTheLastNonBlankAtEveryPositionOfLongTexts) {
  // Positions across the blocks the scan takes at a time, and a second
  // non-blank further left that must not be taken.
  for (std::size_t length : {31u, 32u, 33u, 64u, 65u, 200u}) {
    for (std::size_t pos = 0; pos < length; ++pos) {
      std::string s(length, ' ');
      s[pos] = 'x';
      if (pos > 3) s[pos - 3] = 'y';
      EXPECT_EQ(lnblnk(s), static_cast<int32_t>(pos + 1)) << length << " " << pos;
    }
  }
}

TEST(Lnblnk, NullString) { EXPECT_EQ(LNBLNK(nullptr, 0), 0); }

// ---- RINDEX ----------------------------------------------------------------

TEST(Rindex, Cases) {
  struct Case {
    std::string s, sub;
    int32_t expected;
  };
  const Case cases[] = {
      {"abcabc", "abc", 4},  // the later of two occurrences
      {"abc", "abcd", 0},    // longer than the string
      {"abc", "abc", 1},     // equal to the string
      {"abc", "", 4},        // empty: one past the end
      {"", "", 1},           {"", "a", 0},
      {"aaaa", "aa", 3},     // overlapping occurrences
      {"xyz", "q", 0},       {"xyz", "z", 3},      {"xyz", "x", 1},
      {"ab  ", " ", 4},      // blanks are part of the text
      {"abcab", "ab ", 0},   // and of the pattern
  };
  for (const Case& c : cases) EXPECT_EQ(rindex(c.s, c.sub), c.expected) << '"' << c.s << "\" \"" << c.sub << '"';
}

TEST(Rindex, AgreesWithThePlainSearch) {
  Sequence seq;
  for (int round = 0; round < 400; ++round) {
    std::string s = seq.text(seq.next(300), "ab");
    std::string sub = seq.text(1 + seq.next(12), "ab");
    ASSERT_EQ(rindex(s, sub), naive_rindex(s, sub)) << s << " / " << sub;
  }
}

TEST(Rindex, RepetitiveTextsStayLinearAndCorrect) {
  // Every position starts with the pattern's first byte and almost matches:
  // the plain search would compare about n * m bytes here.
  const std::size_t n = 4 << 20, m = 1 << 16;
  std::string text(n, 'a');
  std::string pattern(m - 1, 'a');
  pattern += 'b';
  EXPECT_EQ(rindex(text, pattern), 0);
  // The only occurrence at the very start, and one in the middle.
  std::string early = pattern + text;
  EXPECT_EQ(rindex(early, pattern), 1);
  std::string middle = text.substr(0, n / 2) + pattern + text.substr(0, n / 2);
  EXPECT_EQ(rindex(middle, pattern), static_cast<int32_t>(n / 2 + 1));
  // A periodic text where occurrences overlap: the last one lies in the
  // text's last two pattern lengths.
  std::string periodic;
  for (int i = 0; i < 100000; ++i) periodic += "abaab";
  std::string sub = periodic.substr(7, 4000);
  std::size_t tail = periodic.size() - 2 * sub.size();
  EXPECT_EQ(rindex(periodic, sub), static_cast<int32_t>(tail) + naive_rindex(periodic.substr(tail), sub));
}

TEST(Rindex, AgreesWithThePlainSearchOnLongPatterns) {
  // Two letters and long patterns: candidates are frequent and compare
  // long, so the search goes over to its linear method part of the way.
  Sequence seq;
  for (int round = 0; round < 30; ++round) {
    std::string s = seq.text(20000, round % 2 ? "ab" : "aab");
    std::size_t m = 50 + seq.next(450);
    std::string sub = s.substr(seq.next(static_cast<std::uint32_t>(s.size() - m)), m);
    if (round % 3 == 0) sub[seq.next(static_cast<std::uint32_t>(m))] ^= 3;  // may occur nowhere
    ASSERT_EQ(rindex(s, sub), naive_rindex(s, sub)) << round;
  }
}

TEST(Rindex, NullArgumentsAreEmpty) {
  EXPECT_EQ(RINDEX(nullptr, "a", 0, 1), 0);
  EXPECT_EQ(RINDEX("abc", nullptr, 3, 0), 4);
}

// ---- MALLOC and FREE -----------------------------------------------------

TEST(Malloc, GivesAWritableBlockThatFreeReleases) {
  int32_t size = 64;
  intptr_t address = MALLOC(&size);
  ASSERT_NE(address, 0);
  std::memset(reinterpret_cast<void*>(address), 0x5a, 64);
  FREE(&address);
}

TEST(Malloc, ASizeThatCannotBeGivenReturnsZero) {
  plat::set_errno(0);
  int32_t size = -1;
  EXPECT_EQ(MALLOC(&size), 0);
  EXPECT_EQ(IERRNO(), plat::kENOMEM);
  EXPECT_EQ(MALLOC(nullptr), 0);
}

TEST(Free, ZeroAndNullDoNothing) {
  intptr_t zero = 0;
  FREE(&zero);
  FREE(nullptr);
}

// ---- QSORT -----------------------------------------------------------------

namespace {

int32_t by_value(const void* a, const void* b) {
  int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

struct Record {
  int32_t key;
  char name[8];
};

int32_t by_key_descending(const void* a, const void* b) {
  return static_cast<const Record*>(b)->key - static_cast<const Record*>(a)->key;
}

}  // namespace

TEST(Qsort, SortsWithTheCallersComparison) {
  std::vector<int32_t> v = {5, -3, 9, 0, 9, 2, -7};
  int32_t len = static_cast<int32_t>(v.size()), isize = 4;
  QSORT(v.data(), &len, &isize, by_value);
  EXPECT_EQ(v, (std::vector<int32_t>{-7, -3, 0, 2, 5, 9, 9}));

  Record r[3] = {{1, "one"}, {3, "three"}, {2, "two"}};
  int32_t rlen = 3, rsize = sizeof(Record);
  QSORT(r, &rlen, &rsize, by_key_descending);
  EXPECT_STREQ(r[0].name, "three");
  EXPECT_STREQ(r[1].name, "two");
  EXPECT_STREQ(r[2].name, "one");
}

TEST(Qsort, CountsAndSizesThatSortNothing) {
  struct Case {
    int32_t len, isize;
  };
  const Case cases[] = {{0, 4}, {1, 4}, {-5, 4}, {3, 0}, {3, -4}};
  for (const Case& c : cases) {
    std::vector<int32_t> v = {3, 2, 1};
    QSORT(v.data(), &c.len, &c.isize, by_value);
    EXPECT_EQ(v, (std::vector<int32_t>{3, 2, 1})) << c.len << " " << c.isize;
  }
  std::vector<int32_t> v = {3, 2, 1};
  int32_t len = 3, isize = 4;
  QSORT(v.data(), &len, &isize, nullptr);
  EXPECT_EQ(v, (std::vector<int32_t>{3, 2, 1}));
}
