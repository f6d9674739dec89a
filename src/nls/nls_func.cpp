// The current locale and the code pages: choosing and reading the locale,
// locale information, the console code pages, and the lists of installed
// locales and code pages.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dravport.h"
#include "frame/abi.h"
#include "nls/nls_state.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/locale.h"
#include "rt/rt.h"

namespace dravport::nls {

namespace {

// The section is allocated once and never freed, so it lives until the process ends. initialize
// must set it up before any LockedLocale enters it.
plat::CRITICAL_SECTION& lock() {
  static plat::CRITICAL_SECTION* section = new plat::CRITICAL_SECTION;  // lasts for the process
  return *section;
}

// 0 until the host program initialises; the routines then use the user's
// default locale.
plat::LCID current = 0;

}  // namespace

// The lock is held from here until the destructor runs. Callers scope the object in a block so
// that the lock covers only the system call.
LockedLocale::LockedLocale() {
  plat::EnterCriticalSection(&lock());
  // A locale of 0 means none has been set, so the user's default locale is used.
  lcid_ = current != 0 ? current : plat::GetUserDefaultLCID();
}

LockedLocale::~LockedLocale() { plat::LeaveCriticalSection(&lock()); }

// This changes the process-wide locale and this object's copy together. It only happens while the
// lock is held.
void LockedLocale::set(plat::LCID lcid) {
  current = lcid;
  lcid_ = lcid;
}

// current is set to the user's default locale. NLSSETLOCALE can change it later.
void initialize() {
  plat::InitializeCriticalSection(&lock());
  LockedLocale locked;
  locked.set(plat::GetUserDefaultLCID());
}

// Trailing blanks are dropped, and what is left must fit with its zero. For example, "12.5   "
// (length 7) becomes "12.5". An all-blank or empty text becomes "" and the function still
// succeeds.
bool trimmed_64(const char* text, std::size_t length, char (&buffer)[64]) {
  while (length > 0 && text[length - 1] == ' ') --length;
  if (length > 63) return false;
  if (length) std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return true;
}

int as_size(std::size_t length) { return length > INT_MAX ? INT_MAX : static_cast<int>(length); }

// got counts the terminating zero, so 0 means failure. For example, got 6 with a length of 10
// gives 5 characters, with bytes 5 to 9 blank-filled over the zero. The result is 5.
std::int32_t finish_text(int got, char* out, std::size_t len) {
  if (got == 0) return kCallFailed;
  std::size_t n = static_cast<std::size_t>(got - 1);  // the terminating zero's place
  if (n < len) std::memset(out + n, ' ', len - n);
  return static_cast<std::int32_t>(n);
}

namespace {

constexpr int kNameBuffer = 64;

// At most 8 characters are read, as hexadecimal digits. A character that is not a hex digit counts
// as digit 0. For example, "0000001A" gives 26.
plat::LCID parse_lcid(const char* text) {
  plat::LCID v = 0;
  for (int i = 0; i < 8 && text[i]; ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
    v = v * 16 + static_cast<plat::LCID>(digit);
  }
  return v;
}

// The name prefix test of the locale search: the first n bytes of the name
// equal the wanted text.
bool begins_with(const char* name, const char* wanted) {
  // An empty wanted text matches every name.
  return std::strncmp(name, wanted, std::strlen(wanted)) == 0;
}

// The search of NLSSETLOCALE, kept for the calling thread while the
// system walks its locales.
struct Search {
  const char* language;
  const char* country;  // null: any country
  bool language_found = false;
  plat::LCID selected = 0;
};
// The enumeration callback takes only the locale's text, so it reaches the search through this
// pointer. NLSSETLOCALE saves and restores the previous value around its enumeration.
thread_local Search* search = nullptr;

// Returning 1 goes on to the next locale and 0 ends the enumeration. The language alone sets
// language_found, so a failed country match still tells NLSSETLOCALE which error to give. The
// first locale that matches fully is selected.
int search_one(char* text) {
  plat::LCID lcid = parse_lcid(text);
  char name[kNameBuffer];
  if (plat::GetLocaleInfoA(lcid, plat::LOCALE_SENGLANGUAGE, name, kNameBuffer) == 0) return 1;
  if (!begins_with(name, search->language)) return 1;
  search->language_found = true;
  if (search->country == nullptr) {
    search->selected = lcid;
    return 0;
  }
  if (plat::GetLocaleInfoA(lcid, plat::LOCALE_SENGCOUNTRY, name, kNameBuffer) == 0) return 1;
  if (!begins_with(name, search->country)) return 1;
  search->selected = lcid;
  return 0;
}

// Growing storage for the entries of an enumeration, made and given back
// through the run-time's array storage.
class Scratch {
 public:
  // If the first allocation fails, room is 0. The first next() then tries to grow to 1.
  Scratch(std::size_t element_length, std::size_t room) : element_length_(element_length) { make(room); }
  ~Scratch() { rt::f90_freespace(d_.base); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // A null result means growing failed. Collectors then drop that entry, and the ones already
  // stored are kept.
  void* next() {
    if (count_ == room_ && !grow()) return nullptr;
    return static_cast<char*>(d_.base) + element_length_ * count_++;
  }
  // Creates the result array and copies the entries into it.
  void deliver(dravport_array* result, std::int8_t type) {
    rt::describe_result(result, element_length_, count_, type);
    if (rt::f90_CreateArrayM(result) != 0) {
      rt::describe_result(result, element_length_, 0, type);
      return;
    }
    if (count_) std::memcpy(result->base, d_.base, element_length_ * count_);
  }

 private:
  bool make(std::size_t room) {
    d_ = dravport_array{};
    rt::describe_result(&d_, element_length_, room, rt::kTypeDerived);
    if (rt::f90_CreateArrayM(&d_) != 0) {
      room_ = 0;
      return false;
    }
    room_ = room;
    return true;
  }
  // Room grows as room * 2 + 1, so 80 becomes 161 and then 323. On failure the old storage and its
  // entries stay in use.
  bool grow() {
    dravport_array old = d_;
    if (!make(room_ * 2 + 1)) {
      d_ = old;
      return false;
    }
    std::memcpy(d_.base, old.base, element_length_ * count_);
    rt::f90_freespace(old.base);
    return true;
  }

  dravport_array d_{};
  std::size_t element_length_;
  std::size_t room_ = 0;
  std::size_t count_ = 0;
};

thread_local Scratch* collecting = nullptr;

// The callback always returns 1, so the enumeration goes on even when an entry has been dropped.
int collect_code_page(char* text) {
  if (void* slot = collecting->next()) {
    std::int32_t cp = static_cast<std::int32_t>(std::atol(text));
    std::memcpy(slot, &cp, sizeof cp);
  }
  return 1;
}

// A locale is skipped if any of its four lookups fails. The names are blank-filled into the
// record's fixed fields.
int collect_locale(char* text) {
  plat::LCID lcid = parse_lcid(text);
  char language[kNameBuffer], country[kNameBuffer], ansi[kNameBuffer], oem[kNameBuffer];
  if (plat::GetLocaleInfoA(lcid, plat::LOCALE_SENGLANGUAGE, language, kNameBuffer) == 0 ||
      plat::GetLocaleInfoA(lcid, plat::LOCALE_SENGCOUNTRY, country, kNameBuffer) == 0 ||
      plat::GetLocaleInfoA(lcid, plat::LOCALE_IDEFAULTANSICODEPAGE, ansi, kNameBuffer) == 0 ||
      plat::GetLocaleInfoA(lcid, plat::LOCALE_IDEFAULTCODEPAGE, oem, kNameBuffer) == 0)
    return 1;
  NLS_LOCALE_RECORD record;
  abi::store_blank_filled(record.language, sizeof record.language, language, std::strlen(language));
  abi::store_blank_filled(record.country, sizeof record.country, country, std::strlen(country));
  record.ansi_codepage = static_cast<std::int32_t>(std::atol(ansi));
  record.oem_codepage = static_cast<std::int32_t>(std::atol(oem));
  if (void* slot = collecting->next()) std::memcpy(slot, &record, sizeof record);
  return 1;
}

// Stores the current locale's name of the type in a CHARACTER output,
// blank-filled and cut at its length.
void store_name(plat::LCID lcid, std::uint32_t type, char* out, std::size_t len) {
  char name[kNameBuffer];
  // If the lookup fails, the output becomes all blanks.
  if (plat::GetLocaleInfoA(lcid, type, name, kNameBuffer) == 0) name[0] = '\0';
  abi::store_blank_filled(out, len, name, std::strlen(name));
}

}  // namespace

}  // namespace dravport::nls

using namespace dravport;
using namespace dravport::nls;

DRAVPORT_ENTRY void _I_NLS_INITIALIZE() { initialize(); }

DRAVPORT_ENTRY std::int32_t NLSSETLOCALE(const char* language, const char* country, const std::int32_t* codepage,
                                         abi::charlen language_len, abi::charlen country_len) {
  char want_language[64], want_country[64];
  // An all-blank language trims to "", which matches the first installed locale.
  if (language == nullptr || !trimmed_64(language, language_len, want_language)) return kNoSuchLanguage;
  bool have_country = abi::present_char(country, country_len);
  if (have_country && !trimmed_64(country, country_len, want_country)) return kNoSuchCountry;
  // A missing or all-blank country accepts any country for the language.
  if (have_country && want_country[0] == '\0') have_country = false;

  Search s{want_language, have_country ? want_country : nullptr};
  Search* outer = search;
  search = &s;
  bool enumerated = plat::EnumSystemLocalesA(search_one, plat::LCID_INSTALLED);
  search = outer;
  // A failed enumeration returns the system's error code instead of an NLS code.
  if (!enumerated) return static_cast<std::int32_t>(plat::GetLastError());
  if (!s.language_found) return kNoSuchLanguage;
  if (s.selected == 0) return kNoSuchCountry;

  // Without a code page, or with kLocaleCodePage, the locale's ANSI code page becomes the
  // multibyte code page. It is set under the same lock as the locale. Any other value sets only
  // the locale.
  if (!abi::present(codepage) || *codepage == kLocaleCodePage) {
    char text[64];
    if (plat::GetLocaleInfoA(s.selected, plat::LOCALE_IDEFAULTANSICODEPAGE, text, sizeof text) == 0)
      return static_cast<std::int32_t>(plat::GetLastError());
    // A text that does not parse gives 0, which is refused as kBadCodePage.
    int cp = std::atoi(text);
    if (cp == 0 || !plat::IsValidCodePage(static_cast<std::uint32_t>(cp))) return kBadCodePage;
    LockedLocale locked;
    plat::_setmbcp(cp);
    locked.set(s.selected);
    return kNlsOk;
  }
  LockedLocale locked;
  locked.set(s.selected);
  return kNlsOk;
}

DRAVPORT_ENTRY void NLSGETLOCALE(char* language, char* country, std::int32_t* codepage, abi::charlen language_len,
                                 abi::charlen country_len) {
  // Without a language output nothing is written. Without a country output, the return inside the
  // block also leaves the code page unwritten.
  if (!abi::present_char(language, language_len)) return;
  {
    LockedLocale locked;
    store_name(locked.lcid(), plat::LOCALE_SENGLANGUAGE, language, language_len);
    if (!abi::present_char(country, country_len)) return;
    store_name(locked.lcid(), plat::LOCALE_SENGCOUNTRY, country, country_len);
  }
  // This is the process's ANSI code page from GetACP, read after the lock is released.
  if (abi::present(codepage)) *codepage = static_cast<std::int32_t>(plat::GetACP());
}

DRAVPORT_ENTRY std::int32_t NLSGETLOCALEINFO(const std::int32_t* type, char* outstr, abi::charlen outstr_len) {
  if (!abi::present(type) || (outstr == nullptr && outstr_len != 0)) return kCallFailed;
  // The text comes through a buffer of the routine's own, so that a refusal
  // (no room for the text and its zero) leaves the caller's text as it
  // was, whatever part of it the system may have written first.
  char text[512];
  // The room is the smaller of the caller's length and the buffer. When the room is 0, a null
  // buffer is passed, and the returned length still reaches finish_text.
  const int room = std::min(as_size(outstr_len), static_cast<int>(sizeof text));
  int got;
  {
    LockedLocale locked;
    got = plat::GetLocaleInfoA(locked.lcid(), static_cast<std::uint32_t>(*type), room ? text : nullptr, room);
  }
  // got includes the zero. finish_text then blanks from that zero onwards.
  if (got > 0 && room > 0) std::memcpy(outstr, text, static_cast<std::size_t>(got));
  return finish_text(got, outstr, outstr_len);
}

DRAVPORT_ENTRY std::int32_t NLSGETENVIRONMENTCODEPAGE(const std::int32_t* flags) {
  // Only the two flag values are accepted. A missing flag or any other value gives kBadFlag.
  if (!abi::present(flags)) return kBadFlag;
  if (*flags == kWindowsCodePage) return static_cast<std::int32_t>(plat::GetACP());
  if (*flags == kConsoleCodePage) return static_cast<std::int32_t>(plat::GetConsoleCP());
  return kBadFlag;
}

DRAVPORT_ENTRY std::int32_t NLSSETENVIRONMENTCODEPAGE(const std::int32_t* codepage, const std::int32_t* flags) {
  // Only the console can be changed. The code page is set for console input and output together.
  if (!abi::present(flags) || *flags != kConsoleCodePage) return kBadFlag;
  if (!abi::present(codepage)) return kBadCodePage;
  std::uint32_t cp = static_cast<std::uint32_t>(*codepage);
  if (!plat::IsValidCodePage(cp)) return kBadCodePage;
  if (!plat::SetConsoleCP(cp) || !plat::SetConsoleOutputCP(cp)) return kConsoleRefused;
  return kNlsOk;
}

DRAVPORT_ENTRY void NLSENUMCODEPAGES(dravport_array* result) {
  // Room starts at 80 entries and grows as needed. The enumeration's result is not checked, so
  // whatever was collected is delivered.
  Scratch scratch(sizeof(std::int32_t), 80);
  Scratch* outer = collecting;
  collecting = &scratch;
  plat::EnumSystemCodePagesA(collect_code_page, plat::CP_INSTALLED);
  collecting = outer;
  scratch.deliver(result, rt::kTypeInteger);
}

DRAVPORT_ENTRY void NLSENUMLOCALES(dravport_array* result) {
  // Room starts at 200 records, and the collection is set up the same way as NLSENUMCODEPAGES.
  Scratch scratch(sizeof(NLS_LOCALE_RECORD), 200);
  Scratch* outer = collecting;
  collecting = &scratch;
  plat::EnumSystemLocalesA(collect_locale, plat::LCID_INSTALLED);
  collecting = outer;
  scratch.deliver(result, rt::kTypeDerived);
}
