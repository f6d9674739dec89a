// Locales, formatting and comparison: Win32's own calls.
#include "platform/locale.h"

#include "platform/win32/api.h"

namespace plat {

LCID GetUserDefaultLCID() { return w32::GetUserDefaultLCID(); }

bool EnumSystemLocalesA(LOCALE_ENUMPROCA proc, std::uint32_t flags) {
  // enumerate_texts is handed the caller's callback and a lambda that runs the enumeration with
  // whatever EnumTextProc it supplies, so flags reach EnumSystemLocalesA unchanged and the result
  // is enumerate_texts's own.
  return w32::enumerate_texts(proc, [flags](w32::EnumTextProc each) { return w32::EnumSystemLocalesA(each, flags); });
}

int GetLocaleInfoA(LCID locale, std::uint32_t type, char* data, int size) {
  // Like the formatters below, it returns the Win32 count of characters written, terminator
  // included, 0 on failure, and with a size of 0 the count the data needs.
  return w32::GetLocaleInfoA(locale, type, data, size);
}

int GetNumberFormatA(LCID locale, std::uint32_t flags, const char* value, const NUMBERFMTA* format, char* out,
                     int size) {
  return w32::GetNumberFormatA(locale, flags, value, format, out, size);
}

int GetCurrencyFormatA(LCID locale, std::uint32_t flags, const char* value, const CURRENCYFMTA* format,
                       char* out, int size) {
  return w32::GetCurrencyFormatA(locale, flags, value, format, out, size);
}

void GetLocalTime(SYSTEMTIME* time) { w32::GetLocalTime(time); }

int GetDateFormatA(LCID locale, std::uint32_t flags, const SYSTEMTIME* date, const char* picture, char* out,
                   int size) {
  return w32::GetDateFormatA(locale, flags, date, picture, out, size);
}

int GetTimeFormatA(LCID locale, std::uint32_t flags, const SYSTEMTIME* time, const char* picture, char* out,
                   int size) {
  return w32::GetTimeFormatA(locale, flags, time, picture, out, size);
}

int CompareStringA(LCID locale, std::uint32_t flags, const char* s1, int n1, const char* s2, int n2) {
  // The Win32 result is 1, 2 or 3 for less, equal or greater, and 0 on failure, not a signed
  // difference.
  return w32::CompareStringA(locale, flags, s1, n1, s2, n2);
}


}  // namespace plat
