// The backward byte scan over long texts on processors other than x86
// (64-bit ARM among them): plain loops over 64-byte chunks that the compiler
// turns into its vector instructions (the build compiles this file with
// vectorisation on), so that the scan runs at memory speed.
#include <cstdint>

#include "frame/byte_scan.h"
#include "frame/byte_search.h"

namespace dravport {

namespace {

constexpr std::size_t kChunk = 64;

// Whether the chunk at p holds a byte that is (Equal) or is not (!Equal) c:
// a fixed-length loop without early exit, which vectorises.
template <bool Equal>
inline __attribute__((always_inline)) bool chunk_hits(const unsigned char* p, unsigned char c) {
  unsigned char any = 0;
  for (std::size_t k = 0; k < kChunk; ++k) any |= static_cast<unsigned char>((p[k] == c) == Equal);
  return any != 0;
}

template <bool Equal>
std::size_t scan_chunks(const unsigned char* s, std::size_t n, unsigned char c) {
  std::size_t i = n;
  while (i >= kChunk && !chunk_hits<Equal>(s + i - kChunk, c)) i -= kChunk;
  // The hit lies in the chunk that ends at i, or in the bytes before the
  // first whole chunk.
  std::size_t from = i >= kChunk ? i - kChunk : 0;
  std::size_t hit = scan_bytes<Equal>(s + from, i - from, c);
  return hit != 0 ? from + hit : scan_bytes<Equal>(s, from, c);
}

}  // namespace

std::size_t scan_back_long(const unsigned char* s, std::size_t n, unsigned char c, bool equal) {
  return equal ? scan_chunks<true>(s, n, c) : scan_chunks<false>(s, n, c);
}

// One block width only: the chunk loops take whatever width the processor's
// vector unit has.
std::size_t widest_block() { return kChunk; }

std::size_t scan_back_blocks(const unsigned char* s, std::size_t n, unsigned char c, bool equal, std::size_t) {
  return scan_back_long(s, n, c, equal);
}

}  // namespace dravport
