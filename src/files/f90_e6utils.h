// Helpers that every file-system, environment and process routine uses:
// CHARACTER arguments in and out.
#pragma once

#include <cstddef>

namespace dravport::files {

// A zero-terminated heap copy (free it with std::free) of the text up to its
// last non-blank character, with 22 spare bytes behind the zero. Null, with
// errno 22, for a null text; null, with errno 12, when there is no memory.
char* trim_to_cstring(const char* text, std::size_t length);

// Copies a zero-terminated source into a CHARACTER destination of
// dest_length bytes, blank-filled. A source longer than the destination
// (by source_length, as the caller counted it) is not copied at all: the
// destination becomes blanks and errno 34. Returns source_length, or 0 (with
// errno 22) for a null destination.
std::size_t copy_to_fortran(char* dest, const char* source, std::size_t dest_length,
                            std::size_t source_length);

}  // namespace dravport::files
