// Unit and stream lookups for C callers and the companion libraries.
#include <cstdint>
#include <cstdio>

#include "dravport.h"
#include "frame/abi.h"
#include "platform/errors.h"
#include "platform/streams.h"
#include "rt/rt.h"

// Negative numbers name units too: those OPEN gives with NEWUNIT=.
DRAVPORT_ENTRY std::intptr_t get_fildes_from_lun(std::int32_t unit) {
  const rt::UnitRecord* r = rt::f_locatefd(unit);
  // 0 when no unit record exists for the number.
  return r ? r->file : 0;
}

DRAVPORT_ENTRY std::int32_t dravport_release_unit(std::int32_t unit) {
  return rt::release_unit(unit);
}

DRAVPORT_ENTRY const char* _get_file_name_from_lun(std::int32_t unit) {
  const rt::UnitRecord* r = rt::f_locatefd(unit);
  // Null when no unit record exists for the number.
  return r ? r->file_name : nullptr;
}

DRAVPORT_ENTRY std::int32_t get_file_handle(void* stream) {
  // A null stream gives 0 without calling _fileno.
  if (stream == nullptr) return 0;
  return plat::_fileno(static_cast<std::FILE*>(stream));
}

// Returns the word the pointer addresses as it stands; a null pointer gives 0.
DRAVPORT_ENTRY std::intptr_t get_file_name(const std::intptr_t* word) { return word ? *word : 0; }

DRAVPORT_ENTRY void dravport_register_units(
    void (*query)(const std::int32_t*, std::int32_t*, std::int32_t*, char*, std::int64_t*, std::size_t),
    void (*flush)(const std::int32_t*), void (*tell)(const std::int32_t*, std::int64_t*),
    void (*seek)(const std::int32_t*, const std::int32_t*, const std::int64_t*, std::int32_t*),
    void (*getc)(const std::int32_t*, const std::int32_t*, char*, std::int32_t*),
    void (*putc)(const std::int32_t*, const std::int32_t*, const char*, std::int32_t*)) {
  // The six callbacks are packed in the order query, flush, tell, seek, getc, putc, and the
  // runtime receives the address of this local record.
  rt::UnitCallbacks c{query, flush, tell, seek, getc, putc};
  rt::register_unit_callbacks(&c);
}
