// Units on a pseudo-terminal made by the test: ISATTY says so, TTYNAM and
// dravport_ttyname name its device, and a unit that is not open answers for
// standard input. (Windows names no terminal device but the console, which
// Wine does not give a test.) Units of a run-time reached through
// registered procedures, found through /proc/self/fd.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dravport.h"
#include "platform/errors.h"
#include "support/child.h"
#include "test_units_support.h"

using testing_support::run_in_child;
using units_test::ttynam;

TEST(Units, IsattyAndTtynamOnAPseudoTerminal) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::string device = ::ttyname(slave);
  std::FILE* term = fdopen(slave, "r+");
  ASSERT_NE(term, nullptr);
  ASSERT_EQ(dravport_connect_unit(42, term, nullptr), 0);
  const std::int32_t unit = 42;
  EXPECT_EQ(ISATTY(&unit), 1);
  EXPECT_STREQ(dravport_ttyname(42), device.c_str());
  plat::set_errno(0);
  std::string padded = device + std::string(4, ' ');
  padded.back() = '\0';
  EXPECT_EQ(ttynam(42, device.size() + 4), padded);
  EXPECT_EQ(ttynam(42, device.size()), device);
  EXPECT_EQ(plat::get_errno(), 0);
  EXPECT_EQ(ttynam(42, 5), device.substr(0, 5));
  EXPECT_EQ(plat::get_errno(), 34);

  // A unit that is not open answers for standard input.
  auto r = run_in_child([slave] {
    dup2(slave, 0);
    std::int32_t u = 987;
    std::printf("%d", ISATTY(&u));
  });
  EXPECT_EQ(r.out, "1");
  dravport_disconnect_unit(42);
  std::fclose(term);
  close(master);
}

namespace {

// A Fortran run-time reached through registered procedures, as the module
// registers them for flang: unit 7 open on fake_file, of direct access (no
// statement moves its bytes, and none can position it), standing at
// fake_position.
std::string fake_file;
const std::int64_t fake_position = 0;
void fake_query(const std::int32_t* unit, std::int32_t* opened, std::int32_t* kind, char* name,
                std::int64_t* position, std::size_t name_len) {
  *opened = *unit == 7;
  *kind = 5 + 16;  // direct, open for reading
  std::memset(name, ' ', name_len);
  std::memcpy(name, fake_file.data(), std::min(name_len, fake_file.size()));
  *position = fake_position;
}
void fake_flush(const std::int32_t*) {}
void fake_tell(const std::int32_t*, std::int64_t* position) { *position = fake_position; }
void fake_seek(const std::int32_t*, const std::int32_t*, const std::int64_t*, std::int32_t* status) { *status = 2; }
void fake_getc(const std::int32_t*, const std::int32_t*, char*, std::int32_t* status) { *status = 1; }
void fake_putc(const std::int32_t*, const std::int32_t*, const char*, std::int32_t* status) { *status = 1; }

void register_fake(const std::string& file) {
  fake_file = file;
  dravport_register_units(fake_query, fake_flush, fake_tell, fake_seek, fake_getc, fake_putc);
}

}  // namespace

// The unit's descriptor is found through its file's name; where the
// run-time cannot take the library's position, the library keeps its place
// between calls; where the name leads nowhere any more, every routine says
// so (no "not open", no other file's status).
TEST(Units, RegisteredRunTime) {
  char path[] = "/tmp/dravport_registered_XXXXXX";
  int fd = mkstemp(path);  // the run-time's own descriptor of the unit
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "abc", 3), 3);
  const std::int32_t unit = 7;
  auto r = run_in_child([&] {
    register_fake(path);
    char a = '#', b = '#';
    std::int32_t ra = FGETC(&unit, &a, 1), rb = FGETC(&unit, &b, 1);
    std::printf("%d%c %d%c %d %d", ra, a, rb, b, FTELL(&unit), GETPOS(&unit));
  });
  EXPECT_EQ(r.out, "0a 0b 2 2");

  const std::string why =
      "Logical unit is open, but its file cannot be reached: the name it was opened with no longer leads to it";
  r = run_in_child([&] {
    register_fake(std::string(path) + ".gone");
    std::int32_t statb[13];
    std::printf("%d %d ", FTELL(&unit), FSTAT(&unit, statb));
    std::fflush(stdout);
    char c;
    FGETC(&unit, &c, 1);
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 1002 & 0xFF);
  EXPECT_EQ(r.out, "-1 9 ");
  EXPECT_EQ(r.err, "*** unit 7: " + why + "\n*** unit 7: " + why + "\n*** E - 1002 - " + why + "\n");
  close(fd);
  unlink(path);
}

namespace {
// A buffered stream on a device that is always full; where there is none,
// "skip" on standard output and null.
std::FILE* open_full_device() {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) {
    std::printf("skip");
    return nullptr;
  }
  std::setvbuf(full, nullptr, _IOFBF, 8192);
  return full;
}
}  // namespace

TEST(Units, AFailedWriteOfAConnectedStreamIsReported) {
  // A buffered C stream on a device that is always full: FPUTC leaves its
  // byte in the stream's buffer, as putc does; each routine that writes out
  // the buffer meets the failure, and none reports success.
  auto r = run_in_child([] {
    std::FILE* full = open_full_device();
    if (full == nullptr) return;
    dravport_connect_unit(61, full, nullptr);
    const std::int32_t unit = 61;
    int fputc_result = FPUTC(&unit, "x", 1);
    std::printf("%d ", fputc_result);
    std::fputc('y', full);  // held in the buffer until the library writes it out
    plat::set_errno(0);
    int flushed = FLUSH(&unit);
    std::printf("%d %d ", flushed, plat::get_errno());
    std::fputc('z', full);
    std::printf("%d", COMMITQQ(&unit));
  });
  if (r.out == "skip") GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(r.out, "0 -1 28 0");
}

TEST(Units, ReleaseAfterTheCallersOwnIO) {
  // Nothing to release: a negative number, a number nothing is connected to.
  EXPECT_EQ(dravport_release_unit(-1), 9);
  EXPECT_EQ(dravport_release_unit(988), 9);

  // Read through the stream the lookup gives: the stream read ahead, and
  // the release puts its descriptor back where the caller's reading ends.
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs("abcdef", f);
  std::rewind(f);
  ASSERT_EQ(dravport_connect_unit(62, f, nullptr), 0);
  auto* stream = reinterpret_cast<std::FILE*>(get_fildes_from_lun(62));
  ASSERT_EQ(std::fgetc(stream), 'a');
  ASSERT_EQ(std::fgetc(stream), 'b');
  EXPECT_EQ(lseek(fileno(f), 0, SEEK_CUR), 6);  // read ahead
  EXPECT_EQ(dravport_release_unit(62), 0);
  EXPECT_EQ(lseek(fileno(f), 0, SEEK_CUR), 2);
  dravport_disconnect_unit(62);
  std::fclose(f);

  // Written through it onto a full device: the release writes the byte out
  // and reports the failure, once.
  auto r = run_in_child([] {
    std::FILE* full = open_full_device();
    if (full == nullptr) return;
    dravport_connect_unit(63, full, nullptr);
    std::fputc('y', reinterpret_cast<std::FILE*>(get_fildes_from_lun(63)));
    int first = dravport_release_unit(63);
    std::printf("%d %d", first, dravport_release_unit(63));
  });
  if (r.out == "skip") GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(r.out, "28 0");
}
