// The shared byte searches behind LNBLNK, RINDEX and MBINDEX against plain
// position-by-position searches, over texts of every length around the
// block sizes, at every alignment, with near-matches that send the
// searches to their linear method; and MBINDEX in a double-byte code page,
// where an occurrence counts only where a character begins.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dravport.h"
#include "frame/byte_search.h"
#include "platform/codepage.h"
#include "support/child.h"

#ifdef _WIN32
extern "C" int __attribute__((stdcall)) AllocConsole();
#endif

namespace {

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::size_t plain_last_nonblank(const std::string& s) {
  std::size_t i = s.size();
  while (i > 0 && s[i - 1] == ' ') --i;
  return i;
}

// Positions (1-based) of every occurrence of sub in s.
std::vector<std::size_t> occurrences(const std::string& s, const std::string& sub) {
  std::vector<std::size_t> at;
  for (std::size_t k = 0; k + sub.size() <= s.size(); ++k)
    if (s.compare(k, sub.size(), sub) == 0) at.push_back(k + 1);
  return at;
}

// A deterministic text of n bytes over a small alphabet, so that
// near-matches are common.
std::string text(std::size_t n, std::uint32_t seed, const char* alphabet) {
  std::string s(n, ' ');
  std::size_t letters = std::strlen(alphabet);
  for (auto& c : s) {
    seed = seed * 1664525u + 1013904223u;
    c = alphabet[(seed >> 16) % letters];
  }
  return s;
}

TEST(ByteSearch, LastNonblankAtEveryLengthAndAlignment) {
  std::string storage(600, ' ');
  for (std::size_t offset = 0; offset < 33; ++offset) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 31u, 32u, 33u, 127u, 128u, 129u, 300u, 520u}) {
      for (std::size_t hit : {std::size_t{0}, n / 3, n > 0 ? n - 1 : 0}) {
        std::string s(n, ' ');
        if (n > 0 && hit != 0) s[hit] = 'x';
        if (n > 0 && hit == 0 && offset % 2) s[0] = '\t';
        std::memcpy(storage.data() + offset, s.data(), n);
        ASSERT_EQ(dravport::last_nonblank(bytes(storage) + offset, n), plain_last_nonblank(s))
            << "offset " << offset << " length " << n << " hit " << hit;
      }
    }
  }
}

// Every block width the processor has, whichever it would choose, at every
// alignment and with the hit in each part of a block and of the four blocks
// the scan reads at a time.
TEST(ByteSearch, BlockScansOfEveryWidth) {
  std::vector<std::size_t> widths;
  for (std::size_t width = dravport::widest_block(); width >= 16; width /= 2) widths.push_back(width);
  std::string storage(1400, 'a');
  for (std::size_t width : widths) {
    for (std::size_t offset = 0; offset < 65; offset += 4) {
      for (std::size_t n : {0u, 7u, 16u, 32u, 64u, 100u, 128u, 129u, 256u, 300u, 640u, 1300u}) {
        for (std::size_t hit = 0; hit <= n; hit += n / 7 + 1) {
          std::string s(n, ' ');
          if (hit < n) s[hit] = 'x';
          std::memcpy(storage.data() + offset, s.data(), n);
          const unsigned char* p = bytes(storage) + offset;
          std::size_t expect = hit < n ? hit + 1 : 0;
          ASSERT_EQ(dravport::scan_back_blocks(p, n, 'x', true, width), expect) << width << " " << offset << " " << n;
          ASSERT_EQ(dravport::scan_back_blocks(p, n, ' ', false, width), expect) << width << " " << offset << " " << n;
        }
      }
    }
  }
}

TEST(ByteSearch, FirstAndLastOccurrenceAgainstThePlainSearch) {
  struct Case {
    const char* alphabet;
    std::string sub;
  };
  const std::vector<Case> cases = {
      {"ab", "ab"}, {"ab", "aab"}, {"a", std::string(40, 'a') + "b"},
      {"abc", "cab"}, {"xyz ", "needle"}, {"aab", "abaab"},
  };
  for (const Case& c : cases) {
    for (std::size_t n : {0u, 5u, 64u, 200u, 5000u, 20000u}) {
      std::string s = text(n, static_cast<std::uint32_t>(n + c.sub.size()), c.alphabet);
      std::vector<std::size_t> at = occurrences(s, c.sub);
      std::size_t first = at.empty() ? 0 : at.front(), last = at.empty() ? 0 : at.back();
      EXPECT_EQ(dravport::first_occurrence(bytes(s), s.size(), bytes(c.sub), c.sub.size()), first)
          << c.sub << " in " << n;
      EXPECT_EQ(dravport::last_occurrence(bytes(s), s.size(), bytes(c.sub), c.sub.size()), last)
          << c.sub << " in " << n;
    }
  }
  // A long near-match run before the only match: the linear method finds it.
  std::string s = std::string(30000, 'a') + "b" + std::string(30000, 'a');
  std::string sub = std::string(50, 'a') + "b";
  EXPECT_EQ(dravport::first_occurrence(bytes(s), s.size(), bytes(sub), sub.size()), 30000u - 50 + 1);
  EXPECT_EQ(dravport::last_occurrence(bytes(s), s.size(), bytes(sub), sub.size()), 30000u - 50 + 1);
  std::string bsub = "b" + std::string(50, 'a');
  EXPECT_EQ(dravport::first_occurrence(bytes(s), s.size(), bytes(bsub), bsub.size()), 30001u);
  EXPECT_EQ(dravport::last_occurrence(bytes(s), s.size(), bytes(bsub), bsub.size()), 30001u);
  EXPECT_EQ(dravport::first_occurrence(bytes(s), s.size(), bytes(s), 0), 1u);
  EXPECT_EQ(dravport::last_occurrence(bytes(s), s.size(), bytes(s), 0), s.size() + 1);
}

// Every occurrence, in order, also past the switch to the linear method
// (the runs of 'a' compare far more than they scan), and a stop on the
// visitor's word.
TEST(ByteSearch, EachOccurrenceAgainstThePlainSearch) {
  auto all = [](const std::string& s, const std::string& sub, std::size_t stop_after) {
    struct Seen {
      std::vector<std::size_t> at;
      std::size_t stop_after;
    } seen{{}, stop_after};
    dravport::each_occurrence(bytes(s), s.size(), bytes(sub), sub.size(), &seen, [](void* c, std::size_t i) {
      auto& seen = *static_cast<Seen*>(c);
      seen.at.push_back(i + 1);
      return seen.at.size() < seen.stop_after;
    });
    return seen.at;
  };
  const std::string runs = std::string(30000, 'a') + "b" + std::string(30000, 'a');
  const struct {
    std::string s, sub;
  } cases[] = {
      {text(5000, 7, "ab"), "aab"},
      {text(20000, 11, "aab"), "abaab"},
      {text(64, 3, "xyz "), "needle"},
      {runs, std::string(50, 'a')},
      {runs, std::string(50, 'a') + "b"},
      {runs, "b"},
      {"abc", ""},
      {"ab", "abc"},
  };
  for (const auto& c : cases) {
    std::vector<std::size_t> expected = c.sub.empty() ? std::vector<std::size_t>{} : occurrences(c.s, c.sub);
    EXPECT_EQ(all(c.s, c.sub, SIZE_MAX), expected) << c.sub.substr(0, 10) << " in " << c.s.size();
    if (expected.size() > 3) {
      expected.resize(3);
      EXPECT_EQ(all(c.s, c.sub, 3), expected) << c.sub.substr(0, 10) << " in " << c.s.size();
    }
  }
}

// MBINDEX in Shift-JIS: the occurrences whose start the walk over the
// characters reaches, against a plain walk.
TEST(ByteSearch, MbindexCountsOnlyOccurrencesThatBeginACharacter) {
#ifdef _WIN32
  // The console code page is the console's: a test run with its output in
  // a pipe has none until it makes one. Wine run without a display makes
  // none, and then no code page can be set: the walk is not checked there.
  if (!plat::SetConsoleCP(plat::GetConsoleCP())) AllocConsole();
  if (!plat::SetConsoleCP(plat::GetConsoleCP())) GTEST_SKIP() << "no console whose code page could be set";
#endif
  const std::uint32_t saved = plat::GetConsoleCP();
  ASSERT_TRUE(plat::SetConsoleCP(932));
  auto lead = [](char b) {
    unsigned char u = static_cast<unsigned char>(b);
    return (u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC);
  };
  // "\x82\xa0" (a lead byte and its trail), "\x82" and "A": a trail byte
  // that equals a lead byte, and ASCII between.
  const char* alphabet = "\x82\xa0" "A\x82";
  for (std::size_t n : {3u, 40u, 700u}) {
    for (const std::string sub : {"\xa0\x82", "\x82", "A\x82", "\x82\x82"}) {
      std::string s = text(n, static_cast<std::uint32_t>(n * 7 + sub.size()), alphabet);
      std::int32_t first = 0, last = 0;
      std::size_t starts = s.size() >= sub.size() ? s.size() - sub.size() + 1 : 0;
      for (std::size_t k = 0; k < starts; k += lead(s[k]) && k + 1 < starts ? 2 : 1) {
        if (s.compare(k, sub.size(), sub) != 0) continue;
        if (first == 0) first = static_cast<std::int32_t>(k + 1);
        last = static_cast<std::int32_t>(k + 1);
      }
      const std::int32_t forward = 0, backward = 1;
      EXPECT_EQ(MBINDEX(s.data(), sub.data(), &forward, s.size(), sub.size()), first) << n;
      EXPECT_EQ(MBINDEX(s.data(), sub.data(), &backward, s.size(), sub.size()), last) << n;
    }
  }
  // Occurrences everywhere: of a long run in a longer one (the last
  // wanted), and of a run that begins with a trail byte (each inside a
  // character). Linear, they take milliseconds; a search started again
  // after each occurrence would compare the whole substring at each of
  // millions of them and not end within the limit.
  auto r = testing_support::run_in_child(
      [] {
        const std::int32_t forward = 0, backward = 1;
        const std::string runs(4'000'000, 'a'), run(1'000'000, 'a');
        std::string pairs, inside;
        for (int i = 0; i < 2'000'000; ++i) pairs += "\x82" "A";
        for (int i = 0; i < 500'000; ++i) inside += "A\x82";
        std::printf("%d %d %d", MBINDEX(runs.data(), run.data(), &backward, runs.size(), run.size()),
                    MBINDEX(pairs.data(), inside.data(), &forward, pairs.size(), inside.size()),
                    MBINDEX(pairs.data(), inside.data(), &backward, pairs.size(), inside.size()));
      },
      {}, 30);
  EXPECT_TRUE(r.exited) << "signal " << r.signal;
  EXPECT_EQ(r.out, "3000001 0 0");
  plat::SetConsoleCP(saved);
}

}  // namespace
