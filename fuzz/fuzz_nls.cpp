// National language support: number and amount texts, locale names,
// locale-information types and time values in any form, with outputs of
// any length.
#include <dravport.h>

#include <string>

#include "fuzz_input.h"

using fuzzing::Chars;
using fuzzing::Input;

namespace {

// A number text: either any bytes or something close to the accepted form.
std::string number_text(Input& in) {
  if (in.byte() & 1) return in.text();
  std::string s = (in.byte() & 1) ? "-" : "";
  std::size_t digits = in.length();
  for (std::size_t i = 0; i < digits; ++i) s.push_back(static_cast<char>('0' + in.byte() % 10));
  if (in.byte() & 1) {
    s.push_back('.');
    std::size_t more = in.length();
    for (std::size_t i = 0; i < more; ++i) s.push_back(static_cast<char>('0' + in.byte() % 10));
  }
  s.resize(s.size() + in.byte() % 4, ' ');
  return s;
}

// NLSSETLOCALE looks the names up in every installed locale, many times the
// cost of the other calls: a run makes the first two it decodes (a change of
// locale and a change back), and decodes the others without making them.
constexpr int kSetsPerRun = 2;
int locale_sets = 0;

void set_locale(Input& in) {
  static const char* const kLanguages[] = {"English", "German", "Japanese", "French", "Chinese", "Ar", ""};
  static const char* const kCountries[] = {"United States", "Germany", "Japan", "Switzerland", "U", ""};
  std::uint8_t b = in.byte();
  std::string language = b & 1 ? in.text() : std::string(kLanguages[b % 7]) + in.text(in.byte() % 3);
  std::string country = b & 2 ? in.text() : std::string(kCountries[b % 6]) + in.text(in.byte() % 3);
  Chars l(language), c(country);
  int32_t cp = in.i32();
  const int32_t* pcp = (b & 4) ? &cp : nullptr;
  if (locale_sets == kSetsPerRun) return;
  ++locale_sets;
  if (b & 8)
    NLSSETLOCALE(l.data(), nullptr, pcp, l.size(), 0);
  else
    NLSSETLOCALE(l.data(), c.data(), pcp, l.size(), c.size());
}

void format(Input& in) {
  Chars text(number_text(in));
  Chars out(in.length(), 'X');
  int32_t flags = in.i32();
  if (in.byte() & 1)
    NLSFORMATNUMBER(out.data(), text.data(), &flags, out.size(), text.size());
  else
    NLSFORMATCURRENCY(out.data(), text.data(), &flags, out.size(), text.size());
}

void format_time(Input& in) {
  Chars out(in.length(), 'X');
  int32_t t = in.i32(), flags = in.i32() & 0xFF;
  if (in.byte() & 1)
    NLSFORMATDATE(out.data(), &t, &flags, out.size());
  else
    NLSFORMATTIME(out.data(), &t, &flags, out.size());
}

void query(Input& in) {
  Chars language(in.length(), 'X'), country(in.length(), 'X');
  int32_t cp = 0;
  NLSGETLOCALE(language.data(), country.data(), &cp, language.size(), country.size());
  int32_t type = in.i32() % 0x1100;
  Chars out(in.length(), 'X');
  NLSGETLOCALEINFO(&type, out.data(), out.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("LANG", "C", 1);
  _I_NLS_INITIALIZE();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  locale_sets = 0;
  while (in.next_call()) {
    switch (in.byte() % 4) {
      case 0: set_locale(in); break;
      case 1: format(in); break;
      case 2: format_time(in); break;
      case 3: query(in); break;
    }
  }
  return 0;
}
