// Win32 code pages: the process's ANSI and OEM code pages, the console code
// pages, lead bytes of the double-byte code pages, and conversion between
// a code page and UTF-16. Also the C run-time's multibyte code page.
#pragma once

#include <cstdint>

#include "platform/errors.h"

namespace plat {

// Code page selectors of the conversions.
inline constexpr std::uint32_t CP_ACP = 0;
inline constexpr std::uint32_t CP_OEMCP = 1;
inline constexpr std::uint32_t CP_THREAD_ACP = 3;
inline constexpr std::uint32_t CP_UTF7 = 65000;
inline constexpr std::uint32_t CP_UTF8 = 65001;

// MultiByteToWideChar flags.
inline constexpr std::uint32_t MB_PRECOMPOSED = 0x1;
inline constexpr std::uint32_t MB_COMPOSITE = 0x2;
inline constexpr std::uint32_t MB_USEGLYPHCHARS = 0x4;
inline constexpr std::uint32_t MB_ERR_INVALID_CHARS = 0x8;

// WideCharToMultiByte flags.
inline constexpr std::uint32_t WC_DISCARDNS = 0x10;
inline constexpr std::uint32_t WC_SEPCHARS = 0x20;
inline constexpr std::uint32_t WC_DEFAULTCHAR = 0x40;
inline constexpr std::uint32_t WC_ERR_INVALID_CHARS = 0x80;
inline constexpr std::uint32_t WC_COMPOSITECHECK = 0x200;
inline constexpr std::uint32_t WC_NO_BEST_FIT_CHARS = 0x400;

// EnumSystemCodePagesA / EnumSystemLocalesA selectors.
inline constexpr std::uint32_t CP_INSTALLED = 1;
inline constexpr std::uint32_t CP_SUPPORTED = 2;

// The ANSI and OEM code pages of the process: the defaults of the user's
// locale (1252 and 850 when it has none; 437 for English (United States)).
// On Linux, under a locale whose character set is UTF-8 both are 65001,
// under one whose character set is ISO-8859-1 both are 28591.
std::uint32_t GetACP();
std::uint32_t GetOEMCP();

// The console's input and output code pages. They start at the OEM code
// page (GetOEMCP); the setters refuse a code page that is not valid
// (last error 87).
std::uint32_t GetConsoleCP();
std::uint32_t GetConsoleOutputCP();
bool SetConsoleCP(std::uint32_t codepage);
bool SetConsoleOutputCP(std::uint32_t codepage);

bool IsValidCodePage(std::uint32_t codepage);

struct CPINFO {
  std::uint32_t MaxCharSize;      // longest character in bytes
  std::uint8_t DefaultChar[2];    // the replacement for unmapped characters
  std::uint8_t LeadByte[12];      // lead-byte ranges as pairs, ended by 0, 0
};
bool GetCPInfo(std::uint32_t codepage, CPINFO* info);

// Whether the byte is a lead byte in the code page (only 932, 936, 949 and
// 950 have lead bytes).
bool IsDBCSLeadByteEx(std::uint32_t codepage, std::uint8_t byte);

// Calls proc with each installed code page as decimal text, in ascending
// order, until proc returns 0. Fails (last error 1004) for a selector other
// than CP_INSTALLED or CP_SUPPORTED, and for a null proc (87).
using CODEPAGE_ENUMPROCA = int (*)(char* codepage);
bool EnumSystemCodePagesA(CODEPAGE_ENUMPROCA proc, std::uint32_t flags);

// Converts src (srclen bytes, or up to and with its zero when -1) into
// dst (dstlen UTF-16 units). Returns the units written, or with dstlen 0
// the units needed. Fails with 0 and last error 87 (bad arguments), 1004
// (bad flags), 122 (dst too small) or 1113 (invalid input with
// MB_ERR_INVALID_CHARS).
int MultiByteToWideChar(std::uint32_t codepage, std::uint32_t flags, const char* src, int srclen,
                        char16_t* dst, int dstlen);

// Converts src (srclen UTF-16 units, or up to and with its zero when -1)
// into dst (dstlen bytes). Characters the code page lacks take their best
// fit, else the default character (defchar, or the code page's own);
// *used_default tells whether it was needed. Returns the bytes written, or
// with dstlen 0 the bytes needed. Fails as MultiByteToWideChar.
int WideCharToMultiByte(std::uint32_t codepage, std::uint32_t flags, const char16_t* src, int srclen,
                        char* dst, int dstlen, const char* defchar, int* used_default);

// The C run-time's multibyte code page. _setmbcp accepts a valid code page
// or one of the selectors 0 (single-byte), -2 (OEM), -3 (ANSI), -4 (the
// locale's); it returns 0, or -1 with errno 22.
int _setmbcp(int codepage);
int _getmbcp();

}  // namespace plat
