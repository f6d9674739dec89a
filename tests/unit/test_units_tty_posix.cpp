// A Fortran program's preconnected units: on a pseudo-terminal, ISATTY says
// so, TTYNAM names it, and FPUTC's bytes take their place among the
// program's own output; the same order when its standard output is a file
// that already holds data.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#ifndef UNITS_TTY_PROGRAM
#error "UNITS_TTY_PROGRAM names the Fortran program to run"
#endif

TEST(UnitsOnATerminal, TheProgramsPreconnectedUnits) {
  int master = -1;
  char device[256] = {};
  struct termios raw;
  cfmakeraw(&raw);  // no line-end translation on the way out
  pid_t pid = forkpty(&master, device, &raw, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(UNITS_TTY_PROGRAM, UNITS_TTY_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string out;
  char buf[512];
  for (;;) {
    pollfd pfd{master, POLLIN, 0};
    if (poll(&pfd, 1, 10000) == 0) {  // a program that waits for ever
      kill(pid, SIGKILL);
      ADD_FAILURE() << "the program did not finish";
      break;
    }
    ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the program has ended and closed the terminal
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(out, std::string("isatty 6: T\nisatty 5: T\nttynam 6: ") + device + "\nWXY\n");
}

TEST(UnitsOnAFile, StandardOutputAfterDataAlreadyInTheFile) {
  char path[] = "/tmp/dravport_units_out_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "written before\n", 15), 15);  // the program starts at offset 15
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(fd, 1);
    execl(UNITS_TTY_PROGRAM, UNITS_TTY_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fd);
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(path, std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  unlink(path);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(got.str(), "written before\nisatty 6: F\nisatty 5: F\nttynam 6: \nWXY\n");
}
