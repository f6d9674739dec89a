// Numbers, money, dates and times in a locale's manner, laid out by
// Windows' rules (digits, negative orders, pictures) with the locale's
// settings from ICU.
#include <unicode/unistr.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/locale.h"
#include "platform/posix/icu_support.h"

namespace plat {

namespace {

using icu::UnicodeString;

// Records the error code for the caller and returns 0, the result each formatter below gives on
// failure.
int fail(std::uint32_t code) {
  SetLastError(code);
  return 0;
}

// The settings of a number or amount, Windows' fields in UTF-16.
struct NumberLayout {
  // Places after the decimal separator. For a plain number this stays 2 unless a caller's format
  // sets it; for an amount the locale's currency digits replace it.
  int digits = 2;
  bool leading_zero = true;
  UnicodeString grouping;  // "3;0", "3;2;0", "0"
  UnicodeString decimal, thousand;
  // An index into negative_number's orders (0–4) or, when currency is set, negative_currency's
  // orders (0–15).
  int negative_order = 1;
  bool currency = false;
  // Read only for amounts, as positive_currency's order (0–3).
  int positive_order = 0;
  UnicodeString symbol;
};

// A number in plain syntax: "-"? digits ("." digits)?, with at least one
// digit.
bool parse_plain(const char* value, bool* negative, std::string* whole, std::string* fraction) {
  // Accepts only an optional leading "-", digits, then an optional "." and digits. For "-012.50"
  // it gives negative, whole "012" and fraction "50". "5." and ".5" pass with one side empty. "-",
  // "." and "1e3" fail.
  const char* p = value;
  *negative = *p == '-';
  if (*negative) ++p;
  const char* start = p;
  while (*p >= '0' && *p <= '9') ++p;
  whole->assign(start, static_cast<std::size_t>(p - start));
  fraction->clear();
  if (*p == '.') {
    const char* f = ++p;
    while (*p >= '0' && *p <= '9') ++p;
    fraction->assign(f, static_cast<std::size_t>(p - f));
  }
  // Anything left after the digits, or no digit at all, rejects the value.
  return *p == '\0' && !(whole->empty() && fraction->empty());
}

// Rounds whole.fraction to digits places, half away from zero.
void round_to(std::string* whole, std::string* fraction, int digits) {
  // fraction is cut or padded with '0' to exactly digits places. Only the first dropped digit
  // decides the rounding, so "0.1249" at 2 places gives "0.12". The sign is held apart from the
  // digits, so rounding up moves away from zero for negatives too.
  std::size_t keep = static_cast<std::size_t>(digits);
  bool up = fraction->size() > keep && (*fraction)[keep] >= '5';
  fraction->resize(keep, '0');
  if (!up) return;
  // Carry through the fraction, then the whole part. For whole "9", fraction "995" and 2 places,
  // the fraction becomes "00", whole "9" becomes "0", and a '1' is put in front, giving "10.00".
  for (std::size_t i = fraction->size(); i-- > 0;) {
    if ((*fraction)[i] != '9') {
      ++(*fraction)[i];
      return;
    }
    (*fraction)[i] = '0';
  }
  for (std::size_t i = whole->size(); i-- > 0;) {
    if ((*whole)[i] != '9') {
      ++(*whole)[i];
      return;
    }
    (*whole)[i] = '0';
  }
  whole->insert(whole->begin(), '1');
}

// The integer digits with the thousands separator by the grouping
// ("3;0": threes; "3;2;0": three, then twos; a last group 0 repeats the
// one before it, "3" alone groups once).
UnicodeString grouped(const std::string& digits, const UnicodeString& grouping, const UnicodeString& sep) {
  // The grouping text is read one UTF-16 unit at a time as ASCII. It is split on ';' into group
  // sizes, stopping at the first 0. "3;2;0" gives sizes {3,2} with repeat set; "3" gives {3}
  // without repeat; "0" gives no sizes, so no separator is ever placed.
  std::string g;
  for (int32_t i = 0; i < grouping.length(); ++i) g += static_cast<char>(grouping.charAt(i));
  std::vector<int> sizes;
  bool repeat = false;
  std::size_t pos = 0;
  while (pos <= g.size()) {
    std::size_t semi = g.find(';', pos);
    int n = std::atoi(g.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos).c_str());
    if (n == 0) {
      repeat = !sizes.empty();
      break;
    }
    sizes.push_back(n);
    if (semi == std::string::npos) break;
    pos = semi + 1;
  }
  std::vector<std::string> parts;
  std::size_t end = digits.size();
  std::size_t k = 0;
  while (end > 0) {
    // Groups are cut from the right. Once the sizes run out without repeat, the size is 0 and
    // everything left forms one group. "1234567" gives "12,34,567" under "3;2;0" and "1234,567"
    // under "3".
    int size = k < sizes.size() ? sizes[k] : (repeat ? sizes.back() : 0);
    if (size == 0 || static_cast<std::size_t>(size) >= end) {
      parts.push_back(digits.substr(0, end));
      break;
    }
    parts.push_back(digits.substr(end - static_cast<std::size_t>(size), static_cast<std::size_t>(size)));
    end -= static_cast<std::size_t>(size);
    ++k;
  }
  UnicodeString out;
  // parts were collected right to left, so they are joined in reverse.
  for (std::size_t i = parts.size(); i-- > 0;) {
    out.append(UnicodeString(parts[i].c_str()));
    if (i > 0) out.append(sep);
  }
  return out;
}

// Order 1 and any unlisted value give a plain leading "-".
UnicodeString negative_number(const UnicodeString& n, int order) {
  switch (order) {
    case 0: return UnicodeString(u"(") + n + UnicodeString(u")");
    case 2: return UnicodeString(u"- ") + n;
    case 3: return n + UnicodeString(u"-");
    case 4: return n + UnicodeString(u" -");
    default: return UnicodeString(u"-") + n;
  }
}

// Order 0 and any unlisted value put the symbol straight before the number.
UnicodeString positive_currency(const UnicodeString& n, const UnicodeString& s, int order) {
  switch (order) {
    case 1: return n + s;
    case 2: return s + UnicodeString(u" ") + n;
    case 3: return n + UnicodeString(u" ") + s;
    default: return s + n;
  }
}

// Orders 0–14 are listed, and 15 (or anything higher) falls to the default: the number, a space
// and the symbol in parentheses.
UnicodeString negative_currency(const UnicodeString& n, const UnicodeString& s, int order) {
  const UnicodeString m(u"-"), sp(u" "), lp(u"("), rp(u")");
  switch (order) {
    case 0: return lp + s + n + rp;
    case 1: return m + s + n;
    case 2: return s + m + n;
    case 3: return s + n + m;
    case 4: return lp + n + s + rp;
    case 5: return m + n + s;
    case 6: return n + m + s;
    case 7: return n + s + m;
    case 8: return m + n + sp + s;
    case 9: return m + s + sp + n;
    case 10: return n + sp + s + m;
    case 11: return s + sp + n + m;
    case 12: return s + sp + m + n;
    case 13: return n + m + sp + s;
    case 14: return lp + s + sp + n + rp;
    default: return lp + n + sp + s + rp;
  }
}

UnicodeString layout_number(bool negative, std::string whole, std::string fraction, const NumberLayout& l) {
  // Rounding comes before the zero test. This way "-0.004" at 2 places gives "0.00" with no minus
  // sign, while "-0.005" stays negative as "-0.01".
  round_to(&whole, &fraction, l.digits);
  // Leading zeros of the whole part are dropped. An all-zero whole part becomes empty.
  std::size_t nz = whole.find_first_not_of('0');
  whole = nz == std::string::npos ? std::string() : whole.substr(nz);
  bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
  UnicodeString n;
  if (whole.empty()) {
    // An empty whole part shows "0" only with leading_zero, giving ".50" without it. When there
    // are no decimal places, the "0" is kept so the result is never empty.
    if (l.leading_zero || l.digits == 0) n = UnicodeString(u"0");
  } else {
    n = grouped(whole, l.grouping, l.thousand);
  }
  // After round_to, fraction holds exactly digits characters.
  if (l.digits > 0) n.append(l.decimal).append(UnicodeString(fraction.c_str()));
  bool neg = negative && !zero;
  if (!l.currency) return neg ? negative_number(n, l.negative_order) : n;
  return neg ? negative_currency(n, l.symbol, l.negative_order) : positive_currency(n, l.symbol, l.positive_order);
}

UnicodeString text_in(std::uint32_t cp, const char* s) {
  // A null text becomes an empty string rather than a conversion of nothing.
  return s == nullptr ? UnicodeString() : posix::from_codepage(cp, s, std::strlen(s));
}

int format_number(LCID locale, std::uint32_t flags, const char* value, bool currency, const NUMBERFMTA* nfmt,
                  const CURRENCYFMTA* cfmt, char* out, int size) {
  // A size of 0 is allowed with a null out; a positive size needs a buffer.
  if (value == nullptr || size < 0 || (size > 0 && out == nullptr)) return fail(kErrorInvalidParameter);
  bool formatted = nfmt != nullptr || cfmt != nullptr;
  // LOCALE_NOUSEROVERRIDE is accepted only when no caller format is given.
  std::uint32_t allowed = LOCALE_USE_CP_ACP | (formatted ? 0u : LOCALE_NOUSEROVERRIDE);
  if ((flags & ~allowed) != 0) return fail(kErrorInvalidFlags);
  const posix::LocaleData* d = posix::locale_data(locale);
  if (d == nullptr) return fail(kErrorInvalidParameter);
  bool negative;
  std::string whole, fraction;
  if (!parse_plain(value, &negative, &whole, &fraction)) return fail(kErrorInvalidParameter);
  // The code page in which the caller's separator texts are read and the answer is written.
  std::uint32_t cp = posix::answer_codepage(*d, flags);

  NumberLayout l;
  l.currency = currency;
  if (currency) {
    l.digits = d->currency_digits;
    l.decimal = d->mon_decimal;
    l.thousand = d->mon_thousand;
    l.negative_order = d->negative_currency;
    l.positive_order = d->positive_currency;
    l.symbol = d->currency;
  } else {
    l.decimal = d->decimal;
    l.thousand = d->thousand;
    l.negative_order = d->negative_number;
  }
  l.grouping = d->grouping;
  // A caller's format replaces every locale setting it covers, after the checks below. nfmt is
  // read first if both are present.
  if (nfmt != nullptr || cfmt != nullptr) {
    std::uint32_t digits = nfmt ? nfmt->NumDigits : cfmt->NumDigits;
    std::uint32_t grouping = nfmt ? nfmt->Grouping : cfmt->Grouping;
    const char* dec = nfmt ? nfmt->lpDecimalSep : cfmt->lpDecimalSep;
    const char* thou = nfmt ? nfmt->lpThousandSep : cfmt->lpThousandSep;
    std::uint32_t neg = nfmt ? nfmt->NegativeOrder : cfmt->NegativeOrder;
    // Limits: at most 9 places, a negative order of at most 4 for numbers or 15 for amounts, and a
    // positive order of at most 3. The separators and symbol must be present.
    if (dec == nullptr || thou == nullptr || digits > 9 || neg > (currency ? 15u : 4u) ||
        (cfmt && (cfmt->lpCurrencySymbol == nullptr || cfmt->PositiveOrder > 3)))
      return fail(kErrorInvalidParameter);
    l.digits = static_cast<int>(digits);
    l.leading_zero = (nfmt ? nfmt->LeadingZero : cfmt->LeadingZero) != 0;
    // The numeric grouping becomes the text form. 0 gives "0" (none), 32 gives "3;2;0", a multiple
    // of ten such as 30 gives "3;0", and other values such as 3 give "3", which groups once.
    if (grouping == 0) l.grouping = UnicodeString(u"0");
    else if (grouping == 32) l.grouping = UnicodeString(u"3;2;0");
    else if (grouping % 10 == 0) l.grouping = UnicodeString(std::to_string(grouping / 10).append(";0").c_str());
    else l.grouping = UnicodeString(std::to_string(grouping).c_str());
    l.decimal = text_in(cp, dec);
    l.thousand = text_in(cp, thou);
    l.negative_order = static_cast<int>(neg);
    if (cfmt) {
      l.positive_order = static_cast<int>(cfmt->PositiveOrder);
      l.symbol = text_in(cp, cfmt->lpCurrencySymbol);
    }
  }
  // The laid-out UTF-16 text is converted to the answer's code page and handed to store_answer
  // with the caller's buffer.
  return posix::store_answer(posix::to_codepage(cp, layout_number(negative, whole, fraction, l)), out, size);
}

bool valid_date(const SYSTEMTIME& t) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Years 1601 to 30827 are accepted. wDayOfWeek is not checked, since render_date works the
  // weekday out itself.
  if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1) return false;
  // Gregorian leap rule: 1900 is not a leap year, so February 29, 1900 is refused; 2000 is.
  bool leap = (t.wYear % 4 == 0 && t.wYear % 100 != 0) || t.wYear % 400 == 0;
  int limit = days[t.wMonth - 1] + (t.wMonth == 2 && leap ? 1 : 0);
  return t.wDay <= limit;
}

bool valid_time(const SYSTEMTIME& t) {
  // Only the clock fields are checked here; the date fields are not.
  return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

// Day of the week (0 Sunday) of a Gregorian date.
int weekday(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February are counted in the year before, so a leap day falls at the end of that
  // counted year. For 2000-01-01, y becomes 1999: 1999+499−19+4+0+1 = 2484, and 2484 % 7 = 6,
  // which is Saturday.
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

UnicodeString number(int value, int width) {
  // Left-padded with zeros up to width, so number(7, 2) gives "07". Width 1 never pads.
  std::string s = std::to_string(value);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return UnicodeString(s.c_str());
}

// Runs of one letter in a picture; quoted text ('' is a quote) is copied.
template <typename Field>
UnicodeString render(const UnicodeString& picture, Field field) {
  // Inside quotes, text is copied as is, with '' giving one quote. A quote that is never closed
  // copies the picture to its end.
  UnicodeString out;
  int32_t i = 0, n = picture.length();
  while (i < n) {
    UChar c = picture.charAt(i);
    if (c == u'\'') {
      ++i;
      while (i < n) {
        if (picture.charAt(i) == u'\'') {
          if (i + 1 < n && picture.charAt(i + 1) == u'\'') {
            out.append(u'\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out.append(picture.charAt(i++));
      }
      continue;
    }
    int32_t j = i;
    while (j < n && picture.charAt(j) == c) ++j;
    // Each run of one character goes to field as the character and the run's length, so "dddd"
    // arrives as ('d', 4). A run that field declines is copied literally.
    if (!field(c, j - i, out)) out.append(picture, i, j - i);
    i = j;
  }
  return out;
}

UnicodeString render_date(const posix::LocaleData& d, const UnicodeString& picture, const SYSTEMTIME& t) {
  int dow = weekday(t.wYear, t.wMonth, t.wDay);  // 0 Sunday
  // The locale's day names are indexed from Monday. Sunday (0) maps to 6 and Saturday (6) maps to
  // 5.
  int monday_first = (dow + 6) % 7;
  return render(picture, [&](UChar c, int32_t len, UnicodeString& out) {
    switch (c) {
      case u'd':
        // One letter gives no padding, two give zero-padding, three give the abbreviated name, and
        // four or more give the full name.
        if (len == 1) out.append(number(t.wDay, 1));
        else if (len == 2) out.append(number(t.wDay, 2));
        else if (len == 3) out.append(d.abbrev_day_names[monday_first]);
        else out.append(d.day_names[monday_first]);
        return true;
      case u'M':
        if (len == 1) out.append(number(t.wMonth, 1));
        else if (len == 2) out.append(number(t.wMonth, 2));
        else if (len == 3) out.append(d.abbrev_month_names[t.wMonth - 1]);
        else out.append(d.month_names[t.wMonth - 1]);
        return true;
      case u'y':
        // "y" and "yy" show the year modulo 100 (2005 gives "5" and "05"). Three or more letters
        // show the full year.
        if (len == 1) out.append(number(t.wYear % 100, 1));
        else if (len == 2) out.append(number(t.wYear % 100, 2));
        else out.append(number(t.wYear, 1));
        return true;
      case u'g':
        // The era text is the same whatever the run's length.
        out.append(UnicodeString(u"A.D."));
        return true;
      default:
        return false;
    }
  });
}

UnicodeString render_time(const posix::LocaleData& d, const UnicodeString& picture, const SYSTEMTIME& t,
                          std::uint32_t flags) {
  // Shared by the calls of the lambda. skip_separators drops the literal runs after a field left
  // out before any shown field. after_element is the output length just past the last shown field.
  bool skip_separators = false;
  int32_t after_element = 0;
  bool any_element = false;
  return render(picture, [&](UChar c, int32_t len, UnicodeString& out) {
    bool element = c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u't';
    if (!element) {
      // This covers a picture like "tt h:mm" under TIME_NOTIMEMARKER. The marker is dropped first,
      // then the space is dropped too, giving "3:05".
      if (skip_separators) return true;  // the separator of a field left out
      return false;
    }
    bool drop = (c == u't' && (flags & TIME_NOTIMEMARKER)) ||
                ((c == u'm' || c == u's') && (flags & TIME_NOMINUTESORSECONDS)) ||
                (c == u's' && (flags & TIME_NOSECONDS));
    if (drop) {
      // A field dropped after a shown one cuts the output back to that field's end, removing the
      // separator appended since. "h:mm:ss tt" under TIME_NOSECONDS cuts "3:05:" back to "3:05",
      // then appends " PM".
      if (any_element) out.truncate(after_element);  // with the separator before it
      skip_separators = !any_element;
      return true;
    }
    skip_separators = false;
    // Hour 0 shows as 12 and hour 13 shows as 1.
    int hour12 = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
    if (c == u'h' && (flags & TIME_FORCE24HOURFORMAT)) c = u'H';
    switch (c) {
      case u'h': out.append(number(hour12, len >= 2 ? 2 : 1)); break;
      case u'H': out.append(number(t.wHour, len >= 2 ? 2 : 1)); break;
      case u'm': out.append(number(t.wMinute, len >= 2 ? 2 : 1)); break;
      case u's': out.append(number(t.wSecond, len >= 2 ? 2 : 1)); break;
      default: {
        // "tt" shows the whole marker. "t" shows only its first UTF-16 unit, and nothing if the
        // marker is empty.
        const UnicodeString& mark = t.wHour < 12 ? d.am : d.pm;
        if (len >= 2) out.append(mark);
        else if (!mark.isEmpty()) out.append(mark.charAt(0));
      }
    }
    // Recorded after each shown field, so a later dropped field can truncate back to here.
    any_element = true;
    after_element = out.length();
    return true;
  });
}

}  // namespace

int GetNumberFormatA(LCID locale, std::uint32_t flags, const char* value, const NUMBERFMTA* format, char* out,
                     int size) {
  // An ordinary number: the locale's number settings, or the caller's NUMBERFMTA.
  return format_number(locale, flags, value, false, format, nullptr, out, size);
}

int GetCurrencyFormatA(LCID locale, std::uint32_t flags, const char* value, const CURRENCYFMTA* format,
                       char* out, int size) {
  // An amount: the locale's currency settings, or the caller's CURRENCYFMTA.
  return format_number(locale, flags, value, true, nullptr, format, out, size);
}

void GetLocalTime(SYSTEMTIME* time) {
  struct timespec now;
  // Wall-clock time, broken into local calendar fields. Milliseconds come from the nanoseconds, so
  // 123456789 ns gives 123.
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm tm;
  localtime_r(&now.tv_sec, &tm);
  time->wYear = static_cast<std::uint16_t>(tm.tm_year + 1900);
  time->wMonth = static_cast<std::uint16_t>(tm.tm_mon + 1);
  time->wDayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
  time->wDay = static_cast<std::uint16_t>(tm.tm_mday);
  time->wHour = static_cast<std::uint16_t>(tm.tm_hour);
  time->wMinute = static_cast<std::uint16_t>(tm.tm_min);
  time->wSecond = static_cast<std::uint16_t>(tm.tm_sec);
  time->wMilliseconds = static_cast<std::uint16_t>(now.tv_nsec / 1000000);
}

int GetDateFormatA(LCID locale, std::uint32_t flags, const SYSTEMTIME* date, const char* picture, char* out,
                   int size) {
  if (size < 0 || (size > 0 && out == nullptr)) return fail(kErrorInvalidParameter);
  constexpr std::uint32_t known = DATE_SHORTDATE | DATE_LONGDATE | DATE_USE_ALT_CALENDAR | DATE_YEARMONTH |
                                  DATE_LTRREADING | DATE_RTLREADING | LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
  // At most one of the three picture flags may be set; which & (which − 1) is nonzero when two
  // are. A picture given together with one of these flags is refused, as are both reading
  // directions at once.
  std::uint32_t which = flags & (DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH);
  if ((flags & ~known) != 0 || (which & (which - 1)) != 0 || (picture != nullptr && which != 0) ||
      (flags & (DATE_LTRREADING | DATE_RTLREADING)) == (DATE_LTRREADING | DATE_RTLREADING))
    return fail(kErrorInvalidFlags);
  const posix::LocaleData* d = posix::locale_data(locale);
  if (d == nullptr) return fail(kErrorInvalidParameter);
  SYSTEMTIME t;
  // A null date means the current local date.
  if (date == nullptr) GetLocalTime(&t);
  else t = *date;
  if (!valid_date(t)) return fail(kErrorInvalidParameter);
  std::uint32_t cp = posix::answer_codepage(*d, flags);
  // A caller's picture is read in the answer's code page. Without one, DATE_LONGDATE and
  // DATE_YEARMONTH choose their locale pictures; the short date serves otherwise, including when
  // no picture flag is set.
  UnicodeString pic = picture != nullptr ? text_in(cp, picture)
                      : which == DATE_LONGDATE ? d->long_date
                      : which == DATE_YEARMONTH ? d->year_month
                                                : d->short_date;
  return posix::store_answer(posix::to_codepage(cp, render_date(*d, pic, t)), out, size);
}

int GetTimeFormatA(LCID locale, std::uint32_t flags, const SYSTEMTIME* time, const char* picture, char* out,
                   int size) {
  if (size < 0 || (size > 0 && out == nullptr)) return fail(kErrorInvalidParameter);
  constexpr std::uint32_t known = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER |
                                  TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
  // Unlike dates, a caller's picture here refuses LOCALE_NOUSEROVERRIDE.
  if ((flags & ~known) != 0 || (picture != nullptr && (flags & LOCALE_NOUSEROVERRIDE)))
    return fail(kErrorInvalidFlags);
  const posix::LocaleData* d = posix::locale_data(locale);
  if (d == nullptr) return fail(kErrorInvalidParameter);
  SYSTEMTIME t;
  // A null time means the current local time.
  if (time == nullptr) GetLocalTime(&t);
  else t = *time;
  if (!valid_time(t)) return fail(kErrorInvalidParameter);
  std::uint32_t cp = posix::answer_codepage(*d, flags);
  // Without a caller's picture, the locale's time picture is used. The TIME_ flags shape either
  // picture in render_time.
  UnicodeString pic = picture != nullptr ? text_in(cp, picture) : d->time_format;
  return posix::store_answer(posix::to_codepage(cp, render_time(*d, pic, t, flags)), out, size);
}

}  // namespace plat
