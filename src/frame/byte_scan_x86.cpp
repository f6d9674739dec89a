// The backward byte scan over long texts on x86 processors: blocks of 16
// bytes where the processor has SSE2 (every 64-bit one), of 32 and 64 where
// it has the wider vector instructions; the widest is chosen once.
#include <immintrin.h>

#include <cstdint>

#include "frame/byte_scan.h"
#include "frame/byte_search.h"

namespace dravport {

namespace {

// Wide blocks never cross a call here (everything that handles them is
// inlined into the entries below): the warning about how calls would pass
// them does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

// One block width: the pattern byte in every lane (splat), and for the
// block at p the lanes equal to it (same), combined lane by lane (both,
// either), and as one bit per byte, byte k at bit k (bits). Each function
// carries the instructions it needs; the scan that uses them is inlined
// whole into an entry of the same instructions (flatten below), so no call
// separates them. Blocks go in and out by reference: a function without
// the wider instructions may not pass a wide vector by value.
struct Blocks16 {
  static constexpr std::size_t W = 16;
  using Lanes = __m128i;
  using Pattern = __m128i;
  __attribute__((target("sse2"))) static void splat(unsigned char c, Pattern& out) {
    out = _mm_set1_epi8(static_cast<char>(c));
  }
  __attribute__((target("sse2"))) static void same(const Pattern& pattern, const unsigned char* p, Lanes& out) {
    out = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), pattern);
  }
  __attribute__((target("sse2"))) static void both(const Lanes& a, const Lanes& b, Lanes& out) {
    out = _mm_and_si128(a, b);
  }
  __attribute__((target("sse2"))) static void either(const Lanes& a, const Lanes& b, Lanes& out) {
    out = _mm_or_si128(a, b);
  }
  __attribute__((target("sse2"))) static std::uint64_t bits(const Lanes& m) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(m));
  }
};

struct Blocks32 {
  static constexpr std::size_t W = 32;
  using Lanes = __m256i;
  using Pattern = __m256i;
  __attribute__((target("avx2"))) static void splat(unsigned char c, Pattern& out) {
    out = _mm256_set1_epi8(static_cast<char>(c));
  }
  __attribute__((target("avx2"))) static void same(const Pattern& pattern, const unsigned char* p, Lanes& out) {
    out = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), pattern);
  }
  __attribute__((target("avx2"))) static void both(const Lanes& a, const Lanes& b, Lanes& out) {
    out = _mm256_and_si256(a, b);
  }
  __attribute__((target("avx2"))) static void either(const Lanes& a, const Lanes& b, Lanes& out) {
    out = _mm256_or_si256(a, b);
  }
  __attribute__((target("avx2"))) static std::uint64_t bits(const Lanes& m) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(m));
  }
};

// Comparisons give masks in their own registers here, one bit per byte.
struct Blocks64 {
  static constexpr std::size_t W = 64;
  using Lanes = std::uint64_t;
  using Pattern = __m512i;
  __attribute__((target("avx512bw"))) static void splat(unsigned char c, Pattern& out) {
    out = _mm512_set1_epi8(static_cast<char>(c));
  }
  __attribute__((target("avx512bw"))) static void same(const Pattern& pattern, const unsigned char* p, Lanes& out) {
    out = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p), pattern);
  }
  static void both(const Lanes& a, const Lanes& b, Lanes& out) { out = a & b; }
  static void either(const Lanes& a, const Lanes& b, Lanes& out) { out = a | b; }
  static std::uint64_t bits(const Lanes& m) { return m; }
};

// The index + 1 of the highest set bit of a nonzero mask.
inline std::size_t top(std::uint64_t m) { return static_cast<std::size_t>(64 - __builtin_clzll(m)); }

// The bits of the block at p for the bytes that are (Equal) or are not
// (!Equal) the pattern's.
template <class B, bool Equal>
inline std::uint64_t hits(const typename B::Pattern& pattern, const unsigned char* p) {
  constexpr std::uint64_t kAll = B::W == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << B::W) - 1;
  typename B::Lanes lanes;
  B::same(pattern, p, lanes);
  std::uint64_t m = B::bits(lanes);
  return Equal ? m : ~m & kAll;
}

// Scans s[0, n) (n >= W) from the end for the last byte that is (Equal) or
// is not (!Equal) the byte c: the last block as it lies, then four blocks
// at a time from a multiple of W (a block that straddles two cache lines
// costs twice), then one, then the bytes before the first whole block.
// Returns the byte's index + 1, or 0.
template <class B, bool Equal>
inline std::size_t scan_back(const unsigned char* s, std::size_t n, unsigned char c) {
  constexpr std::size_t W = B::W;
  constexpr std::uint64_t kAll = W == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << W) - 1;
  typename B::Pattern pattern;
  B::splat(c, pattern);
  std::size_t i = n;
  if (std::uint64_t h = hits<B, Equal>(pattern, s + i - W)) return i - W + top(h);
  i -= reinterpret_cast<std::uintptr_t>(s + i) % W;
  while (i >= 4 * W) {
    const unsigned char* p = s + i - 4 * W;
    typename B::Lanes a, b, x, y;
    B::same(pattern, p, a);
    B::same(pattern, p + W, b);
    B::same(pattern, p + 2 * W, x);
    B::same(pattern, p + 3 * W, y);
    // Any byte equal (Equal), or not every byte equal (!Equal).
    if constexpr (Equal) {
      B::either(a, b, a);
      B::either(x, y, x);
      B::either(a, x, a);
    } else {
      B::both(a, b, a);
      B::both(x, y, x);
      B::both(a, x, a);
    }
    bool found = Equal ? B::bits(a) != 0 : B::bits(a) != kAll;
    if (found) break;
    i -= 4 * W;
  }
  for (; i >= W; i -= W)
    if (std::uint64_t h = hits<B, Equal>(pattern, s + i - W)) return i - W + top(h);
  return scan_bytes<Equal>(s, i, c);
}

__attribute__((target("sse2"), flatten)) std::size_t scan_back_16(const unsigned char* s, std::size_t n,
                                                                   unsigned char c, bool equal) {
  return equal ? scan_back<Blocks16, true>(s, n, c) : scan_back<Blocks16, false>(s, n, c);
}

__attribute__((target("avx2"), flatten)) std::size_t scan_back_32(const unsigned char* s, std::size_t n,
                                                                   unsigned char c, bool equal) {
  return equal ? scan_back<Blocks32, true>(s, n, c) : scan_back<Blocks32, false>(s, n, c);
}

__attribute__((target("avx512bw"), flatten)) std::size_t scan_back_64(const unsigned char* s, std::size_t n,
                                                                       unsigned char c, bool equal) {
  return equal ? scan_back<Blocks64, true>(s, n, c) : scan_back<Blocks64, false>(s, n, c);
}

using Scan = std::size_t (*)(const unsigned char*, std::size_t, unsigned char, bool);

// The scan in blocks of width bytes; null for a width the processor lacks.
Scan scan_of_width(std::size_t width) {
  __builtin_cpu_init();
  switch (width) {
    case 16:
      return __builtin_cpu_supports("sse2") ? scan_back_16 : nullptr;
    case 32:
      return __builtin_cpu_supports("avx2") ? scan_back_32 : nullptr;
    case 64:
      return __builtin_cpu_supports("avx512bw") ? scan_back_64 : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

std::size_t widest_block() {
  for (std::size_t width = 64; width >= 16; width /= 2)
    if (scan_of_width(width) != nullptr) return width;
  return 0;
}

std::size_t scan_back_long(const unsigned char* s, std::size_t n, unsigned char c, bool equal) {
  static const Scan scan = scan_of_width(widest_block());
  return scan != nullptr ? scan(s, n, c, equal) : scan_back_words(s, n, c, equal);
}

std::size_t scan_back_blocks(const unsigned char* s, std::size_t n, unsigned char c, bool equal, std::size_t width) {
  Scan scan = n >= width ? scan_of_width(width) : nullptr;
  return scan != nullptr ? scan(s, n, c, equal) : scan_back_words(s, n, c, equal);
}

}  // namespace dravport
