// The keyboard and the speaker: a tone, a line read from the console, one
// key read without echo, and a test for a waiting key.
#include <cstdint>
#include <cstring>

#include "dravport.h"
#include "frame/abi.h"
#include "platform/console.h"

namespace {

// The console input mode for reading a line: processed input, line input
// and echo.
constexpr std::uint32_t kLineReadingMode =
    plat::kEnableProcessedInput | plat::kEnableLineInput | plat::kEnableEchoInput;

// Each thread's console-input state, zero when the thread starts.
struct ConsoleState {
  std::int32_t prepared;
  plat::HANDLE input;
  plat::HANDLE output;
};
thread_local ConsoleState console_state{};

// Finds the standard handles and checks that input is a console, once per
// thread. False when it is not (or a handle is missing).
bool prepare(ConsoleState& s) {
  if (s.prepared) return true;
  plat::HANDLE input = plat::GetStdHandle(plat::kStdInputHandle);
  if (input == plat::INVALID_HANDLE_VALUE) return false;
  plat::HANDLE output = plat::GetStdHandle(plat::kStdOutputHandle);
  if (output == plat::INVALID_HANDLE_VALUE) return false;
  std::uint32_t mode = 0;
  if (!plat::GetConsoleMode(input, &mode)) return false;
  s.input = input;
  s.output = output;
  s.prepared = 1;
  return true;
}

// Reads one line (or as much of it as fits) into buffer with the console in
// line mode, and puts the console's mode back. Returns the count of the
// line's bytes without its line end, or -1 on failure.
long read_line(ConsoleState& s, char* buffer, std::uint32_t size) {
  std::uint32_t saved = 0;
  if (!plat::GetConsoleMode(s.input, &saved)) return -1;
  if (!plat::SetConsoleMode(s.input, kLineReadingMode)) return -1;
  std::uint32_t got = 0;
  long n = -1;
  if (plat::ReadConsoleA(s.input, buffer, size, &got, nullptr)) {
    n = got;
    if (n >= 2 && buffer[n - 2] == '\r') {
      // The whole line end was read.
      buffer[n - 2] = ' ';
      buffer[n - 1] = ' ';
      n -= 2;
    } else if (n >= 1 && buffer[n - 1] == '\r') {
      // Only the carriage return fitted: take the line feed off the console.
      buffer[n - 1] = ' ';
      n -= 1;
      char scratch = 0;
      std::uint32_t one = 0;
      plat::ReadConsoleA(s.input, &scratch, 1, &one, nullptr);
    }
    // Otherwise the line is longer than the buffer: the rest waits for the
    // next read.
  }
  plat::SetConsoleMode(s.input, saved);
  return n;
}

}  // namespace

DRAVPORT_ENTRY void BEEPQQ(const std::int32_t* frequency, const std::int32_t* duration) {
  if (!dravport::abi::present(frequency) || !dravport::abi::present(duration)) return;
  // A negative duration would be a wait of weeks as an unsigned count.
  std::int32_t ms = *duration < 0 ? 1 : *duration;
  plat::Beep(static_cast<std::uint32_t>(*frequency), static_cast<std::uint32_t>(ms));
}

DRAVPORT_ENTRY std::int32_t GETSTRQQ(char* buffer, dravport::abi::charlen buffer_len) {
  if (buffer == nullptr) return 0;
  std::memset(buffer, ' ', buffer_len);
  ConsoleState& s = console_state;
  if (!prepare(s)) return 0;
  if (buffer_len == 0) return 0;
  // The count must fit the INTEGER*4 result.
  std::uint32_t size = buffer_len > INT32_MAX ? INT32_MAX : static_cast<std::uint32_t>(buffer_len);
  long n = read_line(s, buffer, size);
  return n < 0 ? 0 : static_cast<std::int32_t>(n);
}

DRAVPORT_ENTRY char* GETCHARQQ(char* result, dravport::abi::charlen result_len) {
  int key = plat::_getch();
  if (result != nullptr && result_len > 0) {
    result[0] = static_cast<char>(key);
    if (result_len > 1) std::memset(result + 1, ' ', result_len - 1);
  }
  return result;
}

DRAVPORT_ENTRY std::int32_t PEEKCHARQQ() { return plat::_kbhit(); }
