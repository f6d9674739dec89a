// The console: Win32's handles, modes and reads, the speaker, and the C
// run-time's keyboard calls.
#include "platform/console.h"

#include <conio.h>

#include "platform/win32/api.h"

namespace plat {

HANDLE GetStdHandle(std::uint32_t which) { return w32::GetStdHandle(which); }

// mode is written only on success, so a caller's value survives a failure, and a null mode is
// accepted.
bool GetConsoleMode(HANDLE console, std::uint32_t* mode) {
  w32::DWORD m = 0;
  bool ok = w32::GetConsoleMode(console, &m) != 0;
  if (ok && mode) *mode = m;
  return ok;
}

bool SetConsoleMode(HANDLE console, std::uint32_t mode) { return w32::SetConsoleMode(console, mode) != 0; }

bool ReadConsoleA(HANDLE console, void* buffer, std::uint32_t size, std::uint32_t* read, void* reserved) {
  w32::DWORD n = 0;
  bool ok = w32::ReadConsoleA(console, buffer, size, &n, reserved) != 0;
  // The count is stored whatever the outcome, and it is 0 when the call did not set it.
  if (read) *read = n;
  return ok;
}

bool Beep(std::uint32_t frequency, std::uint32_t duration) { return w32::Beep(frequency, duration) != 0; }

// Qualified with :: so that the call reaches the C run-time and not this function.
int _getch() { return ::_getch(); }
int _kbhit() { return ::_kbhit(); }

}  // namespace plat
