/*
 * Runs a function in a forked child whose standard output and error go to pipes and whose standard
 * input comes from a given string. It then collects both outputs, kills the child after a timeout,
 * and reports its exit status or the signal that ended it.
 */
#include "support/child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

ChildResult run_in_child(const std::function<void()>& body, const std::string& input,
                         int timeout_seconds) {
  int out_pipe[2], err_pipe[2], in_pipe[2];
  if (pipe(out_pipe) || pipe(err_pipe) || pipe(in_pipe)) std::abort();
  // Flushing first keeps the parent's buffered output from being written again by the child.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    dup2(in_pipe[0], 0);
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], in_pipe[0], in_pipe[1]}) close(fd);
    body();
    std::fflush(nullptr);
    _exit(0);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  close(in_pipe[0]);
  if (!input.empty()) {
    ssize_t ignored = write(in_pipe[1], input.data(), input.size());
    (void)ignored;
  }
  // Closing the write end gives the child end of file after the input.
  close(in_pipe[1]);

  ChildResult r;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&r.out, &r.err};
  int open_count = 2;
  time_t deadline = time(nullptr) + timeout_seconds;
  bool killed = false;
  while (open_count > 0) {
    int n = poll(fds, 2, 1000);
    // poll waits at most a second, so the deadline is seen within about a second. After its single
    // kill, the loop still reads until both pipes close.
    if (time(nullptr) > deadline && !killed) {
      kill(pid, SIGKILL);
      killed = true;
    }
    if (n <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        sinks[i]->append(buf, static_cast<size_t>(got));
      } else {
        // On end of file or a read error, the pipe is closed and its entry set to -1, which poll
        // skips.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (WIFEXITED(wstatus)) {
    r.exited = true;
    r.status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    r.signal = WTERMSIG(wstatus);
  }
  return r;
}

bool ended_by_abort(const ChildResult& r) { return r.signal == SIGABRT; }

bool under_wine() { return false; }

}  // namespace testing_support
