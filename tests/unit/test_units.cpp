// Unit I/O on C streams connected to unit numbers: bytes, positions,
// flushing, terminals, and the process-ending paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dravport.h"
#include "platform/errors.h"
#include "support/child.h"
#include "test_units_support.h"
#include "support/system.h"

using testing_support::run_in_child;
using units_test::ttynam;

namespace {

// This is a namespace-scope constant, so the non-capturing lambdas in ProcessEndingPaths can take
// its address.
constexpr std::int32_t kUnit = 40;

// A scratch file connected to unit 40.
class ConnectedFile : public ::testing::Test {
 protected:
  // Each test gets a fresh directory and an empty file opened for update, connected without a
  // name. A failed connect stops the test.
  void SetUp() override {
    dir_ = testing_support::make_temp_dir("dravport_units_");
    path_ = (std::filesystem::path(dir_) / "unit.dat").string();
    file_ = std::fopen(path_.c_str(), "w+b");
    ASSERT_NE(file_, nullptr);
    ASSERT_EQ(dravport_connect_unit(kUnit, file_, nullptr), 0);
  }
  // The unit is disconnected before fclose, so it never names a closed stream. remove_all takes an
  // error_code, so a failed removal does not throw.
  void TearDown() override {
    dravport_disconnect_unit(kUnit);
    if (file_) std::fclose(file_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The bytes are flushed and the stream rewound, so the routines read them from byte 0.
  void put(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fflush(file_);
    std::rewind(file_);
  }
  std::string dir_, path_;
  std::FILE* file_ = nullptr;
};

// FSEEK takes its arguments by pointer, so the wrapper passes the addresses of its by-value copies
// and returns FSEEK's result, which the tests compare with the new position.
std::int32_t fseek_unit(std::int32_t unit, std::int32_t offset, std::int32_t whence) {
  return FSEEK(&unit, &offset, &whence);
}


}  // namespace

// All 256 byte values, including 0 and those with the high bit set, go out and come back
// unchanged.
TEST_F(ConnectedFile, FputcAndFgetcCarryEveryByteValue) {
  const std::int32_t unit = kUnit;
  for (int i = 0; i < 256; ++i) {
    char c = static_cast<char>(i);
    ASSERT_EQ(FPUTC(&unit, &c, 1), 0) << i;
  }
  EXPECT_EQ(fseek_unit(unit, 0, 0), 0);
  for (int i = 0; i < 256; ++i) {
    char c[3] = {'#', '#', '#'};
    ASSERT_EQ(FGETC(&unit, c, 3), 0) << i;
    EXPECT_EQ(static_cast<unsigned char>(c[0]), i);
    EXPECT_EQ(c[1], '#');  // only the first character is stored
  }
}

TEST_F(ConnectedFile, FgetcAtEndOfFileGivesMinusOneWhateverErrnoHeld) {
  const std::int32_t unit = kUnit;
  char c = '#';
  // An earlier failure's errno (a name not found, 2) neither becomes the
  // result nor is lost; nor is the end reached through the long way.
  for (int errno_before : {0, 2, 13}) {
    for (bool long_way : {false, true}) {
      // whence 2 with offset 0 moves to the end. The file is empty, so both ways start at the end.
      std::int32_t whence = 2, offset = 0;
      if (long_way) FSEEK(&unit, &offset, &whence);  // through the descriptor
      plat::set_errno(errno_before);
      EXPECT_EQ(FGETC(&unit, &c, 1), -1) << errno_before;
      EXPECT_EQ(c, '#');
      EXPECT_EQ(plat::get_errno(), errno_before);
    }
  }
}

// file_size reads the file on disk, so it sees only bytes that FLUSH(nullptr) wrote out of the
// stream's buffer.
TEST_F(ConnectedFile, FlushWithoutAUnitWritesOutEveryUnit) {
  const std::int32_t unit = kUnit;
  ASSERT_EQ(FPUTC(&unit, "x", 1), 0);  // held in the stream's buffer
  EXPECT_EQ(std::filesystem::file_size(path_), 0u);
  EXPECT_EQ(FLUSH(nullptr), 0);
  EXPECT_EQ(std::filesystem::file_size(path_), 1u);
}

// Writing to a stream opened "rb" makes FPUTC return kEBADF as its result instead of ending the
// process.
TEST_F(ConnectedFile, FputcOnAStreamOpenForReadingReturnsErrno) {
  std::FILE* ro = std::fopen(path_.c_str(), "rb");
  ASSERT_NE(ro, nullptr);
  ASSERT_EQ(dravport_connect_unit(41, ro, "ro"), 0);
  const std::int32_t unit = 41;
  EXPECT_EQ(FPUTC(&unit, "a", 1), plat::kEBADF);
  dravport_disconnect_unit(41);
  std::fclose(ro);
}

TEST_F(ConnectedFile, FseekFtellAndGetposShareThePosition) {
  put("0123456789");
  const std::int32_t unit = kUnit;
  struct Case {
    std::int32_t offset, whence, position;
  };
  // Each whence (0 start, 1 current, 2 end) is exercised: {3, 1} from 4 gives 7, {-10, 2} from 10
  // gives 0, and {12, 0} goes past the end of the 10-byte file without error.
  const Case cases[] = {{4, 0, 4}, {3, 1, 7}, {-2, 1, 5}, {0, 2, 10}, {-10, 2, 0}, {12, 0, 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(fseek_unit(unit, c.offset, c.whence), c.position) << c.offset << "," << c.whence;
    EXPECT_EQ(GETPOS(&unit), c.position);
    EXPECT_EQ(FTELL(&unit), c.position);
  }
}

// For a unit that is not open, both calls return -1, but only GETPOS changes errno, setting it to
// 22.
TEST(Units, FtellAndGetposOnUnitsThatAreNotOpen) {
  for (std::int32_t unit : {987, -1}) {
    plat::set_errno(5);
    EXPECT_EQ(FTELL(&unit), -1);
    EXPECT_EQ(plat::get_errno(), 5);
    EXPECT_EQ(GETPOS(&unit), -1);
    EXPECT_EQ(plat::get_errno(), 22);
  }
}

// Each case runs in a child because these calls end the process. The exit status is the code's low
// byte (1001 & 0xFF = 233, and -1 gives 255). The message goes to standard error and nothing goes
// to standard output.
TEST(Units, ProcessEndingPaths) {
  struct Case {
    const char* what;
    void (*body)();
    int status;
    const char* err;
  };
  // The file is connected before the children run, so kUnit is open in them; the not-open cases
  // use 77 and -40.
  static std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(dravport_connect_unit(kUnit, file, "scratch"), 0);
  const char* bad_address = "*** E - 1001 - Input parameters contain invalid parameter address\n";
  const char* not_open = "*** E - 1002 - Logical unit number is invalid or not open.\n";
  const Case cases[] = {
      {"FGETC null unit", [] { char c; FGETC(nullptr, &c, 1); }, 1001, bad_address},
      {"FGETC null ch", [] { FGETC(&kUnit, nullptr, 1); }, 1001, bad_address},
      {"FPUTC zero length", [] { FPUTC(&kUnit, "a", 0); }, 1001, bad_address},
      {"FTELL null unit", [] { FTELL(nullptr); }, 1001, bad_address},
      {"FSEEK null whence", [] { std::int32_t o = 0; FSEEK(&kUnit, &o, nullptr); }, 1001, bad_address},
      {"FGETC not open", [] { std::int32_t u = 77; char c; FGETC(&u, &c, 1); }, 1002, not_open},
      {"FPUTC negative", [] { std::int32_t u = -40; FPUTC(&u, "a", 1); }, 1002, not_open},
      {"FSEEK not open", [] { fseek_unit(77, 0, 0); }, 1002, not_open},
      {"FSEEK whence 3", [] { fseek_unit(kUnit, 0, 3); }, 1005,
       "*** E - 1005 - Invalid seek was performed. Check errno\n"},
      {"FSEEK before the start", [] { fseek_unit(kUnit, -1, 0); }, 1005,
       "*** E - 1005 - Invalid seek was performed. Check errno\n"},
      {"FLUSH not open", [] { std::int32_t u = 77; FLUSH(&u); }, -1, ""},
      {"ISATTY null unit", [] { ISATTY(nullptr); }, -1, ""},
  };
  for (const Case& c : cases) {
    auto r = run_in_child(c.body);
    ASSERT_TRUE(r.exited) << c.what;
    EXPECT_EQ(r.status, c.status & 0xFF) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
  }
  dravport_disconnect_unit(kUnit);
}

// The routines and the host stream share one position. FGETC reads 'b' after fgetc took 'a', FTELL
// counts both reads, and a seek by FSEEK is seen by the next fgetc. Bytes buffered by fputs before
// FPUTC land ahead of 'z', which gives "xyzwef".
TEST_F(ConnectedFile, TheHostsStreamAndTheRoutinesTakeTurns) {
  put("abcdef");
  const std::int32_t unit = kUnit;
  char c = '#';
  EXPECT_EQ(std::fgetc(file_), 'a');  // the stream reads ahead
  ASSERT_EQ(FGETC(&unit, &c, 1), 0);
  EXPECT_EQ(c, 'b');
  EXPECT_EQ(std::fgetc(file_), 'c');
  EXPECT_EQ(FTELL(&unit), 3);
  EXPECT_EQ(GETPOS(&unit), 3);
  EXPECT_EQ(fseek_unit(unit, 1, 0), 1);
  EXPECT_EQ(std::fgetc(file_), 'b');
  EXPECT_EQ(fseek_unit(unit, 0, 0), 0);
  std::fputs("xy", file_);  // buffered in the stream
  ASSERT_EQ(FPUTC(&unit, "z", 1), 0);
  std::fputs("w", file_);
  std::fflush(file_);
  std::rewind(file_);
  char got[8] = {};
  ASSERT_EQ(std::fread(got, 1, 6, file_), 6u);
  EXPECT_STREQ(got, "xyzwef");
}

TEST_F(ConnectedFile, FlushAndCommitqqCommitTheFile) {
  const std::int32_t unit = kUnit;
  EXPECT_EQ(FPUTC(&unit, "z", 1), 0);
  // COMMITQQ returns 1 on a connected unit; 0 for an unconnected, negative or null unit.
  EXPECT_EQ(COMMITQQ(&unit), 1);  // flushes the stream's buffer too
  EXPECT_EQ(std::filesystem::file_size(path_), 1u);
  EXPECT_EQ(FLUSH(&unit), 0);
  for (std::int32_t u : {987, -40}) EXPECT_EQ(COMMITQQ(&u), 0) << u;
  EXPECT_EQ(COMMITQQ(nullptr), 0);
}

TEST(Units, TtynamNamesThePreconnectedUnitsThatAreNotOpen) {
  struct Case {
    std::int32_t unit;
    std::size_t len;
    std::string name;
    int errno_after;
  };
  // A name shorter than the buffer is padded with blanks and ends in a NUL ("stdin" in 10 bytes: 5
  // letters, 4 blanks, NUL). An exact fit gets no NUL. A short buffer truncates and sets 34. Other
  // units give blanks and 9.
  const Case cases[] = {
      {5, 10, std::string("stdin    ") + '\0', 0},
      {6, 3, "std", 34},
      {0, 6, "stderr", 0},
      {6, 7, std::string("stdout") + '\0', 0},
      {7, 5, "     ", 9},
      {-1, 4, "    ", 9},
  };
  for (const Case& c : cases) {
    plat::set_errno(0);
    EXPECT_EQ(ttynam(c.unit, c.len), c.name) << c.unit << "/" << c.len;
    EXPECT_EQ(plat::get_errno(), c.errno_after) << c.unit << "/" << c.len;
  }
  std::string name(4, '#');
  plat::set_errno(0);
  // A null unit pointer blanks the buffer and sets 9 instead of ending the process.
  TTYNAM(name.data(), nullptr, name.size());
  EXPECT_EQ(name, "    ");
  EXPECT_EQ(plat::get_errno(), 9);
}

TEST_F(ConnectedFile, IsattyAndTtynamOnAFile) {
  const std::int32_t unit = kUnit;
  EXPECT_EQ(ISATTY(&unit), 0);
  plat::set_errno(0);
  // On a plain file, ttynam gives blanks and sets 25, while dravport_ttyname still returns the
  // connected path.
  EXPECT_EQ(ttynam(kUnit, 8), "        ");
  EXPECT_EQ(plat::get_errno(), 25);
  EXPECT_EQ(dravport_ttyname(kUnit), path_);
  // Standard input of a child is a pipe (a file on Windows): a unit that is
  // not open is no terminal.
  auto r = run_in_child([] {
    std::int32_t u = 987;
    std::printf("%d", ISATTY(&u));
  });
  EXPECT_EQ(r.out, "0");
}

TEST(Units, ConnectingStreams) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // A negative unit or a null stream is refused with 22. Disconnecting a unit that is not
  // connected gives 9.
  EXPECT_EQ(dravport_connect_unit(-1, f, "x"), 22);
  EXPECT_EQ(dravport_connect_unit(43, nullptr, "x"), 22);
  EXPECT_EQ(dravport_disconnect_unit(43), 9);
  ASSERT_EQ(dravport_connect_unit(43, f, "first"), 0);
  ASSERT_EQ(dravport_connect_unit(43, f, "second"), 0);  // replaces the first
  // The descriptor reported for a unit is the FILE pointer itself, as an integer; after
  // disconnecting, it is 0 and the names are null.
  EXPECT_EQ(get_fildes_from_lun(43), reinterpret_cast<std::intptr_t>(f));
  EXPECT_STREQ(_get_file_name_from_lun(43), "second");
  EXPECT_EQ(dravport_disconnect_unit(43), 0);
  EXPECT_EQ(get_fildes_from_lun(43), 0);
  EXPECT_EQ(_get_file_name_from_lun(43), nullptr);
  EXPECT_EQ(dravport_ttyname(43), nullptr);
  std::fclose(f);
}
