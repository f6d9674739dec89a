// Byte I/O, positions, flushing and terminal names on Fortran units.
//
// Every routine finds the unit's open file through the unit lookups, acts
// on it through its C stream or its C descriptor, and hands the unit back
// to the Fortran run-time when it is done (see rt::f_releasefd), so that
// the run-time's own READ and WRITE statements continue where these
// routines left the unit. The byte and position routines first try the
// run-time's own calls (rt::direct_getc and the others), which keep the
// unit where the run-time has it at no cost of system calls.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dravport.h"
#include "frame/abi.h"
#include "frame/lib_err.h"
#include "platform/errors.h"
#include "platform/fileio.h"
#include "files/unit_io.h"
#include "rt/rt.h"

using dravport::abi::charlen;
using dravport::abi::present;
using Unit = dravport::files::UnitAccess;

namespace {

// Copies a terminal name into a CHARACTER variable already filled with
// blanks: a shorter name is followed by blanks and a zero in the last
// position; a longer one is cut, with errno 34.
void store_terminal_name(char* name, charlen len, const char* text) {
  std::size_t n = std::strlen(text);
  if (n > len) {
    std::memcpy(name, text, len);
    plat::set_errno(plat::kERANGE);
    return;
  }
  std::memcpy(name, text, n);
  if (n < len) name[len - 1] = '\0';
}

}  // namespace

namespace dravport::files {

void unit_not_open(std::int32_t unit) {
  if (const char* why = rt::unreachable_unit(unit)) lib_err(kErrUnitNotOpen, why);
  lib_err(kErrUnitNotOpen);
}

bool report_unreachable(std::int32_t unit) {
  const char* why = rt::unreachable_unit(unit);
  if (why) std::fprintf(stderr, "*** unit %d: %s\n", static_cast<int>(unit), why);
  return why != nullptr;
}

}  // namespace dravport::files

namespace {

// The byte and position routines through the unit's stream or descriptor,
// where the run-time's own calls do not serve (kept out of line, so that the
// direct way stays short).
[[gnu::noinline]] std::int32_t fgetc_through_stream(std::int32_t unit, char* ch) {
  Unit u(unit);
  if (!u.open()) dravport::files::unit_not_open(unit);
  // -1 at the end of the file, whatever errno held before the call (which
  // it keeps): a caller tells the end from a byte by the result alone. A
  // read error gives its errno.
  int before = plat::get_errno();
  plat::set_errno(0);
  int c = plat::fgetc(u.stream());
  if (c < 0) {
    int e = plat::get_errno();
    if (e != 0) return e;
    plat::set_errno(before);
    return -1;
  }
  ch[0] = static_cast<char>(c);
  return 0;
}

[[gnu::noinline]] std::int32_t fputc_through_stream(std::int32_t unit, char byte) {
  {
    Unit u(unit);
    if (!u.open()) dravport::files::unit_not_open(unit);
    if (plat::fputc(static_cast<unsigned char>(byte), u.stream()) < 0) return plat::get_errno();
  }
  // The byte may have gone no further than a buffer that could not be
  // written out.
  return rt::take_write_error(unit);
}

[[gnu::noinline]] std::int32_t fseek_through_descriptor(std::int32_t unit, std::int32_t offset,
                                                      std::int32_t whence) {
  Unit u(unit);
  if (!u.open()) dravport::files::unit_not_open(unit);
  std::int32_t pos = plat::_lseek(u.descriptor(), offset, whence);
  if (pos == -1) dravport::lib_err(dravport::kErrSeek);
  return pos;
}

[[gnu::noinline]] std::int32_t ftell_through_stream(std::int32_t unit) {
  Unit u(unit);
  if (!u.open()) {
    dravport::files::report_unreachable(unit);
    return -1;
  }
  return plat::ftell(u.stream());
}

[[gnu::noinline]] std::int32_t getpos_through_descriptor(const std::int32_t* unit) {
  Unit u(present(unit) ? *unit : -1);  // a missing unit is a unit that is not open
  if (!u.open()) {
    if (present(unit)) dravport::files::report_unreachable(*unit);
    plat::set_errno(plat::kEINVAL);
    return -1;
  }
  return plat::_tell(u.descriptor());
}

}  // namespace

DRAVPORT_ENTRY std::int32_t FGETC(const std::int32_t* unit, char* ch, charlen ch_len) {
  // A zero-length variable has no first character to receive the byte.
  if (!present(unit) || !present(ch) || ch_len == 0) dravport::lib_err(dravport::kErrBadAddress);
  int r = rt::direct_getc(*unit, ch);
  if (r == 0 || r == rt::kEndOfFile) return r;
  return fgetc_through_stream(*unit, ch);
}

DRAVPORT_ENTRY std::int32_t FPUTC(const std::int32_t* unit, const char* ch, charlen ch_len) {
  if (!present(unit) || !present(ch) || ch_len == 0) dravport::lib_err(dravport::kErrBadAddress);
  if (rt::direct_putc(*unit, ch[0]) == 0) return 0;
  return fputc_through_stream(*unit, ch[0]);
}

DRAVPORT_ENTRY std::int32_t FLUSH(const std::int32_t* unit) {
  // Without a unit (CALL FLUSH()), every unit's output is written out.
  if (!present(unit)) {
    rt::flush_every_unit();
    return 0;
  }
  // The owner's buffered output written out, a buffer that could not be
  // written out then or now reported, the file committed.
  int failed = rt::commit_unit(*unit);
  if (failed == rt::kUnitNotOpen) {
    dravport::files::report_unreachable(*unit);
    plat::exit(-1);
  }
  if (failed == 0) return 0;
  plat::set_errno(failed);
  return -1;
}

DRAVPORT_ENTRY std::int32_t FSEEK(const std::int32_t* unit, const std::int32_t* offset,
                                  const std::int32_t* whence) {
  if (!present(unit) || !present(offset) || !present(whence)) {
    plat::set_errno(plat::kEINVAL);
    dravport::lib_err(dravport::kErrBadAddress);
  }
  // From the start or from the current position: through the run-time when
  // the target lies within the positions this interface can report.
  if (*whence == 0 || *whence == 1) {
    std::int64_t base = *whence == 0 ? 0 : rt::direct_tell(*unit);
    std::int64_t target = base + *offset;
    if (base >= 0 && target >= 0 && target <= INT32_MAX) {
      int r = rt::direct_seek(*unit, target);
      if (r == 0) return static_cast<std::int32_t>(target);
      // The unit cannot stand there: the program's next statement would not
      // continue from the position, so none is reported as reached.
      if (r == rt::kSeekRefused) {
        plat::set_errno(plat::kESPIPE);
        return -1;
      }
    }
  }
  return fseek_through_descriptor(*unit, *offset, *whence);
}

DRAVPORT_ENTRY std::int32_t FTELL(const std::int32_t* unit) {
  if (!present(unit)) dravport::lib_err(dravport::kErrBadAddress);
  std::int64_t pos = rt::direct_tell(*unit);
  if (pos >= 0 && pos <= INT32_MAX) return static_cast<std::int32_t>(pos);
  return ftell_through_stream(*unit);
}

DRAVPORT_ENTRY std::int32_t GETPOS(const std::int32_t* unit) {
  if (present(unit)) {
    std::int64_t pos = rt::direct_tell(*unit);
    if (pos >= 0 && pos <= INT32_MAX) return static_cast<std::int32_t>(pos);
  }
  return getpos_through_descriptor(unit);
}

DRAVPORT_ENTRY std::int32_t ISATTY(const std::int32_t* unit) {
  if (!present(unit)) plat::exit(-1);
  Unit u(*unit);
  // A unit that is open but whose file cannot be reached (a scratch file of
  // a run-time that names none) is no terminal; one not open answers for
  // standard input.
  if (!u.open() && rt::unreachable_unit(*unit)) return 0;
  return plat::_isatty(u.descriptor()) ? 1 : 0;
}

// The unit's file name; the text belongs to the run-time.
DRAVPORT_ENTRY const char* dravport_ttyname(std::int32_t unit) { return _get_file_name_from_lun(unit); }

DRAVPORT_ENTRY void TTYNAM(char* name, const std::int32_t* unit, charlen name_len) {
  if (name_len) std::memset(name, ' ', name_len);
  if (!present(unit)) {
    plat::set_errno(plat::kEBADF);
    return;
  }
  const char* text = nullptr;
  {
    Unit u(*unit);
    if (u.open()) {
      if (!plat::_isatty(u.descriptor())) {
        plat::set_errno(plat::kENOTTY);
        return;
      }
      text = dravport_ttyname(*unit);
      if (text == nullptr) return;
    }
  }
  if (text == nullptr) {
    switch (*unit) {
      case 0: text = "stderr"; break;
      case 5: text = "stdin"; break;
      case 6: text = "stdout"; break;
      default: plat::set_errno(plat::kEBADF); return;
    }
  }
  store_terminal_name(name, name_len, text);
}

DRAVPORT_ENTRY std::int32_t COMMITQQ(const std::int32_t* unit) {
  if (!present(unit)) return 0;  // no unit to commit
  std::int32_t status = 0;
  if (rt::f_flushfile(*unit, &status) == 0) return 1;
  dravport::files::report_unreachable(*unit);
  return 0;
}

DRAVPORT_ENTRY std::int32_t dravport_connect_unit(std::int32_t unit, void* stream, const char* name) {
  return rt::connect_unit(unit, static_cast<std::FILE*>(stream), name);
}

DRAVPORT_ENTRY std::int32_t dravport_disconnect_unit(std::int32_t unit) { return rt::disconnect_unit(unit); }
