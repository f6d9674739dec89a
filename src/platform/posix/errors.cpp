/*
 * Keeps the Windows C run-time's errno and the Win32 last error for each thread, apart from the
 * host's errno, and gives the C run-time's message text for an errno value. The get and set pairs
 * only read and store these per-thread values, so a host call never changes them; the other files
 * convert a host failure first and then store the result here. exit and abort hand straight over
 * to the host's.
 */
#include "platform/errors.h"

#include <cstdlib>


namespace plat {

namespace {

// errno and the last error are kept per thread by the platform layer, apart
// from the host C library's errno: the values follow the Windows C run-time,
// and the host's own calls must not disturb what a routine left there.
thread_local int crt_errno = 0;
thread_local std::uint32_t last_error = 0;

// The Windows C run-time's messages, indexed by its errno values.
constexpr const char* kMessages[] = {
    "No error",                          // 0
    "Operation not permitted",           // 1
    "No such file or directory",         // 2
    "No such process",                   // 3
    "Interrupted function call",         // 4
    "Input/output error",                // 5
    "No such device or address",         // 6
    "Arg list too long",                 // 7
    "Exec format error",                 // 8
    "Bad file descriptor",               // 9
    "No child processes",                // 10
    "Resource temporarily unavailable",  // 11
    "Not enough space",                  // 12
    "Permission denied",                 // 13
    "Bad address",                       // 14
    "Unknown error",                     // 15
    "Resource device",                   // 16
    "File exists",                       // 17
    "Improper link",                     // 18
    "No such device",                    // 19
    "Not a directory",                   // 20
    "Is a directory",                    // 21
    "Invalid argument",                  // 22
    "Too many open files in system",     // 23
    "Too many open files",               // 24
    "Inappropriate I/O control operation",  // 25
    "Unknown error",                     // 26
    "File too large",                    // 27
    "No space left on device",           // 28
    "Invalid seek",                      // 29
    "Read-only file system",             // 30
    "Too many links",                    // 31
    "Broken pipe",                       // 32
    "Domain error",                      // 33
    "Result too large",                  // 34
    "Unknown error",                     // 35
    "Resource deadlock avoided",         // 36
    "Unknown error",                     // 37
    "Filename too long",                 // 38
    "No locks available",                // 39
    "Function not implemented",          // 40
    "Directory not empty",               // 41
    "Illegal byte sequence",             // 42
};

}  // namespace

// Returns what set_errno last stored on this thread, or 0 on a thread that never stored one.
int get_errno() { return crt_errno; }
void set_errno(int value) { crt_errno = value; }

// Returns a pointer to a constant string, so the text stays valid and no call changes another's.
// Values 15, 26, 35 and 37 have rows that read "Unknown error". Negative values and values from 43
// up fall outside the table's 43 rows and get the same text, so 50 gives "Unknown error" too.
const char* strerror(int value) {
  constexpr int n = static_cast<int>(sizeof kMessages / sizeof kMessages[0]);
  if (value >= 0 && value < n) return kMessages[value];
  return "Unknown error";
}

// Nothing in this file resets the code after a call that succeeds, so it keeps the last failure
// stored on this thread.
std::uint32_t GetLastError() { return last_error; }
void SetLastError(std::uint32_t code) { last_error = code; }

// std::exit runs the handlers registered with atexit and flushes the open streams before the
// process ends.
void exit(int status) { std::exit(status); }
void abort() { std::abort(); }

}  // namespace plat
