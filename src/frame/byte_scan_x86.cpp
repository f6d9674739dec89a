// The backward byte scan over long texts on x86 processors: blocks of 16
// bytes, and of 32 where the processor has the wider vector instructions.
#include <cstdint>
#include <cstring>

#include "frame/byte_scan.h"
#include "frame/byte_search.h"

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

}  // namespace

std::size_t scan_back_long(const unsigned char* s, std::size_t n, unsigned char c, bool equal) {
  static const bool wide = wide_blocks_available();
  return wide ? scan_back_wide(s, n, c, equal) : scan_back_narrow(s, n, c, equal);
}

bool wide_blocks_available() { return __builtin_cpu_supports("avx2"); }

std::size_t scan_back_blocks(const unsigned char* s, std::size_t n, unsigned char c, bool equal, bool wide) {
  return wide ? scan_back_wide(s, n, c, equal) : scan_back_narrow(s, n, c, equal);
}

}  // namespace dravport
