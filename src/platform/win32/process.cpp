// Processes, signals and sleeping: Win32's and the C run-time's own calls.
#include "platform/process.h"

#include <process.h>
#include <signal.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fpu.h"
#include "platform/win32/api.h"

namespace plat {

const char* default_command_interpreter() {
  // Worked out once, on the first call; the returned pointer stays valid for the rest of the
  // program.
  static const std::string path = [] {
    char dir[260] = {};
    unsigned n = w32::GetSystemDirectoryA(dir, sizeof dir);
    // GetSystemDirectoryA returns 0 on failure and, when dir is too small, the size it needs,
    // which is at least sizeof dir; either case falls back to the fixed directory.
    std::string p = (n > 0 && n < sizeof dir) ? std::string(dir, n) : std::string("C:\\Windows\\system32");
    return p + "\\cmd.exe";
  }();
  return path.c_str();
}

bool CreateProcessA(const char* application, const char* command_line, bool inherit_handles,
                    ProcessInformation* info) {
  // CreateProcessA may write into the command line: hand it a copy.
  std::vector<char> line;
  // The copy keeps the terminator; a null command line leaves line empty and goes through as
  // nullptr.
  if (command_line) line.assign(command_line, command_line + std::strlen(command_line) + 1);
  w32::STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  w32::PROCESS_INFORMATION pi{};
  if (!w32::CreateProcessA(application, line.empty() ? nullptr : line.data(), nullptr, nullptr,
                           inherit_handles ? 1 : 0, 0, nullptr, nullptr, &startup, &pi))
    return false;
  // The thread handle is never handed out; the process handle is the caller's to close when info
  // is given, else it is closed here.
  w32::CloseHandle(pi.hThread);
  if (info) {
    info->process = pi.hProcess;
    info->process_id = pi.dwProcessId;
  } else {
    w32::CloseHandle(pi.hProcess);
  }
  return true;
}

std::uint32_t WaitForSingleObject(HANDLE handle, std::uint32_t milliseconds) {
  return w32::WaitForSingleObject(handle, milliseconds);
}

bool GetExitCodeProcess(HANDLE handle, std::uint32_t* code) {
  w32::DWORD c = 0;
  // code is left untouched when the call fails.
  if (w32::GetExitCodeProcess(handle, &c) == 0) return false;
  *code = c;
  return true;
}

std::uint32_t GetCurrentProcessId() { return w32::GetCurrentProcessId(); }

HANDLE OpenProcess(std::uint32_t access, bool inherit, std::uint32_t process_id) {
  return w32::OpenProcess(access, inherit ? 1 : 0, process_id);
}

bool TerminateProcess(HANDLE handle, std::uint32_t exit_code) {
  return w32::TerminateProcess(handle, exit_code) != 0;
}

std::intptr_t _spawnlp(int mode, const char* file, const char* arg0, ...) {
  std::vector<const char*> argv{arg0};
  va_list ap;
  va_start(ap, arg0);
  // The list must end with a null pointer, which argv keeps as its terminator: (m, f, "a", "b",
  // nullptr) gives {"a", "b", nullptr}, and a null arg0 alone already terminates it.
  if (arg0 != nullptr) {
    const char* a;
    do {
      a = va_arg(ap, const char*);
      argv.push_back(a);
    } while (a != nullptr);
  }
  va_end(ap);
  return ::_spawnvp(mode, file, argv.data());
}

void Sleep(std::uint32_t milliseconds) { w32::Sleep(milliseconds); }
std::uint32_t SleepEx(std::uint32_t milliseconds, bool alertable) {
  // Win32 returns 0 when the time ran out and WAIT_IO_COMPLETION when an alertable sleep ended
  // early.
  return w32::SleepEx(milliseconds, alertable ? 1 : 0);
}
std::uint32_t SetErrorMode(std::uint32_t mode) { return w32::SetErrorMode(mode); }

// The C run-time's signal numbers are the program's own here.
int native_signal(int crt_signal) {
  // Only these six pass, unchanged; 0 marks any other number as unsupported for signal and raise.
  switch (crt_signal) {
    case kSigInt:
    case kSigIll:
    case kSigFpe:
    case kSigSegv:
    case kSigTerm:
    case kSigAbrt:
      return crt_signal;
    default:
      return 0;
  }
}

SignalHandler signal(int crt_signal, SignalHandler handler) {
  if (native_signal(crt_signal) == 0) {
    errno = EINVAL;
    return kSigErr;
  }
  // SIGFPE goes through the floating-point trap layer, which gives the
  // handler the exception's code and lets the program go on.
  if (crt_signal == kSigFpe)
    return reinterpret_cast<SignalHandler>(reinterpret_cast<void (*)()>(
        plat::signal(kSIGFPE, reinterpret_cast<FpeHandler>(reinterpret_cast<void (*)()>(handler)))));
  // The other supported signals go straight to the run-time, whose previous handler comes back.
  return ::signal(crt_signal, handler);
}

int raise(int crt_signal) {
  if (native_signal(crt_signal) == 0) {
    errno = EINVAL;
    return -1;
  }
  return ::raise(crt_signal);
}

}  // namespace plat
