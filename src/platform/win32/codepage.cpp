// Code pages: Win32's own calls, and the C run-time's multibyte code page.
#include "platform/codepage.h"

#include <mbctype.h>

#include "platform/win32/api.h"

namespace plat {

std::uint32_t GetACP() { return w32::GetACP(); }
std::uint32_t GetOEMCP() { return w32::GetOEMCP(); }
std::uint32_t GetConsoleCP() { return w32::GetConsoleCP(); }
std::uint32_t GetConsoleOutputCP() { return w32::GetConsoleOutputCP(); }
bool SetConsoleCP(std::uint32_t codepage) { return w32::SetConsoleCP(codepage) != 0; }
bool SetConsoleOutputCP(std::uint32_t codepage) { return w32::SetConsoleOutputCP(codepage) != 0; }
bool IsValidCodePage(std::uint32_t codepage) { return w32::IsValidCodePage(codepage) != 0; }
bool GetCPInfo(std::uint32_t codepage, CPINFO* info) { return w32::GetCPInfo(codepage, info) != 0; }
bool IsDBCSLeadByteEx(std::uint32_t codepage, std::uint8_t byte) {
  return w32::IsDBCSLeadByteEx(codepage, byte) != 0;
}

// flags is captured by value; the procedure passed in is reached through the standard-call bridge
// in enumerate_texts.
bool EnumSystemCodePagesA(CODEPAGE_ENUMPROCA proc, std::uint32_t flags) {
  return w32::enumerate_texts(proc, [flags](w32::EnumTextProc each) { return w32::EnumSystemCodePagesA(each, flags); });
}

int MultiByteToWideChar(std::uint32_t codepage, std::uint32_t flags, const char* src, int srclen,
                        char16_t* dst, int dstlen) {
  // The casts hold because wchar_t on Windows is 16 bits wide and holds UTF-16; both lengths count
  // 16-bit units.
  return w32::MultiByteToWideChar(codepage, flags, src, srclen, reinterpret_cast<wchar_t*>(dst), dstlen);
}

int WideCharToMultiByte(std::uint32_t codepage, std::uint32_t flags, const char16_t* src, int srclen,
                        char* dst, int dstlen, const char* defchar, int* used_default) {
  // used_default can be passed as it is because BOOL is int.
  return w32::WideCharToMultiByte(codepage, flags, reinterpret_cast<const wchar_t*>(src), srclen, dst,
                                  dstlen, defchar, used_default);
}

// The global qualification reaches the C run-time; an unqualified name would find this function
// inside plat and call itself forever.
int _setmbcp(int codepage) { return ::_setmbcp(codepage); }
int _getmbcp() { return ::_getmbcp(); }

}  // namespace plat
