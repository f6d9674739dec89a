// The national-language routines' own state: the current locale and the
// lock that guards it, and what their routines share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/locale.h"

namespace dravport::nls {

// Status codes.
inline constexpr std::int32_t kNlsOk = 0;
inline constexpr std::int32_t kNoSuchLanguage = -1000000;
inline constexpr std::int32_t kNoSuchCountry = -1000001;
inline constexpr std::int32_t kBadCodePage = -1000002;
inline constexpr std::int32_t kConsoleRefused = -1000003;
inline constexpr std::int32_t kBadFlag = -1004;
inline constexpr std::int32_t kCallFailed = -87;

// Code-page selectors.
inline constexpr std::int32_t kWindowsCodePage = -2;
inline constexpr std::int32_t kLocaleCodePage = -3;
inline constexpr std::int32_t kConsoleCodePage = -4;

// Holds the locale lock for its lifetime and tells the current locale.
class LockedLocale {
 public:
  LockedLocale();
  ~LockedLocale();
  LockedLocale(const LockedLocale&) = delete;
  LockedLocale& operator=(const LockedLocale&) = delete;
  plat::LCID lcid() const { return lcid_; }
  // Makes lcid current.
  void set(plat::LCID lcid);

 private:
  plat::LCID lcid_;
};

// Makes the user's default locale current.
void initialize();

// A text without its trailing blanks as a zero-terminated text in a
// 64-byte buffer. False when it does not fit (more than 63 bytes).
bool trimmed_64(const char* text, std::size_t length, char (&buffer)[64]);

// A count of bytes as the int the Win32 calls take.
int as_size(std::size_t length);

// A Win32 call's answer (its length with the terminating zero, 0 for a
// refusal) as a routine's result: the text's length with the rest of out
// blank-filled, or kCallFailed.
std::int32_t finish_text(int got, char* out, std::size_t len);

}  // namespace dravport::nls
