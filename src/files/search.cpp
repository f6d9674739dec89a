// File search, information and bulk deletion: GETFILEINFOQQ walks the
// entries that match a pattern, FINDFILEQQ looks a file up along a search
// path, DELFILESQQ deletes the ordinary files that match a pattern.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dravport.h"
#include "files/fortran_strings.h"
#include "frame/abi.h"
#include "platform/environment.h"
#include "platform/error_map.h"
#include "platform/errors.h"
#include "platform/filesystem.h"

using dravport::abi::charlen;
namespace files = dravport::files;

static_assert(sizeof(file_info) == 273, "the record crosses the boundary as 273 bytes");
static_assert(offsetof(file_info, attributes) == 16 && offsetof(file_info, name) == 18);

namespace {

constexpr std::int64_t kStart = -1;  // the caller asks for a new search
constexpr std::int64_t kEnded = -2;  // the previous call reached the end
constexpr std::int64_t kNoStart = -3;  // the search could not be started

// One step of a search whose handle the caller keeps in *handle (either
// kind). Fills the record and returns the attributes, or 0 at the end.
template <class Handle>
std::int32_t file_info_step(const char* files_arg, charlen len, file_info* buffer, Handle* handle) {
  if (*handle == kStart && files_arg != nullptr && dravport::abi::cut_by_zero(files_arg, len)) {
    *handle = static_cast<Handle>(kNoStart);
    plat::set_errno(plat::kEINVAL);
    return 0;
  }
  plat::_finddata_t found;
  std::int64_t h = *handle;
  if (h == kStart) {
    // The pattern is read at the first call only.
    files::CharBlock copy = files::allocate_zeroed(len + 1);
    if (copy == nullptr) return 0;
    if (len && files_arg) std::memcpy(copy.get(), files_arg, len);
    std::intptr_t started = plat::_findfirst(copy.get(), &found);
    h = started == -1 ? kNoStart : started;
  } else if (plat::_findnext(static_cast<std::intptr_t>(h), &found) != 0) {
    // The caller cannot continue a search that has ended: give its handle
    // back to the run-time now rather than keep it until the process ends.
    plat::_findclose(static_cast<std::intptr_t>(h));
    h = kEnded;
  }
  *handle = static_cast<Handle>(h);
  if (h == kNoStart || h == kEnded) {
    plat::SetLastError(plat::kErrorFileNotFound);
    return 0;
  }
  dravport::abi::store_blank_filled(buffer->name, sizeof buffer->name, found.name,
                                    std::strlen(found.name));
  buffer->create_time = static_cast<std::int32_t>(found.time_create);
  buffer->write_time = static_cast<std::int32_t>(found.time_write);
  buffer->access_time = static_cast<std::int32_t>(found.time_access);
  buffer->size = static_cast<std::int32_t>(found.size);
  buffer->attributes = static_cast<std::int16_t>(found.attrib);
  return static_cast<std::int32_t>(found.attrib);
}

// Closes a directory search however its owner goes.
struct CloseSearch {
  void operator()(plat::HANDLE search) const { plat::FindClose(search); }
};

// Deletes the ordinary files that match name's final component in the
// directory name gives, each by the directory as name gives it (relative
// names stay relative): the current directory is never changed, so calls
// in other threads and a current directory of any depth are safe.
std::int32_t delete_files(const char* name) {
  std::size_t prefix = 0;
  for (std::size_t i = 0; name[i]; ++i)
    if (name[i] == '/' || name[i] == '\\' || (i == 1 && name[i] == ':')) prefix = i + 1;
  std::int32_t count = 0;
  plat::WIN32_FIND_DATAA entry;
  plat::HANDLE search = plat::FindFirstFileA(name, &entry);
  if (search == plat::INVALID_HANDLE_VALUE) {
    plat::set_errno(plat::errno_for_search_error(plat::GetLastError()));
    return 0;
  }
  std::unique_ptr<void, CloseSearch> closes(search);
  // The directory part as given, then each entry's name.
  files::CharBlock path = files::allocate(prefix + sizeof entry.cFileName);
  if (path == nullptr) return 0;
  std::memcpy(path.get(), name, prefix);
  constexpr std::uint32_t kKept =
      plat::kAttrReadOnly | plat::kAttrHidden | plat::kAttrSystem | plat::kAttrDirectory;
  // A file that cannot be deleted is left and the others go on; errno then
  // tells why the first one stayed, rather than that the search ended.
  std::uint32_t first_refusal = 0;
  do {
    if ((entry.dwFileAttributes & kKept) != 0) continue;
    std::memcpy(path.get() + prefix, entry.cFileName, std::strlen(entry.cFileName) + 1);
    if (plat::DeleteFileA(path.get())) {
      ++count;
    } else if (first_refusal == 0) {
      first_refusal = plat::GetLastError();
    }
  } while (plat::FindNextFileA(search, &entry));
  std::uint32_t stopped = plat::GetLastError();
  if (stopped != plat::kErrorNoMoreFiles) {
    plat::set_errno(plat::errno_for_search_error(stopped));
  } else if (first_refusal != 0) {
    plat::set_errno(plat::errno_for_win32_error(first_refusal));
  } else {
    plat::set_errno(plat::errno_for_search_error(stopped));
  }
  return count;
}

}  // namespace

namespace unguarded {
std::int32_t GETFILEINFOQQ(const char* files_arg, file_info* buffer,
                                          std::int32_t* handle, charlen len) {
  return file_info_step(files_arg, len, buffer, handle);
}
}  // namespace unguarded

namespace unguarded {
std::int32_t GETFILEINFOQQI8(const char* files_arg, file_info* buffer,
                                            std::int64_t* handle, charlen len) {
  return file_info_step(files_arg, len, buffer, handle);
}
}  // namespace unguarded

namespace unguarded {
std::int32_t FINDFILEQQ(const char* filename, const char* varname, char* pathbuf,
                                       charlen filename_len, charlen varname_len,
                                       charlen pathbuf_len) {
  plat::set_errno(0);
  if (pathbuf) std::memset(pathbuf, ' ', pathbuf_len);
  files::CharBlock name = files::trim_to_cstring(filename, filename_len);
  if (name == nullptr) return 0;
  files::CharBlock search_path;
  if (dravport::abi::present_char(varname, varname_len) && varname != nullptr) {
    files::CharBlock variable = files::trim_to_cstring(varname, varname_len);
    if (variable == nullptr) return 0;
    if (std::uint32_t size = plat::GetEnvironmentVariableA(variable.get(), nullptr, 0); size != 0) {
      search_path = files::allocate(size + files::kGrowthSlack);
      if (search_path == nullptr) return 0;
      std::uint32_t n = plat::GetEnvironmentVariableA(variable.get(), search_path.get(), size + files::kGrowthSlack);
      if (n == 0 || n >= size + files::kGrowthSlack) {
        plat::set_errno(plat::kEINTR);  // empty, or changed since it was measured
        return 0;
      }
    }
  }
  std::uint32_t size = plat::SearchPathA(search_path.get(), name.get(), nullptr, 0, nullptr, nullptr);
  if (size == 0) {
    plat::set_errno_from_last_error();
    return 0;
  }
  files::CharBlock full = files::allocate(size + files::kGrowthSlack);
  if (full == nullptr) return 0;
  std::uint32_t n =
      plat::SearchPathA(search_path.get(), name.get(), nullptr, size + files::kGrowthSlack, full.get(), nullptr);
  if (n == 0) {
    plat::set_errno_from_last_error();
    return 0;
  }
  if (n >= size + files::kGrowthSlack) {
    plat::set_errno(plat::kEINTR);
    return 0;
  }
  files::copy_to_fortran(pathbuf, full.get(), pathbuf_len, n);
  return static_cast<std::int32_t>(n);
}
}  // namespace unguarded

namespace unguarded {
std::int32_t DELFILESQQ(const char* files_arg, charlen len) {
  plat::set_errno(0);
  files::CharBlock name = files::trim_to_cstring(files_arg, len);
  if (name == nullptr) return 0;
  return delete_files(name.get());
}
}  // namespace unguarded

// ---- the entry points: no C++ exception leaves them (frame/abi.h) ----------

DRAVPORT_ENTRY std::int32_t GETFILEINFOQQ(const char* files_arg, file_info* buffer,
                                          std::int32_t* handle, charlen len) {
  return dravport::abi::guarded<std::int32_t>(
      0, [&] { return unguarded::GETFILEINFOQQ(files_arg, buffer, handle, len); });
}

DRAVPORT_ENTRY std::int32_t GETFILEINFOQQI8(const char* files_arg, file_info* buffer,
                                            std::int64_t* handle, charlen len) {
  return dravport::abi::guarded<std::int32_t>(
      0, [&] { return unguarded::GETFILEINFOQQI8(files_arg, buffer, handle, len); });
}

DRAVPORT_ENTRY std::int32_t FINDFILEQQ(const char* filename, const char* varname, char* pathbuf,
                                       charlen filename_len, charlen varname_len,
                                       charlen pathbuf_len) {
  return dravport::abi::guarded<std::int32_t>(0, [&] {
    return unguarded::FINDFILEQQ(filename, varname, pathbuf, filename_len, varname_len,
                                 pathbuf_len);
  });
}

DRAVPORT_ENTRY std::int32_t DELFILESQQ(const char* files_arg, charlen len) {
  return dravport::abi::guarded<std::int32_t>(
      0, [&] { return unguarded::DELFILESQQ(files_arg, len); });
}
