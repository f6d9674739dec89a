// Searches over byte strings shared by the string routines of several
// families: a backward scan for the last non-blank, and forward and backward
// substring searches that stay linear in the length of the text whatever
// the text and the substring hold.
#pragma once

#include <cstddef>

namespace dravport {

// The index + 1 of the last byte of s[0, n) that is not a blank, 0 when
// there is none.
std::size_t last_nonblank(const unsigned char* s, std::size_t n);

// The 1-based position of the first (last) occurrence of sub[0, m) in
// s[0, n), 0 when there is none; 1 (n + 1) for an empty sub.
std::size_t first_occurrence(const unsigned char* s, std::size_t n, const unsigned char* sub, std::size_t m);
std::size_t last_occurrence(const unsigned char* s, std::size_t n, const unsigned char* sub, std::size_t m);

// The backward scan behind them, with the block width chosen by the caller:
// the index + 1 of the last byte of s[0, n) that is (equal) or is not
// (!equal) c, 0 when none. wide (32-byte blocks) needs a processor with the
// wider vector instructions (wide_blocks_available()); the narrow blocks
// serve everywhere. For tests of both widths.
std::size_t scan_back_blocks(const unsigned char* s, std::size_t n, unsigned char c, bool equal, bool wide);
bool wide_blocks_available();

}  // namespace dravport
