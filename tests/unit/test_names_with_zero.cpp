// Names with a zero byte inside: the system would take the zero as the
// name's end ('victim.txt'//char(0)//'.bak' would name victim.txt), so
// every routine that hands a name, pattern, command or variable name to the
// system refuses it with errno 22 and its failure result, and acts on
// nothing. A name that only ends in zero bytes, as one terminated for C,
// still names what it says.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "dravport.h"
#include "platform/errors.h"
#include "support/system.h"
#include "test_files_fixture.h"

namespace {

using files_test::InDirectory;
using files_test::TempTree;
using testing_support::kInterpreter;

// before + a zero byte + after.
std::string with_zero(const std::string& before, const std::string& after) {
  // The zero is built with std::string(1, '\0') because a "\0" literal would end the C string
  // before it is appended. An after of only zeros and blanks gives a name that merely ends in zero
  // bytes, as in the last test.
  return before + std::string(1, '\0') + after;
}

// The tree every case starts from, the current directory moved into it: a
// file, an empty directory and a variable that the name before the zero
// would reach.
struct Scene {
  // DRAVPORT_ZERO_SET gives the environment cases a value that the name before the zero would
  // reach. DRAVPORT_ZERO_NEW is unset so that SETENVQQ's check can see whether anything was set.
  Scene() {
    tree.file("victim.txt", "kept");
    tree.dir("emptydir");
    testing_support::set_env("DRAVPORT_ZERO_SET", "value");
    testing_support::unset_env("DRAVPORT_ZERO_NEW");
  }
  // tree must stay declared before in. Members are built in declaration order, and in reads
  // tree.root().
  TempTree tree;
  InDirectory in{tree.root()};
  // Both buffers start as 260 '#' characters. A blank() check therefore passes only if the routine
  // itself blank-filled them, not if it left them alone.
  std::string out = std::string(260, '#'), out2 = std::string(260, '#');
};

// Each case pairs a call with the result it must return and its own check that nothing changed.
// untouched sees only the Scene, so calls record any extra output in it.
struct ZeroCase {
  const char* label;
  // Calls the routine with a name cut by a zero byte; its result.
  std::function<std::int64_t(Scene&)> call;
  // The expected result differs by routine: kEINVAL for some, 0 for the QQ routines, and -1 for
  // CHDIR, SYSTEM and RUNQQ.
  std::int64_t failure;
  // Whether what the name before the zero names is as it was.
  std::function<bool(Scene&)> untouched;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so failure messages show the label
// instead of the struct's raw bytes.
void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.label; }

// The check reads the file's contents, so a deletion, a rename or an overwrite all fail it.
bool victim_kept(Scene& s) { return files_test::contents_of(s.tree.path("victim.txt")) == "kept"; }
// One predicate serves both the command cases, which would make "made", and MAKEDIRQQ, which would
// make "newdir".
bool nothing_made(Scene& s) { return !s.tree.exists("made") && !s.tree.exists("newdir"); }
bool in_root(Scene& s) {
  // equivalent compares the directories themselves rather than how their paths are spelled.
  return std::filesystem::equivalent(std::filesystem::current_path(), s.tree.root());
}
// An empty string also counts as blank.
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A command that, run, leaves a file named "made".
const std::string kMakeFile = "echo x > made";

const ZeroCase kCases[] = {
    {"UNLINK",
     [](Scene&) {
       // Cut at the zero, this name would be victim.txt.
       std::string n = with_zero("victim.txt", ".bak");
       return UNLINK(n.data(), n.size());
     },
     plat::kEINVAL, victim_kept},
    {"RENAME_from",
     [](Scene&) {
       std::string a = with_zero("victim.txt", ".bak"), b = "moved.txt";
       return RENAME(a.data(), b.data(), a.size(), b.size());
     },
     plat::kEINVAL, victim_kept},
    {"RENAME_to",
     [](Scene&) {
       std::string a = "victim.txt", b = with_zero("moved.txt", "x");
       return RENAME(a.data(), b.data(), a.size(), b.size());
     },
     plat::kEINVAL, [](Scene& s) { return victim_kept(s) && !s.tree.exists("moved.txt"); }},
    {"RENAMEFILEQQ_from",
     [](Scene&) {
       std::string a = with_zero("victim.txt", ".bak"), b = "moved.txt";
       return RENAMEFILEQQ(a.data(), b.data(), a.size(), b.size());
     },
     0, victim_kept},
    {"RENAMEFILEQQ_to",
     [](Scene&) {
       std::string a = "victim.txt", b = with_zero("moved.txt", "x");
       return RENAMEFILEQQ(a.data(), b.data(), a.size(), b.size());
     },
     0, [](Scene& s) { return victim_kept(s) && !s.tree.exists("moved.txt"); }},
    {"DELFILESQQ",
     [](Scene&) {
       // The pattern before the zero, *.txt, would match victim.txt.
       std::string p = with_zero("*.txt", ".bak");
       return DELFILESQQ(p.data(), p.size());
     },
     0, victim_kept},
    {"MAKEDIRQQ",
     [](Scene&) {
       std::string n = with_zero("newdir", "x");
       return MAKEDIRQQ(n.data(), n.size());
     },
     0, nothing_made},
    {"DELDIRQQ",
     [](Scene&) {
       std::string n = with_zero("emptydir", "x");
       return DELDIRQQ(n.data(), n.size());
     },
     0, [](Scene& s) { return s.tree.exists("emptydir"); }},
    {"CHANGEDIRQQ",
     [](Scene&) {
       std::string n = with_zero("emptydir", "x");
       return CHANGEDIRQQ(n.data(), n.size());
     },
     0, in_root},
    {"CHDIR",
     [](Scene&) {
       std::string n = with_zero("emptydir", "x");
       return CHDIR(n.data(), n.size());
     },
     -1, in_root},
    {"ACCESS",
     [](Scene&) {
       std::string n = with_zero("victim.txt", "x"), mode = " ";
       return ACCESS(n.data(), mode.data(), n.size(), mode.size());
     },
     plat::kEINVAL, victim_kept},
    {"STAT",
     [](Scene&) {
       std::string n = with_zero("victim.txt", "x");
       std::int32_t status[12] = {};
       return STAT(n.data(), status, n.size());
     },
     plat::kEINVAL, victim_kept},
    {"SETFILEACCESSQQ",
     [](Scene&) {
       std::string n = with_zero("victim.txt", "x");
       const std::int32_t read_only = FILE_READONLY;
       return SETFILEACCESSQQ(n.data(), &read_only, n.size());
     },
     0,
     [](Scene& s) {
       std::int32_t status[12] = {};
       std::string n = "victim.txt";
       // This tests the 0200 bit of the third status element. If it is still set, the read-only
       // request was not carried out.
       return STAT(n.data(), status, n.size()) == 0 && (status[2] & 0200) != 0;  // still writable
     }},
    {"SETFILETIMEQQ",
     [](Scene&) {
       std::string n = with_zero("victim.txt", "x");
       const std::int32_t when = 0;
       return SETFILETIMEQQ(n.data(), &when, n.size());
     },
     0, victim_kept},
    {"GETFILEINFOQQ",
     [](Scene& s) {
       std::string p = with_zero("*.txt", "x");
       file_info info{};
       // The handle starts at FILE_FIRST. The check expects FILE_ERROR in it after the call, so it
       // is kept in s.out for untouched to read.
       std::int32_t handle = FILE_FIRST;
       std::int32_t r = GETFILEINFOQQ(p.data(), &info, &handle, p.size());
       s.out = std::to_string(handle);
       return r;
     },
     0, [](Scene& s) { return s.out == std::to_string(FILE_ERROR); }},
    {"FINDFILEQQ_name",
     [](Scene& s) {
       // With the root on the search variable, victim.txt would be found and written to out if the
       // zero were ignored.
       testing_support::set_env("DRAVPORT_ZERO_PATH", s.tree.root());
       std::string n = with_zero("victim.txt", "x"), v = "DRAVPORT_ZERO_PATH";
       return FINDFILEQQ(n.data(), v.data(), s.out.data(), n.size(), v.size(), s.out.size());
     },
     0, [](Scene& s) { return blank(s.out); }},
    {"FINDFILEQQ_variable",
     [](Scene& s) {
       testing_support::set_env("DRAVPORT_ZERO_PATH", s.tree.root());
       std::string n = "victim.txt", v = with_zero("DRAVPORT_ZERO_PATH", "X");
       return FINDFILEQQ(n.data(), v.data(), s.out.data(), n.size(), v.size(), s.out.size());
     },
     0, [](Scene& s) { return blank(s.out); }},
    {"SYSTEM",
     [](Scene&) {
       std::string c = with_zero(kMakeFile, "x");
       return SYSTEM(c.data(), c.size());
     },
     -1, nothing_made},
    {"SYSTEMQQ",
     [](Scene&) {
       std::string c = with_zero(kMakeFile, "x");
       return SYSTEMQQ(c.data(), c.size());
     },
     0, nothing_made},
    {"RUNQQ_program",
     [](Scene&) {
       // Here the program name is cut; in RUNQQ_arguments it is the arguments. Either command, if
       // run, would make "made".
       std::string f = with_zero(kInterpreter.name, "x");
       std::string a = std::string(kInterpreter.command_switch) + " \"" + kMakeFile + "\"";
       return RUNQQ(f.data(), a.data(), f.size(), a.size());
     },
     -1, nothing_made},
    {"RUNQQ_arguments",
     [](Scene&) {
       std::string f = kInterpreter.name;
       std::string a = with_zero(std::string(kInterpreter.command_switch) + " \"" + kMakeFile + "\"", "x");
       return RUNQQ(f.data(), a.data(), f.size(), a.size());
     },
     -1, nothing_made},
    {"GETENV",
     [](Scene& s) {
       std::string n = with_zero("DRAVPORT_ZERO_SET", "X");
       // GETENV's result is not checked. Returning 0 matches the failure value, so only errno and
       // the blank output decide the case.
       GETENV(n.data(), s.out.data(), n.size(), s.out.size());
       return 0;
     },
     0, [](Scene& s) { return blank(s.out); }},
    {"GETENVQQ",
     [](Scene& s) {
       std::string n = with_zero("DRAVPORT_ZERO_SET", "X");
       return GETENVQQ(n.data(), s.out.data(), n.size(), s.out.size());
     },
     0, [](Scene& s) { return s.out.find("value") == std::string::npos; }},
    {"SETENVQQ",
     [](Scene&) {
       std::string t = with_zero("DRAVPORT_ZERO_NEW=one", "two");
       return SETENVQQ(t.data(), t.size());
     },
     0,
     [](Scene& s) {
       std::string n = "DRAVPORT_ZERO_NEW";
       // The check passes only when GETENVQQ gives 0 for DRAVPORT_ZERO_NEW, which the Scene unset.
       return GETENVQQ(n.data(), s.out2.data(), n.size(), s.out2.size()) == 0;
     }},
    {"SCANENV",
     [](Scene& s) {
       // The prefix before the zero, DRAVPORT_ZERO_S, would match DRAVPORT_ZERO_SET.
       std::string p = with_zero("DRAVPORT_ZERO_S", "X");
       SCANENV(p.data(), s.out.data(), s.out2.data(), p.size(), s.out.size(), s.out2.size());
       return 0;
     },
     0, [](Scene& s) { return blank(s.out) && blank(s.out2); }},
};

class NameWithZero : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(NameWithZero, IsRefusedAndNothingIsTouched) {
  const ZeroCase& c = GetParam();
  Scene scene;
  // errno is cleared first, so a kEINVAL left over from setting up the Scene cannot satisfy the
  // errno check.
  plat::set_errno(0);
  EXPECT_EQ(c.call(scene), c.failure);
  EXPECT_EQ(plat::get_errno(), plat::kEINVAL);
  EXPECT_TRUE(c.untouched(scene));
}

// Each test is named after its label. GoogleTest accepts only letters, digits and underscores in
// these names, which is why the labels use underscores.
INSTANTIATE_TEST_SUITE_P(Routines, NameWithZero, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ZeroCase>& info) {
                           return std::string(info.param.label);
                         });

// Zero bytes at the end only, as a name terminated for C: the name before
// them, as before.
TEST(NameEndingInZero, NamesWhatItSays) {
  Scene scene;
  // The name is victim.txt, two zero bytes and three blanks. Since only zeros and blanks follow
  // the name, UNLINK deletes victim.txt and returns 0.
  std::string n = with_zero("victim.txt", std::string(1, '\0') + "   ");
  EXPECT_EQ(UNLINK(n.data(), n.size()), 0);
  EXPECT_FALSE(scene.tree.exists("victim.txt"));
  // A single trailing zero. MAKEDIRQQ reports success as 1 and makes newdir.
  std::string d = with_zero("newdir", "");
  EXPECT_EQ(MAKEDIRQQ(d.data(), d.size()), 1);
  EXPECT_TRUE(scene.tree.exists("newdir"));
}

}  // namespace
