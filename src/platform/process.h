// Processes, signals and sleeping: the Win32 process calls and the C
// run-time's spawning and signal calls.
//
// On Linux a process handle holds a descriptor that follows one process,
// released with the handle by CloseHandle. A process CreateProcessA or
// _spawnlp starts is the child of a waiter, a child of the caller that
// waits for it and reports its exit code whatever the caller's handling of
// SIGCHLD; the waiter is reaped when the code is read or, for a handle
// closed before, as soon as it has ended, so no zombie stays behind.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace plat {

// WaitForSingleObject's time-out for "no limit" and its results.
inline constexpr std::uint32_t kInfinite = 0xFFFFFFFF;
inline constexpr std::uint32_t kWaitObject0 = 0;
inline constexpr std::uint32_t kWaitTimeout = 258;
inline constexpr std::uint32_t kWaitFailed = 0xFFFFFFFF;

// OpenProcess access right to end a process.
inline constexpr std::uint32_t kProcessTerminate = 0x0001;

struct ProcessInformation {
  HANDLE process = nullptr;
  std::uint32_t process_id = 0;
};

// The command interpreter: the system directory's cmd.exe on Windows; the
// POSIX shell /bin/sh here.
const char* default_command_interpreter();

// Starts application with command_line, in the caller's environment and
// current directory. A Windows program reads its command line and splits
// it into arguments itself; a Linux program receives them split, so the
// command line is split here by the rules of the Windows C run-time
// (split_command_line). The command interpreter reads its command line
// itself: a command line "/c COMMAND" starts application as a POSIX shell
// with -c and COMMAND, the whole rest of the line, as one argument; when
// COMMAND's first word is a plain name of an executable file in the current
// directory, it is run from there, as Windows' interpreter would (only that
// word gains a "./"). When application is null, the command line's first
// argument is looked for in the current directory, then along PATH, unless
// it has a directory or a drive in it. Program names are Windows names, as
// the file calls take them (drive letters, backslashes). With
// inherit_handles false the new process gets only standard input, output
// and error. Returns false with the last error set when nothing could be
// started.
bool CreateProcessA(const char* application, const char* command_line, bool inherit_handles,
                    ProcessInformation* info);

// Waits at most milliseconds (kInfinite: no limit) for the process to end.
// The calling process's pseudo handle waits out the time. kWaitFailed with
// last error 6 for a handle that is not an open process handle.
std::uint32_t WaitForSingleObject(HANDLE handle, std::uint32_t milliseconds);

// The exit code of a process CreateProcessA started, or kStillActive while
// it runs. On Linux a process that a signal ended has the exit code 128 and
// the signal's number. Fails (last error 6) for a handle that is not one
// CreateProcessA gave: Linux tells a process's status to its parent only.
inline constexpr std::uint32_t kStillActive = 259;
bool GetExitCodeProcess(HANDLE handle, std::uint32_t* code);

std::uint32_t GetCurrentProcessId();

// A handle on process id (access: kProcessTerminate); close it with
// CloseHandle. Fails (null) with last error 87 for an id that names no
// process, 5 when the caller may not end it.
HANDLE OpenProcess(std::uint32_t access, bool inherit, std::uint32_t process_id);

// Ends the process at once. Linux cannot give another process an exit code:
// it ends by SIGKILL, whatever exit_code says. Fails with last error 5 for a
// process that has ended (a zombie too). The calling process's pseudo
// handle ends the caller with exit_code.
bool TerminateProcess(HANDLE handle, std::uint32_t exit_code);

// _spawnlp: runs file (a Windows name), looked for in the current
// directory, then along PATH, unless it has a directory or a drive in it,
// with the arguments arg0, ...
// (a null address ends them). As on Windows the arguments are joined with
// blanks into one command line, which the program splits again
// (split_command_line). Mode _P_WAIT only: waits and returns the
// program's exit code (128 + the signal's number when a signal ended it),
// or -1 with errno 2 (not found), 13 (not executable), 22 (another mode),
// 12 (no memory).
#undef _P_WAIT  // the C library's own header may define it as a macro
inline constexpr int _P_WAIT = 0;
std::intptr_t _spawnlp(int mode, const char* file, const char* arg0, ...);

// Splits a command line into arguments by the rules of the Windows C
// run-time: arguments are separated by blanks and tabs; double quotes
// group blanks into an argument and are removed; inside quotes two double
// quotes give one; 2n backslashes before a double quote give n backslashes
// and the quote is special, 2n+1 give n backslashes and a literal quote;
// other backslashes are literal. The first argument (the program's name)
// takes quotes only, no backslash rules.
// Writes the arguments one after another, each zero-terminated, into out
// (which needs strlen(command_line) + 1 bytes) and returns their number.
int split_command_line(const char* command_line, char* out);

// Sleep and SleepEx: suspend the calling thread. 0 gives up the rest of the
// time slice. Signals do not cut the time short.
void Sleep(std::uint32_t milliseconds);
std::uint32_t SleepEx(std::uint32_t milliseconds, bool alertable);

// SetErrorMode: stores the process's error mode and returns the previous
// one. Linux has no critical-error boxes to suppress: the mode is kept and
// reported, and changes nothing else.
inline constexpr std::uint32_t kSemFailCriticalErrors = 0x0001;
std::uint32_t SetErrorMode(std::uint32_t mode);

// ---- the C run-time's signals --------------------------------------------
// Programs use the Windows C run-time's signal numbers; the calls map them
// to Linux's, and a handler receives the number the program used.
inline constexpr int kSigInt = 2;
inline constexpr int kSigIll = 4;
inline constexpr int kSigFpe = 8;
inline constexpr int kSigSegv = 11;
inline constexpr int kSigTerm = 15;
inline constexpr int kSigAbrt = 22;

using SignalHandler = void (*)(int);
// The C run-time's special handler values.
inline const SignalHandler kSigDfl = reinterpret_cast<SignalHandler>(0);
inline const SignalHandler kSigIgn = reinterpret_cast<SignalHandler>(1);
inline const SignalHandler kSigErr = reinterpret_cast<SignalHandler>(-1);

// The Linux signal for a C run-time number, or 0 for a number not in the
// table above.
int native_signal(int crt_signal);

// signal: installs handler (or kSigDfl, kSigIgn) for the signal and
// returns the previous one; kSigErr with errno 22 for a number not in the
// table. As in the C run-time the handler is used once: the signal's
// handling returns to the default before the handler runs.
SignalHandler signal(int crt_signal, SignalHandler handler);

// raise: sends the signal to the calling thread; 0 when sent, nonzero
// (errno 22) for a number not in the table.
int raise(int crt_signal);

}  // namespace plat
