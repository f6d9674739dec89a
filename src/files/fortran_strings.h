// Helpers that every file-system, environment and process routine uses:
// CHARACTER arguments in and out, and the blocks that hold them.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace dravport::files {

// A block of the C allocator, given back with std::free when its owner goes,
// on every path.
struct FreeBlock {
  void operator()(void* p) const noexcept { std::free(p); }
};
using CharBlock = std::unique_ptr<char[], FreeBlock>;

// A block of size bytes (zero-filled for allocate_zeroed). Null, with errno
// 12, when there is no memory.
CharBlock allocate(std::size_t size);
CharBlock allocate_zeroed(std::size_t size);

// Every trimmed copy has this many spare bytes behind its zero. That is the
// block the routines have always asked the allocator for (the text, its zero
// and 22 bytes more): room for a short suffix a caller adds in place. Kept
// exactly, so that the routines make the same requests as they always have
// (which matters under an allocation limit); no routine reads the spare
// bytes.
inline constexpr std::size_t kTrimmedSpare = 22;

// A value read with a second call after a first call measured it (an
// environment variable, a path found along a search path) may have grown in
// between, when another thread changed it: the block holds this many bytes
// more than measured, and a value that still does not fit is reported as
// changed (errno 4).
inline constexpr std::size_t kGrowthSlack = 5;

// What trim_to_cstring does with a text that a zero byte would cut
// (abi::cut_by_zero): refuse
// it (a name for the system), or copy it as it stands (text the routine
// takes apart itself).
enum class InnerZero { refused, kept };

// A zero-terminated copy of the text up to its last non-blank character,
// in a block of that length + 1 + kTrimmedSpare bytes. Null, with errno 22,
// for a null text or (unless kept) one cut_by_zero; null, with errno 12,
// when there is no memory.
CharBlock trim_to_cstring(const char* text, std::size_t length,
                          InnerZero inner_zero = InnerZero::refused);

// Copies a zero-terminated source into a CHARACTER destination of
// dest_length bytes, blank-filled. A source longer than the destination
// (by source_length, as the caller counted it) is not copied at all: the
// destination becomes blanks and errno 34. Returns source_length, or 0 (with
// errno 22) for a null destination.
std::size_t copy_to_fortran(char* dest, const char* source, std::size_t dest_length,
                            std::size_t source_length);

}  // namespace dravport::files
