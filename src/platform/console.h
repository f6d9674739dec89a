// The console: Win32's standard handles, console modes and console reads,
// the speaker, and the C run-time's unbuffered keyboard calls.
//
// On Linux the console is a terminal. A handle stands for a file
// descriptor; the console input modes map onto the terminal's modes
// (processed input: signals from the keyboard; line input: canonical mode,
// Enter ending the line; echo input: echo). While a mode set here differs
// from the one the terminal had before, a signal that would end the process
// first puts the terminal's original modes back.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace plat {

// The standard handle numbers of GetStdHandle.
inline constexpr std::uint32_t kStdInputHandle = static_cast<std::uint32_t>(-10);
inline constexpr std::uint32_t kStdOutputHandle = static_cast<std::uint32_t>(-11);
inline constexpr std::uint32_t kStdErrorHandle = static_cast<std::uint32_t>(-12);

// The console input mode bits.
inline constexpr std::uint32_t kEnableProcessedInput = 0x1;
inline constexpr std::uint32_t kEnableLineInput = 0x2;
inline constexpr std::uint32_t kEnableEchoInput = 0x4;

// The handle of standard input, output or error; INVALID_HANDLE_VALUE
// (last error 6) when that stream is not open.
HANDLE GetStdHandle(std::uint32_t which);

// The console input mode of a handle. False (last error 6) when the handle
// is not a console.
bool GetConsoleMode(HANDLE console, std::uint32_t* mode);

// Sets the console input mode of a handle. False (last error 6) when the
// handle is not a console. Setting the mode a console had before the first
// change puts back all of its original settings.
bool SetConsoleMode(HANDLE console, std::uint32_t mode);

// Reads up to size bytes from a console in its current mode and stores the
// count in *read. In line mode a line ends with carriage return and line
// feed; when only the carriage return fits, the line feed is what the next
// read returns. False (last error set) on failure.
bool ReadConsoleA(HANDLE console, void* buffer, std::uint32_t size, std::uint32_t* read,
                  void* reserved);

// Sounds a tone of frequency hertz for duration milliseconds and returns
// when it is over. On Linux: the terminal's bell rings (the controlling
// terminal, where the process has one; the frequency cannot be chosen) and
// the call waits the duration.
bool Beep(std::uint32_t frequency, std::uint32_t duration);

// Reads one keystroke from the keyboard without echo and without waiting
// for a line end; Enter gives 13, the erase key 8, control keys their
// codes. A key the terminal sends as an escape sequence (arrows, Home,
// function keys) gives two codes, one per call: 224 or 0, then the key's
// code (72 for the up arrow, 59 for F1, ...). The keyboard is standard
// input when that is a terminal, else the process's controlling terminal;
// without either, one byte of standard input (0 at its end).
int _getch();

// Nonzero when a keystroke is waiting on the keyboard (without taking it):
// the next _getch returns it. Without a terminal: nonzero when standard
// input has a byte ready.
int _kbhit();

}  // namespace plat
