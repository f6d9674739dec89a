// Code pages on Linux: ICU's converters for the Windows code pages, one per
// code page for the process, each used under its own lock.
#include "platform/codepage.h"

#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/uchar.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/posix/icu_support.h"
#include "platform/posix/native.h"

namespace plat {

namespace {

struct CodePageName {
  std::uint32_t codepage;
  const char* icu_name;
};

// The Windows code pages and ICU's names for their tables.
constexpr CodePageName kCodePages[] = {
    {437, "ibm-437"},           {720, "ibm-720"},          {737, "ibm-737"},
    {775, "ibm-775"},           {850, "ibm-850"},          {852, "ibm-852"},
    {855, "ibm-855"},           {857, "ibm-857"},          {862, "ibm-862"},
    {866, "ibm-866"},           {874, "windows-874"},      {932, "windows-932"},
    {936, "windows-936"},       {949, "windows-949"},      {950, "windows-950"},
    {1250, "windows-1250"},     {1251, "windows-1251"},    {1252, "windows-1252"},
    {1253, "windows-1253"},     {1254, "windows-1254"},    {1255, "windows-1255"},
    {1256, "windows-1256"},     {1257, "windows-1257"},    {1258, "windows-1258"},
    {20127, "US-ASCII"},        {28591, "ISO-8859-1"},     {65000, "UTF-7"},
    {65001, "UTF-8"},
};

const char* icu_name_of(std::uint32_t cp) {
  for (const CodePageName& c : kCodePages)
    if (c.codepage == cp) return c.icu_name;
  return nullptr;
}

// One converter per code page, made on first use and kept.
struct Converter {
  std::mutex lock;
  UConverter* cnv = nullptr;
};

std::mutex converters_lock;
std::map<std::uint32_t, std::unique_ptr<Converter>>& converters() {
  static auto* map = new std::map<std::uint32_t, std::unique_ptr<Converter>>;
  return *map;
}

// The converter of a code page, or null when ICU has no table for it.
Converter* converter(std::uint32_t cp) {
  std::lock_guard<std::mutex> g(converters_lock);
  auto it = converters().find(cp);
  if (it != converters().end()) return it->second.get();
  const char* name = icu_name_of(cp);
  std::unique_ptr<Converter> c;
  if (name != nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open(name, &status);
    if (U_SUCCESS(status)) {
      c = std::make_unique<Converter>();
      c->cnv = cnv;
    }
  }
  Converter* raw = c.get();
  converters()[cp] = std::move(c);
  return raw;
}

struct LeadRange {
  std::uint32_t codepage;
  std::uint8_t ranges[4];
};

// The lead-byte ranges of the double-byte code pages.
constexpr LeadRange kLeadBytes[] = {
    {932, {0x81, 0x9F, 0xE0, 0xFC}},
    {936, {0x81, 0xFE, 0, 0}},
    {949, {0x81, 0xFE, 0, 0}},
    {950, {0x81, 0xFE, 0, 0}},
};

const LeadRange* lead_ranges(std::uint32_t cp) {
  for (const LeadRange& l : kLeadBytes)
    if (l.codepage == cp) return &l;
  return nullptr;
}

std::atomic<std::uint32_t> console_in{0};
std::atomic<std::uint32_t> console_out{0};
std::atomic<int> mb_codepage{0};

std::uint32_t console_cp(std::atomic<std::uint32_t>& cell) {
  std::uint32_t cp = cell.load();
  if (cp == 0) {
    std::uint32_t start = GetOEMCP();
    cell.compare_exchange_strong(cp, start);
    cp = cell.load();
  }
  return cp;
}

// The code page a conversion's selector stands for.
std::uint32_t resolve(std::uint32_t cp) {
  if (cp == CP_ACP || cp == CP_THREAD_ACP) return GetACP();
  if (cp == CP_OEMCP) return GetOEMCP();
  return cp;
}

bool is_utf(std::uint32_t cp) { return cp == CP_UTF7 || cp == CP_UTF8; }

int fail(std::uint32_t code) {
  SetLastError(code);
  return 0;
}

// Bytes that are no character of the code page become U+FFFD.
void replacement_character(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                           UConverterCallbackReason reason, UErrorCode* err) {
  if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) return;
  static const UChar kReplacement = 0xFFFD;
  *err = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

// What WideCharToMultiByte does with a character the code page lacks: its
// best fit, the base letter of its compatibility decomposition ("A" for
// "\u0100", "A" for a full-width "A"), when the code page has that; else
// the default character.
struct FromUnicode {
  bool best_fit;
  bool in_fallback;
  bool used_default;
  char default_char;
};

void best_fit_or_default(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                         UChar32 code_point, UConverterCallbackReason reason, UErrorCode* err) {
  if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) return;
  auto* how = static_cast<FromUnicode*>(const_cast<void*>(context));
  if (reason == UCNV_UNASSIGNED && how->best_fit && !how->in_fallback) {
    UErrorCode st = U_ZERO_ERROR;
    icu::UnicodeString decomposed;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(st);
    if (U_SUCCESS(st) && nfkd->getDecomposition(code_point, decomposed) && !decomposed.isEmpty() &&
        decomposed.char32At(0) != code_point) {
      UChar base[2];
      int32_t n = U16_LENGTH(decomposed.char32At(0));
      decomposed.extract(0, n, base, 0);
      const UChar* from = base;
      *err = U_ZERO_ERROR;
      how->in_fallback = true;
      ucnv_cbFromUWriteUChars(args, &from, base + n, 0, err);
      how->in_fallback = false;
      return;
    }
  }
  *err = U_ZERO_ERROR;
  how->used_default = true;
  ucnv_cbFromUWriteBytes(args, &how->default_char, 1, 0, err);
}

struct CodesetCodePage {
  const char* codeset;  // lower case, without dashes and underscores
  std::uint32_t codepage;
};

// The character sets of Linux locales that are one of the code pages.
constexpr CodesetCodePage kCodesets[] = {
    {"utf8", CP_UTF8},
    {"iso88591", 28591},
};

// The code page the environment's locale names for its characters, or 0
// when it names none of kCodesets. The locale is the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty, as the C library chooses
// the locale of character types; its character set is the part after the
// ".", up to a "@" ("de_DE.UTF-8@euro"), compared without regard to case,
// dashes and underscores ("utf8", "ISO_8859-1"). Read from the variables
// themselves, at each call: the library must not change the process's
// locale to ask the C library, and the program may have set the variables
// before its first call.
std::uint32_t environment_codepage() {
  std::string name = posix::first_set_environment({"LC_ALL", "LC_CTYPE", "LANG"});
  std::size_t dot = name.find('.');
  if (dot == std::string::npos) return 0;
  std::string codeset;
  for (std::size_t i = dot + 1; i < name.size() && name[i] != '@'; ++i) {
    char c = name[i];
    if (c == '-' || c == '_') continue;
    codeset += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (const CodesetCodePage& c : kCodesets)
    if (codeset == c.codeset) return c.codepage;
  return 0;
}

}  // namespace

// Under a locale whose characters are UTF-8 or Latin-1 the process's code
// pages are that character set, as Windows' own UTF-8 setting makes every
// one of them 65001: text the program reads and writes is then converted
// as the terminal and the files around it have it. Otherwise (the plain C
// and POSIX locales among them) they are the defaults of the user's locale.
std::uint32_t GetACP() {
  if (std::uint32_t cp = environment_codepage()) return cp;
  return posix::user_ansi_cp();
}

std::uint32_t GetOEMCP() {
  if (std::uint32_t cp = environment_codepage()) return cp;
  const posix::LocaleData* d = posix::locale_data(LOCALE_USER_DEFAULT);
  if (d == nullptr || d->oem_cp <= 1) return 850;
  return d->oem_cp;
}

std::uint32_t GetConsoleCP() { return console_cp(console_in); }
std::uint32_t GetConsoleOutputCP() { return console_cp(console_out); }

bool SetConsoleCP(std::uint32_t codepage) {
  if (!IsValidCodePage(codepage)) return fail(kErrorInvalidParameter) != 0;
  console_in.store(codepage);
  return true;
}

bool SetConsoleOutputCP(std::uint32_t codepage) {
  if (!IsValidCodePage(codepage)) return fail(kErrorInvalidParameter) != 0;
  console_out.store(codepage);
  return true;
}

bool IsValidCodePage(std::uint32_t codepage) {
  if (icu_name_of(codepage) == nullptr) return false;
  return converter(codepage) != nullptr;
}

bool GetCPInfo(std::uint32_t codepage, CPINFO* info) {
  codepage = resolve(codepage);
  if (info == nullptr || !IsValidCodePage(codepage)) return fail(kErrorInvalidParameter) != 0;
  std::memset(info, 0, sizeof *info);
  info->DefaultChar[0] = '?';
  if (codepage == CP_UTF8) {
    info->MaxCharSize = 4;
  } else if (codepage == CP_UTF7) {
    info->MaxCharSize = 5;
  } else if (const LeadRange* l = lead_ranges(codepage)) {
    info->MaxCharSize = 2;
    std::memcpy(info->LeadByte, l->ranges, sizeof l->ranges);
  } else {
    info->MaxCharSize = 1;
  }
  return true;
}

bool IsDBCSLeadByteEx(std::uint32_t codepage, std::uint8_t byte) {
  const LeadRange* l = lead_ranges(resolve(codepage));
  if (l == nullptr) return false;
  for (int i = 0; i < 4 && l->ranges[i] != 0; i += 2)
    if (byte >= l->ranges[i] && byte <= l->ranges[i + 1]) return true;
  return false;
}

bool EnumSystemCodePagesA(CODEPAGE_ENUMPROCA proc, std::uint32_t flags) {
  if (proc == nullptr) return fail(kErrorInvalidParameter) != 0;
  if (flags != CP_INSTALLED && flags != CP_SUPPORTED) return fail(kErrorInvalidFlags) != 0;
  for (const CodePageName& c : kCodePages) {
    if (converter(c.codepage) == nullptr) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(c.codepage));
    if (!proc(text)) break;
  }
  return true;
}

int MultiByteToWideChar(std::uint32_t codepage, std::uint32_t flags, const char* src, int srclen,
                        char16_t* dst, int dstlen) {
  codepage = resolve(codepage);
  if (src == nullptr || srclen == 0 || srclen < -1 || dstlen < 0 || (dstlen > 0 && dst == nullptr))
    return fail(kErrorInvalidParameter);
  if (is_utf(codepage) ? (flags & ~MB_ERR_INVALID_CHARS) != 0
                       : ((flags & ~(MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS)) != 0 ||
                          (flags & (MB_PRECOMPOSED | MB_COMPOSITE)) == (MB_PRECOMPOSED | MB_COMPOSITE)))
    return fail(kErrorInvalidFlags);
  Converter* c = converter(codepage);
  if (c == nullptr) return fail(kErrorInvalidParameter);
  std::size_t n = srclen == -1 ? std::strlen(src) + 1 : static_cast<std::size_t>(srclen);

  std::u16string out(n * 2 + 4, u'\0');
  {
    std::lock_guard<std::mutex> g(c->lock);
    ucnv_reset(c->cnv);
    UErrorCode status = U_ZERO_ERROR;
    UConverterToUCallback old_cb;
    const void* old_ctx;
    if (flags & MB_ERR_INVALID_CHARS)
      ucnv_setToUCallBack(c->cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, &old_cb, &old_ctx, &status);
    else
      ucnv_setToUCallBack(c->cnv, replacement_character, nullptr, &old_cb, &old_ctx, &status);
    UChar* target = reinterpret_cast<UChar*>(out.data());
    const char* source = src;
    ucnv_toUnicode(c->cnv, &target, target + out.size(), &source, src + n, nullptr, true, &status);
    std::size_t produced = static_cast<std::size_t>(target - reinterpret_cast<UChar*>(out.data()));
    ucnv_reset(c->cnv);
    if (U_FAILURE(status)) return fail(kErrorNoUnicodeTranslation);
    out.resize(produced);
  }
  if (flags & MB_COMPOSITE) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString s(reinterpret_cast<const UChar*>(out.data()), static_cast<int32_t>(out.size()));
    icu::UnicodeString d = nfd->normalize(s, status);
    out.assign(reinterpret_cast<const char16_t*>(d.getBuffer()), static_cast<std::size_t>(d.length()));
  }
  int count = static_cast<int>(out.size());
  if (dstlen == 0) return count;
  if (count > dstlen) return fail(kErrorInsufficientBuffer);
  std::memcpy(dst, out.data(), out.size() * sizeof(char16_t));
  return count;
}

int WideCharToMultiByte(std::uint32_t codepage, std::uint32_t flags, const char16_t* src, int srclen,
                        char* dst, int dstlen, const char* defchar, int* used_default) {
  codepage = resolve(codepage);
  if (src == nullptr || srclen == 0 || srclen < -1 || dstlen < 0 || (dstlen > 0 && dst == nullptr))
    return fail(kErrorInvalidParameter);
  if (is_utf(codepage)) {
    if ((flags & ~WC_ERR_INVALID_CHARS) != 0) return fail(kErrorInvalidFlags);
    if (defchar != nullptr || used_default != nullptr) return fail(kErrorInvalidParameter);
  } else {
    constexpr std::uint32_t known = WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_COMPOSITECHECK |
                                    WC_NO_BEST_FIT_CHARS;
    std::uint32_t how = flags & (WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR);
    if ((flags & ~known) != 0 || (how & (how - 1)) != 0) return fail(kErrorInvalidFlags);
  }
  Converter* c = converter(codepage);
  if (c == nullptr) return fail(kErrorInvalidParameter);
  std::size_t n = 0;
  if (srclen == -1) {
    while (src[n] != u'\0') ++n;
    ++n;
  } else {
    n = static_cast<std::size_t>(srclen);
  }
  icu::UnicodeString text(reinterpret_cast<const UChar*>(src), static_cast<int32_t>(n));

  if (!is_utf(codepage) && (flags & WC_COMPOSITECHECK)) {
    UErrorCode status = U_ZERO_ERROR;
    text = icu::Normalizer2::getNFCInstance(status)->normalize(text, status);
    if (flags & WC_DISCARDNS) {
      icu::UnicodeString kept;
      for (int32_t i = 0; i < text.length(); ++i)
        if (u_charType(text.charAt(i)) != U_NON_SPACING_MARK) kept.append(text.charAt(i));
      text = kept;
    }
  }
  if (is_utf(codepage) && (flags & WC_ERR_INVALID_CHARS)) {
    for (int32_t i = 0; i < text.length(); ++i) {
      UChar u = text.charAt(i);
      if (U16_IS_LEAD(u) && i + 1 < text.length() && U16_IS_TRAIL(text.charAt(i + 1))) { ++i; continue; }
      if (U16_IS_SURROGATE(u)) return fail(kErrorNoUnicodeTranslation);
    }
  }

  std::string out(static_cast<std::size_t>(text.length()) * 4 + 8, '\0');
  FromUnicode how{(flags & WC_NO_BEST_FIT_CHARS) == 0, false, false, defchar != nullptr ? *defchar : '?'};
  {
    std::lock_guard<std::mutex> g(c->lock);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(c->cnv);
    ucnv_setFallback(c->cnv, how.best_fit);
    UConverterFromUCallback old_cb;
    const void* old_ctx;
    if (is_utf(codepage))
      ucnv_setFromUCallBack(c->cnv, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, &old_cb, &old_ctx, &status);
    else
      ucnv_setFromUCallBack(c->cnv, best_fit_or_default, &how, &old_cb, &old_ctx, &status);
    char* target = out.data();
    const UChar* source = text.getBuffer();
    ucnv_fromUnicode(c->cnv, &target, out.data() + out.size(), &source, source + text.length(), nullptr, true,
                     &status);
    out.resize(static_cast<std::size_t>(target - out.data()));
    ucnv_setFromUCallBack(c->cnv, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, &old_cb, &old_ctx, &status);
    ucnv_setFallback(c->cnv, false);
    ucnv_reset(c->cnv);
  }
  bool substituted = how.used_default;
  if (used_default != nullptr) *used_default = substituted ? 1 : 0;
  int count = static_cast<int>(out.size());
  if (dstlen == 0) return count;
  if (count > dstlen) return fail(kErrorInsufficientBuffer);
  std::memcpy(dst, out.data(), out.size());
  return count;
}

int _setmbcp(int codepage) {
  int cp = codepage;
  if (cp == -2) cp = static_cast<int>(GetOEMCP());
  else if (cp == -3 || cp == -4) cp = static_cast<int>(GetACP());
  if (cp != 0 && (cp < 0 || !IsValidCodePage(static_cast<std::uint32_t>(cp)))) {
    set_errno(kEINVAL);
    return -1;
  }
  mb_codepage.store(cp);
  return 0;
}

int _getmbcp() { return mb_codepage.load(); }

}  // namespace plat
