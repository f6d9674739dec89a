// Bad input to the file routines: access, directories, drives, paths,
// searches, renaming, attributes, status by name (bad_input_support.h: the
// guards, the two tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "bad_input_support.h"
#include "dravport.h"
#include "platform/errors.h"
#include "support/system.h"

namespace bad_input {
namespace {

const Reporting kReports[] = {
    {"STAT, FSTAT null",
     [] {
       // The status block is twelve 4-byte words; the later all('#') check expects calls that fail
       // on a null argument to write none of them.
       Guarded statb(12 * 4);
       EXPECT_EQ(STAT(nullptr, statb.as<int32_t>(), 5), DRAVPORT_ERR_BAD_ADDRESS);
       EXPECT_EQ(STAT("x", nullptr, 1), DRAVPORT_ERR_BAD_ADDRESS);
       EXPECT_EQ(FSTAT(nullptr, statb.as<int32_t>()), DRAVPORT_ERR_BAD_ADDRESS);
       EXPECT_TRUE(statb.all('#'));
       EXPECT_TRUE(statb.intact());
     }},
    {"STAT name past its 1024-byte buffer",
     [] {
       Guarded statb(12 * 4);
       // 2000 characters exceed the 1024-byte name buffer named in the case title, so any nonzero
       // result passes, but the status block must stay unwritten.
       auto name = chars(k2000, 2000);
       EXPECT_NE(STAT(name.data(), statb.as<int32_t>(), name.size()), 0);
       EXPECT_TRUE(statb.all('#'));
       EXPECT_TRUE(statb.intact());
     }},
    {"ACCESS null, empty, bad mode",
     [] {
       // A null name, a null mode, a zero name length and a zero mode length each count as a
       // missing file (ENOENT); only a real name with an unknown mode letter gives EINVAL.
       EXPECT_EQ(ACCESS(nullptr, "r", 4, 1), plat::kENOENT);
       EXPECT_EQ(ACCESS("x", nullptr, 1, 1), plat::kENOENT);
       EXPECT_EQ(ACCESS("x", "r", 0, 1), plat::kENOENT);
       EXPECT_EQ(ACCESS("x", "r", 1, 0), plat::kENOENT);
       EXPECT_EQ(ACCESS(".", "q", 1, 1), plat::kEINVAL);
       auto name = chars(k2000, 2000);
       EXPECT_EQ(ACCESS(name.data(), "r", name.size(), 1), plat::kENOENT);
     }},
    {"CHDIR, GETCWD empty",
     [] {
       // A null name or output with length 0 gives ENOENT; the test expects a three-byte output to
       // be too short for the current directory, which gives ERANGE with the guard untouched.
       EXPECT_EQ(CHDIR(nullptr, 0), plat::kENOENT);
       EXPECT_EQ(GETCWD(nullptr, 0), plat::kENOENT);
       Guarded dir(3);
       EXPECT_EQ(GETCWD(dir.p(), dir.n()), plat::kERANGE);
       EXPECT_TRUE(dir.intact());
     }},
    {"QQ directory routines with null names",
     [] {
       // These routines return 0 on failure and leave the reason in err(), so each call is
       // followed by its EINVAL check.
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
       // The outputs start at 7, so the later checks show that the failing calls wrote nothing
       // into total or total8.
       int32_t total = 7, avail = 7;
       int64_t total8 = 7, avail8 = 7;
       // A null total, a null drive name and a zero drive length each make the call return 0;
       // EINVAL is checked only after the first.
       EXPECT_EQ(GETDRIVESIZEQQ(" ", nullptr, &avail, 1), 0);
       EXPECT_EQ(err(), plat::kEINVAL);
       EXPECT_EQ(GETDRIVESIZEQQ(nullptr, &total, &avail, 1), 0);
       EXPECT_EQ(GETDRIVESIZEQQ(" ", &total, &avail, 0), 0);
       EXPECT_EQ(GETDRIVESIZEQQI8(" ", &total8, nullptr, 1), 0);
       EXPECT_EQ(err(), plat::kEINVAL);
       EXPECT_EQ(total, 7);
       EXPECT_EQ(total8, 7);
       // A null letter and the digit '1' are refused with EINVAL; a zero-length "c" also fails,
       // but err() is not checked for it.
       EXPECT_EQ(CHANGEDRIVEQQ(nullptr, 1), 0);
       EXPECT_EQ(err(), plat::kEINVAL);
       EXPECT_EQ(CHANGEDRIVEQQ("c", 0), 0);
       EXPECT_EQ(CHANGEDRIVEQQ("1", 1), 0);
       EXPECT_EQ(err(), plat::kEINVAL);
       EXPECT_EQ(MAKEDIRQQ("x", 0), 0);
       // LSTAT with a null name and buffer returns -1, not an error code as STAT does.
       EXPECT_EQ(LSTAT(nullptr, nullptr, 0), -1);
     }},
    {"GETDRIVEDIRQQ too short",
     [] {
       std::string dir = std::filesystem::temp_directory_path().string();  // on drive C
       // Switching into the temp directory gives the current drive a directory path longer than
       // two characters, which the length check below relies on.
       ASSERT_EQ(CHDIR(dir.data(), dir.size()), 0);
       Guarded d(2, ' ');  // blank: the current drive
       // The result is the length the path needs (more than 2), err() is ERANGE, and the
       // two-character field is left blank.
       int32_t n = GETDRIVEDIRQQ(d.p(), d.n());
       EXPECT_GT(n, 2);
       EXPECT_EQ(err(), plat::kERANGE);
       EXPECT_TRUE(d.all(' '));
       EXPECT_TRUE(d.intact());
     }},
    {"GETDRIVESQQ zero length",
     [] {
       Guarded d(0);
       GETDRIVESQQ(d.p(), 0);
       EXPECT_TRUE(d.intact());
     }},
    {"SPLITPATHQQ null path and outputs too short",
     [] {
       // The output lengths 1, 2, 2 and 1 are each too short for the second path: drive "c:" needs
       // 2, dir "\some\dir\" needs 11, name "file" needs 4 and ext ".extension" needs 10, so
       // ERANGE is expected and every output must stay blank.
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
       // Null outputs with zero lengths count as omitted, so the split only has to run to
       // completion.
       auto path = chars("c:\\dir\\file.ext", 20);
       EXPECT_NO_FATAL_FAILURE(
           SPLITPATHQQ(path.data(), nullptr, nullptr, nullptr, nullptr, path.size(), 0, 0, 0, 0));
     }},
    {"GETFILEINFOQQ null pattern",
     [] {
       Guarded info(sizeof(file_info));
       // FILE_FIRST starts a new search; a null pattern must end it with FILE_ERROR in the handle
       // and no write to info.
       int32_t handle = FILE_FIRST;
       EXPECT_EQ(GETFILEINFOQQ(nullptr, info.as<file_info>(), &handle, 4), 0);
       EXPECT_EQ(handle, FILE_ERROR);
       EXPECT_TRUE(info.intact());
     }},
    {"GETFILEINFOQQ pattern past every buffer",
     [] {
       Guarded info(sizeof(file_info));
       int32_t handle = FILE_FIRST;
       // The 2001-character pattern ends in a wildcard and is longer than every buffer; any
       // negative handle is accepted.
       auto pattern = chars(k2000 + "*", 2001);
       EXPECT_EQ(GETFILEINFOQQ(pattern.data(), info.as<file_info>(), &handle, pattern.size()), 0);
       EXPECT_LT(handle, 0);
       EXPECT_TRUE(info.intact());
     }},
    {"FINDFILEQQ null name, short output",
     [] {
       Guarded out(3, 'x');
       // A null name with length 4 and a null variable with length 0 give 0 and EINVAL.
       EXPECT_EQ(FINDFILEQQ(nullptr, nullptr, out.p(), 4, 0, out.n()), 0);
       EXPECT_EQ(err(), plat::kEINVAL);
       // The variable DRAVPORT_BAD_DIRS lists a new temp directory holding a file named "found",
       // so the search succeeds; the three-byte output is too short, so the call returns the full
       // path length, err() is ERANGE and the output stays blank.
       std::string dir = testing_support::make_temp_dir("dravport_bad_");
       std::string found = (std::filesystem::path(dir) / "found").string();
       std::ofstream(found) << "x";
       testing_support::set_env("DRAVPORT_BAD_DIRS", dir);
       auto var = chars("DRAVPORT_BAD_DIRS", 17);
       auto name = chars("found", 5);
       EXPECT_EQ(FINDFILEQQ(name.data(), var.data(), out.p(), name.size(), var.size(), out.n()),
                 static_cast<int32_t>(found.size()));
       EXPECT_EQ(err(), plat::kERANGE);
       EXPECT_TRUE(out.all(' '));
       EXPECT_TRUE(out.intact());
       // The temp directory is removed so later runs do not find it.
       std::filesystem::remove_all(dir);
     }},
    {"RENAME and UNLINK bad names",
     [] {
       // errno is cleared first, so the err() checks can show that null and blank names fail
       // without setting it.
       plat::set_errno(0);
       // A null name returns -1, while a blank name returns ENOENT directly and leaves err() at 0.
       EXPECT_EQ(RENAME(nullptr, "b", 1, 1), -1);
       EXPECT_EQ(RENAME("a", nullptr, 1, 1), -1);
       EXPECT_EQ(RENAME("   ", "b", 3, 1), plat::kENOENT);
       EXPECT_EQ(err(), 0);
       EXPECT_EQ(UNLINK(nullptr, 3), plat::kENOENT);
       EXPECT_EQ(UNLINK("   ", 3), plat::kENOENT);
       EXPECT_EQ(err(), 0);
       // Names of 300 and 2000 characters overrun the name buffers; only a nonzero result is
       // required.
       auto longer = chars(k300, 300);
       EXPECT_NE(RENAME(longer.data(), "b", longer.size(), 1), 0);
       auto longest = chars(k2000, 2000);
       EXPECT_NE(UNLINK(longest.data(), longest.size()), 0);
     }},
    {"RENAMEFILEQQ, SETFILEACCESSQQ, SETFILETIMEQQ bad arguments",
     [] {
       EXPECT_EQ(RENAMEFILEQQ(nullptr, "b", 1, 1), 0);
       EXPECT_EQ(err(), plat::kEINVAL);
       // The test expects FILE_DIR to be refused as an access setting and a null time to be
       // rejected; both calls set EINVAL.
       int32_t dir = FILE_DIR;
       EXPECT_EQ(SETFILEACCESSQQ(".", &dir, 1), 0);
       EXPECT_EQ(err(), plat::kEINVAL);
       EXPECT_EQ(SETFILETIMEQQ(".", nullptr, 1), 0);
       EXPECT_EQ(err(), plat::kEINVAL);
     }},
};

// Each file entry runs as one ReportsAndGoesOn case, named from its title.
INSTANTIATE_TEST_SUITE_P(Files, ReportsAndGoesOn, ::testing::ValuesIn(kReports), case_name<Reporting>);

}  // namespace
}  // namespace bad_input
