// run_in_child on Windows, which has no fork: the test program starts itself
// again, filtered to the running test, and tells the new process which
// run_in_child call of that test to carry out. There that call runs the body
// with standard input, output and error on files and ends the process; the
// calls before it return at once, as a plain exit. Everything else the
// second process writes goes nowhere.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/child.h"

namespace testing_support {

namespace {

constexpr const char* kCallVariable = "DRAVPORT_TEST_CHILD_CALL";
constexpr const char* kDirVariable = "DRAVPORT_TEST_CHILD_DIR";

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The number of this run_in_child call within the running test, from 1.
int next_call_number() {
  static std::string test;
  static int calls = 0;
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
  if (name != test) {
    test = name;
    calls = 0;
  }
  return ++calls;
}

void put_on(int fd, const std::string& path, int flags) {
  int file = _open(path.c_str(), flags | _O_BINARY, 0600);
  if (file < 0) std::abort();
  _dup2(file, fd);
  _close(file);
}

// The C run-time's own last-chance filter, which serves its signals.
LPTOP_LEVEL_EXCEPTION_FILTER crt_filter = nullptr;

// An exception nothing handles ends the process with the exception's code,
// as on Windows without a debugger (Wine would start its debugger).
LONG WINAPI end_with_the_exception(EXCEPTION_POINTERS* info) {
  if (crt_filter != nullptr) {
    LONG action = crt_filter(info);
    if (action != EXCEPTION_CONTINUE_SEARCH) return action;
  }
  TerminateProcess(GetCurrentProcess(), info->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

[[noreturn]] void run_here(const std::function<void()>& body, const std::string& dir) {
  crt_filter = SetUnhandledExceptionFilter(end_with_the_exception);
  std::fflush(nullptr);
  put_on(0, dir + "\\in", _O_RDONLY);
  put_on(1, dir + "\\out", _O_WRONLY | _O_CREAT | _O_TRUNC);
  put_on(2, dir + "\\err", _O_WRONLY | _O_CREAT | _O_TRUNC);
  body();
  std::fflush(nullptr);
  _exit(0);
}

// A process that an exception ended exits with the exception's code: the
// Linux signal that the same fault raises, or 0.
int signal_of_exception(DWORD code) {
  if (code == 0xC0000094u || (code >= 0xC000008Du && code <= 0xC0000093u) || code == 0xC00002B4u ||
      code == 0xC00002B5u)
    return 8;  // SIGFPE
  if (code == 0xC0000005u) return 11;  // SIGSEGV
  return 0;
}

std::string make_scratch_dir() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  static int serial = 0;
  std::string dir = std::string(temp) + "dravport-child-" + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(++serial);
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

}  // namespace

ChildResult run_in_child(const std::function<void()>& body, const std::string& input, int timeout_seconds) {
  int call = next_call_number();
  if (const char* wanted = std::getenv(kCallVariable)) {
    // The second process: only the call asked for runs. The calls before it
    // report a plain exit, so that the test goes on to the one that runs.
    if (std::atoi(wanted) == call) run_here(body, std::getenv(kDirVariable));
    ChildResult skipped;
    skipped.exited = true;
    skipped.status = 0;
    return skipped;
  }

  std::string dir = make_scratch_dir();
  write_file(dir + "\\in", input);
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string line = std::string("\"") + program + "\" --gtest_filter=" + info->test_suite_name() + "." +
                     info->name();
  SetEnvironmentVariableA(kCallVariable, std::to_string(call).c_str());
  SetEnvironmentVariableA(kDirVariable, dir.c_str());

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
  PROCESS_INFORMATION pi{};
  std::fflush(nullptr);
  // Wine, with many processes starting at once, now and then fails to start
  // one: a few tries, a little apart, before the test is failed.
  BOOL started = FALSE;
  DWORD start_error = 0;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) Sleep(200 * attempt);
    started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &pi);
    if (!started) start_error = GetLastError();
  }
  SetEnvironmentVariableA(kCallVariable, nullptr);
  SetEnvironmentVariableA(kDirVariable, nullptr);
  CloseHandle(nul);

  ChildResult r;
  if (!started) {
    ADD_FAILURE() << "the child process did not start (CreateProcessA: error " << start_error << ")";
    DeleteFileA((dir + "\\in").c_str());
    RemoveDirectoryA(dir.c_str());
    return r;
  }
  if (WaitForSingleObject(pi.hProcess, static_cast<DWORD>(timeout_seconds) * 1000) == WAIT_TIMEOUT) {
    TerminateProcess(pi.hProcess, 137);
    WaitForSingleObject(pi.hProcess, INFINITE);
    r.signal = 9;  // as a process killed for its time on Linux
  } else {
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    if (int sig = signal_of_exception(code)) {
      r.signal = sig;
    } else {
      r.exited = true;
      r.status = static_cast<int>(code & 0xFF);  // as Linux keeps only the low 8 bits
    }
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  r.out = read_file(dir + "\\out");
  r.err = read_file(dir + "\\err");
  for (const char* f : {"\\in", "\\out", "\\err"}) DeleteFileA((dir + f).c_str());
  RemoveDirectoryA(dir.c_str());
  return r;
}

bool ended_by_abort(const ChildResult& r) { return r.exited && r.status == 3; }

bool under_wine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace testing_support
