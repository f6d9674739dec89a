// Multibyte text in single-byte and double-byte code pages: navigation,
// search, lengths, comparison and conversion to and from UTF-16, with any
// bytes (lone lead bytes, lead bytes at the very end, zeros) and any
// positions.
#include <dravport.h>

#include <string>
#include <vector>

#include "fuzz_input.h"
#include "support/arrays.h"

using fuzzing::Chars;
using fuzzing::Input;

namespace {

const int32_t kCodePages[] = {1252, 437, 850, 932, 936, 949, 950, 65001};

void navigate(Input& in) {
  Chars s(in.text());
  int32_t pos = in.i32() % 70000;
  if (in.byte() & 1) pos = static_cast<int32_t>(s.size()) + (pos % 4) - 1;
  MBLEAD(s.data(), s.size());
  MBSTRLEAD(s.data(), &pos, s.size());
  MBNEXT(s.data(), &pos, s.size());
  MBPREV(s.data(), &pos, s.size());
  MBLEN(s.data(), s.size());
  MBLEN_TRIM(s.data(), s.size());
  MBCHARLEN(s.data(), s.size());
}

// The searches, the scans and the comparisons keep no buffer of their own:
// short texts.
void search(Input& in) {
  // The substring stops at 300 bytes, past every bound, to keep a run
  // short; the scans' set is read once.
  Chars s(in.short_text());
  const std::string set_text = in.short_text();
  Chars set(set_text), t(set_text.substr(0, 300));
  int32_t back = in.byte() & 1;
  const int32_t* b = (in.byte() & 1) ? &back : nullptr;
  MBINDEX(s.data(), t.data(), b, s.size(), t.size());
  MBSCAN(s.data(), set.data(), b, s.size(), set.size());
  MBVERIFY(s.data(), set.data(), b, s.size(), set.size());
}

void compare(Input& in) {
  Chars a(in.short_text()), b(in.short_text());
  int32_t flags = in.i32();
  const int32_t* f = (in.byte() & 1) ? &flags : nullptr;
  MBLGE(a.data(), b.data(), f, a.size(), b.size());
  MBLGT(a.data(), b.data(), f, a.size(), b.size());
  MBLLE(a.data(), b.data(), f, a.size(), b.size());
  MBLLT(a.data(), b.data(), f, a.size(), b.size());
  MBLEQ(a.data(), b.data(), f, a.size(), b.size());
  MBLNE(a.data(), b.data(), f, a.size(), b.size());
}

// An INTEGER*2 array of n elements, every stride-th one of a block that
// holds exactly them.
struct Array {
  std::vector<int16_t> store;
  dravport_array d;
  Array(std::size_t n, std::ptrdiff_t stride)
      : store(n ? (n - 1) * stride + 1 : 0, 0x5A5A),
        d(testing_support::int16_array(store.empty() ? nullptr : store.data(), static_cast<std::ptrdiff_t>(n),
                                       stride)) {}
};

void convert(Input& in) {
  Chars s(in.text());
  std::size_t n = in.length();
  Array a(n, 1 + in.byte() % 3);
  if (a.d.base == nullptr) {
    static int16_t one;
    a.d.base = &one;  // a zero-sized array still has an address
  }
  int32_t flags = in.i32();
  const int32_t* f = (in.byte() & 1) ? &flags : nullptr;
  MBCONVERTMBTOUNICODE(s.data(), &a.d, f, s.size());
  Chars out(in.length(), 'X');
  if (a.store.empty()) return;
  in.fill(a.store.data(), a.store.size());
  MBCONVERTUNICODETOMB(&a.d, out.data(), f, out.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  int32_t cp = kCodePages[in.byte() % (sizeof kCodePages / sizeof *kCodePages)];
  int32_t console = -4;
  NLSSETENVIRONMENTCODEPAGE(&cp, &console);
  while (in.next_call()) {
    switch (in.byte() % 4) {
      case 0: navigate(in); break;
      case 1: search(in); break;
      case 2: compare(in); break;
      case 3: convert(in); break;
    }
  }
  return 0;
}
