// Renaming, deleting and attributes of single files.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "dravport.h"
#include "files/fortran_strings.h"
#include "frame/abi.h"
#include "platform/error_map.h"
#include "platform/errors.h"
#include "platform/filesystem.h"

using dravport::abi::charlen;
namespace files = dravport::files;

namespace {

constexpr std::size_t kRenameBuffer = 256;   // each name of RENAME, zero included
constexpr std::size_t kUnlinkBuffer = 1024;  // the name of UNLINK, zero included

// The length of text without its trailing white space.
std::size_t without_trailing_space(const char* text, charlen len) {
  while (len > 0 && std::isspace(static_cast<unsigned char>(text[len - 1]))) --len;
  return len;
}

// Copies n characters and a zero into a buffer of `size` bytes; false, with
// nothing copied and errno 38, when they do not fit.
bool copy_name(char* buffer, std::size_t size, const char* text, std::size_t n) {
  if (n + 1 > size) {
    plat::set_errno(plat::kENAMETOOLONG);
    return false;
  }
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return true;
}

}  // namespace

namespace unguarded {
std::int32_t RENAME(const char* from, const char* to, charlen from_len,
                                   charlen to_len) {
  if (from == nullptr || to == nullptr) return -1;
  std::size_t to_n = without_trailing_space(to, to_len);
  std::size_t from_n = without_trailing_space(from, from_len);
  if (to_n == 0 || from_n == 0) return 2;
  if (dravport::abi::cut_by_zero(from, from_n) || dravport::abi::cut_by_zero(to, to_n)) {
    plat::set_errno(plat::kEINVAL);
    return plat::kEINVAL;
  }
  // A name too long for its buffer is refused, never cut into another name.
  char old_name[kRenameBuffer], new_name[kRenameBuffer];
  if (!copy_name(old_name, sizeof old_name, from, from_n) ||
      !copy_name(new_name, sizeof new_name, to, to_n))
    return plat::kENAMETOOLONG;
  for (char* name : {old_name, new_name})
    for (char* p = name; *p; ++p)
      if (*p == '/') *p = '\\';
  if (plat::rename(old_name, new_name) != 0) return plat::get_errno();
  return 0;
}
}  // namespace unguarded

namespace unguarded {
std::int32_t UNLINK(const char* name, charlen len) {
  if (name == nullptr) return 2;
  // Trimmed before it is copied, so that a long declared argument holding a
  // short name fits; a name too long for the buffer is refused.
  std::size_t n = without_trailing_space(name, len);
  if (dravport::abi::cut_by_zero(name, n)) {
    plat::set_errno(plat::kEINVAL);
    return plat::kEINVAL;
  }
  if (n == 0) return 2;
  char buffer[kUnlinkBuffer];
  if (!copy_name(buffer, sizeof buffer, name, n)) return plat::kENAMETOOLONG;
  if (plat::_unlink(buffer) != 0) return plat::get_errno();
  return 0;
}
}  // namespace unguarded

namespace unguarded {
std::int32_t RENAMEFILEQQ(const char* from, const char* to, charlen from_len,
                                         charlen to_len) {
  files::CharBlock old_name = files::trim_to_cstring(from, from_len);
  if (old_name == nullptr) return 0;
  files::CharBlock new_name = files::trim_to_cstring(to, to_len);
  if (new_name == nullptr) return 0;
  if (!plat::MoveFileA(old_name.get(), new_name.get())) {
    plat::set_errno_from_last_error();
    return 0;
  }
  plat::set_errno(0);
  return 1;
}
}  // namespace unguarded

namespace unguarded {
std::int32_t SETFILEACCESSQQ(const char* name, const std::int32_t* access,
                                            charlen len) {
  constexpr std::int32_t kRefused = 8 | 16;  // volume label, directory
  if (access == nullptr || (*access & kRefused) != 0) {
    plat::set_errno(plat::kEINVAL);
    return 0;
  }
  files::CharBlock trimmed = files::trim_to_cstring(name, len);
  if (trimmed == nullptr) return 0;
  bool ok = plat::SetFileAttributesA(trimmed.get(), static_cast<std::uint32_t>(*access));
  plat::set_errno(ok ? 0 : plat::kEACCES);
  return ok ? 1 : 0;
}
}  // namespace unguarded

namespace unguarded {
std::int32_t SETFILETIMEQQ(const char* name, const std::int32_t* timedate,
                                          charlen len) {
  if (timedate == nullptr) {
    plat::set_errno(plat::kEINVAL);
    return 0;
  }
  files::CharBlock trimmed = files::trim_to_cstring(name, len);
  if (trimmed == nullptr) return 0;
  plat::set_errno(0);
  plat::_utimbuf times{*timedate, *timedate};
  return plat::_utime(trimmed.get(), *timedate == -1 ? nullptr : &times) == 0 ? 1 : 0;
}
}  // namespace unguarded

// ---- the entry points: no C++ exception leaves them (frame/abi.h) ----------

DRAVPORT_ENTRY std::int32_t RENAME(const char* from, const char* to, charlen from_len,
                                   charlen to_len) {
  return dravport::abi::guarded<std::int32_t>(
      plat::kENOMEM, [&] { return unguarded::RENAME(from, to, from_len, to_len); });
}

DRAVPORT_ENTRY std::int32_t UNLINK(const char* name, charlen len) {
  return dravport::abi::guarded<std::int32_t>(plat::kENOMEM,
                                              [&] { return unguarded::UNLINK(name, len); });
}

DRAVPORT_ENTRY std::int32_t RENAMEFILEQQ(const char* from, const char* to, charlen from_len,
                                         charlen to_len) {
  return dravport::abi::guarded<std::int32_t>(
      0, [&] { return unguarded::RENAMEFILEQQ(from, to, from_len, to_len); });
}

DRAVPORT_ENTRY std::int32_t SETFILEACCESSQQ(const char* name, const std::int32_t* access,
                                            charlen len) {
  return dravport::abi::guarded<std::int32_t>(
      0, [&] { return unguarded::SETFILEACCESSQQ(name, access, len); });
}

DRAVPORT_ENTRY std::int32_t SETFILETIMEQQ(const char* name, const std::int32_t* timedate,
                                          charlen len) {
  return dravport::abi::guarded<std::int32_t>(
      0, [&] { return unguarded::SETFILETIMEQQ(name, timedate, len); });
}
