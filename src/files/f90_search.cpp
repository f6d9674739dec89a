// File search, information and bulk deletion: GETFILEINFOQQ walks the
// entries that match a pattern, FINDFILEQQ looks a file up along a search
// path, DELFILESQQ deletes the ordinary files that match a pattern.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dravport.h"
#include "files/f90_e6utils.h"
#include "frame/abi.h"
#include "platform/environment.h"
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
  char* copy = static_cast<char*>(std::calloc(1, len + 1));
  if (copy == nullptr) {
    plat::set_errno(plat::kENOMEM);
    return 0;
  }
  if (len && files_arg) std::memcpy(copy, files_arg, len);
  plat::_finddata_t found{};
  std::int64_t h = *handle;
  if (h == kStart) {
    std::intptr_t started = plat::_findfirst(copy, &found);
    h = started == -1 ? kNoStart : started;
  } else if (plat::_findnext(static_cast<std::intptr_t>(h), &found) != 0) {
    // The caller cannot continue a search that has ended: give its handle
    // back to the run-time now rather than keep it until the process ends.
    plat::_findclose(static_cast<std::intptr_t>(h));
    h = kEnded;
  }
  *handle = static_cast<Handle>(h);
  std::free(copy);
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

// The errno of a failed Win32 directory search step.
int errno_for_search_error(std::uint32_t code) {
  switch (code) {
    case 2:
    case 3:
    case 18: return plat::kENOENT;
    case 8: return plat::kENOMEM;
    default: return plat::kEINVAL;
  }
}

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
    plat::set_errno(errno_for_search_error(plat::GetLastError()));
    return 0;
  }
  char* path = static_cast<char*>(std::malloc(prefix + sizeof entry.cFileName));
  if (path == nullptr) {
    plat::FindClose(search);
    plat::set_errno(plat::kENOMEM);
    return 0;
  }
  std::memcpy(path, name, prefix);
  constexpr std::uint32_t kKept =
      plat::kAttrReadOnly | plat::kAttrHidden | plat::kAttrSystem | plat::kAttrDirectory;
  do {
    if ((entry.dwFileAttributes & kKept) != 0) continue;
    std::memcpy(path + prefix, entry.cFileName, std::strlen(entry.cFileName) + 1);
    if (plat::DeleteFileA(path)) ++count;
  } while (plat::FindNextFileA(search, &entry));
  plat::set_errno(errno_for_search_error(plat::GetLastError()));
  plat::FindClose(search);
  std::free(path);
  return count;
}

}  // namespace

DRAVPORT_ENTRY std::int32_t GETFILEINFOQQ(const char* files_arg, file_info* buffer,
                                          std::int32_t* handle, charlen len) {
  return file_info_step(files_arg, len, buffer, handle);
}

DRAVPORT_ENTRY std::int32_t GETFILEINFOQQI8(const char* files_arg, file_info* buffer,
                                            std::int64_t* handle, charlen len) {
  return file_info_step(files_arg, len, buffer, handle);
}

DRAVPORT_ENTRY std::int32_t FINDFILEQQ(const char* filename, const char* varname, char* pathbuf,
                                       charlen filename_len, charlen varname_len,
                                       charlen pathbuf_len) {
  plat::set_errno(0);
  std::int32_t result = 0;
  if (pathbuf) std::memset(pathbuf, ' ', pathbuf_len);
  char* name = files::trim_to_cstring(filename, filename_len);
  if (name == nullptr) return 0;
  char* search_path = nullptr;
  bool failed = false;
  if (dravport::abi::present_char(varname, varname_len) && varname != nullptr) {
    char* variable = files::trim_to_cstring(varname, varname_len);
    if (variable == nullptr) {
      failed = true;
    } else if (std::uint32_t size = plat::GetEnvironmentVariableA(variable, nullptr, 0); size != 0) {
      search_path = static_cast<char*>(std::malloc(size + 5));
      if (search_path == nullptr) {
        plat::set_errno(plat::kENOMEM);
        failed = true;
      } else if (std::uint32_t n = plat::GetEnvironmentVariableA(variable, search_path, size + 5);
                 n == 0 || n >= size + 5) {
        plat::set_errno(plat::kEINTR);  // empty, or changed since it was measured
        failed = true;
      }
    }
    std::free(variable);
  }
  if (!failed) {
    std::uint32_t size = plat::SearchPathA(search_path, name, nullptr, 0, nullptr, nullptr);
    if (size == 0) {
      files::map_win32_error();
    } else if (char* full = static_cast<char*>(std::malloc(size + 5)); full == nullptr) {
      plat::set_errno(plat::kENOMEM);
    } else {
      std::uint32_t n = plat::SearchPathA(search_path, name, nullptr, size + 5, full, nullptr);
      if (n == 0) {
        files::map_win32_error();
      } else if (n >= size + 5) {
        plat::set_errno(plat::kEINTR);
      } else {
        files::copy_to_fortran(pathbuf, full, pathbuf_len, n);
        result = static_cast<std::int32_t>(n);
      }
      std::free(full);
    }
  }
  std::free(search_path);
  std::free(name);
  return result;
}

DRAVPORT_ENTRY std::int32_t DELFILESQQ(const char* files_arg, charlen len) {
  plat::set_errno(0);
  char* name = files::trim_to_cstring(files_arg, len);
  if (name == nullptr) return 0;
  std::int32_t count = delete_files(name);
  std::free(name);
  return count;
}
