// Environment variables: GETENV, GETENVQQ, SETENVQQ, SCANENV and NT_resolve.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dravport.h"
#include "platform/environment.h"
#include "platform/errors.h"
#include "support/child.h"
#include "support/system.h"

using testing_support::kEnvironment;
using testing_support::run_in_child;

namespace {

// The buffer is filled with '#' so that any byte GETENV does not write shows up. Both lengths are
// passed explicitly, with no terminator, and the whole buffer is returned.
std::string getenv_f(const std::string& name, std::size_t len) {
  std::string v(len, '#');
  GETENV(name.data(), v.data(), name.size(), v.size());
  return v;
}

// The routine's return value, the padded value buffer, and errno after the call.
struct QQ {
  int result;
  std::string value;
  int err;
};

QQ getenvqq(const std::string& name, std::size_t len) {
  std::string v(len, '#');
  // Setting errno to -1 first shows that GETENVQQ itself set errno, including to 0 on success.
  plat::set_errno(-1);
  int r = GETENVQQ(name.data(), v.data(), name.size(), v.size());
  return {r, v, plat::get_errno()};
}

// The text is "NAME=value" passed with its length, and the return value is SETENVQQ's.
int setenvqq(const std::string& text) { return SETENVQQ(text.data(), text.size()); }

struct Scan {
  std::string name, value;
};

Scan scanenv(const std::string& pattern, std::size_t name_len = 40, std::size_t value_len = 300) {
  // Both outputs are prefilled with '#' so that bytes SCANENV leaves untouched are visible. The
  // defaults, 40 and 300, are larger than any name or value used below.
  Scan s{std::string(name_len, '#'), std::string(value_len, '#')};
  SCANENV(pattern.data(), s.name.data(), s.value.data(), pattern.size(), s.name.size(), s.value.size());
  return s;
}

// Strips trailing blanks only, the padding the routines add.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

}  // namespace

// ---- GETENV ------------------------------------------------------------------

TEST(Getenv, NameEndsAtTheFirstBlankAndValueIsBlankFilled) {
  testing_support::set_env("DRVENV_ONE", "hello");
  // The name ends at the first blank, so "other words" is ignored. "hello" is padded with three
  // blanks to length 8.
  EXPECT_EQ(getenv_f("DRVENV_ONE other words", 8), "hello   ");
  EXPECT_EQ(getenv_f("DRVENV_ONE", 5), "hello");  // exactly fills
  // 400 letters, so the name is longer than any short fixed copy.
  const std::string long_name = "DRVENV_" + std::string(400, 'L');  // past any short copy of a name
  testing_support::set_env(long_name, "long");
  EXPECT_EQ(getenv_f(long_name + " more", 6), "long  ");
  EXPECT_EQ(getenv_f(long_name, 4), "long");
  // Only where empty values survive being set: the result is all blanks.
  if (kEnvironment.keeps_empty_values) {
    testing_support::set_env("DRVENV_EMPTY", "");
    EXPECT_EQ(getenv_f("DRVENV_EMPTY", 3), "   ");
  }
}

TEST(Getenv, MissingOrTooLongEndsTheProcessThroughTheReporter) {
  testing_support::set_env("DRVENV_LONG", "123456");
  struct Case {
    std::string name;
    std::size_t len;
    int code;
    const char* line;
  };
  const Case cases[] = {
      {"DRVENV_NOT_SET", 10, DRAVPORT_ERR_INVALID_VALUE, "*** E - 1007 - Input value was invalid\n"},
      {"  DRVENV_LONG", 10, DRAVPORT_ERR_INVALID_VALUE, "*** E - 1007 - Input value was invalid\n"},  // empty name
      {"DRVENV_LONG", 5, DRAVPORT_ERR_TRUNCATED, "*** E - 1006 - Output was truncated, buffer provided was too small\n"},
  };
  for (const Case& c : cases) {
    // The errors end the process, so each call runs in a child. The reporter's line goes to
    // standard error.
    auto r = run_in_child([&] { getenv_f(c.name, c.len); });
    ASSERT_TRUE(r.exited) << c.name;
    // The exit status keeps only the low byte, so 1007 is expected as 1007 & 0xFF.
    EXPECT_EQ(r.status, c.code & 0xFF) << c.name;
    EXPECT_EQ(r.err, c.line);
  }
}

TEST(Getenv, DoesNotSeeNamesOnlyTheWin32EnvironmentHolds) {
  if (kEnvironment.equals_in_names) {
    // SETENVQQ divides at the last '=', so "DRVENV_H=X=val" sets the name "DRVENV_H=X" with the
    // value "val".
    ASSERT_EQ(setenvqq("DRVENV_H=X=val"), 1);  // name "DRVENV_H=X"
    testing_support::set_env("DRVENV_H", "X=posix");
    // The C run-time's table has DRVENV_H only; "DRVENV_H=X" is not a name in it.
    EXPECT_EQ(getenv_f("DRVENV_H", 10), "X=posix   ");
    // GETENV refuses a name containing '=' as invalid, even though GETENVQQ finds it.
    auto r = run_in_child([] { getenv_f("DRVENV_H=X", 10); });
    EXPECT_EQ(r.status, DRAVPORT_ERR_INVALID_VALUE & 0xFF);
    EXPECT_EQ(getenvqq("DRVENV_H=X", 5).value, "val  ");
    // An empty value removes the variable. This undoes the setup.
    ASSERT_EQ(setenvqq("DRVENV_H=X="), 1);
    testing_support::unset_env("DRVENV_H");
  }
  if (!kEnvironment.one_table) {
    // The C run-time's copy, which GETENV reads, does not see what
    // SETENVQQ sets (a child process would: its copy is made from the block).
    ASSERT_EQ(setenvqq("DRVENV_W32=only here"), 1);
    // std::getenv does not see the variable when the C run-time keeps its own table.
    EXPECT_EQ(std::getenv("DRVENV_W32"), nullptr);
    EXPECT_EQ(getenvqq("DRVENV_W32", 9).value, "only here");
    ASSERT_EQ(setenvqq("DRVENV_W32="), 1);
  }
}

TEST(Getenv, ANameWithAnEqualsSignIsNeverSet) {
  // The entry "DRVENV_EQ=X=y" begins with "DRVENV_EQ=X=", as an entry of
  // that name would: a search by prefix would answer "y" on either platform.
  testing_support::set_env("DRVENV_EQ", "X=y");
  // Refused rather than answered by a prefix match against the entry "DRVENV_EQ=X=y".
  auto r = run_in_child([] { getenv_f("DRVENV_EQ=X", 10); });
  EXPECT_EQ(r.status, DRAVPORT_ERR_INVALID_VALUE & 0xFF);
  // The plain name still reads the whole value "X=y", padded to 10.
  EXPECT_EQ(getenv_f("DRVENV_EQ", 10), "X=y       ");
  testing_support::unset_env("DRVENV_EQ");
}

// ---- GETENVQQ / SETENVQQ -------------------------------------------------------

TEST(GetenvQQ, ResultsValuesAndErrno) {
  testing_support::set_env("DRVQQ_VAL", "abc");
  testing_support::set_env("DRVQQ_EMPTY", "");
  testing_support::set_env("drvqq_lower", "found in any case");
  struct Case {
    std::string name;
    std::size_t len;
    int result;
    std::string value;
    int err;
  };
  // Traced results: "abc" in 5 gives result 3 and two blanks. "abc" in 2 does not fit, so the full
  // length 3 comes back with an all-blank buffer and errno 34. A missing name gives 0 with errno
  // 2.
  const Case cases[] = {
      {"DRVQQ_VAL", 5, 3, "abc  ", 0},
      {"drvqq_val   ", 3, 3, "abc", 0},       // upper-cased and trimmed; exact fit
      {"DRVQQ_VAL", 2, 3, "  ", 34},          // does not fit: full length, blanks
      {"DRVQQ_NOT_SET", 4, 0, "    ", 2},
      // names are upper-cased: on Linux another name, on Windows the same
      kEnvironment.names_ignore_case ? Case{"drvqq_lower", 17, 17, "found in any case", 0}
                                     : Case{"drvqq_lower", 4, 0, "    ", 2},
      // set, with an empty value (which removes it on Windows)
      {"DRVQQ_EMPTY", 4, 0, "    ", kEnvironment.keeps_empty_values ? 0 : 2},
  };
  for (const Case& c : cases) {
    QQ got = getenvqq(c.name, c.len);
    EXPECT_EQ(got.result, c.result) << c.name;
    EXPECT_EQ(got.value, c.value) << c.name;
    EXPECT_EQ(got.err, c.err) << c.name;
  }
  testing_support::unset_env("drvqq_lower");
}

TEST(SetenvQQ, LastEqualsDividesAndEmptyValueRemoves) {
  plat::set_errno(-1);
  // Three trailing blanks are dropped from the value and only the name is upper-cased. errno is
  // set to 0 on success.
  EXPECT_EQ(setenvqq("drvset_x=some value   "), 1);
  EXPECT_EQ(plat::get_errno(), 0);
  if (kEnvironment.one_table) {
    ASSERT_NE(std::getenv("DRVSET_X"), nullptr);  // the name only is upper-cased
    EXPECT_STREQ(std::getenv("DRVSET_X"), "some value");
  }
  EXPECT_EQ(getenvqq("DRVSET_X", 10).value, "some value");
  // A null buffer asks for the size needed: "some value" is 10 bytes plus the terminator, so 11.
  // Only a case-blind lookup finds the lower-case name.
  EXPECT_EQ(plat::GetEnvironmentVariableA("drvset_x", nullptr, 0), kEnvironment.names_ignore_case ? 11u : 0u);

  // The variable "DRVSET_A=B", where a name may hold '='.
  EXPECT_EQ(setenvqq("DRVSET_A=B=C"), kEnvironment.equals_in_names ? 1 : 0);
  if (kEnvironment.equals_in_names) EXPECT_EQ(getenvqq("DRVSET_A=B", 1).value, "C");
  EXPECT_EQ(std::getenv("DRVSET_A"), nullptr);
  EXPECT_EQ(getenvqq("DRVSET_A", 4).result, 0);

  EXPECT_EQ(setenvqq("DRVSET_X="), 1);
  EXPECT_EQ(std::getenv("DRVSET_X"), nullptr);
  EXPECT_EQ(getenvqq("DRVSET_X", 10).result, 0);
  if (kEnvironment.equals_in_names) {
    EXPECT_EQ(setenvqq("DRVSET_A=B="), 1);
    EXPECT_EQ(getenvqq("DRVSET_A=B", 1).result, 0);
  }

  // No '=', an empty name, and all blanks each give 0 and errno EINVAL.
  for (const std::string& bad : {std::string("DRVSET_X"), std::string("=value"), std::string("   ")}) {
    plat::set_errno(0);
    EXPECT_EQ(setenvqq(bad), 0) << bad;
    EXPECT_EQ(plat::get_errno(), plat::kEINVAL) << bad;
  }
}

// ---- NT_resolve ---------------------------------------------------------------

namespace {

// The matcher's rule tried variant by variant: all lower case, then for each
// start position the upper-case runs that begin there, growing.
int resolve_by_variants(std::string& entry, const std::string& pattern, std::string& before, std::string& after) {
  // Folds ASCII A-Z only. Other bytes pass through unchanged.
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c += 32;
    return s;
  };
  auto found = [&](const std::string& v) {
    auto at = v.find(pattern);
    if (at == std::string::npos) return false;
    before = v.substr(0, at);
    after = v.substr(at + pattern.size());
    entry = v;
    return true;
  };
  std::string base = lower(entry);
  if (found(base)) return 0;
  // Each start s grows one upper-case run [s, i]. With "xpath=x" and "PAth", s=0 tries "Xpath=x",
  // then "XPath=x", then "XPAth=x", which matches at 1: before is "X" and after is "=x".
  for (std::size_t s = 0; s < base.size(); ++s) {
    std::string v = base;
    for (std::size_t i = s; i < base.size(); ++i) {
      if (v[i] >= 'a' && v[i] <= 'z') v[i] -= 32;
      if (found(v)) return 0;
    }
  }
  // Without a match, the entry is left all lower case and 1 is returned.
  entry = base;
  return 1;
}

struct Resolved {
  int result;
  std::string entry, before, after;
};

Resolved nt_resolve(const std::string& entry, const std::string& pattern) {
  // NT_resolve rewrites the entry in place, so it gets a writable copy ending in a terminator.
  // before and after are sized entry+1 so they can hold any part of the entry.
  std::vector<char> e(entry.begin(), entry.end()), b(entry.size() + 1, '\0'), a(entry.size() + 1, '\0');
  e.push_back('\0');
  int r = NT_resolve(e.data(), b.data(), pattern.c_str(), a.data());
  Resolved out{r, e.data(), "", ""};
  // before and after are read only on a match. The entry is read either way.
  if (r == 0) {
    out.before = b.data();
    out.after = a.data();
  }
  return out;
}

}  // namespace

TEST(NtResolve, CaseVariantsThatMatch) {
  struct Case {
    const char* entry;
    const char* pattern;
    int result;
    const char* variant;
    const char* before;
    const char* after;
  };
  // "PaTh" would need upper-case runs at P and at T. Only one run is tried per variant, so the
  // case gives 1 and leaves "path=x" as it is.
  const Case cases[] = {
      {"Path=/Usr/Bin", "path", 0, "path=/usr/bin", "", "=/usr/bin"},
      {"PATH=x", "PATH", 0, "PATH=x", "", "=x"},
      {"path=x", "Path", 0, "Path=x", "", "=x"},
      {"xpath=x", "PAth", 0, "XPAth=x", "X", "=x"},  // the run starts at 0
      {"pathpath", "paTH", 0, "paTHpath", "", "path"},
      {"abcabc", "aBc", 0, "aBcabc", "", "abc"},
      {"path=x", "PaTh", 1, "path=x", "", ""},    // two runs needed
      {"path=x", "home", 1, "path=x", "", ""},
      {"a1b=Q", "A1B", 0, "A1B=q", "", "=q"},
      {"", "", 0, "", "", ""},
  };
  for (const Case& c : cases) {
    Resolved got = nt_resolve(c.entry, c.pattern);
    EXPECT_EQ(got.result, c.result) << c.entry << " / " << c.pattern;
    EXPECT_EQ(got.entry, c.variant) << c.entry << " / " << c.pattern;
    if (got.result == 0) {
      EXPECT_EQ(got.before, c.before) << c.entry << " / " << c.pattern;
      EXPECT_EQ(got.after, c.after) << c.entry << " / " << c.pattern;
    }
  }
}

TEST(NtResolve, AgreesWithTryingEveryVariant) {
  // The fixed seed makes the 4000 cases the same on every run. The alphabet mixes both cases of
  // two letters with '=' and a digit, so matches and near-misses are frequent.
  std::mt19937 gen(12345);
  const char alphabet[] = "aAbB=1";
  auto random_text = [&](std::size_t max) {
    // Length runs from 0 to max, so empty entries and patterns are also drawn.
    std::string s(gen() % (max + 1), ' ');
    for (char& c : s) c = alphabet[gen() % 6];
    return s;
  };
  for (int i = 0; i < 4000; ++i) {
    std::string entry = random_text(10), pattern = random_text(4);
    std::string e = entry, b, a;
    int expected = resolve_by_variants(e, pattern, b, a);
    Resolved got = nt_resolve(entry, pattern);
    ASSERT_EQ(got.result, expected) << entry << " / " << pattern;
    ASSERT_EQ(got.entry, e) << entry << " / " << pattern;
    if (expected == 0) {
      ASSERT_EQ(got.before, b) << entry << " / " << pattern;
      ASSERT_EQ(got.after, a) << entry << " / " << pattern;
    }
  }
}

// ---- SCANENV ---------------------------------------------------------------------

TEST(Scanenv, AscendingOrderThenTheLastMatchAgain) {
  testing_support::set_env("DRVSCN_B", "two");
  testing_support::set_env("DRVSCN_A", "One/Mixed");
  testing_support::set_env("DRVSCN_C", "three");
  testing_support::set_env("XDRVSCN_D", "not at the start");
  // The variables are set in the order B, A, C, but are returned in ascending order. Past the last
  // match, DRVSCN_C keeps coming back. The blanks around the pattern are dropped, and XDRVSCN_D is
  // skipped because it does not match at the start.
  const char* want[][2] = {{"DRVSCN_A", "One/Mixed"}, {"DRVSCN_B", "two"}, {"DRVSCN_C", "three"},
                           {"DRVSCN_C", "three"}, {"DRVSCN_C", "three"}};
  for (auto& w : want) {
    Scan s = scanenv("  DRVSCN_  ");
    EXPECT_EQ(trimmed(s.name), w[0]);
    EXPECT_EQ(trimmed(s.value), w[1]);
  }
  // A variable set now is not seen until the pattern changes.
  testing_support::set_env("DRVSCN_0", "zero");
  // While the pattern stays the same, the walk started before DRVSCN_0 existed goes on. A
  // different pattern restarts it, and "0" sorts before "A".
  EXPECT_EQ(trimmed(scanenv("DRVSCN_").name), "DRVSCN_C");
  scanenv("other");
  EXPECT_EQ(trimmed(scanenv("DRVSCN_").name), "DRVSCN_0");
  for (const char* n : {"DRVSCN_A", "DRVSCN_B", "DRVSCN_C", "DRVSCN_0", "XDRVSCN_D"}) testing_support::unset_env(n);
}

TEST(Scanenv, CaseVariantsKeepThePatternsLettersAndTheVariablesOwnText) {
  testing_support::set_env("DRVCASE_Sub", "Value/With/Case");
  Scan s = scanenv("drvcase_");
  // The matched part takes the pattern's letters. The rest of the name, "Sub", and the value keep
  // the variable's own text.
  EXPECT_EQ(trimmed(s.name), "drvcase_Sub");
  EXPECT_EQ(trimmed(s.value), "Value/With/Case");
  s = scanenv("Drvcase_");  // one upper-case run
  EXPECT_EQ(trimmed(s.name), "Drvcase_Sub");
  testing_support::unset_env("DRVCASE_Sub");
}

TEST(Scanenv, BlankOrUnmatchedPatternGivesBlanksAndAWalkLaterFindsNewVariables) {
  // A blank or empty pattern matches nothing, and both outputs are all blanks.
  Scan s = scanenv("     ", 6, 6);
  EXPECT_EQ(s.name, blanks(6));
  EXPECT_EQ(s.value, blanks(6));
  s = scanenv("", 6, 6);
  EXPECT_EQ(s.name, blanks(6));
  s = scanenv("DRVNONE_", 6, 6);
  EXPECT_EQ(s.name, blanks(6));
  EXPECT_EQ(s.value, blanks(6));
  testing_support::set_env("DRVNONE_X", "now");
  // The earlier walk found nothing, so this call with the same pattern walks the environment again
  // and sees the new variable.
  s = scanenv("DRVNONE_", 12, 6);  // same pattern, empty table: walks again
  EXPECT_EQ(s.name, "DRVNONE_X   ");
  EXPECT_EQ(s.value, "now   ");
  testing_support::unset_env("DRVNONE_X");
}

TEST(Scanenv, OutputsAreCutAtTheirLengths) {
  testing_support::set_env("DRVCUT_LONGNAME", "abcdefgh");
  // Longer text is cut to each output's length without padding.
  Scan s = scanenv("DRVCUT_", 10, 4);
  EXPECT_EQ(s.name, "DRVCUT_LON");
  EXPECT_EQ(s.value, "abcd");
  testing_support::unset_env("DRVCUT_LONGNAME");
}

TEST(Scanenv, ExaminesTheFirstStringOfTheBlock) {
  auto r = run_in_child([] {
    testing_support::clear_env();
    testing_support::set_env("DRVFIRST", "only");
    char* block = plat::GetEnvironmentStringsA();
    // Confirms DRVFIRST is the block's first string before checking that SCANENV still reports it.
    bool first = std::strcmp(block, "DRVFIRST=only") == 0;
    plat::FreeEnvironmentStringsA(block);
    Scan s = scanenv("DRVFIRST");
    std::printf("%d [%s] [%s]", first, trimmed(s.name).c_str(), trimmed(s.value).c_str());
  });
  EXPECT_EQ(r.out, "1 [DRVFIRST] [only]");
}

TEST(Scanenv, TableLimitsHoldWithoutOverrun) {
  // 25 matches: the first 20 found are kept; a name over 31 bytes is
  // skipped; a long string is cut at 255 bytes before it is split.
  auto r = run_in_child([] {
    testing_support::clear_env();
    for (int i = 0; i < 25; ++i) {
      char name[16];
      // Names are set from 24 down to 00, so the 20 found first are 24 through 05. Sorted, these
      // come out as 05 to 24, and calls 21 and 22 repeat 24.
      std::snprintf(name, sizeof name, "DRVLIM_%02d", 24 - i);
      testing_support::set_env(name, "v");
    }
    testing_support::set_env("DRVLIM_A_NAME_LONGER_THAN_31_BYTES", "skipped");
    std::string names;
    for (int i = 0; i < 22; ++i) names += trimmed(scanenv("DRVLIM_").name) + " ";
    std::printf("%s\n", names.c_str());

    testing_support::clear_env();
    testing_support::set_env("DRVBIG", std::string(600, 'x').c_str());
    Scan s = scanenv("DRVBIG", 40, 600);
    std::printf("%zu %s\n", trimmed(s.value).size(), trimmed(s.name).c_str());
    Scan p = scanenv(std::string("DRVBIG") + std::string(60, 'Q'), 40, 40);  // pattern over 31 bytes
    std::printf("[%s]\n", trimmed(p.name).c_str());
  });
  std::string expected;
  for (int i = 5; i <= 24; ++i) expected += "DRVLIM_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " ";
  expected += "DRVLIM_24 DRVLIM_24 \n";
  // "DRVBIG=" plus 600 x's is cut at 255 bytes before it is split, leaving 255 - 7 = 248 for the
  // value. The pattern over 31 bytes matches nothing, so the name is blank.
  expected += std::to_string(255 - 7) + " DRVBIG\n[]\n";
  EXPECT_EQ(r.out, expected);
}
