// The frame: the error reporter, errno and last-error routines, reentrancy,
// the lookups, and the argument conventions.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>

#include "dravport.h"
#include "frame/abi.h"
#include "platform/errors.h"
#include "nls_test_env.h"
#include "rt/rt.h"
#include "support/child.h"
#include "test_files_fixture.h"

using testing_support::run_in_child;

namespace {

// Fills the buffer with '#' so that any byte GERROR leaves unwritten would show. GERROR gets the
// buffer and its length as separate arguments, and the whole buffer is returned, blanks included.
std::string gerror(std::size_t len) {
  std::string s(len, '#');
  GERROR(s.data(), s.size());
  return s;
}

}  // namespace

// Each code runs in a child because the reporter ends the process. Codes 1000 and 1008 lie on
// either side of the known ones, and for them the line ends in an empty text after the dash.
TEST(Reporter, PrintsItsLineAndExitsWithTheCode) {
  struct Case {
    int code;
    const char* line;
  };
  const Case cases[] = {
      {1000, "*** E - 1000 -  \n"},
      {DRAVPORT_ERR_BAD_ADDRESS, "*** E - 1001 - Input parameters contain invalid parameter address\n"},
      {DRAVPORT_ERR_UNIT_NOT_OPEN, "*** E - 1002 - Logical unit number is invalid or not open.\n"},
      {DRAVPORT_ERR_RANGE, "*** E - 1003 - An intermediate value exceeds the available range\n"},
      {DRAVPORT_ERR_KILL_SIGNAL, "*** E - 1004 - Only signal KILL (9) is supported on Windows NT\n"},
      {DRAVPORT_ERR_SEEK, "*** E - 1005 - Invalid seek was performed. Check errno\n"},
      {DRAVPORT_ERR_TRUNCATED, "*** E - 1006 - Output was truncated, buffer provided was too small\n"},
      {DRAVPORT_ERR_INVALID_VALUE, "*** E - 1007 - Input value was invalid\n"},
      {1008, "*** E - 1008 -  \n"},
  };
  for (const Case& c : cases) {
    auto r = run_in_child([&] { _korva_lib_err(c.code); });
    ASSERT_TRUE(r.exited) << c.code;
    // Only the low 8 bits of the code survive as exit status. For example, 1001 & 0xFF is 233.
    EXPECT_EQ(r.status, c.code & 0xFF) << c.code;  // the host keeps the low 8 bits
    EXPECT_EQ(r.err, c.line);
    // The line goes to standard error only, and nothing reaches standard output.
    EXPECT_EQ(r.out, "");
  }
}

TEST(Reporter, OutputWrittenEarlierThroughCStreamsIsNotLost) {
  auto r = run_in_child([] {
    std::fputs("before", stdout);  // buffered: a pipe is not a terminal
    // "before" still sits in stdout's buffer here, so the reporter has to flush C streams before
    // it ends the process or the text is lost.
    _korva_lib_err(DRAVPORT_ERR_INVALID_VALUE);
  });
  EXPECT_EQ(r.out, "before");
  EXPECT_EQ(r.status, DRAVPORT_ERR_INVALID_VALUE & 0xFF);
}

TEST(Errno, IerrnoReadsWithoutChangingIt) {
  plat::set_errno(34);
  // A second read gives the same value, so reading does not reset errno.
  EXPECT_EQ(IERRNO(), 34);
  EXPECT_EQ(IERRNO(), 34);
  plat::set_errno(0);
  EXPECT_EQ(IERRNO(), 0);
}

TEST(Errno, IsPerThread) {
  plat::set_errno(13);
  int other = -1;
  std::thread t([&] { other = IERRNO(); plat::set_errno(2); });
  t.join();
  // The new thread starts with errno 0, and its write of 2 stays in that thread: the main thread
  // still reads 13.
  EXPECT_EQ(other, 0);
  EXPECT_EQ(IERRNO(), 13);
}

TEST(Errno, TextsAreTheWindowsRunTimes) {
  struct Case {
    int value;
    const char* text;
  };
  const Case cases[] = {{0, "No error"},           {2, "No such file or directory"},
                        {12, "Not enough space"},  {34, "Result too large"},
                        {41, "Directory not empty"}, {39, "No locks available"},
                        {43, "Unknown error"},     {-5, "Unknown error"},
                        {1001, "Unknown error"}};
  // Wine's C run-time gives the host's texts for the values the host knows
  // ("Success" for 0, "Numerical result out of range" for 34): under Wine
  // only the values without a text are checked.
  const bool wine = testing_support::under_wine();
  for (const Case& c : cases) {
    // Under Wine only the entries whose text is "Unknown error" (43, -5 and 1001) are checked.
    if (wine && std::string(c.text) != "Unknown error") continue;
    EXPECT_STREQ(plat::strerror(c.value), c.text) << c.value;
  }
}

// The C run-time's text for errno 0 as GERROR and PERROR print it: the
// Windows text, or Wine's (see above).
std::string text_of_no_error() { return testing_support::under_wine() ? plat::strerror(0) : "No error"; }

TEST(Gerror, BlankFillsOrCutsTheText) {
  plat::set_errno(0);
  std::string no_error = text_of_no_error();
  // GERROR blank-fills to the buffer's length, so the text is padded with blanks up to 12 bytes or
  // cut at 12.
  no_error.resize(12, ' ');
  EXPECT_EQ(gerror(12), no_error);
  plat::set_errno(2);
  // "No such file or directory" cut to a 7-byte buffer gives "No such".
  EXPECT_EQ(gerror(7), "No such");
  // A zero-length buffer takes nothing.
  EXPECT_EQ(gerror(0), "");
}

TEST(Gerror, TakesRunTimeMessagesFor101To214) {
  plat::set_errno(113);
  char expected[96] = {};
  // f_fiomess writes the run-time's text for 113 into expected and returns 0. The array starts
  // zero-filled, so the text ends with a zero byte.
  ASSERT_EQ(rt::f_fiomess(113, expected), 0);
  std::string got = gerror(40);
  std::string want(expected);
  want.resize(40, ' ');
  EXPECT_EQ(got, want);
  // A number in the range that the run-time has no text for: the C
  // run-time's text.
  plat::set_errno(200);
  // The 16-byte buffer holds the 13 characters of "Unknown error" followed by three blanks.
  EXPECT_EQ(gerror(16), "Unknown error   ");
}

TEST(Perror, KeepsThePrefixBlanksAndTrimsTheMessage) {
  auto r = run_in_child([] {
    plat::set_errno(2);
    // With length 5 the prefix keeps its trailing blanks. The message follows ": " and a newline,
    // and it goes to standard output, not standard error.
    PERROR("abc  ", 5);
  });
  EXPECT_EQ(r.out, "abc  : No such file or directory\n");
  EXPECT_EQ(r.err, "");
}

TEST(Perror, EmptyPrefixAndErrnoZero) {
  auto r = run_in_child([] {
    plat::set_errno(0);
    PERROR("", 0);
  });
  // With length 0 the prefix is empty, but the ": " separator is still written.
  EXPECT_EQ(r.out, ": " + text_of_no_error() + "\n");
}

TEST(LastError, BothNamesReadTheThreadsValue) {
  plat::SetLastError(183);
  EXPECT_EQ(GETLASTERROR(), 183);
  EXPECT_EQ(GETLASTERROR(), 183);
  // A fresh thread reads 0, so GETLASTERROR gives the calling thread's value.
  std::thread t([] { EXPECT_EQ(GETLASTERROR(), 0); });
  t.join();
}

TEST(Reentrancy, AlwaysReportsZero) {
  // Every mode returns 0, including negative and large ones. 3 is passed again after the others,
  // so a repeated call is covered too.
  for (std::int32_t mode : {3, 0, 1, 2, -1, 3, 12345}) EXPECT_EQ(FOR_SET_REENTRANCY(&mode), 0);
}

TEST(Lookups, NoUnitAndNullArguments) {
  // Unit -1 and an unopened unit both give descriptor 0 and a null name.
  EXPECT_EQ(get_fildes_from_lun(-1), 0);
  EXPECT_EQ(_get_file_name_from_lun(-1), nullptr);
  EXPECT_EQ(get_fildes_from_lun(987654), 0);
  EXPECT_EQ(_get_file_name_from_lun(987654), nullptr);
  EXPECT_EQ(get_file_handle(nullptr), 0);
  // stderr gives its C descriptor, 2.
  EXPECT_EQ(get_file_handle(stderr), 2);
  EXPECT_EQ(get_file_name(nullptr), 0);
  std::intptr_t word = 0x12345678;
  // get_file_name returns the word stored at the address it gets, unchanged. A null address gives
  // 0.
  EXPECT_EQ(get_file_name(&word), 0x12345678);
}

TEST(Abi, OmittedArgumentsInBothForms) {
  using namespace dravport::abi;
  int x = 0;
  // present treats both null and DRAVPORT_OMITTED as absent.
  EXPECT_TRUE(present(&x));
  EXPECT_FALSE(present(nullptr));
  EXPECT_FALSE(present(DRAVPORT_OMITTED));
  char c = 'a';
  EXPECT_TRUE(present_char(&c, 1));
  // Presence of a character argument depends only on its address: a real address with length 0
  // still counts as present.
  EXPECT_TRUE(present_char(&c, 0));
  EXPECT_FALSE(present_char(nullptr, 0));
  // The omitted marker counts as omitted even with its length set to -1.
  EXPECT_FALSE(present_char(DRAVPORT_OMITTED, static_cast<charlen>(-1)));
}

// Every routine with optional CHARACTER arguments takes an omitted one as
// omitted whatever its hidden length holds (compilers other than gfortran
// leave garbage there). Each case prints what the routine did with the
// argument at the given address and length; run in a child, so that a
// write through the null address shows as a failure of its own.
TEST(Abi, OmittedCharacterArgumentsWhateverTheirLength) {
  using dravport::abi::charlen;
  struct Case {
    const char* routine;
    std::function<void(char* omitted, charlen len)> call;
    const char* expected;
  };
  // The FINDFILEQQ case runs inside "here". With varname omitted, found.txt is expected to be
  // found there and given back by its full path.
  files_test::TempTree tree;
  tree.file("here/found.txt");
  const std::string here = tree.path("here");
  const Case cases[] = {
      {"NLSSETLOCALE country", [](char* omitted, charlen len) {
         // Each case starts from the user locale, so whatever it prints comes from its own calls.
         nls_test::start_in_user_locale();
         // The expected "0 Japanese" means NLSSETLOCALE returns 0 and the language changes even
         // with country omitted.
         std::printf("%d ", NLSSETLOCALE("Japanese", omitted, nullptr, 8, len));
         std::printf("%s", nls_test::current().language.c_str());
       }, "0 Japanese"},
      {"NLSGETLOCALE language", [](char* omitted, charlen len) {
         nls_test::start_in_user_locale();
         std::string country(6, '#');
         std::int32_t cp = -1;
         // With language omitted, country and cp are expected untouched: "######" and -1.
         NLSGETLOCALE(omitted, country.data(), &cp, len, country.size());
         std::printf("%s %d", country.c_str(), cp);
       }, "###### -1"},
      {"NLSGETLOCALE country", [](char* omitted, charlen len) {
         nls_test::start_in_user_locale();
         // German is set first so the language read back is known. It comes back blank-filled to 8
         // bytes as "German" plus two blanks, and cp stays -1 with country omitted.
         NLSSETLOCALE("German", nullptr, nullptr, 6, 0);
         std::string language(8, '#');
         std::int32_t cp = -1;
         NLSGETLOCALE(language.data(), omitted, &cp, language.size(), len);
         std::printf("%s %d", language.c_str(), cp);
       }, "German   -1"},
      {"FINDFILEQQ varname", [&here](char* omitted, charlen len) {
         files_test::InDirectory in(here);
         std::string out(400, '#');
         // FINDFILEQQ returns the path's length and blank-fills the rest of out. The blanks are
         // trimmed before the text and the length are compared with the full path.
         std::int32_t n = FINDFILEQQ("found.txt", omitted, out.data(), 9, len, out.size());
         out.erase(out.find_last_not_of(' ') + 1);
         const std::string wanted = (std::filesystem::path(here) / "found.txt").string();
         if (n == static_cast<std::int32_t>(out.size()) && out == wanted) std::printf("found");
         else std::printf("%d %s", n, out.c_str());
       }, "found"},
  };
  // Each routine's forms of "omitted" run in one child, a line each (a
  // crash shows as the lines before it and the signal): a process start is
  // costly under Wine.
  const charlen lengths[] = {0, 70, static_cast<charlen>(-1)};
  // Two forms of omitted, each with lengths 0, 70 and -1 cast to charlen, give six lines per
  // routine.
  char* const forms[] = {nullptr, static_cast<char*>(DRAVPORT_OMITTED)};
  auto label = [](const char* omitted, charlen len) {
    return std::string(omitted ? "all-ones" : "null") + " length " + std::to_string(len) + ": ";
  };
  for (const Case& c : cases) {
    auto r = run_in_child([&] {
      for (char* omitted : forms) {
        for (charlen len : lengths) {
          std::fputs(label(omitted, len).c_str(), stdout);
          c.call(omitted, len);
          std::printf("\n");
          // Each line is flushed so that a crash in a later form still leaves the earlier lines in
          // the child's output.
          std::fflush(stdout);
        }
      }
    });
    // Each form and length gets the same label as in the child, followed by the case's one
    // expected line.
    std::string expected;
    for (char* omitted : forms)
      for (charlen len : lengths) expected += label(omitted, len) + c.expected + "\n";
    SCOPED_TRACE(c.routine);
    // A child ended by a signal fails here and reports which signal.
    EXPECT_TRUE(r.exited) << "signal " << r.signal;
    EXPECT_EQ(r.out, expected);
  }
}

TEST(Abi, StoresCutOrFilledText) {
  using namespace dravport::abi;
  char buf[6];
  // A text shorter than the target is padded with blanks up to the target's 6 bytes.
  store_blank_filled(buf, 6, "abc", 3);
  EXPECT_EQ(std::string(buf, 6), "abc   ");
  // A 2-byte target takes only "xy". Bytes from index 2 on keep what the previous call wrote, "c
  // ".
  store_blank_filled(buf, 2, "xyz", 3);
  EXPECT_EQ(std::string(buf, 6), "xyc   ");
  // store_zero_filled pads with zero bytes instead, four of them after "hi".
  store_zero_filled(buf, 6, "hi");
  EXPECT_EQ(std::string(buf, 6), std::string("hi\0\0\0\0", 6));
}

TEST(RunTime, ResolveAndConcat) {
  char before[16], after[16];
  // The split is at the first "=", so the later "=" stays in after. A found separator gives 0.
  EXPECT_EQ(rt::s_resolve("PATH=/bin=x", before, "=", after), 0);
  EXPECT_STREQ(before, "PATH");
  EXPECT_STREQ(after, "/bin=x");
  // A subject without the separator gives a nonzero result.
  EXPECT_NE(rt::s_resolve("PATH", before, "=", after), 0);
  EXPECT_STREQ(rt::s_concat("ab", "cd"), "abcd");
}

// The separator's first occurrence, where it overlaps itself, repeats the
// subject's bytes, or is longer than the subject.
TEST(RunTime, ResolveFindsTheFirstOccurrence) {
  const std::string blanks(4000, ' ');
  struct Case {
    std::string subject, separator;
    bool found;
    std::size_t at;  // where it is found
  } const cases[] = {
      {"aabaabaaab", "aaab", true, 6},
      {"abababac", "ababac", true, 2},
      {"aaaa", "aa", true, 0},
      {"xyz", "", true, 0},
      {"xyz", "xyz", true, 0},
      {"xyz", "xyzz", false, 0},
      {"abcabd", "abd", true, 3},
      {"", "a", false, 0},
      {blanks, blanks + "x", false, 0},
      {blanks + "x", blanks.substr(1) + "x", true, 1},
      {blanks, blanks.substr(0, 1000) + "x" + blanks.substr(0, 1000), false, 0},
  };
  // An empty separator is found at 0, giving an empty before and the whole subject in after. The
  // 4000-blank cases run the search over long inputs, including a separator longer than the
  // subject.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject.substr(0, 20) + " / " + c.separator.substr(0, 20));
    std::string before(c.subject.size() + 1, '#'), after(c.subject.size() + 1, '#');
    // A return of 0 means found. The buffers are one byte longer than the subject, so a whole
    // subject plus its terminating zero fits.
    ASSERT_EQ(rt::s_resolve(c.subject.c_str(), before.data(), c.separator.c_str(), after.data()) == 0, c.found);
    if (!c.found) continue;
    EXPECT_EQ(std::string(before.c_str()), c.subject.substr(0, c.at));
    // For "abcabd" and "abd", found at 3, before is "abc" and after is empty.
    EXPECT_EQ(std::string(after.c_str()), c.subject.substr(c.at + c.separator.size()));
  }
}

TEST(RunTime, ArraysAreCreatedZeroFilledAndFreed) {
  dravport_array d{};
  // The descriptor is for 10 elements of 136 bytes each, and creation returns 0 on success.
  rt::describe_result(&d, 136, 10, rt::kTypeDerived);
  ASSERT_EQ(rt::f90_CreateArrayM(&d), 0);
  rt::ArrayShape shape = rt::shape_of(d);
  ASSERT_NE(shape.base, nullptr);
  EXPECT_EQ(shape.lower, 1);
  EXPECT_EQ(shape.upper, 10);
  EXPECT_EQ(shape.element_length, 136u);
  EXPECT_TRUE(shape.contiguous);
  auto* bytes = static_cast<unsigned char*>(shape.base);
  // 10 × 136 = 1360 bytes, and every one must be zero.
  for (int i = 0; i < 1360; ++i) ASSERT_EQ(bytes[i], 0);
  // The base pointer is given back through f90_freespace.
  rt::f90_freespace(shape.base);
}

TEST(RunTime, StopAndExitCodeEndTheProcessNormally) {
  auto r = run_in_child([] {
    std::fputs("kept", stdout);
    std::int32_t status = 3;
    // f_exitcode ends the child with status 3, and "kept" is still written out, so C streams are
    // flushed on the way.
    rt::f_exitcode(&status);
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "kept");
  // f_stop with -255 exits normally with the low 8 bits of the code, which come to 1.
  r = run_in_child([] { rt::f_stop(-255, 1); });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, (-255) & 0xFF);
}

TEST(RunTime, ClockIsMonotonic) {
  double a = rt::dclock();
  double b = rt::dclock();
  EXPECT_GE(b, a);
  // The first reading is positive, and a later reading is never smaller.
  EXPECT_GT(a, 0.0);
}
