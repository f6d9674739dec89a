// Runs a piece of a test in a child process, with its standard output and
// standard error captured, so that paths that end the process (and output
// that goes to the standard streams) can be checked exactly.
#pragma once

#include <functional>
#include <string>

namespace testing_support {

struct ChildResult {
  bool exited = false;   // ended through exit (not a signal)
  int status = -1;       // exit status when exited
  int signal = 0;        // the signal that ended it otherwise
  std::string out;       // everything written to standard output
  std::string err;       // everything written to standard error
};

// Forks; the child runs body with standard input reading `input`, then
// flushes the C streams and exits with status 0. Waits at most
// timeout_seconds for it (then kills it and reports SIGKILL).
ChildResult run_in_child(const std::function<void()>& body, const std::string& input = {},
                         int timeout_seconds = 30);

// Whether the child ended through abort: by SIGABRT on Linux, with the C
// run-time's exit code 3 on Windows.
bool ended_by_abort(const ChildResult& r);

// Whether the test runs under Wine rather than Windows itself (false on
// Linux). Tests that meet one of Wine's differences from Windows name it and
// check everything else.
bool under_wine();

}  // namespace testing_support
