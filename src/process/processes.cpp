// Ending the process, running commands and programs, ending other
// processes, signals, sleeping and the error mode.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dravport.h"
#include "files/f90_e6utils.h"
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

DRAVPORT_ENTRY std::int32_t SYSTEM(const char* command, charlen command_len) {
  // "/c " and every byte of the command, trailing blanks included.
  char* line = static_cast<char*>(std::calloc(1, command_len + 6));
  if (line == nullptr) return -1;
  std::memcpy(line, "/c ", 3);
  if (command_len) std::memcpy(line + 3, command, command_len);
  std::int32_t status = run_and_wait(plat::default_command_interpreter(), line, true);
  std::free(line);
  return status;
}

DRAVPORT_ENTRY std::int32_t SYSTEMQQ(const char* command, charlen command_len) {
  char* trimmed = dravport::files::trim_to_cstring(command, command_len);
  if (trimmed == nullptr) return 0;
  std::size_t n = std::strlen(trimmed);
  std::vector<char> line(n + 4);
  std::memcpy(line.data(), "/c ", 3);
  std::memcpy(line.data() + 3, trimmed, n + 1);
  std::free(trimmed);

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

DRAVPORT_ENTRY std::int32_t RUNQQ(const char* filename, const char* commandline, charlen filename_len,
                                  charlen commandline_len) {
  char* file = dravport::files::trim_to_cstring(filename, filename_len);
  char* args = file ? dravport::files::trim_to_cstring(commandline, commandline_len) : nullptr;
  if (file == nullptr || args == nullptr) {
    std::free(file);
    return -1;
  }
  flush_output();
  plat::set_errno(0);
  std::intptr_t result = plat::_spawnlp(plat::_P_WAIT, file, file, args, static_cast<const char*>(nullptr));
  std::free(file);
  std::free(args);
  return static_cast<std::int32_t>(result);
}

DRAVPORT_ENTRY std::int32_t KILL(const std::int32_t* pid, const std::int32_t* signal) {
  if (*signal != 9) return dravport::kErrKillSignal;
  plat::HANDLE process = plat::OpenProcess(plat::kProcessTerminate, false, static_cast<std::uint32_t>(*pid));
  if (process == nullptr) return static_cast<std::int32_t>(plat::GetLastError());
  std::int32_t status = 0;
  if (!plat::TerminateProcess(process, 9)) status = static_cast<std::int32_t>(plat::GetLastError());
  plat::CloseHandle(process);
  return status;
}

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
