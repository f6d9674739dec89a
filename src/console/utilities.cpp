// General utilities: heap blocks for programs that keep addresses in
// integers, sorting with the caller's comparison, and two backward string
// searches.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dravport.h"
#include "frame/abi.h"
#include "frame/byte_search.h"
#include "platform/errors.h"

// Hands the block's address back as an integer, or 0 with errno ENOMEM when the size is negative
// or std::malloc finds no memory; a size of 0 also gives 0 and ENOMEM if std::malloc returns null
// for it.
DRAVPORT_ENTRY std::intptr_t MALLOC(const std::int32_t* size) {
  if (!dravport::abi::present(size)) return 0;
  void* block = *size < 0 ? nullptr : std::malloc(static_cast<std::size_t>(*size));
  if (block == nullptr) {
    plat::set_errno(plat::kENOMEM);
    return 0;
  }
  return reinterpret_cast<std::intptr_t>(block);
}

// Takes the integer MALLOC returned; an address of 0 frees nothing, as std::free ignores a null
// pointer.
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

// A missing string gives 0 without a search.
DRAVPORT_ENTRY std::int32_t LNBLNK(const char* string, dravport::abi::charlen string_len) {
  if (string == nullptr) return 0;
  return static_cast<std::int32_t>(dravport::last_nonblank(reinterpret_cast<const unsigned char*>(string), string_len));
}

DRAVPORT_ENTRY std::int32_t RINDEX(const char* string, const char* substr, dravport::abi::charlen string_len,
                                   dravport::abi::charlen substr_len) {
  // A missing argument is searched as an empty one, so last_occurrence never reads through a null
  // pointer with a nonzero length.
  if (string == nullptr) string_len = 0;
  if (substr == nullptr) substr_len = 0;
  return static_cast<std::int32_t>(dravport::last_occurrence(reinterpret_cast<const unsigned char*>(string), string_len,
                                                   reinterpret_cast<const unsigned char*>(substr), substr_len));
}
