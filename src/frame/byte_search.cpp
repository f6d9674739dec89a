#include "frame/byte_search.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/byte_scan.h"

namespace dravport {

std::size_t scan_back_words(const unsigned char* s, std::size_t i, unsigned char c, bool equal) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kLows = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t pattern = kOnes * c;
  for (; i >= 8; i -= 8) {
    std::uint64_t w;
    std::memcpy(&w, s + i - 8, sizeof w);
    std::uint64_t x = w ^ pattern;  // zero bytes where w holds c
    // The high bit of each byte that is nonzero in x, exactly.
    std::uint64_t nonzero = (((x & kLows) + kLows) | x) & ~kLows;
    std::uint64_t hit = equal ? ~nonzero & ~kLows : nonzero;
    if (hit != 0) return i - 8 + static_cast<std::size_t>(63 - __builtin_clzll(hit)) / 8 + 1;
  }
  return equal ? scan_bytes<true>(s, i, c) : scan_bytes<false>(s, i, c);
}

namespace {

// The index + 1 of the last byte of s[0, n) that is (equal) or is not
// (!equal) c, 0 when none.
std::size_t scan_back(const unsigned char* s, std::size_t n, unsigned char c, bool equal) {
  if (n < 256) return scan_back_words(s, n, c, equal);
  return scan_back_long(s, n, c, equal);
}

// The index + 1 of the last byte of s[0, n) equal to c, 0 when none.
std::size_t last_byte(const unsigned char* s, std::size_t n, unsigned char c) { return scan_back(s, n, c, true); }

// The index of the first byte of s[0, n) equal to c, n when none.
std::size_t first_byte(const unsigned char* s, std::size_t n, unsigned char c) {
  const void* hit = std::memchr(s, c, n);
  return hit ? static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - s) : n;
}

// Knuth-Morris-Pratt over s[0, n) for sub (m >= 1 bytes), both read from
// their ends when Backward: calls visit(i) with the index of each
// occurrence, in reading order, until it returns false. Linear in n + m.
// False when there is no memory for its table (the caller then goes on
// without it).
template <bool Backward, typename Visit>
bool occurrences_linear(const unsigned char* s, std::size_t n, const unsigned char* sub, std::size_t m,
                        Visit visit) {
  // border[k]: length of the longest proper border of the pattern's first
  // k + 1 bytes in reading order.
  auto* border = static_cast<std::size_t*>(std::malloc(m * sizeof(std::size_t)));
  if (border == nullptr) return false;
  auto p = [&](std::size_t k) { return Backward ? sub[m - 1 - k] : sub[k]; };
  border[0] = 0;
  for (std::size_t k = 1, b = 0; k < m; ++k) {
    while (b > 0 && p(k) != p(b)) b = border[b - 1];
    if (p(k) == p(b)) ++b;
    border[k] = b;
  }
  for (std::size_t j = 0, q = 0; j < n; ++j) {
    unsigned char c = Backward ? s[n - 1 - j] : s[j];
    while (q > 0 && c != p(q)) q = border[q - 1];
    if (c == p(q)) ++q;
    if (q == m) {
      if (!visit(Backward ? n - 1 - j : j + 1 - m)) break;
      q = border[m - 1];
    }
  }
  std::free(border);
  return true;
}

// The first (last) occurrence by the linear method: stores its index in
// *found, or -1.
template <bool Backward>
bool occurrence_linear(const unsigned char* s, std::size_t n, const unsigned char* sub, std::size_t m,
                       long long* found) {
  *found = -1;
  return occurrences_linear<Backward>(s, n, sub, m, [&](std::size_t i) {
    *found = static_cast<long long>(i);
    return false;
  });
}

}  // namespace

std::size_t last_nonblank(const unsigned char* s, std::size_t n) { return scan_back(s, n, ' ', false); }

// Candidates are found by their first byte and compared; when the comparing
// costs more than the scanning, the rest of the text is searched by the
// linear method, so that the whole search stays linear in n + m.
std::size_t first_occurrence(const unsigned char* s, std::size_t n, const unsigned char* sub, std::size_t m) {
  if (m > n) return 0;
  if (m == 0) return 1;
  const std::size_t starts = n - m + 1;  // candidate starts are [0, starts)
  std::size_t from = 0;
  std::size_t compared = 0;
  bool linear_possible = true;
  while (from < starts) {
    std::size_t i = from + first_byte(s + from, starts - from, sub[0]);
    if (i == starts) return 0;
    if (std::memcmp(s + i + 1, sub + 1, m - 1) == 0) return i + 1;
    from = i + 1;
    compared += m;
    if (linear_possible && compared > 2 * from + 4096) {
      long long found = -1;
      if (occurrence_linear<false>(s + from, n - from, sub, m, &found))
        return found < 0 ? 0 : from + static_cast<std::size_t>(found) + 1;
      linear_possible = false;
    }
  }
  return 0;
}

// As first_occurrence, going on after each occurrence.
void each_occurrence(const unsigned char* s, std::size_t n, const unsigned char* sub, std::size_t m, void* context,
                     bool (*visit)(void* context, std::size_t i)) {
  if (m == 0 || m > n) return;
  const std::size_t starts = n - m + 1;
  std::size_t from = 0;
  std::size_t compared = 0;
  bool linear_possible = true;
  while (from < starts) {
    std::size_t i = from + first_byte(s + from, starts - from, sub[0]);
    if (i == starts) return;
    if (std::memcmp(s + i + 1, sub + 1, m - 1) == 0 && !visit(context, i)) return;
    from = i + 1;
    compared += m;
    if (linear_possible && compared > 2 * from + 4096) {
      if (occurrences_linear<false>(s + from, n - from, sub, m,
                                    [&](std::size_t k) { return visit(context, from + k); }))
        return;
      linear_possible = false;
    }
  }
}

std::size_t last_occurrence(const unsigned char* s, std::size_t n, const unsigned char* sub, std::size_t m) {
  if (m > n) return 0;
  if (m == 0) return n + 1;
  const std::size_t starts = n - m + 1;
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
      if (occurrence_linear<true>(s, limit + m - 1, sub, m, &found))
        return found < 0 ? 0 : static_cast<std::size_t>(found) + 1;
      linear_possible = false;
    }
  }
  return 0;
}

}  // namespace dravport
