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

// Calls visit(context, i) with the 0-based index i of every occurrence of
// sub[0, m) in s[0, n), overlapping ones too, in increasing order, until
// visit returns false. Linear in n + m, whatever the number of occurrences.
void each_occurrence(const unsigned char* s, std::size_t n, const unsigned char* sub, std::size_t m, void* context,
                     bool (*visit)(void* context, std::size_t i));

// The backward scan behind them in blocks of width bytes (16, 32 or 64, at
// most widest_block()): the index + 1 of the last byte of s[0, n) that is
// (equal) or is not (!equal) c, 0 when none. For tests of every width the
// processor has; the routines take the widest.
std::size_t scan_back_blocks(const unsigned char* s, std::size_t n, unsigned char c, bool equal, std::size_t width);
// The widest block the processor's vector instructions take, 0 when it has
// none that the scans use.
std::size_t widest_block();

}  // namespace dravport
