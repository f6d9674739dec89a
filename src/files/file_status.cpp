// File status by name or by unit, as an array of eleven INTEGER*4 values.
#include <cctype>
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

namespace {

constexpr std::size_t kNameBuffer = 1024;

// Elements 1 to 11 of the status array; the 16-bit fields are widened with
// their own signedness.
void store_status(const plat::stat_buffer& st, std::int32_t* statb) {
  statb[0] = static_cast<std::int32_t>(st.dev);
  statb[1] = st.ino;
  statb[2] = st.mode;
  statb[3] = st.nlink;
  statb[4] = st.uid;
  statb[5] = st.gid;
  statb[6] = static_cast<std::int32_t>(st.rdev);
  statb[7] = st.size;
  statb[8] = st.atime;
  statb[9] = st.mtime;
  statb[10] = st.ctime;
}

}  // namespace

namespace unguarded {
std::int32_t STAT(const char* name, std::int32_t* statb, charlen name_len) {
  if (!present(name) || !present(statb) || name_len == 0) return dravport::kErrBadAddress;
  std::size_t n = name_len;
  while (n > 0 && std::isspace(static_cast<unsigned char>(name[n - 1]))) --n;
  if (n == 0) return plat::kENOENT;
  if (dravport::abi::cut_by_zero(name, n)) {
    plat::set_errno(plat::kEINVAL);
    return plat::kEINVAL;
  }
  // The work buffer holds names of up to 1023 characters.
  if (n >= kNameBuffer) {
    plat::set_errno(plat::kENAMETOOLONG);
    return plat::kENAMETOOLONG;
  }
  char path[kNameBuffer];
  std::memcpy(path, name, n);
  path[n] = '\0';
  for (std::size_t i = 0; i < n; ++i) {
    if (path[i] == '/') path[i] = '\\';
  }
  plat::stat_buffer st;
  if (plat::_stat(path, &st) != 0) return plat::get_errno();
  store_status(st, statb);
  return 0;
}
}  // namespace unguarded

namespace unguarded {
std::int32_t FSTAT(const std::int32_t* unit, std::int32_t* statb) {
  if (!present(unit) || !present(statb)) return dravport::kErrBadAddress;
  plat::stat_buffer st;
  // The run-time's pending output written first, so that the size counts it.
  int fd = rt::flushed_descriptor(*unit);
  if (fd >= 0) {
    if (plat::_fstat(fd, &st) != 0) return plat::get_errno();
  } else {
    // A unit that is not open gives descriptor 0: standard input's status;
    // one open whose file cannot be reached gives EBADF.
    dravport::files::UnitAccess u(*unit);
    if (!u.open() && dravport::files::report_unreachable(*unit)) return plat::kEBADF;
    if (plat::_fstat(u.descriptor(), &st) != 0) return plat::get_errno();
  }
  store_status(st, statb);
  return 0;
}
}  // namespace unguarded

// Symbolic links are not looked at: the call reads nothing and writes nothing.
DRAVPORT_ENTRY std::int32_t LSTAT(const char* /*name*/, std::int32_t* /*statb*/, charlen /*name_len*/) {
  return -1;
}

// ---- the entry points: no C++ exception leaves them (frame/abi.h) ----------

DRAVPORT_ENTRY std::int32_t STAT(const char* name, std::int32_t* statb, charlen name_len) {
  return dravport::abi::guarded<std::int32_t>(
      plat::kENOMEM, [&] { return unguarded::STAT(name, statb, name_len); });
}

DRAVPORT_ENTRY std::int32_t FSTAT(const std::int32_t* unit, std::int32_t* statb) {
  return dravport::abi::guarded<std::int32_t>(plat::kENOMEM,
                                              [&] { return unguarded::FSTAT(unit, statb); });
}
