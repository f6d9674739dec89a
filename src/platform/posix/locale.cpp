// Locales on Linux: the installed locales are ICU's locales that have a
// Windows locale identifier; their settings come from ICU's data, read once
// per locale. Windows' own defaults (the ANSI and OEM code pages of a
// language) are kept here.
#include "platform/locale.h"

#include <unicode/calendar.h>
#include <unicode/coll.h>
#include <unicode/datefmt.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/posix/icu_support.h"
#include "platform/posix/native.h"

namespace plat {

namespace posix {

namespace {

// One row of kDefaultCodePages; an empty country matches every country of the language.
struct DefaultCodePages {
  const char* language;
  const char* country;  // "" for every country
  std::uint32_t ansi, oem;
};

// Windows' default ANSI and OEM code pages by language (first match wins;
// a row with a country comes before its language's general row). Languages
// of the Latin script not listed take 1252 and 850; other scripts have no
// ANSI code page (0 and 1, as Windows gives for Unicode-only locales).
constexpr DefaultCodePages kDefaultCodePages[] = {
    {"en", "US", 1252, 437}, {"en", "ZA", 1252, 437}, {"en", "IN", 1252, 437}, {"en", "PH", 1252, 437},
    {"en", "", 1252, 850},
    {"cs", "", 1250, 852},   {"pl", "", 1250, 852},   {"hu", "", 1250, 852},   {"sk", "", 1250, 852},
    {"sl", "", 1250, 852},   {"hr", "", 1250, 852},   {"ro", "", 1250, 852},   {"sq", "", 1250, 852},
    {"bs", "", 1250, 852},
    {"ru", "", 1251, 866},   {"uk", "", 1251, 866},   {"be", "", 1251, 866},   {"bg", "", 1251, 866},
    {"mk", "", 1251, 866},   {"kk", "", 1251, 866},   {"ky", "", 1251, 866},   {"mn", "", 1251, 866},
    {"tt", "", 1251, 866},   {"sr", "", 1251, 855},
    {"el", "", 1253, 737},
    {"tr", "", 1254, 857},   {"az", "", 1254, 857},   {"uz", "", 1254, 857},
    {"he", "", 1255, 862},
    {"ar", "", 1256, 720},   {"fa", "", 1256, 720},   {"ur", "", 1256, 720},
    {"lt", "", 1257, 775},   {"lv", "", 1257, 775},   {"et", "", 1257, 775},
    {"vi", "", 1258, 1258},
    {"th", "", 874, 874},
    {"ja", "", 932, 932},
    {"zh", "TW", 950, 950},  {"zh", "HK", 950, 950},  {"zh", "MO", 950, 950},  {"zh", "", 936, 936},
    {"ko", "", 949, 949},
};

// Runs one of ICU's uloc getters into a fixed buffer and returns an empty string on failure; the
// length is clamped to the buffer.
std::string get(int32_t (*fn)(const char*, char*, int32_t, UErrorCode*), const char* name) {
  char buf[ULOC_FULLNAME_CAPACITY];
  UErrorCode st = U_ZERO_ERROR;
  int32_t n = fn(name, buf, sizeof buf, &st);
  if (U_FAILURE(st) || n < 0) return {};
  return std::string(buf, static_cast<std::size_t>(std::min<int32_t>(n, sizeof buf - 1)));
}

// Script overrides come first because the table is keyed only by language: "sr_Latn_RS" gets
// 1250/852 instead of the sr row's 1251/855.
void default_code_pages(const std::string& name, std::uint32_t* ansi, std::uint32_t* oem) {
  std::string lang = get(uloc_getLanguage, name.c_str());
  std::string country = get(uloc_getCountry, name.c_str());
  std::string script = get(uloc_getScript, name.c_str());
  if (lang == "sr" && script == "Latn") {
    *ansi = 1250;
    *oem = 852;
    return;
  }
  if ((lang == "az" || lang == "uz") && script == "Cyrl") {
    *ansi = 1251;
    *oem = 866;
    return;
  }
  // "en_GB" passes the four en rows that name a country and matches the general en row, giving
  // 1252/850.
  for (const DefaultCodePages& d : kDefaultCodePages) {
    if (lang == d.language && (*d.country == '\0' || country == d.country)) {
      *ansi = d.ansi;
      *oem = d.oem;
      return;
    }
  }
  // Languages not in the table are judged by their likely script: Latin gives 1252/850, anything
  // else 0/1.
  std::string likely = get(uloc_addLikelySubtags, name.c_str());
  bool latin = get(uloc_getScript, likely.c_str()) == "Latn";
  *ansi = latin ? 1252 : 0;
  *oem = latin ? 850 : 1;
}

// Display names longer than 128 UTF-16 units make ICU fail, and an empty string is returned then.
icu::UnicodeString display(int32_t (*fn)(const char*, const char*, UChar*, int32_t, UErrorCode*),
                           const char* name, const char* in) {
  UChar buf[128];
  UErrorCode st = U_ZERO_ERROR;
  int32_t n = fn(name, in, buf, 128, &st);
  if (U_FAILURE(st)) return {};
  return icu::UnicodeString(buf, std::min<int32_t>(n, 128));
}

// ASCII-only upper-casing of ICU's three-letter codes, e.g. "deu" becomes "DEU"; other bytes pass
// through.
icu::UnicodeString upper_ascii(const char* s) {
  icu::UnicodeString out;
  for (; *s; ++s) out.append(static_cast<UChar>(*s >= 'a' && *s <= 'z' ? *s - 32 : *s));
  return out;
}

// ICU's pattern as a Windows picture: every year is four digits, weekdays
// are ddd/dddd, day periods tt; fields Windows pictures lack are left out.
icu::UnicodeString windows_picture(const icu::UnicodeString& pattern) {
  icu::UnicodeString out;
  int32_t i = 0, n = pattern.length();
  while (i < n) {
    UChar c = pattern.charAt(i);
    // A quoted literal is copied with its quotes; an unclosed quote copies the rest of the
    // pattern.
    if (c == u'\'') {
      int32_t j = i + 1;
      while (j < n && pattern.charAt(j) != u'\'') ++j;
      out.append(pattern, i, std::min(j + 1, n) - i);
      i = j + 1;
      continue;
    }
    if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
      out.append(c);
      ++i;
      continue;
    }
    // ICU fields are runs of one letter, and the run length picks the Windows form, e.g. "EEEE, d.
    // MMMM y" becomes "dddd, d. MMMM yyyy".
    int32_t j = i;
    while (j < n && pattern.charAt(j) == c) ++j;
    int32_t len = j - i;
    i = j;
    auto repeat = [&](UChar ch, int32_t k) {
      for (int32_t t = 0; t < k; ++t) out.append(ch);
    };
    switch (c) {
      // Every year field becomes yyyy, so "d.M.yy" becomes "d.M.yyyy".
      case u'y': case u'Y': case u'u': repeat(u'y', 4); break;
      case u'M': case u'L': repeat(u'M', std::min(len, 4)); break;
      case u'd': repeat(u'd', std::min(len, 2)); break;
      case u'E': case u'c': case u'e': repeat(u'd', len >= 4 ? 4 : 3); break;
      case u'G': repeat(u'g', 2); break;
      case u'h': case u'K': repeat(u'h', std::min(len, 2)); break;
      case u'H': case u'k': repeat(u'H', std::min(len, 2)); break;
      case u'm': repeat(u'm', std::min(len, 2)); break;
      case u's': repeat(u's', std::min(len, 2)); break;
      // Every day-period letter becomes tt: "h:mm:ss a" becomes "h:mm:ss tt".
      case u'a': case u'b': case u'B': repeat(u't', 2); break;
      // Other fields, such as time zones, are dropped without a trace, though literal text around
      // them stays.
      default: break;
    }
  }
  return out;
}

// Takes ownership of f and deletes it; the pattern is empty when f is null or not a
// SimpleDateFormat.
icu::UnicodeString pattern_of(icu::DateFormat* f) {
  icu::UnicodeString p;
  if (auto* s = dynamic_cast<icu::SimpleDateFormat*>(f)) s->toPattern(p);
  delete f;
  return p;
}

icu::UnicodeString grouping_text(int primary, int secondary) {
  char buf[32];
  // Grouping sizes as Windows' SGROUPING: 3 and 0 give "3;0", 3 and 2 give "3;2;0", and no
  // grouping gives "0".
  if (primary <= 0) return icu::UnicodeString("0");
  if (secondary > 0 && secondary != primary)
    std::snprintf(buf, sizeof buf, "%d;%d;0", primary, secondary);
  else
    std::snprintf(buf, sizeof buf, "%d;0", primary);
  return icu::UnicodeString(buf);
}

// Windows' positive and negative currency orders for ICU's currency
// pattern: where the symbol stands and whether a space parts it from the
// number.
void currency_orders(const icu::UnicodeString& pattern, int* positive, int* negative) {
  icu::UnicodeString pos = pattern;
  // Only the positive subpattern is read; 0xA4 is the currency placeholder in ICU patterns.
  int32_t semi = pos.indexOf(u';');
  if (semi >= 0) pos.truncate(semi);
  int32_t sym = pos.indexOf(static_cast<UChar>(0xA4));
  int32_t num = pos.indexOf(u'#');
  if (num < 0) num = pos.indexOf(u'0');
  if (sym < 0 || num < 0) {
    *positive = 0;
    *negative = 1;
    return;
  }
  bool before = sym < num;
  bool spaced = false;
  if (before) {
    for (int32_t k = sym + 1; k < num; ++k) spaced = spaced || u_isspace(pos.charAt(k)) || pos.charAt(k) == 0xA0;
  } else {
    // For a trailing symbol, the gap after the last digit is checked: "#,##0.00 ¤" has a space
    // there, giving 3 and 8.
    int32_t last = std::max(pos.lastIndexOf(u'0'), pos.lastIndexOf(u'#'));
    for (int32_t k = last + 1; k < sym; ++k) spaced = spaced || u_isspace(pos.charAt(k)) || pos.charAt(k) == 0xA0;
  }
  *positive = before ? (spaced ? 2 : 0) : (spaced ? 3 : 1);
  *negative = before ? (spaced ? 9 : 1) : (spaced ? 8 : 5);
}

// Fills a LocaleData from ICU; a step whose ICU object is missing leaves that field at the
// struct's default.
std::unique_ptr<LocaleData> build(LCID lcid, const std::string& name) {
  auto d = std::make_unique<LocaleData>();
  d->lcid = lcid;
  d->icu_name = name;
  default_code_pages(name, &d->ansi_cp, &d->oem_cp);
  const char* n = name.c_str();
  icu::Locale loc(n);
  d->eng_language = display(uloc_getDisplayLanguage, n, "en");
  d->eng_country = display(uloc_getDisplayCountry, n, "en");
  d->native_language = display(uloc_getDisplayLanguage, n, n);
  d->native_country = display(uloc_getDisplayCountry, n, n);
  d->abbrev_language = upper_ascii(uloc_getISO3Language(n));
  d->abbrev_country = upper_ascii(uloc_getISO3Country(n));

  UErrorCode st = U_ZERO_ERROR;
  icu::DecimalFormatSymbols sym(loc, st);
  d->decimal = sym.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
  d->thousand = sym.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
  d->mon_decimal = sym.getSymbol(icu::DecimalFormatSymbols::kMonetarySeparatorSymbol);
  d->mon_thousand = sym.getSymbol(icu::DecimalFormatSymbols::kMonetaryGroupingSeparatorSymbol);
  d->negative_sign = sym.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol);
  // The minus sign is reduced to an ASCII hyphen, with U+2212 replaced and U+200E removed.
  d->negative_sign.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x2212)), icu::UnicodeString(u'-'));
  d->negative_sign.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x200E)), icu::UnicodeString());
  d->currency = sym.getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol);
  // Windows writes the yen and yuan sign in its half-width form.
  d->currency.findAndReplace(icu::UnicodeString(static_cast<UChar>(0xFFE5)), icu::UnicodeString(static_cast<UChar>(0xA5)));
  d->intl_symbol = sym.getSymbol(icu::DecimalFormatSymbols::kIntlCurrencySymbol);
  // A locale whose decimal separator is a comma lists with ';' so the two do not clash.
  d->list = d->decimal == icu::UnicodeString(u',') ? icu::UnicodeString(u';') : icu::UnicodeString(u',');

  st = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> nf(icu::NumberFormat::createInstance(loc, st));
  // Only a DecimalFormat carries group sizes; any other format falls back to "3;0".
  if (auto* df = dynamic_cast<icu::DecimalFormat*>(nf.get()))
    d->grouping = grouping_text(df->getGroupingSize(), df->getSecondaryGroupingSize());
  else
    d->grouping = icu::UnicodeString("3;0");
  st = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> cf(icu::NumberFormat::createCurrencyInstance(loc, st));
  if (auto* df = dynamic_cast<icu::DecimalFormat*>(cf.get())) {
    icu::UnicodeString p;
    df->toPattern(p);
    currency_orders(p, &d->positive_currency, &d->negative_currency);
    // The currency digits follow the currency pattern, e.g. a pattern ending in ".00" gives 2.
    d->currency_digits = df->getMaximumFractionDigits();
  }

  st = U_ZERO_ERROR;
  d->measure = ulocdata_getMeasurementSystem(n, &st) == UMS_US ? 1 : 0;
  st = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(loc, st));
  // ICU counts 1 Sunday to 7 Saturday; adding 5 mod 7 maps Monday (2) to 0 and Sunday (1) to 6.
  if (cal) d->first_day = (static_cast<int>(cal->getFirstDayOfWeek(st)) + 5) % 7;

  st = U_ZERO_ERROR;
  icu::DateFormatSymbols ds(loc, st);
  int32_t count = 0;
  const icu::UnicodeString* wide = ds.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
  const icu::UnicodeString* abbr = ds.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
  // ICU's array leaves index 0 unused, so 8 entries are needed; k 0 reads index 2 (Monday) and k 6
  // reads index 1 (Sunday).
  for (int k = 0; k < 7 && count >= 8; ++k) {  // ICU: 1 Sunday .. 7 Saturday
    d->day_names[k] = wide[(k + 1) % 7 + 1];
    d->abbrev_day_names[k] = abbr[(k + 1) % 7 + 1];
  }
  const icu::UnicodeString* months = ds.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
  // Calendars with a thirteenth month give count 13, and only the first 12 are kept.
  for (int k = 0; k < 12 && k < count; ++k) d->month_names[k] = months[k];
  months = ds.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
  for (int k = 0; k < 12 && k < count; ++k) d->abbrev_month_names[k] = months[k];
  const icu::UnicodeString* ampm = ds.getAmPmStrings(count);
  if (count >= 2) {
    d->am = ampm[0];
    d->pm = ampm[1];
  }
  d->short_date = windows_picture(pattern_of(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, loc)));
  d->long_date = windows_picture(pattern_of(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, loc)));
  d->time_format = windows_picture(pattern_of(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, loc)));
  st = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> gen(icu::DateTimePatternGenerator::createInstance(loc, st));
  // The year-month picture comes from the generator's best pattern for a year and a full month
  // name.
  if (U_SUCCESS(st)) d->year_month = windows_picture(gen->getBestPattern(icu::UnicodeString("yMMMM"), st));
  return d;
}

// Guards the locale_data cache, including the build of a locale met for the first time.
std::mutex data_lock;

std::string locale_name_of(LCID lcid) {
  char buf[ULOC_FULLNAME_CAPACITY];
  UErrorCode st = U_ZERO_ERROR;
  int32_t n = uloc_getLocaleForLCID(lcid, buf, sizeof buf, &st);
  if (U_FAILURE(st) || n <= 0) return {};
  return std::string(buf, static_cast<std::size_t>(n));
}

// The LCID of a locale name, for a name that stands for a whole locale
// (language and country): its identifier must lead back to it.
LCID lcid_of(const char* name) {
  if (get(uloc_getCountry, name).empty()) return 0;
  LCID lcid = uloc_getLCID(name);
  // The low 10 bits are the primary language.
  if (lcid == 0 || (lcid & 0x3FF) == 0x7F) return 0;  // 0x7F: the invariant locale
  // The round trip keeps names whose LCID leads back to another language or country from entering
  // the list under it.
  std::string back = locale_name_of(lcid);
  if (get(uloc_getLanguage, back.c_str()) != get(uloc_getLanguage, name) ||
      get(uloc_getCountry, back.c_str()) != get(uloc_getCountry, name))
    return 0;
  return lcid;
}

}  // namespace

const std::vector<LCID>& installed_locales() {
  // Built once on the first call; the set drops duplicate LCIDs and sorts them, and the binary
  // searches elsewhere rely on that order.
  static const std::vector<LCID> list = [] {
    std::set<LCID> found;
    int32_t n = uloc_countAvailable();
    for (int32_t i = 0; i < n; ++i) {
      LCID lcid = lcid_of(uloc_getAvailable(i));
      if (lcid != 0) found.insert(lcid);
    }
    return std::vector<LCID>(found.begin(), found.end());
  }();
  return list;
}

const LocaleData* locale_data(LCID locale) {
  if (locale == 0 || locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT)
    locale = GetUserDefaultLCID();
  // Never destroyed and never pruned, so each returned pointer stays valid for the process.
  static auto* cache = new std::map<LCID, std::unique_ptr<LocaleData>>;
  std::lock_guard<std::mutex> g(data_lock);
  auto it = cache->find(locale);
  if (it != cache->end()) return it->second.get();
  const std::vector<LCID>& all = installed_locales();
  // A locale that is not installed gets null and no cache entry.
  if (!std::binary_search(all.begin(), all.end(), locale)) return nullptr;
  // The build runs under data_lock, so calls for other locales wait while a new locale is read
  // from ICU.
  auto d = build(locale, locale_name_of(locale));
  const LocaleData* raw = d.get();
  (*cache)[locale] = std::move(d);
  return raw;
}

std::uint32_t user_ansi_cp() {
  const LocaleData* d = locale_data(LOCALE_USER_DEFAULT);
  // Unicode-only locales (ansi_cp 0) and a missing locale fall back to 1252.
  return d == nullptr || d->ansi_cp == 0 ? 1252 : d->ansi_cp;
}

std::uint32_t answer_codepage(const LocaleData& data, std::uint32_t flags) {
  // LOCALE_USE_CP_ACP, or a locale without an ANSI code page, answers in the process's code page.
  if ((flags & LOCALE_USE_CP_ACP) || data.ansi_cp == 0) return GetACP();
  return data.ansi_cp;
}

std::string to_codepage(std::uint32_t codepage, const icu::UnicodeString& text) {
  icu::UnicodeString t(text);
  t.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(u' '));
  t.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x2009)), icu::UnicodeString(u' '));
  // An empty text converts to an empty string without a call to the converter.
  if (t.isEmpty()) return {};
  const char16_t* src = reinterpret_cast<const char16_t*>(t.getBuffer());
  // One conversion into room for four bytes a unit, which every code page
  // but UTF-7 needs at most; otherwise the length is asked for first.
  const std::uint32_t saved = GetLastError();
  // Ten UTF-16 units get 48 bytes.
  std::string out(static_cast<std::size_t>(t.length()) * 4 + 8, '\0');
  int got = WideCharToMultiByte(codepage, 0, src, t.length(), out.data(), static_cast<int>(out.size()), nullptr,
                                nullptr);
  if (got > 0) {
    out.resize(static_cast<std::size_t>(got));
    return out;
  }
  SetLastError(saved);
  int need = WideCharToMultiByte(codepage, 0, src, t.length(), nullptr, 0, nullptr, nullptr);
  // If even the length cannot be found, the result is empty and the converter's last error stays.
  if (need <= 0) return {};
  out.assign(static_cast<std::size_t>(need), '\0');
  WideCharToMultiByte(codepage, 0, src, t.length(), out.data(), need, nullptr, nullptr);
  return out;
}

icu::UnicodeString from_codepage(std::uint32_t codepage, const char* bytes, std::size_t n) {
  // An empty input returns at once, so the converter is never called with length zero.
  if (n == 0) return {};
  int need = MultiByteToWideChar(codepage, 0, bytes, static_cast<int>(n), nullptr, 0);
  if (need <= 0) return {};
  std::u16string out(static_cast<std::size_t>(need), u'\0');
  MultiByteToWideChar(codepage, 0, bytes, static_cast<int>(n), out.data(), need);
  return icu::UnicodeString(reinterpret_cast<const UChar*>(out.data()), need);
}

int store_answer(const std::string& text, char* out, int size) {
  int need = static_cast<int>(text.size()) + 1;
  // Size 0 is a pure length query, allowed with a null out: "1252" needs 5.
  if (size == 0) return need;
  if (out == nullptr || size < need) {
    SetLastError(kErrorInsufficientBuffer);
    return 0;
  }
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return need;
}

}  // namespace posix

// ---- the user's default locale ------------------------------------------


LCID GetUserDefaultLCID() {
  // The first of these environment variables that is set gives the locale name.
  std::string name = posix::first_set_environment({"LC_ALL", "LC_MESSAGES", "LANG"});
  if (name.empty()) return kLcidEnglishUS;
  // The codeset and modifier are cut off: "de_DE.UTF-8@euro" becomes "de_DE".
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return kLcidEnglishUS;

  // Answers are kept per stripped name, so a changed environment gets its own entry and the old
  // ones stay.
  static std::mutex lock;
  static auto* seen = new std::map<std::string, LCID>;
  std::lock_guard<std::mutex> g(lock);
  auto it = seen->find(name);
  if (it != seen->end()) return it->second;
  std::string full = name;
  // "de" alone is completed by ICU's likely subtags to "de_DE".
  if (posix::get(uloc_getCountry, name.c_str()).empty()) {  // a language alone: its most likely country
    std::string likely = posix::get(uloc_addLikelySubtags, name.c_str());
    full = name + "_" + posix::get(uloc_getCountry, likely.c_str());
  }
  LCID lcid = uloc_getLCID(full.c_str());
  const std::vector<LCID>& all = posix::installed_locales();
  // An LCID that is not installed, including ICU's 0 for an unknown name, becomes English (US).
  if (!std::binary_search(all.begin(), all.end(), lcid)) lcid = kLcidEnglishUS;
  (*seen)[name] = lcid;
  return lcid;
}

// ---- enumeration and information ------------------------------------------

bool EnumSystemLocalesA(LOCALE_ENUMPROCA proc, std::uint32_t flags) {
  if (proc == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  // Both flags enumerate the same list of installed locales.
  if (flags != LCID_INSTALLED && flags != LCID_SUPPORTED) {
    SetLastError(kErrorInvalidFlags);
    return false;
  }
  for (LCID lcid : posix::installed_locales()) {
    char text[16];
    // Each LCID is passed as eight uppercase hex digits, zero-padded.
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(lcid));
    // A callback that returns false stops the enumeration, and the call still succeeds.
    if (!proc(text)) break;
  }
  return true;
}

namespace {

icu::UnicodeString number_text(long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld", value);
  return icu::UnicodeString(buf);
}

// The text of an information type, or false for a type it does not know.
bool info_text(const posix::LocaleData& d, std::uint32_t type, icu::UnicodeString* out) {
  // day_names starts on Monday, so SDAYNAME1 reads index 0.
  if (type >= LOCALE_SDAYNAME1 && type < LOCALE_SDAYNAME1 + 7) { *out = d.day_names[type - LOCALE_SDAYNAME1]; return true; }
  if (type >= LOCALE_SABBREVDAYNAME1 && type < LOCALE_SABBREVDAYNAME1 + 7) { *out = d.abbrev_day_names[type - LOCALE_SABBREVDAYNAME1]; return true; }
  if (type >= LOCALE_SMONTHNAME1 && type < LOCALE_SMONTHNAME1 + 12) { *out = d.month_names[type - LOCALE_SMONTHNAME1]; return true; }
  if (type >= LOCALE_SABBREVMONTHNAME1 && type < LOCALE_SABBREVMONTHNAME1 + 12) { *out = d.abbrev_month_names[type - LOCALE_SABBREVMONTHNAME1]; return true; }
  char buf[16];
  switch (type) {
    case LOCALE_ILANGUAGE:
      // The low 16 bits as four lowercase hex digits.
      std::snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(d.lcid & 0xFFFF));
      *out = icu::UnicodeString(buf);
      return true;
    case LOCALE_SLANGUAGE:
      *out = d.eng_language;
      // The English language with the country in parentheses, e.g. "German (Germany)".
      out->append(u" (").append(d.eng_country).append(u')');
      return true;
    case LOCALE_SENGLANGUAGE: *out = d.eng_language; return true;
    case LOCALE_SENGCOUNTRY: case LOCALE_SCOUNTRY: *out = d.eng_country; return true;
    case LOCALE_SNATIVELANGNAME: *out = d.native_language; return true;
    case LOCALE_SNATIVECTRYNAME: *out = d.native_country; return true;
    case LOCALE_SABBREVLANGNAME: *out = d.abbrev_language; return true;
    case LOCALE_SABBREVCTRYNAME: *out = d.abbrev_country; return true;
    case LOCALE_IDEFAULTANSICODEPAGE: *out = number_text(d.ansi_cp); return true;
    case LOCALE_IDEFAULTCODEPAGE: *out = number_text(d.oem_cp); return true;
    case LOCALE_SLIST: *out = d.list; return true;
    case LOCALE_IMEASURE: *out = number_text(d.measure); return true;
    case LOCALE_SDECIMAL: *out = d.decimal; return true;
    case LOCALE_STHOUSAND: *out = d.thousand; return true;
    // Monetary grouping reuses the numeric grouping.
    case LOCALE_SGROUPING: case LOCALE_SMONGROUPING: *out = d.grouping; return true;
    // These answers are fixed and the same for every locale.
    case LOCALE_IDIGITS: *out = number_text(2); return true;
    case LOCALE_ILZERO: *out = number_text(1); return true;
    case LOCALE_SNATIVEDIGITS: *out = icu::UnicodeString("0123456789"); return true;
    case LOCALE_SCURRENCY: *out = d.currency; return true;
    case LOCALE_SINTLSYMBOL: *out = d.intl_symbol; return true;
    case LOCALE_SMONDECIMALSEP: *out = d.mon_decimal; return true;
    case LOCALE_SMONTHOUSANDSEP: *out = d.mon_thousand; return true;
    case LOCALE_ICURRDIGITS: *out = number_text(d.currency_digits); return true;
    case LOCALE_ICURRENCY: *out = number_text(d.positive_currency); return true;
    case LOCALE_INEGCURR: *out = number_text(d.negative_currency); return true;
    case LOCALE_INEGNUMBER: *out = number_text(d.negative_number); return true;
    // The positive sign is always empty.
    case LOCALE_SPOSITIVESIGN: *out = icu::UnicodeString(); return true;
    case LOCALE_SNEGATIVESIGN: *out = d.negative_sign; return true;
    case LOCALE_SSHORTDATE: *out = d.short_date; return true;
    case LOCALE_SLONGDATE: *out = d.long_date; return true;
    case LOCALE_SYEARMONTH: *out = d.year_month; return true;
    case LOCALE_STIMEFORMAT: *out = d.time_format; return true;
    case LOCALE_S1159: *out = d.am; return true;
    case LOCALE_S2359: *out = d.pm; return true;
    case LOCALE_IFIRSTDAYOFWEEK: *out = number_text(d.first_day); return true;
    default: return false;
  }
}

}  // namespace

int GetLocaleInfoA(LCID locale, std::uint32_t type, char* data, int size) {
  // A negative size, or a nonzero size with no buffer, is rejected before any locale data is read.
  if (size < 0 || (size > 0 && data == nullptr)) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  const posix::LocaleData* d = posix::locale_data(locale);
  if (d == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  icu::UnicodeString text;
  // The modifier flags are masked off for the lookup only; the full type still picks the code page
  // below.
  if (!info_text(*d, type & ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP), &text)) {
    SetLastError(kErrorInvalidFlags);
    return 0;
  }
  return posix::store_answer(posix::to_codepage(posix::answer_codepage(*d, type), text), data, size);
}

// ---- comparison --------------------------------------------------------------

namespace {

// Flags CompareStringA accepts; any other bit fails with invalid flags.
constexpr std::uint32_t kCompareFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS |
                                        SORT_STRINGSORT | NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH |
                                        LOCALE_USE_CP_ACP;

// One collator for each locale and set of flags, kept for the process.
// Comparing through a collator that is no longer changed is safe from any
// thread.
const icu::Collator* collator(const posix::LocaleData& d, std::uint32_t flags) {
  static std::mutex lock;
  static auto* cache = new std::map<std::pair<LCID, std::uint32_t>, std::unique_ptr<icu::Collator>>;
  // Only flags that change the collator's settings form the key, so SORT_STRINGSORT, width and
  // LOCALE_USE_CP_ACP share one cached collator.
  std::uint32_t key = flags & (NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | NORM_IGNOREKANATYPE);
  std::lock_guard<std::mutex> g(lock);
  auto it = cache->find({d.lcid, key});
  if (it != cache->end()) return it->second.get();
  UErrorCode st = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale(d.icu_name.c_str()), st));
  // A failed creation is not cached and is retried on the next call.
  if (U_FAILURE(st) || !c) return nullptr;
  // PRIMARY ignores accents and case, and the case level brings case back when only accents are to
  // be ignored; SECONDARY keeps accents but drops case.
  if (key & NORM_IGNORENONSPACE) {
    c->setStrength(icu::Collator::PRIMARY);
    if (!(key & NORM_IGNORECASE)) c->setAttribute(UCOL_CASE_LEVEL, UCOL_ON, st);
  } else if (key & NORM_IGNORECASE) {
    c->setStrength(icu::Collator::SECONDARY);
  } else {
    // Kana types (hiragana against katakana) differ only at the fourth
    // level, where the symbols that are set aside would count again.
    bool third = (key & (NORM_IGNOREKANATYPE | NORM_IGNORESYMBOLS)) != 0;
    c->setStrength(third ? icu::Collator::TERTIARY : icu::Collator::QUATERNARY);
  }
  if (key & NORM_IGNORESYMBOLS) {
    // Shifted handling with currency as the highest variable group makes spaces, punctuation,
    // symbols and currency signs ignorable at the set strength.
    c->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, st);
    c->setMaxVariable(UCOL_REORDER_CODE_CURRENCY, st);
  }
  const icu::Collator* raw = c.get();
  (*cache)[{d.lcid, key}] = std::move(c);
  return raw;
}

// The word sort sets hyphens and apostrophes aside: they decide only
// between strings that are otherwise equal.
icu::UnicodeString without_word_marks(const icu::UnicodeString& s) {
  icu::UnicodeString out;
  for (int32_t i = 0; i < s.length(); ++i)
    if (s.charAt(i) != u'-' && s.charAt(i) != u'\'') out.append(s.charAt(i));
  return out;
}

}  // namespace

int CompareStringA(LCID locale, std::uint32_t flags, const char* s1, int n1, const char* s2, int n2) {
  if (s1 == nullptr || s2 == nullptr || n1 < -1 || n2 < -1) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  if ((flags & ~kCompareFlags) != 0) {
    SetLastError(kErrorInvalidFlags);
    return 0;
  }
  const posix::LocaleData* d = posix::locale_data(locale);
  const icu::Collator* c = d ? collator(*d, flags) : nullptr;
  if (c == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  std::uint32_t cp = posix::answer_codepage(*d, flags);
  // A length of -1 means the string ends at its zero byte.
  icu::UnicodeString a = posix::from_codepage(cp, s1, n1 == -1 ? std::strlen(s1) : static_cast<std::size_t>(n1));
  icu::UnicodeString b = posix::from_codepage(cp, s2, n2 == -1 ? std::strlen(s2) : static_cast<std::size_t>(n2));
  UErrorCode st = U_ZERO_ERROR;
  UCollationResult r;
  if (flags & SORT_STRINGSORT) {
    r = c->compare(a, b, st);
  } else {
    // Word sort: "coop" and "co-op" are equal without marks, and the one with fewer marks, "coop",
    // sorts first; equal mark counts fall back to the full comparison.
    icu::UnicodeString wa = without_word_marks(a), wb = without_word_marks(b);
    r = c->compare(wa, wb, st);
    if (r == UCOL_EQUAL) {
      int32_t ma = a.length() - wa.length(), mb = b.length() - wb.length();
      r = ma != mb ? (ma < mb ? UCOL_LESS : UCOL_GREATER) : c->compare(a, b, st);
    }
  }
  // Any ICU failure during either comparison is reported as an invalid parameter.
  if (U_FAILURE(st)) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  // ICU's less, equal and greater map to the three CSTR results.
  return r == UCOL_LESS ? CSTR_LESS_THAN : r == UCOL_EQUAL ? CSTR_EQUAL : CSTR_GREATER_THAN;
}

}  // namespace plat
