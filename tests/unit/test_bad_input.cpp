// Bad input across the library: null addresses, the all-ones address of an
// omitted argument, zero lengths, and lengths past every fixed buffer the
// routines keep. Each gives the routine's error result, message or process
// end, never a crash and never a write outside the caller's variables:
// every output sits between guard bytes that must come back unchanged.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dravport.h"
#include "platform/errors.h"
#include "support/arrays.h"
#include "support/child.h"
#include "support/system.h"

using testing_support::run_in_child;

namespace {

// A stray write of up to 32 bytes past either end of an output changes a guard byte; a write that
// lands farther out is not caught.
constexpr unsigned char kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 32;

// An output variable of n bytes between guard bytes.
class Guarded {
 public:
  // The vector is n bytes plus 32 guard bytes on each side; n = 3 gives 67 bytes. The fill marks
  // the output, so a check can tell whether the routine wrote to it.
  explicit Guarded(std::size_t n, char fill = '#') : n_(n), b_(n + 2 * kGuardBytes, kGuard) {
    std::memset(p(), fill, n);
  }
  // Points just past the leading guard, at the first byte of the output.
  char* p() { return reinterpret_cast<char*>(b_.data() + kGuardBytes); }
  std::size_t n() const { return n_; }
  template <typename T>
  T* as() { return reinterpret_cast<T*>(p()); }
  bool intact() const {
    for (std::size_t i = 0; i < kGuardBytes; ++i)
      if (b_[i] != kGuard || b_[kGuardBytes + n_ + i] != kGuard) return false;
    return true;
  }
  std::string text() const { return std::string(reinterpret_cast<const char*>(b_.data() + kGuardBytes), n_); }
  // For n = 0, text() is empty, so all() is true whatever the character.
  bool all(char c) const { return text() == std::string(n_, c); }

 private:
  std::size_t n_;
  std::vector<unsigned char> b_;
};

// A CHARACTER input of n bytes (blank-padded text), in a block of exactly n.
std::vector<char> chars(const std::string& text, std::size_t n) {
  // The result is blank-padded with no terminating zero, like a Fortran CHARACTER argument, and
  // text longer than n is cut: chars("found", 5) gives exactly five bytes.
  std::vector<char> v(n, ' ');
  std::memcpy(v.data(), text.data(), std::min(text.size(), n));
  return v;
}

// The address a caller passes for an omitted argument, taken from dravport.h; kOmittedLen is the
// all-ones length that goes with an omitted CHARACTER.
const char* const kOmittedChar = static_cast<const char*>(DRAVPORT_OMITTED);
const std::size_t kOmittedLen = ~std::size_t{0};
template <typename T>
T* omitted() {
  return static_cast<T*>(DRAVPORT_OMITTED);
}

// errno as the platform layer reads it.
int err() { return plat::get_errno(); }

// The whole expected standard-error text, with its final newline, since the cases compare standard
// error exactly.
constexpr const char* kBadAddress = "*** E - 1001 - Input parameters contain invalid parameter address\n";

// ---- paths that end the process ------------------------------------------------

struct Ending {
  const char* what;
  std::function<void()> call;
  // An exit status is kept to its low 8 bits, so 1001 & 0xFF is 233: 1001 = 3 * 256 + 233.
  int status;           // exit status (low 8 bits)
  std::string stderr_;  // the whole of standard error
};

TEST(BadInput, EndsTheProcessWithTheRoutinesReport) {
  // Unit 4711 is never connected in these tests. The lambdas capture it and neg by reference,
  // which holds because each child runs while the loop still has them in scope.
  const int32_t unopened = 4711;
  const int32_t neg = -1;
  const Ending cases[] = {
      {"FGETC null unit", [] { char c; FGETC(nullptr, &c, 1); }, 1001 & 0xFF, kBadAddress},
      {"FPUTC null unit", [] { FPUTC(nullptr, "x", 1); }, 1001 & 0xFF, kBadAddress},
      {"FPUTC zero length", [] { int32_t u = 6; FPUTC(&u, "x", 0); }, 1001 & 0xFF, kBadAddress},
      {"FTELL null unit", [] { FTELL(nullptr); }, 1001 & 0xFF, kBadAddress},
      {"FSEEK null unit", [] { int32_t o = 0, w = 0; FSEEK(nullptr, &o, &w); }, 1001 & 0xFF, kBadAddress},
      {"FSEEK omitted whence", [] { int32_t u = 6, o = 0; FSEEK(&u, &o, omitted<int32_t>()); }, 1001 & 0xFF,
       kBadAddress},
      {"FGETC unit not open", [&] { char c; FGETC(&unopened, &c, 1); }, 1002 & 0xFF,
       "*** E - 1002 - Logical unit number is invalid or not open.\n"},
      {"FPUTC unit not open", [&] { FPUTC(&unopened, "x", 1); }, 1002 & 0xFF,
       "*** E - 1002 - Logical unit number is invalid or not open.\n"},
      {"FSEEK bad whence",
       [] {
         // Whence 7 is outside the values FSEEK takes, so the seek is expected to end the process
         // with 1005.
         int32_t unit = 77, offset = 0, whence = 7;
         // The unit is connected inside the child only, so the parent's unit table stays as it
         // was.
         dravport_connect_unit(unit, std::tmpfile(), "scratch");
         FSEEK(&unit, &offset, &whence);
       },
       1005 & 0xFF, "*** E - 1005 - Invalid seek was performed. Check errno\n"},
      {"FSEEK before the start",
       [] {
         // With whence 0, an offset of -10 is measured from the start and lands before the first
         // byte.
         int32_t unit = 77, offset = -10, whence = 0;
         dravport_connect_unit(unit, std::tmpfile(), "scratch");
         FSEEK(&unit, &offset, &whence);
       },
       1005 & 0xFF, "*** E - 1005 - Invalid seek was performed. Check errno\n"},
      {"ISATTY null unit", [] { ISATTY(nullptr); }, 0xFF, ""},
      {"FLUSH unit not open", [&] { FLUSH(&unopened); }, 0xFF, ""},
      {"CLOCKX null", [] { CLOCKX(nullptr); }, 1001 & 0xFF, kBadAddress},
      {"SHIFTL null", [] { int32_t x = 1; SHIFTL(&x, nullptr); }, 1001 & 0xFF, kBadAddress},
      {"RSHIFT omitted", [] { int32_t n = 1; RSHIFT(omitted<int32_t>(), &n); }, 1001 & 0xFF, kBadAddress},
      {"RAND null flag", [] { RAND(nullptr); }, 1001 & 0xFF, kBadAddress},
      {"IRAND omitted flag", [] { IRAND(omitted<int32_t>()); }, 1001 & 0xFF, kBadAddress},
      {"DRAND negative flag", [&] { DRAND(&neg); }, 1007 & 0xFF, "*** E - 1007 - Input value was invalid\n"},
      {"IRANDM negative flag", [&] { IRANDM(&neg); }, 1007 & 0xFF, "*** E - 1007 - Input value was invalid\n"},
      {"f_rand null flag", [] { f_rand(nullptr); }, 1001 & 0xFF, kBadAddress},
      {"DRANDM omitted flag", [] { DRANDM(omitted<int32_t>()); }, 1001 & 0xFF, kBadAddress},
      {"GETENV unset variable",
       [] {
         // The name is unset, so GETENV is expected to end the process with 1007 before v is used.
         Guarded v(8);
         auto name = chars("DRAVPORT_BAD_INPUT_UNSET", 40);
         GETENV(name.data(), v.p(), name.size(), v.n());
       },
       1007 & 0xFF, "*** E - 1007 - Input value was invalid\n"},
      {"GETENV value too long",
       [] {
         // Set inside the child, so the parent's environment stays as it was. The 10-character
         // value does not fit 4 bytes, which ends the process with 1006.
         testing_support::set_env("DRAVPORT_BAD_INPUT_LONG", "0123456789");
         Guarded v(4);
         auto name = chars("DRAVPORT_BAD_INPUT_LONG", 30);
         GETENV(name.data(), v.p(), name.size(), v.n());
       },
       1006 & 0xFF, "*** E - 1006 - Output was truncated, buffer provided was too small\n"},
  };
  // 0xFF cases expect status 255 with nothing at all on standard error.
  for (const Ending& c : cases) {
    auto r = run_in_child(c.call);
    // ASSERT stops at the first case that a signal ended, and the message names it and the signal.
    ASSERT_TRUE(r.exited) << c.what << " (signal " << r.signal << ")";
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.err, c.stderr_) << c.what;
  }
}

// ---- paths that report and go on ------------------------------------------------

struct Reporting {
  const char* what;
  std::function<void()> check;  // calls the routine and checks its report
};

// Each check runs in a child. A crash shows as a signal, and a failure that gtest records inside
// the child would vanish with it, so the child ends with status 3 when any of the results added
// during the check failed.
void run_all(const std::vector<Reporting>& cases) {
  for (const Reporting& c : cases) {
    SCOPED_TRACE(c.what);
    // In a child: a crash shows as a signal rather than ending the test run.
    auto r = run_in_child([&] {
      // The count is taken before the check, so results recorded earlier in the same test do not
      // count as this check's failures.
      const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
      int before = result->total_part_count();
      c.check();
      for (int i = before; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed()) std::exit(3);
    });
    // Both captured streams follow the status, so the child's own failure messages appear in the
    // parent's report.
    EXPECT_TRUE(r.exited && r.status == 0) << c.what << ": status " << r.status << ", signal " << r.signal
                                           << "\n" << r.out << r.err;
  }
}

// k300 is longer than the 64-byte NLS and the 20-byte IEEE buffers, and k2000 is longer than the
// 1024-byte name buffer.
const std::string k300(300, 'n');
const std::string k2000(2000, 'n');

TEST(BadInput, MessagesAndErrorResultsLeaveEverythingElseAlone) {
  run_all({
      {"COMPL null",
       [] {
         // The null and the omitted address both give -1.
         EXPECT_EQ(COMPL(nullptr), -1);
         EXPECT_EQ(F_OCOMPL(omitted<int32_t>()), -1);
       }},
      {"CLOCK null",
       [] { CLOCK(nullptr, 8); }},
      {"GETDAT null",
       [] {
         // errno is cleared first, so the EINVAL seen afterwards comes from GETDAT; y stays 7
         // because nothing is written.
         plat::set_errno(0);
         int32_t y = 7, m = 7;
         GETDAT(&y, &m, nullptr);
         EXPECT_EQ(err(), plat::kEINVAL);
         EXPECT_EQ(y, 7);
       }},
      {"TTYNAM null unit and unopened unit",
       [] {
         // The output is filled with 'x', so finding only blanks afterwards shows that the routine
         // blanked every byte.
         Guarded name(12, 'x');
         TTYNAM(name.p(), nullptr, name.n());
         EXPECT_EQ(err(), plat::kEBADF);
         EXPECT_TRUE(name.all(' '));
         int32_t u = 4711;
         TTYNAM(name.p(), &u, name.n());
         EXPECT_TRUE(name.all(' '));
         EXPECT_TRUE(name.intact());
       }},
      {"GETPOS and FTELL on an unopened unit",
       [] {
         // For an unopened unit FTELL answers -1 and goes on, unlike the null unit in the first
         // test, which ends the process.
         int32_t u = 4711;
         EXPECT_EQ(GETPOS(&u), -1);
         EXPECT_EQ(err(), plat::kEINVAL);
         EXPECT_EQ(FTELL(&u), -1);
         EXPECT_EQ(COMMITQQ(&u), 0);
       }},
      {"STAT, FSTAT null",
       [] {
         // Twelve int32_t words; STAT and FSTAT return 1001 and go on, and all('#') shows that no
         // word was written.
         Guarded statb(12 * 4);
         EXPECT_EQ(STAT(nullptr, statb.as<int32_t>(), 5), 1001);
         EXPECT_EQ(STAT("x", nullptr, 1), 1001);
         EXPECT_EQ(FSTAT(nullptr, statb.as<int32_t>()), 1001);
         EXPECT_TRUE(statb.all('#'));
         EXPECT_TRUE(statb.intact());
       }},
      {"STAT name past its 1024-byte buffer",
       [] {
         Guarded statb(12 * 4);
         // The 2000-byte name is longer than the 1024-byte buffer, and a nonzero result is
         // expected with the output untouched.
         auto name = chars(k2000, 2000);
         EXPECT_NE(STAT(name.data(), statb.as<int32_t>(), name.size()), 0);
         EXPECT_TRUE(statb.all('#'));
         EXPECT_TRUE(statb.intact());
       }},
      {"ACCESS null, empty, bad mode",
       [] {
         // A null name or mode and a zero name or mode length all answer 2; the unknown mode
         // letter "q" on the existing directory "." answers 22.
         EXPECT_EQ(ACCESS(nullptr, "r", 4, 1), 2);
         EXPECT_EQ(ACCESS("x", nullptr, 1, 1), 2);
         EXPECT_EQ(ACCESS("x", "r", 0, 1), 2);
         EXPECT_EQ(ACCESS("x", "r", 1, 0), 2);
         EXPECT_EQ(ACCESS(".", "q", 1, 1), 22);
         auto name = chars(k2000, 2000);
         EXPECT_EQ(ACCESS(name.data(), "r", name.size(), 1), 2);
       }},
      {"CHDIR, GETCWD empty",
       [] {
         // Zero length with a null address answers 2. A 3-byte buffer is too short for the current
         // directory, which answers ERANGE.
         EXPECT_EQ(CHDIR(nullptr, 0), 2);
         EXPECT_EQ(GETCWD(nullptr, 0), 2);
         Guarded dir(3);
         EXPECT_EQ(GETCWD(dir.p(), dir.n()), plat::kERANGE);
         EXPECT_TRUE(dir.intact());
       }},
      {"QQ directory routines with null names",
       [] {
         EXPECT_EQ(CHANGEDIRQQ(nullptr, 4), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         EXPECT_EQ(MAKEDIRQQ(nullptr, 4), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         EXPECT_EQ(DELDIRQQ(nullptr, 4), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         EXPECT_EQ(DELFILESQQ(nullptr, 4), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
       }},
      {"drive routines with null, omitted and empty arguments",
       [] {
         // Each output starts at 7, so a routine that wrote anything before refusing would show
         // here.
         int32_t total = 7, avail = 7;
         int64_t total8 = 7, avail8 = 7;
         EXPECT_EQ(GETDRIVESIZEQQ(" ", nullptr, &avail, 1), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         EXPECT_EQ(GETDRIVESIZEQQ(nullptr, &total, &avail, 1), 0);
         EXPECT_EQ(GETDRIVESIZEQQ(" ", &total, &avail, 0), 0);
         EXPECT_EQ(GETDRIVESIZEQQI8(" ", &total8, nullptr, 1), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         EXPECT_EQ(total, 7);
         EXPECT_EQ(total8, 7);
         EXPECT_EQ(CHANGEDRIVEQQ(nullptr, 1), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         // A zero length and the drive "1" are both refused and return 0.
         EXPECT_EQ(CHANGEDRIVEQQ("c", 0), 0);
         EXPECT_EQ(CHANGEDRIVEQQ("1", 1), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         EXPECT_EQ(MAKEDIRQQ("x", 0), 0);
         // Null name and output give -1.
         EXPECT_EQ(LSTAT(nullptr, nullptr, 0), -1);
       }},
      {"GETDRIVEDIRQQ too short",
       [] {
         // The working directory is moved there first, so the current drive is known.
         std::string dir = std::filesystem::temp_directory_path().string();  // on drive C
         ASSERT_EQ(CHDIR(dir.data(), dir.size()), 0);
         Guarded d(2, ' ');  // blank: the current drive
         int32_t n = GETDRIVEDIRQQ(d.p(), d.n());
         // Two bytes are too short for the drive's directory; the routine returns the length it
         // needs, sets ERANGE and leaves the blank output alone.
         EXPECT_GT(n, 2);
         EXPECT_EQ(err(), plat::kERANGE);
         EXPECT_TRUE(d.all(' '));
         EXPECT_TRUE(d.intact());
       }},
      {"GETDRIVESQQ zero length",
       [] {
         // With n = 0, p() points straight at the trailing guard, so any write at all breaks it.
         Guarded d(0);
         GETDRIVESQQ(d.p(), 0);
         EXPECT_TRUE(d.intact());
       }},
      {"SPLITPATHQQ null path and outputs too short",
       [] {
         // Outputs of 1 and 2 bytes. The null path gives EINVAL, and the 40-byte path has parts
         // too long for them, which gives ERANGE and all-blank outputs.
         Guarded drive(1), dir(2), name(2), ext(1);
         EXPECT_EQ(SPLITPATHQQ(nullptr, drive.p(), dir.p(), name.p(), ext.p(), 4, 1, 2, 2, 1), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         auto path = chars("c:\\some\\dir\\file.extension", 40);
         SPLITPATHQQ(path.data(), drive.p(), dir.p(), name.p(), ext.p(), path.size(), 1, 2, 2, 1);
         EXPECT_EQ(err(), plat::kERANGE);
         for (Guarded* g : {&drive, &dir, &name, &ext}) {
           EXPECT_TRUE(g->intact());
           EXPECT_TRUE(g->all(' '));
         }
       }},
      {"SPLITPATHQQ omitted outputs",
       [] {
         auto path = chars("c:\\dir\\file.ext", 20);
         // Null outputs with zero lengths must not crash.
         EXPECT_NO_FATAL_FAILURE(SPLITPATHQQ(path.data(), nullptr, nullptr, nullptr, nullptr, path.size(), 0, 0,
                                             0, 0));
       }},
      {"GETFILEINFOQQ null pattern",
       [] {
         Guarded info(sizeof(file_info));
         int32_t handle = -1;
         EXPECT_EQ(GETFILEINFOQQ(nullptr, info.as<file_info>(), &handle, 4), 0);
         // A null pattern leaves -3 in the handle and nothing in the info record.
         EXPECT_EQ(handle, -3);
         EXPECT_TRUE(info.intact());
       }},
      {"GETFILEINFOQQ pattern past every buffer",
       [] {
         Guarded info(sizeof(file_info));
         int32_t handle = -1;
         // 2000 bytes followed by a '*', 2001 in all.
         auto pattern = chars(k2000 + "*", 2001);
         EXPECT_EQ(GETFILEINFOQQ(pattern.data(), info.as<file_info>(), &handle, pattern.size()), 0);
         EXPECT_LT(handle, 0);
         EXPECT_TRUE(info.intact());
       }},
      {"FINDFILEQQ null name, short output",
       [] {
         Guarded out(3, 'x');
         EXPECT_EQ(FINDFILEQQ(nullptr, nullptr, out.p(), 4, 0, out.n()), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         std::string dir = testing_support::make_temp_dir("dravport_bad_");
         std::string found = (std::filesystem::path(dir) / "found").string();
         // The temporary stream closes at the end of the statement, so the file is complete before
         // FINDFILEQQ searches for it.
         std::ofstream(found) << "x";
         testing_support::set_env("DRAVPORT_BAD_DIRS", dir);
         auto var = chars("DRAVPORT_BAD_DIRS", 17);
         auto name = chars("found", 5);
         // The result is the length of the full path found, which does not fit 3 bytes: ERANGE and
         // an all-blank output.
         EXPECT_EQ(FINDFILEQQ(name.data(), var.data(), out.p(), name.size(), var.size(), out.n()),
                   static_cast<int32_t>(found.size()));
         EXPECT_EQ(err(), plat::kERANGE);
         EXPECT_TRUE(out.all(' '));
         EXPECT_TRUE(out.intact());
         std::filesystem::remove_all(dir);
       }},
      {"RENAME and UNLINK bad names",
       [] {
         plat::set_errno(0);
         // Null names give -1; all-blank names give 2 without setting errno, which stays 0.
         EXPECT_EQ(RENAME(nullptr, "b", 1, 1), -1);
         EXPECT_EQ(RENAME("a", nullptr, 1, 1), -1);
         EXPECT_EQ(RENAME("   ", "b", 3, 1), 2);
         EXPECT_EQ(err(), 0);
         EXPECT_EQ(UNLINK(nullptr, 3), 2);
         EXPECT_EQ(UNLINK("   ", 3), 2);
         EXPECT_EQ(err(), 0);
         // 300- and 2000-byte names must be refused with a nonzero result rather than overrun a
         // buffer.
         auto longer = chars(k300, 300);
         EXPECT_NE(RENAME(longer.data(), "b", longer.size(), 1), 0);
         auto longest = chars(k2000, 2000);
         EXPECT_NE(UNLINK(longest.data(), longest.size()), 0);
       }},
      {"RENAMEFILEQQ, SETFILEACCESSQQ, SETFILETIMEQQ bad arguments",
       [] {
         EXPECT_EQ(RENAMEFILEQQ(nullptr, "b", 1, 1), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         // The value 16 is expected to be refused with EINVAL, as is the null time in the next
         // call.
         int32_t dir = 16;
         EXPECT_EQ(SETFILEACCESSQQ(".", &dir, 1), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         EXPECT_EQ(SETFILETIMEQQ(".", nullptr, 1), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
       }},
      {"GETARG bad index, short output",
       [] {
         // A one-byte output filled with 'x': every call below must leave it exactly as it is.
         Guarded out(1, 'x');
         int32_t bad = -1, big = 100000, zero = 0;
         int16_t status = 7, neg = -3;
         GETARG(nullptr, out.p(), out.n());
         GETARG(&bad, out.p(), out.n());
         GETARG(&big, out.p(), out.n());
         GETARG(&zero, out.p(), out.n());  // the command name does not fit one byte
         // A negative index sets status to -1.
         GETARG_STATUS(&neg, out.p(), &status, out.n());
         EXPECT_EQ(status, -1);
         // Null index with an omitted status.
         GETARG_STATUS(nullptr, out.p(), omitted<int16_t>(), out.n());
         EXPECT_TRUE(out.all('x'));
         EXPECT_TRUE(out.intact());
       }},
      {"GETENVQQ null name, short value",
       [] {
         Guarded v(3, 'x');
         EXPECT_EQ(GETENVQQ(nullptr, v.p(), 4, v.n()), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         testing_support::set_env("DRAVPORT_BAD_VALUE", "0123456789");
         auto name = chars("DRAVPORT_BAD_VALUE", 18);
         // GETENVQQ returns the whole value's length, 10, sets ERANGE and leaves the 3-byte output
         // blank.
         EXPECT_EQ(GETENVQQ(name.data(), v.p(), name.size(), v.n()), 10);
         EXPECT_EQ(err(), plat::kERANGE);
         EXPECT_TRUE(v.all(' '));
         EXPECT_TRUE(v.intact());
       }},
      {"SETENVQQ null, no equals sign",
       [] {
         EXPECT_EQ(SETENVQQ(nullptr, 4), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
         // A text without '=' is refused with EINVAL.
         EXPECT_EQ(SETENVQQ("NOEQUALS", 8), 0);
         EXPECT_EQ(err(), plat::kEINVAL);
       }},
      {"SCANENV pattern and names past the table's bounds",
       [] {
         Guarded name(2), value(2);
         auto pattern = chars(k300, 300);
         SCANENV(pattern.data(), name.p(), value.p(), pattern.size(), name.n(), value.n());
         EXPECT_TRUE(name.all(' '));
         // A 115-character name, far longer than the 2-byte name output, which SCANENV finds by
         // the prefix.
         std::string long_name = "DRAVPORTBADSCAN" + std::string(100, 'Q');
         testing_support::set_env(long_name, "v");
         SCANENV("DRAVPORTBADSCAN", name.p(), value.p(), 15, name.n(), value.n());
         SCANENV(nullptr, name.p(), value.p(), 0, name.n(), value.n());
         EXPECT_TRUE(name.intact());
         EXPECT_TRUE(value.intact());
       }},
      {"SYSTEMQQ and RUNQQ bad commands",
       [] {
         EXPECT_EQ(SYSTEMQQ(nullptr, 4), 0);
         // A 405-byte command; the check only requires the child to get past it.
         std::string longer = "true " + std::string(400, 'a');
         SYSTEMQQ(longer.data(), longer.size());
         // A null command or a null argument text gives -1.
         EXPECT_EQ(RUNQQ(nullptr, "x", 4, 1), -1);
         EXPECT_EQ(RUNQQ("x", nullptr, 1, 4), -1);
       }},
      {"SIGNALQQ, RAISEQQ, KILL unsupported signals",
       [] {
         // 999 is not one of the supported signals. SIGNALQQ and RAISEQQ answer -1, and KILL
         // answers 1004.
         int16_t s = 999;
         int32_t r = 999, pid = 1;
         EXPECT_EQ(SIGNALQQ(&s, nullptr), -1);
         EXPECT_EQ(RAISEQQ(&r), -1);
         EXPECT_EQ(KILL(&pid, &r), 1004);
       }},
      {"GETLOG and HOSTNM short outputs",
       [] {
         Guarded name(1, 'x'), host(1, 'x');
         GETLOG(name.p(), name.n());
         // HOSTNM answers 1 both for a 1-byte output and for a zero-length one.
         EXPECT_EQ(HOSTNM(host.p(), host.n()), 1);
         Guarded none(0);
         GETLOG(none.p(), 0);
         EXPECT_EQ(HOSTNM(none.p(), 0), 1);
         for (Guarded* g : {&name, &host, &none}) EXPECT_TRUE(g->intact());
       }},
      {"date and time texts of zero and short lengths",
       [] {
         // Lengths 0, 1 and 5 are all shorter than the texts these routines produce; each gets its
         // own seven guarded outputs.
         for (std::size_t n : {0u, 1u, 5u}) {
           Guarded a(n), b(n), c(n), d(n), e(n), f(n), g(n);
           DATE(a.p(), n);
           DATE4(b.p(), n);
           JDATE(c.p(), n);
           FDATE(d.p(), n);
           int32_t t = 0;
           CTIME(e.p(), n, &t);
           CLOCK(f.p(), n);
           TIME(g.p(), n);
           for (Guarded* x : {&a, &b, &c, &d, &e, &f, &g}) EXPECT_TRUE(x->intact()) << n;
         }
       }},
      {"GERROR and PERROR at the edges",
       [] {
         Guarded msg(0), small(3);
         // errno 2 makes GERROR produce a message, which a zero-length and a 3-byte output cannot
         // hold.
         plat::set_errno(2);
         GERROR(msg.p(), 0);
         GERROR(small.p(), small.n());
         EXPECT_TRUE(msg.intact());
         EXPECT_TRUE(small.intact());
         auto prefix = chars(k2000, 2000);
         // PERROR writes to the child's standard error, which the parent shows only when the check
         // fails.
         PERROR(prefix.data(), prefix.size());
         PERROR(nullptr, 0);
       }},
      {"IEEE_FLAGS words past their 20-byte buffers, short and omitted output",
       [] {
         // "get" followed by 40 x's is longer than the 20-byte buffer: the result is 0 and the
         // output is left blank.
         std::string action = "get" + std::string(40, 'x');
         Guarded out(4, 'x');
         EXPECT_EQ(IEEE_FLAGS(action.data(), "direction", "", out.p(), action.size(), 9, 0, out.n()), 0);
         EXPECT_TRUE(out.all(' '));
         IEEE_FLAGS("get", "nosuchmode", "", out.p(), 3, 10, 0, out.n());  // "mode not available" cut at 4
         EXPECT_EQ(out.text(), "mode");
         // An omitted output given with the all-ones length.
         IEEE_FLAGS("get", "direction", "", const_cast<char*>(kOmittedChar), 3,
                    9, 0, kOmittedLen);
         IEEE_FLAGS(nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0);
         EXPECT_TRUE(out.intact());
       }},
      {"IEEE_HANDLER words past their buffers and null",
       [] {
         std::string word(100, 's');
         // 100-byte words, longer than the buffers, with a zero third argument.
         EXPECT_EQ(IEEE_HANDLER(word.data(), word.data(), 0, word.size(), word.size()), 0);
         EXPECT_EQ(IEEE_HANDLER(nullptr, nullptr, 0, 0, 0), 0);
       }},
      {"MATHERRQQ name without a terminating zero",
       [] {
         // Four bytes with no terminating zero; the length 4 is passed separately, and info[0] is
         // set to 99.
         char name[4] = {'s', 'q', 'r', 't'};
         int16_t length = 4, retcode = 0;
         int16_t info[16] = {};
         info[0] = 99;
         MATHERRQQ(name, &length, info, &retcode);
       }},
      {"multibyte routines with null and zero-length texts",
       [] {
         int32_t pos = 1;
         EXPECT_EQ(MBLEN(nullptr, 0), 0);
         EXPECT_EQ(MBLEN_TRIM(nullptr, 0), 0);
         EXPECT_EQ(MBSTRLEAD(nullptr, &pos, 0), 0);
         EXPECT_EQ(MBINDEX(nullptr, nullptr, nullptr, 0, 0), 0);
         EXPECT_EQ(MBSCAN(nullptr, nullptr, nullptr, 0, 0), 0);
         // MBLEQ compares two empty texts and answers 1, while the other routines answer 0.
         EXPECT_EQ(MBLEQ(nullptr, nullptr, nullptr, 0, 0), 1);
         dravport_array a{};
         // A null, an omitted and a zeroed array all give -87.
         EXPECT_EQ(MBCONVERTMBTOUNICODE("x", nullptr, nullptr, 1), -87);
         EXPECT_EQ(MBCONVERTMBTOUNICODE("x", omitted<dravport_array>(), nullptr, 1), -87);
         EXPECT_EQ(MBCONVERTMBTOUNICODE("x", &a, nullptr, 1), -87);
         Guarded mb(2);
         EXPECT_EQ(MBCONVERTUNICODETOMB(nullptr, mb.p(), nullptr, mb.n()), -87);
         EXPECT_TRUE(mb.intact());
       }},
      {"MBCONVERTMBTOUNICODE into an array too small",
       [] {
         // Room for two int16_t values, while six characters are converted: -122 is expected and
         // the guards must hold.
         Guarded store(2 * 2);
         dravport_array a = testing_support::int16_array(store.p(), 2);
         EXPECT_EQ(MBCONVERTMBTOUNICODE("abcdef", &a, nullptr, 6), -122);
         EXPECT_TRUE(store.intact());
         Guarded mb(3);
         MBCONVERTUNICODETOMB(&a, mb.p(), nullptr, mb.n());
         EXPECT_TRUE(mb.intact());
       }},
      {"NLS routines with texts past their 64-byte buffers and short outputs",
       [] {
         // The NLS tables are set up before the calls that use them.
         _I_NLS_INITIALIZE();
         auto language = chars(k300, 300);
         EXPECT_EQ(NLSSETLOCALE(language.data(), nullptr, nullptr, language.size(), 0), NLS_ERR_NO_LANGUAGE);
         EXPECT_EQ(NLSSETLOCALE(nullptr, nullptr, nullptr, 0, 0), NLS_ERR_NO_LANGUAGE);
         auto number = chars(std::string(100, '1'), 100);
         Guarded out(80), tiny(1);
         int32_t flags = 0;
         // A 100-digit number into 80 bytes gives -87, as do the one-byte outputs below and the
         // negative time -5.
         EXPECT_EQ(NLSFORMATNUMBER(out.p(), number.data(), &flags, out.n(), number.size()), -87);
         EXPECT_EQ(NLSFORMATNUMBER(tiny.p(), "12345", &flags, tiny.n(), 5), -87);
         EXPECT_EQ(NLSFORMATCURRENCY(tiny.p(), "12345", &flags, tiny.n(), 5), -87);
         int32_t when = 0, negative = -5;
         EXPECT_EQ(NLSFORMATDATE(tiny.p(), &when, &flags, tiny.n()), -87);
         EXPECT_EQ(NLSFORMATTIME(tiny.p(), &when, &flags, tiny.n()), -87);
         EXPECT_EQ(NLSFORMATDATE(out.p(), &negative, &flags, out.n()), -87);
         Guarded l(1), c(1);
         int32_t cp = 0;
         NLSGETLOCALE(l.p(), c.p(), &cp, l.n(), c.n());
         // The largest int32_t as the information type.
         int32_t type = 0x7FFFFFFF;
         EXPECT_EQ(NLSGETLOCALEINFO(&type, tiny.p(), tiny.n()), -87);
         for (Guarded* g : {&out, &tiny, &l, &c}) EXPECT_TRUE(g->intact());
       }},
      {"merges with counts that differ read no more than the chosen source holds",
       [] {
         // x holds 2 words, y and result hold 8, so a merge that used the wrong count would read
         // past x.
         Guarded x(2 * 4), y(8 * 4), result(8 * 4);
         int32_t nx = 2, ny = 8, nr = 8, positive = 1, negative = -1;
         portlib_cvmgp_4(x.p(), &nx, y.p(), &ny, &positive, result.p(), &nr);
         portlib_cvmgm_4(x.p(), &nx, y.p(), &ny, &negative, result.p(), &nr);
         int32_t minus = -5;
         // Every count here is -5.
         portlib_cvmgz_16(x.p(), &minus, y.p(), &minus, &positive, result.p(), &minus);
         for (Guarded* g : {&x, &y, &result}) EXPECT_TRUE(g->intact());
       }},
      {"remainders by zero, conversions out of range",
       [] {
         int16_t a = 7, zero = 0;
         // A remainder by zero gives 0.
         EXPECT_EQ(IMOD(&a, &zero), 0);
         // 3e9 is beyond the int32_t range, and 1e12 farther still. Each call must only complete,
         // and the seeds take INT32_MIN.
         float huge = 3e9f;
         IFIX(&huge);
         float big = 1e12f;
         ranset(&big);
         int32_t lowest = INT32_MIN;
         SEED(&lowest);
         IRANSET(&lowest);
       }},
      {"times the C run-time cannot convert, packed times out of range",
       [] {
         // 100000 seconds before 1970; each output is checked only for its guards.
         int32_t negative = -100000;
         Guarded t(9 * 4), g(9 * 4), text(24);
         LTIME(&negative, t.as<int32_t>());
         GMTIME(&negative, g.as<int32_t>());
         CTIME(text.p(), text.n(), &negative);
         int32_t packed = 0;
         int16_t year = 2100, month = 1, day = 1, zero = 0;
         PACKTIMEQQ(&packed, &year, &month, &day, &zero, &zero, &zero);
         // The year 2100 gives the packed value -1.
         EXPECT_EQ(packed, -1);
         int16_t f[6] = {1, 1, 1, 1, 1, 1};
         int32_t bad = -1;
         UNPACKTIMEQQ(&bad, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
         // An invalid packed time sets every field to -1.
         for (int16_t v : f) EXPECT_EQ(v, -1);
         for (Guarded* x : {&t, &g, &text}) EXPECT_TRUE(x->intact());
       }},
      {"code-page routines with bad flags and code pages",
       [] {
         // The results expected show the flag checked before the code page: flag 3 gives BAD_FLAG
         // whatever the code page, while with flag -4 the code page 12345 gives BAD_CODEPAGE.
         int32_t console = -4, other = 3, bad = 12345;
         EXPECT_EQ(NLSGETENVIRONMENTCODEPAGE(&other), NLS_ERR_BAD_FLAG);
         EXPECT_EQ(NLSSETENVIRONMENTCODEPAGE(&bad, &other), NLS_ERR_BAD_FLAG);
         EXPECT_EQ(NLSSETENVIRONMENTCODEPAGE(&bad, &console), NLS_ERR_BAD_CODEPAGE);
         EXPECT_EQ(NLSSETENVIRONMENTCODEPAGE(nullptr, &console), NLS_ERR_BAD_CODEPAGE);
         EXPECT_EQ(NLSSETENVIRONMENTCODEPAGE(&bad, nullptr), NLS_ERR_BAD_FLAG);
       }},
      {"console utilities at the edges",
       [] {
         EXPECT_EQ(LNBLNK(nullptr, 0), 0);
         Guarded s(4, 'a');
         int32_t r = RINDEX(s.p(), "", s.n(), 0);
         // For an empty pattern, either 0 or 5, one past the 4-byte text, is accepted.
         EXPECT_TRUE(r == 0 || r == 5);
         // An 8-byte pattern cannot occur in a 4-byte text, so the answer is 0.
         EXPECT_EQ(RINDEX(s.p(), "aaaaaaaa", s.n(), 8), 0);
         intptr_t none = 0;
         FREE(&none);
         int32_t zero = 0;
         // A zero-byte request, whose result is then freed like the zero address above.
         intptr_t p = MALLOC(&zero);
         FREE(&p);
         EXPECT_TRUE(s.intact());
       }},
  });
}

}  // namespace
