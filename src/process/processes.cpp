// Ending the process, running commands and programs, ending other
// processes, signals, sleeping and the error mode.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dravport.h"
#include "files/fortran_strings.h"
#include "frame/abi.h"
#include "frame/lib_err.h"
#include "platform/environment.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "rt/rt.h"

using dravport::abi::charlen;

DRAVPORT_ENTRY void ABORT() {
  std::fprintf(stderr, "Fortran abort called\n");
  rt::f_stop(-255, 1);
}

DRAVPORT_ENTRY void EXIT(const std::int32_t* status) {
  rt::f_exitcode(dravport::abi::present(status) ? status : nullptr);
}

namespace {

// The interpreter's switch that puts a command line before the command.
constexpr char kCommandSwitch[] = "/c ";
constexpr std::size_t kCommandSwitchLength = sizeof kCommandSwitch - 1;
// SYSTEM's command line: the switch, every byte of the command (trailing
// blanks included), its zero and two zero bytes more, in the zero-filled
// block the routine has always used.
constexpr std::size_t kSystemLineExtra = kCommandSwitchLength + 1 + 2;

// SYSTEM's result when the command was not run (its status otherwise).
constexpr std::int32_t kSystemNotRun = -1;

// The program's own buffered output, written out before a child's can
// follow it: the Fortran units' and the C streams'.
void flush_output() {
  rt::flush_all_units();
  std::fflush(nullptr);
}

// Runs command_line through the interpreter program and waits for it: the
// command's exit code, or -1 when the interpreter could not be started.
std::int32_t run_and_wait(const char* program, const char* command_line, bool inherit_handles) {
  flush_output();
  plat::ProcessInformation child;
  if (!plat::CreateProcessA(program, command_line, inherit_handles, &child)) return -1;
  std::uint32_t code = 0;
  bool ended = plat::WaitForSingleObject(child.process, plat::kInfinite) == plat::kWaitObject0 &&
               plat::GetExitCodeProcess(child.process, &code);
  plat::CloseHandle(child.process);
  return ended ? static_cast<std::int32_t>(code) : -1;
}

}  // namespace

namespace unguarded {
std::int32_t SYSTEM(const char* command, charlen command_len) {
  if (command != nullptr && dravport::abi::cut_by_zero(command, command_len)) {
    plat::set_errno(plat::kEINVAL);
    return kSystemNotRun;
  }
  dravport::files::CharBlock line = dravport::files::allocate_zeroed(command_len + kSystemLineExtra);
  if (line == nullptr) return kSystemNotRun;
  std::memcpy(line.get(), kCommandSwitch, kCommandSwitchLength);
  if (command_len) std::memcpy(line.get() + kCommandSwitchLength, command, command_len);
  return run_and_wait(plat::default_command_interpreter(), line.get(), true);
}
}  // namespace unguarded

namespace unguarded {
std::int32_t SYSTEMQQ(const char* command, charlen command_len) {
  dravport::files::CharBlock trimmed = dravport::files::trim_to_cstring(command, command_len);
  if (trimmed == nullptr) return 0;
  std::size_t n = std::strlen(trimmed.get());
  // The switch, the command and its zero.
  std::vector<char> line(kCommandSwitchLength + n + 1);
  std::memcpy(line.data(), kCommandSwitch, kCommandSwitchLength);
  std::memcpy(line.data() + kCommandSwitchLength, trimmed.get(), n + 1);
  trimmed.reset();

  // The interpreter COMSPEC names, or the system's own.
  std::vector<char> interpreter;
  std::uint32_t needed = plat::GetEnvironmentVariableA("COMSPEC", nullptr, 0);
  if (needed > 1) {
    interpreter.resize(needed);
    if (plat::GetEnvironmentVariableA("COMSPEC", interpreter.data(), needed) >= needed) interpreter.clear();
  }
  const char* program = interpreter.empty() ? plat::default_command_interpreter() : interpreter.data();

  return run_and_wait(program, line.data(), false) == 0 ? 1 : 0;
}
}  // namespace unguarded

namespace unguarded {
std::int32_t RUNQQ(const char* filename, const char* commandline, charlen filename_len,
                                  charlen commandline_len) {
  dravport::files::CharBlock file = dravport::files::trim_to_cstring(filename, filename_len);
  if (file == nullptr) return -1;
  dravport::files::CharBlock args = dravport::files::trim_to_cstring(commandline, commandline_len);
  if (args == nullptr) return -1;
  flush_output();
  plat::set_errno(0);
  std::intptr_t result =
      plat::_spawnlp(plat::_P_WAIT, file.get(), file.get(), args.get(), static_cast<const char*>(nullptr));
  return static_cast<std::int32_t>(result);
}
}  // namespace unguarded

namespace unguarded {
std::int32_t KILL(const std::int32_t* pid, const std::int32_t* signal) {
  if (*signal != 9) return dravport::kErrKillSignal;
  plat::HANDLE process = plat::OpenProcess(plat::kProcessTerminate, false, static_cast<std::uint32_t>(*pid));
  if (process == nullptr) return static_cast<std::int32_t>(plat::GetLastError());
  std::int32_t status = 0;
  if (!plat::TerminateProcess(process, 9)) status = static_cast<std::int32_t>(plat::GetLastError());
  plat::CloseHandle(process);
  return status;
}
}  // namespace unguarded

DRAVPORT_ENTRY std::intptr_t SIGNALQQ(const std::int16_t* signum, void (*handler)(int)) {
  int number = static_cast<std::uint16_t>(*signum);
  if (plat::native_signal(number) == 0) return -1;
  return reinterpret_cast<std::intptr_t>(plat::signal(number, handler));
}

DRAVPORT_ENTRY std::int32_t RAISEQQ(const std::int32_t* sig) {
  if (plat::native_signal(*sig) == 0) return -1;
  return plat::raise(*sig);
}

DRAVPORT_ENTRY void SLEEP(const std::int32_t* seconds) {
  // Counted in 64 bits: a long time is slept in full, a negative one not
  // at all.
  long long left = static_cast<long long>(*seconds) * 1000;
  if (left <= 0) {
    plat::Sleep(0);
    return;
  }
  while (left > 0) {
    auto piece = static_cast<std::uint32_t>(std::min(left, 0x7FFFFFFFLL));
    plat::Sleep(piece);
    left -= piece;
  }
}

DRAVPORT_ENTRY void SLEEPQQ(const std::int32_t* duration) {
  if (*duration < 0) {
    plat::set_errno(plat::kEINVAL);
    return;
  }
  plat::SleepEx(static_cast<std::uint32_t>(*duration), true);
}

DRAVPORT_ENTRY std::int32_t SETERRORMODEQQ(const std::int32_t* prompt) {
  std::uint32_t mode = plat::SetErrorMode(0);
  if (*prompt == 1)
    mode &= ~plat::kSemFailCriticalErrors;
  else
    mode |= plat::kSemFailCriticalErrors;
  plat::SetErrorMode(mode);
  return 0;
}

// ---- the entry points: no C++ exception leaves them (frame/abi.h) ----------

DRAVPORT_ENTRY std::int32_t SYSTEM(const char* command, charlen command_len) {
  return dravport::abi::guarded<std::int32_t>(
      kSystemNotRun, [&] { return unguarded::SYSTEM(command, command_len); });
}

DRAVPORT_ENTRY std::int32_t SYSTEMQQ(const char* command, charlen command_len) {
  return dravport::abi::guarded<std::int32_t>(
      0, [&] { return unguarded::SYSTEMQQ(command, command_len); });
}

DRAVPORT_ENTRY std::int32_t RUNQQ(const char* filename, const char* commandline,
                                  charlen filename_len, charlen commandline_len) {
  return dravport::abi::guarded<std::int32_t>(
      -1, [&] { return unguarded::RUNQQ(filename, commandline, filename_len, commandline_len); });
}

DRAVPORT_ENTRY std::int32_t KILL(const std::int32_t* pid, const std::int32_t* signal) {
  return dravport::abi::guarded<std::int32_t>(
      static_cast<std::int32_t>(plat::kErrorNotEnoughMemory),
      [&] { return unguarded::KILL(pid, signal); });
}
