// The library error reporter, for the families.
#pragma once

#include <cstdint>

namespace dravport {

// Library error codes.
inline constexpr int kErrBadAddress = 1001;    // invalid parameter address
inline constexpr int kErrUnitNotOpen = 1002;
inline constexpr int kErrRange = 1003;          // intermediate value out of range
inline constexpr int kErrKillSignal = 1004;
inline constexpr int kErrSeek = 1005;
inline constexpr int kErrTruncated = 1006;
inline constexpr int kErrInvalidValue = 1007;

// Prints the reporter's line for code on standard error and ends the
// process with the code as exit status.
[[noreturn]] void lib_err(std::int32_t code);
// The same with a text of the caller's in place of the code's own.
[[noreturn]] void lib_err(std::int32_t code, const char* text);

// The reporter's text for a code ("" outside 1000..1008).
const char* lib_err_text(std::int32_t code);

}  // namespace dravport
