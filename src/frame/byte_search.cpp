#include "frame/byte_search.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace dravport {

namespace {

// Wide blocks never cross a call here (everything that handles them is
// inlined): the warning about how calls would return them does not apply.
// They go in by reference, for which no compiler has a note to give.
#pragma GCC diagnostic ignored "-Wpsabi"
#define DRAVPORT_INLINE inline __attribute__((always_inline))

// Blocks of 16 bytes, and of 32 where the processor has the wider vector
// instructions; comparing two blocks gives a mask with each byte all ones
// where the comparison holds.
typedef unsigned char Block16 __attribute__((vector_size(16)));
typedef unsigned char Block32 __attribute__((vector_size(32)));

template <typename Block>
DRAVPORT_INLINE Block load(const unsigned char* p) {
  Block b;
  std::memcpy(&b, p, sizeof b);
  return b;
}

template <typename Mask>
DRAVPORT_INLINE bool any(const Mask& m) {
  std::uint64_t part[sizeof(Mask) / 8];
  std::memcpy(part, &m, sizeof part);
  std::uint64_t all = 0;
  for (std::uint64_t p : part) all |= p;
  return all != 0;
}

// The index + 1 of the last nonzero byte of a block's hits, 0 when none
// (bytes in memory order, least significant first).
template <typename Mask>
DRAVPORT_INLINE std::size_t last_hit(const Mask& m) {
  std::uint64_t part[sizeof(Mask) / 8];
  std::memcpy(part, &m, sizeof part);
  for (std::size_t k = sizeof part / 8; k-- > 0;)
    if (part[k] != 0) return k * 8 + static_cast<std::size_t>(63 - __builtin_clzll(part[k])) / 8 + 1;
  return 0;
}

template <typename Block>
DRAVPORT_INLINE Block splat(unsigned char c) {
  Block b;
  for (std::size_t k = 0; k < sizeof b; ++k) b[k] = c;
  return b;
}

// A block's hits: bytes equal to the pattern's, or bytes that differ from
// it (nonzero after xor).
template <bool Equal, typename Block>
DRAVPORT_INLINE auto hits(const Block& pattern, const Block& b) {
  if constexpr (Equal)
    return b == pattern;
  else
    return b ^ pattern;
}

template <bool Equal>
DRAVPORT_INLINE std::size_t scan_bytes(const unsigned char* s, std::size_t i, unsigned char c) {
  while (i > 0 && (s[i - 1] == c) != Equal) --i;
  return i;
}

// Scans s[0, n) from the end for the last byte that is (Equal) or is not
// (!Equal) the byte c: four blocks at a time, then one, then byte by byte.
// Returns the byte's index + 1, or 0.
template <typename Block, bool Equal>
DRAVPORT_INLINE std::size_t scan_back(const unsigned char* s, std::size_t n, unsigned char c) {
  constexpr std::size_t W = sizeof(Block);
  const Block pattern = splat<Block>(c);
  std::size_t i = n;
  // The last block as it lies, then blocks that start on a multiple of W
  // (a block that straddles two cache lines costs twice).
  if (i >= W) {
    if (std::size_t h = last_hit(hits<Equal>(pattern, load<Block>(s + i - W)))) return i - W + h;
    i -= reinterpret_cast<std::uintptr_t>(s + i) % W;
  }
  while (i >= 4 * W) {
    const unsigned char* b = s + i - 4 * W;
    if (any(hits<Equal>(pattern, load<Block>(b)) | hits<Equal>(pattern, load<Block>(b + W)) |
            hits<Equal>(pattern, load<Block>(b + 2 * W)) | hits<Equal>(pattern, load<Block>(b + 3 * W))))
      break;
    i -= 4 * W;
  }
  for (; i >= W; i -= W)
    if (std::size_t h = last_hit(hits<Equal>(pattern, load<Block>(s + i - W)))) return i - W + h;
  return scan_bytes<Equal>(s, i, c);
}

__attribute__((target("avx2"))) std::size_t scan_back_wide(const unsigned char* s, std::size_t n, unsigned char c,
                                                            bool equal) {
  return equal ? scan_back<Block32, true>(s, n, c) : scan_back<Block32, false>(s, n, c);
}

std::size_t scan_back_narrow(const unsigned char* s, std::size_t n, unsigned char c, bool equal) {
  return equal ? scan_back<Block16, true>(s, n, c) : scan_back<Block16, false>(s, n, c);
}

// The same scan 8 bytes at a time in ordinary registers, for short texts,
// where setting up the blocks would cost more than the scan.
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

std::size_t scan_back(const unsigned char* s, std::size_t n, unsigned char c, bool equal) {
  static const bool wide = wide_blocks_available();
  if (n < 256) return scan_back_words(s, n, c, equal);
  return wide ? scan_back_wide(s, n, c, equal) : scan_back_narrow(s, n, c, equal);
}

// The index + 1 of the last byte of s[0, n) equal to c, 0 when none.
std::size_t last_byte(const unsigned char* s, std::size_t n, unsigned char c) { return scan_back(s, n, c, true); }

// The index of the first byte of s[0, n) equal to c, n when none.
std::size_t first_byte(const unsigned char* s, std::size_t n, unsigned char c) {
  const void* hit = std::memchr(s, c, n);
  return hit ? static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - s) : n;
}

// Knuth-Morris-Pratt over s[0, n) for sub (m >= 1 bytes), both read from
// their ends when Backward: stores in *found the index of the first (last)
// occurrence, or -1. Linear in n + m. False when there is no memory for its
// table (the caller then goes on without it).
template <bool Backward>
bool occurrence_linear(const unsigned char* s, std::size_t n, const unsigned char* sub, std::size_t m,
                       long long* found) {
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
  *found = -1;
  for (std::size_t j = 0, q = 0; j < n; ++j) {
    unsigned char c = Backward ? s[n - 1 - j] : s[j];
    while (q > 0 && c != p(q)) q = border[q - 1];
    if (c == p(q)) ++q;
    if (q == m) {
      *found = static_cast<long long>(Backward ? n - 1 - j : j + 1 - m);
      break;
    }
  }
  std::free(border);
  return true;
}

}  // namespace

bool wide_blocks_available() { return __builtin_cpu_supports("avx2"); }

std::size_t scan_back_blocks(const unsigned char* s, std::size_t n, unsigned char c, bool equal, bool wide) {
  return wide ? scan_back_wide(s, n, c, equal) : scan_back_narrow(s, n, c, equal);
}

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
