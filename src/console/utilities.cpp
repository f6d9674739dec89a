// General utilities: heap blocks for programs that keep addresses in
// integers, sorting with the caller's comparison, and two backward string
// searches.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dravport.h"
#include "frame/abi.h"
#include "platform/errors.h"

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

std::uint64_t load64(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Nonzero when some byte of w is zero.
std::uint64_t has_zero_byte(std::uint64_t w) { return (w - kOnes) & ~w & kHighs; }

// Scans s[0, n) from the end for the last byte for which hit(byte) holds:
// 64 bytes at a time, then the 8-byte word, then the byte. word_has_hit(w)
// is nonzero exactly when some byte of the word w is a hit. Returns the
// byte's index + 1, or 0 when there is none.
template <typename WordTest, typename ByteTest>
std::size_t scan_back(const unsigned char* s, std::size_t n, WordTest word_has_hit, ByteTest hit) {
  std::size_t i = n;
  while (i >= 64) {
    const unsigned char* b = s + i - 64;
    std::uint64_t any = 0;
    for (int k = 0; k < 64; k += 8) any |= word_has_hit(load64(b + k));
    if (any) break;
    i -= 64;
  }
  while (i >= 8 && !word_has_hit(load64(s + i - 8))) i -= 8;
  while (i > 0 && !hit(s[i - 1])) --i;
  return i;
}

// The index + 1 of the last byte of s[0, n) that is not a blank, 0 when
// there is none.
std::size_t last_nonblank(const unsigned char* s, std::size_t n) {
  constexpr std::uint64_t kBlanks = kOnes * ' ';
  return scan_back(s, n, [](std::uint64_t w) { return w ^ kBlanks; },
                   [](unsigned char c) { return c != ' '; });
}

// The index + 1 of the last byte of s[0, n) equal to c, 0 when none.
std::size_t last_byte(const unsigned char* s, std::size_t n, unsigned char c) {
  const std::uint64_t pattern = kOnes * c;
  return scan_back(s, n, [pattern](std::uint64_t w) { return has_zero_byte(w ^ pattern); },
                   [c](unsigned char b) { return b == c; });
}

// Stores in *found the index of the last occurrence of sub (m >= 1 bytes)
// in s[0, n), or -1. Knuth-Morris-Pratt on both texts read backwards, linear
// in n + m. False when there is no memory for its table (the caller then
// goes on without it).
bool last_occurrence_linear(const unsigned char* s, std::size_t n, const unsigned char* sub,
                            std::size_t m, long long* found) {
  // border[k]: length of the longest proper border of the reversed
  // pattern's first k + 1 bytes.
  auto* border = static_cast<std::size_t*>(std::malloc(m * sizeof(std::size_t)));
  if (border == nullptr) return false;
  auto rp = [&](std::size_t k) { return sub[m - 1 - k]; };
  border[0] = 0;
  for (std::size_t k = 1, b = 0; k < m; ++k) {
    while (b > 0 && rp(k) != rp(b)) b = border[b - 1];
    if (rp(k) == rp(b)) ++b;
    border[k] = b;
  }
  *found = -1;
  for (std::size_t j = 0, q = 0; j < n; ++j) {
    unsigned char c = s[n - 1 - j];
    while (q > 0 && c != rp(q)) q = border[q - 1];
    if (c == rp(q)) ++q;
    if (q == m) {
      *found = static_cast<long long>(n - 1 - j);
      break;
    }
  }
  std::free(border);
  return true;
}

// The 1-based position of the last occurrence of sub in s, 0 when none;
// n + 1 for an empty sub. Candidates are found by their first byte and
// compared; when the comparing costs more than the scanning, the rest of
// the text is searched by the linear method, so the whole search stays
// linear in n + m.
std::size_t last_occurrence(const unsigned char* s, std::size_t n, const unsigned char* sub,
                            std::size_t m) {
  if (m > n) return 0;
  if (m == 0) return n + 1;
  const std::size_t starts = n - m + 1;  // candidate starts are [0, starts)
  std::size_t limit = starts;
  std::size_t compared = 0;
  bool linear_possible = true;
  while (limit > 0) {
    std::size_t hit = last_byte(s, limit, sub[0]);
    if (hit == 0) return 0;
    std::size_t i = hit - 1;
    if (std::memcmp(s + i + 1, sub + 1, m - 1) == 0) return i + 1;
    limit = i;
    compared += m;
    if (linear_possible && compared > 2 * (starts - limit) + 4096) {
      long long found = -1;
      // A match that starts left of i lies within the first i + m - 1 bytes.
      if (last_occurrence_linear(s, limit + m - 1, sub, m, &found))
        return found < 0 ? 0 : static_cast<std::size_t>(found) + 1;
      linear_possible = false;
    }
  }
  return 0;
}

}  // namespace

DRAVPORT_ENTRY std::intptr_t MALLOC(const std::int32_t* size) {
  if (!dravport::abi::present(size)) return 0;
  void* block = *size < 0 ? nullptr : std::malloc(static_cast<std::size_t>(*size));
  if (block == nullptr) {
    plat::set_errno(plat::kENOMEM);
    return 0;
  }
  return reinterpret_cast<std::intptr_t>(block);
}

DRAVPORT_ENTRY void FREE(const std::intptr_t* address) {
  if (!dravport::abi::present(address)) return;
  std::free(reinterpret_cast<void*>(*address));
}

DRAVPORT_ENTRY void QSORT(void* array, const std::int32_t* len, const std::int32_t* isize,
                          std::int32_t (*compar)(const void*, const void*)) {
  if (!dravport::abi::present(array) || !dravport::abi::present(len) ||
      !dravport::abi::present(isize) || compar == nullptr)
    return;
  // A negative count or size would be an enormous unsigned one.
  if (*len <= 1 || *isize <= 0) return;
  std::qsort(array, static_cast<std::size_t>(*len), static_cast<std::size_t>(*isize),
             reinterpret_cast<int (*)(const void*, const void*)>(compar));
}

DRAVPORT_ENTRY std::int32_t LNBLNK(const char* string, dravport::abi::charlen string_len) {
  if (string == nullptr) return 0;
  return static_cast<std::int32_t>(last_nonblank(reinterpret_cast<const unsigned char*>(string), string_len));
}

DRAVPORT_ENTRY std::int32_t RINDEX(const char* string, const char* substr, dravport::abi::charlen string_len,
                                   dravport::abi::charlen substr_len) {
  if (string == nullptr) string_len = 0;
  if (substr == nullptr) substr_len = 0;
  return static_cast<std::int32_t>(last_occurrence(reinterpret_cast<const unsigned char*>(string), string_len,
                                                   reinterpret_cast<const unsigned char*>(substr), substr_len));
}
