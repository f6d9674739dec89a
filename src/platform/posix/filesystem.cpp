#include "platform/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/error_map.h"
#include "platform/errors.h"
#include "platform/posix/native.h"
#include "platform/posix/no_replace.h"
#include "platform/posix/system_calls.h"

namespace plat {

namespace {

// ---- names ------------------------------------------------------------

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool has_drive(const std::string& s) { return s.size() >= 2 && is_letter(s[0]) && s[1] == ':'; }

std::string current_directory() {
  char first[PATH_MAX];
  if (posix::again(posix::sys().getcwd, first, sizeof first) != nullptr) return std::string(first);
  if (errno != ERANGE) return std::string();
  std::vector<char> buf(2 * PATH_MAX);
  while (posix::again(posix::sys().getcwd, buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return std::string();
    buf.resize(buf.size() * 2);
  }
  return std::string(buf.data());
}

// The native directory that stands for drive letter (upper case), without a
// trailing "/" (except the root itself); empty when the drive is not mapped.
std::string drive_root(char letter) {
  char name[] = "DRAVPORT_DRIVE_X";
  name[sizeof name - 2] = letter;
  std::string root;
  posix::read_environment(name, root);
  if (root.empty() && letter == 'C') root = "/";
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

using posix::is_directory;
using posix::NativePath;

// The folder that holds path ("." for a bare name, "/" for the root's entries).
std::string parent_text(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

// The drive (upper-case letter) whose root holds the absolute native path
// (the deepest such root), or 0.
char drive_of(const std::string& path) {
  char best = 0;
  std::size_t best_len = 0;
  for (char l = 'A'; l <= 'Z'; ++l) {
    std::string root = drive_root(l);
    if (root.empty()) continue;
    char real[PATH_MAX];
    if (posix::again(posix::sys().realpath, root.c_str(), real) != nullptr) root = real;
    bool inside = root == "/" || path == root ||
                  (path.compare(0, root.size(), root) == 0 && path.size() > root.size() &&
                   path[root.size()] == '/');
    if (inside && (best == 0 || root.size() > best_len)) {
      best = l;
      best_len = root.size();
    }
  }
  return best;
}

// "." and ".." resolved by name, repeated separators collapsed, in an
// absolute native path; ".." stops at the root. A trailing "/" is kept.
std::string normalize(const std::string& path) {
  if (path.empty()) return "/";
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    std::size_t j = i;
    while (j < path.size() && path[j] != '/') ++j;
    std::string part = path.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  if (out.empty()) return "/";
  if (path.back() == '/') out += '/';
  return out;
}

std::string join(const std::string& dir, const std::string& rest) {
  if (rest.empty()) return dir;
  if (dir.empty()) return rest;
  if (dir.back() == '/') return rest.front() == '/' ? dir + rest.substr(1) : dir + rest;
  return rest.front() == '/' ? dir + rest : dir + "/" + rest;
}

// A drive-absolute rest ("/a/../b") put under the drive's root; ".." stops
// at the drive's root.
std::string under_root(const std::string& root, const std::string& rest) {
  std::string r = normalize(rest);
  return root == "/" ? r : (r == "/" ? root + "/" : root + r);
}

// The current directory of a drive (upper-case letter, mapped to root).
std::string drive_current(char letter, const std::string& root) {
  std::string cwd = current_directory();
  if (!cwd.empty() && drive_of(cwd) == letter) return cwd;
  char name[] = "=X:";
  name[1] = letter;
  char small[1];
  std::uint32_t need = GetEnvironmentVariableA(name, small, 0);
  if (need > 1) {
    std::string value(need, '\0');
    std::uint32_t got = GetEnvironmentVariableA(name, value.data(), need);
    value.resize(got);
    for (char& c : value)
      if (c == '\\') c = '/';
    if (!value.empty() && value[0] == '/') return value;
    if (has_drive(value) && upper(value[0]) == letter) return under_root(root, value.substr(2));
  }
  return root;
}

// The native text of a Win32 name (see posix::to_native). Returns false
// (with the Win32 error in *error) when the name is empty or names a drive
// that does not exist.
bool native_text(const char* name, std::string& out, std::uint32_t* error) {
  std::string s = name ? name : "";
  while (!s.empty() && s.back() == ' ') s.pop_back();
  for (char& c : s)
    if (c == '\\') c = '/';
  if (s.empty()) {
    *error = kErrorPathNotFound;
    return false;
  }
  if (!has_drive(s)) {
    out = s;
    return true;
  }
  char letter = upper(s[0]);
  std::string root = drive_root(letter);
  if (root.empty()) {
    *error = kErrorPathNotFound;
    return false;
  }
  std::string rest = s.substr(2);
  if (!rest.empty() && rest[0] == '/')
    out = under_root(root, rest);
  else
    out = join(drive_current(letter, root), rest);
  return true;
}


bool fail_win32(int native, const NativePath& path) {
  SetLastError(posix::win32_error_from_native(native, &path));
  return false;
}

int fail_crt(int native) {
  set_errno(posix::crt_errno_for_name_call(native));
  return -1;
}

int fail_crt_name(std::uint32_t win32) {
  set_errno(errno_for_name_error(win32));
  return -1;
}

// Read-only: a file without any write permission bit.
bool read_only(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Stores a text into a caller's buffer as the Win32 calls do: its length
// when it fits (with the zero), else the size it needs.
std::uint32_t give(const std::string& text, std::uint32_t size, char* buffer, char** file_part) {
  if (buffer == nullptr || text.size() + 1 > size) return static_cast<std::uint32_t>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  if (file_part) {
    std::size_t slash = text.rfind('/');
    *file_part = slash + 1 < text.size() ? buffer + slash + 1 : nullptr;
  }
  return static_cast<std::uint32_t>(text.size());
}

// ---- the directory search --------------------------------------------

// Matches a name against a pattern of "*" and "?", ignoring case.
bool glob(const char* p, const char* n) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n) {
    if (*p == '*') {
      star = p++;
      resume = n;
    } else if (*p && (*p == '?' || lower(*p) == lower(*n))) {
      ++p;
      ++n;
    } else if (star) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
}

// The matching rules of the Windows search: "*.*" and "*" match every
// name; a trailing ".*" also matches names without that extension; a
// pattern that ends with "." matches names without a dot.
bool matches(const std::string& pattern, const char* name) {
  if (pattern == "*" || pattern == "*.*") return true;
  if (pattern.size() > 1 && pattern.back() == '.' && pattern != "..") {
    if (std::strchr(name, '.') != nullptr) return false;
    std::string p = pattern;
    while (!p.empty() && p.back() == '.') p.pop_back();
    return glob(p.c_str(), name);
  }
  if (glob(pattern.c_str(), name)) return true;
  std::size_t dot = pattern.rfind('.');
  if (dot != std::string::npos && dot + 1 < pattern.size() &&
      pattern.find_first_not_of('*', dot + 1) == std::string::npos)
    return glob(pattern.substr(0, dot).c_str(), name);
  return false;
}

struct Entry {
  std::string name;
  ino_t inode = 0;
  bool link_possible = true;  // not known from the listing to be other than a link
  std::uint32_t attributes = 0;
  struct statx_timestamp create {}, access{}, write{};
  std::uint64_t size = 0;
};

// A directory search: the entries that matched when it was opened, in the
// order of their inodes, which lie in that order on the disk (a large
// directory is read, and deleted by DELFILESQQ, in one sweep instead of by
// jumps in the order of the directory's hash). The C run-time's searches
// read every entry's status at once and close the directory before they
// return: a search its caller never finishes holds memory only, not one of
// the process's descriptors. The Win32 searches, which their callers close,
// keep the directory open and read each entry's status as they reach it.
struct Search {
  std::vector<Entry> entries;
  std::size_t next = 0;
  int dir = -1;        // the directory, while a Win32 search is open
  std::string prefix;  // its native name as the pattern gave it, ending in '/', for a Win32 search
  Search();
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;
  ~Search();
};

// The list's storage of the last search closed, when it holds at most
// kKeptEntries entries, kept for the next search: the next list then takes
// no fresh pages from the system, each of which costs a fault at its first
// touch, more than reading an entry's status. Never destroyed, so that
// searches closed at the program's end still find it.
constexpr std::size_t kKeptEntries = 16384;
std::mutex kept_lock;
std::vector<Entry>& kept_entries() {
  static auto* kept = new std::vector<Entry>;
  return *kept;
}

Search::Search() {
  std::lock_guard<std::mutex> g(kept_lock);
  entries.swap(kept_entries());
}

Search::~Search() {
  if (dir >= 0) posix::sys().close(dir);
  entries.clear();
  if (entries.capacity() > kKeptEntries) return;
  std::lock_guard<std::mutex> g(kept_lock);
  if (kept_entries().capacity() < entries.capacity()) kept_entries().swap(entries);
}

// The entry's status (a link's own when what it names cannot be reached),
// by its name in the open directory at. False, with errno, when it cannot be
// had: ENOENT when the entry is gone since it was listed, which its search
// passes over; any other cause (EIO, EACCES, ENOMEM) fails the search
// rather than leave out an entry that is there.
bool entry_status(int at, Entry& e) {
  constexpr unsigned kMask = STATX_BASIC_STATS | STATX_BTIME;
  const char* name = e.name.c_str();
  struct statx sx;
  if (posix::again(posix::sys().statx, at, name, 0, kMask, &sx) != 0) {
    if (!e.link_possible) return false;
    if (posix::again(posix::sys().statx, at, name, AT_SYMLINK_NOFOLLOW, kMask, &sx) != 0) return false;
  }
  e.attributes = 0;
  bool dots = e.name == "." || e.name == "..";
  if (S_ISDIR(sx.stx_mode)) e.attributes |= kAttrDirectory;
  // An ordinary file has the archive bit from the moment it is written, as
  // it does on Windows (programs take a nonzero result for an entry).
  if (S_ISREG(sx.stx_mode)) e.attributes |= kAttrArchive;
  if ((sx.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) e.attributes |= kAttrReadOnly;
  if (e.name[0] == '.' && !dots) e.attributes |= kAttrHidden;
  e.create = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
  e.access = sx.stx_atime;
  e.write = sx.stx_mtime;
  e.size = sx.stx_size;
  return true;
}

// Opens the search for a pattern, a Win32 one (keeping the directory open)
// or a C run-time one. Returns null with the Win32 error set.
std::unique_ptr<Search> open_search(const char* pattern, bool win32) {
  std::uint32_t error = 0;
  std::optional<NativePath> native = posix::to_native(pattern, &error);
  if (!native) {
    SetLastError(error);
    return nullptr;
  }
  std::size_t slash = native->str().rfind('/');
  NativePath dir = native->folder();
  std::string wanted = slash == std::string::npos ? native->str() : native->str().substr(slash + 1);
  if (wanted.empty()) {
    SetLastError(kErrorFileNotFound);
    return nullptr;
  }
  // Closed on every way out, running out of memory included.
  std::unique_ptr<DIR, int (*)(DIR*)> d(posix::again(posix::sys().opendir, dir.c_str()),
                                        posix::sys().closedir);
  if (d == nullptr) {
    int e = errno;
    SetLastError(e == ENOENT || e == ENOTDIR ? kErrorPathNotFound : posix::win32_error_from_native(e, &dir));
    return nullptr;
  }
  auto s = std::make_unique<Search>();
  // readdir says null both at the end and when reading fails (EIO, a
  // directory removed on a network file system); only errno tells them
  // apart. A listing cut short is refused rather than taken for all there is.
  errno = 0;
  for (struct dirent* found; (found = posix::sys().readdir(d.get())) != nullptr; errno = 0) {
    if (!matches(wanted, found->d_name)) continue;
    Entry& e = s->entries.emplace_back();
    e.name = found->d_name;
    e.inode = found->d_ino;
    e.link_possible = found->d_type == DT_LNK || found->d_type == DT_UNKNOWN;
  }
  if (errno != 0) {
    SetLastError(posix::win32_error_from_native(errno, &dir));
    return nullptr;
  }
  std::sort(s->entries.begin(), s->entries.end(),
            [](const Entry& a, const Entry& b) { return a.inode < b.inode; });
  if (win32) {
    s->dir = posix::sys().fcntl(::dirfd(d.get()), F_DUPFD_CLOEXEC, 0);
    if (s->dir < 0) {
      SetLastError(posix::win32_error_from_native(errno, &dir));
      return nullptr;
    }
    s->prefix = slash == std::string::npos ? std::string() : dir.str();
    return s;
  }
  std::size_t kept = 0;
  for (std::size_t k = 0; k < s->entries.size(); ++k) {
    if (!entry_status(::dirfd(d.get()), s->entries[k])) {
      if (errno == ENOENT) continue;  // gone since it was listed
      SetLastError(posix::win32_error_from_native(errno, &dir));
      return nullptr;
    }
    if (kept != k) s->entries[kept] = std::move(s->entries[k]);
    ++kept;
  }
  s->entries.resize(kept);
  return s;
}

// The entry of a Win32 search that this thread was given last, by its
// absolute native name, when the listing showed it is no link: a
// DeleteFileA of that name that follows at once takes its status from here
// rather than read it again. The next step, closing the search or changing
// attributes forgets it.
struct JustFound {
  std::string path;
  std::uint32_t attributes = 0;
  bool valid = false;
};
thread_local JustFound just_found;

// The next matching entry. Null (last error 18) at the end of the list.
const Entry* next_entry(Search& s) {
  if (s.dir >= 0) just_found.valid = false;
  while (s.next < s.entries.size()) {
    Entry& e = s.entries[s.next++];
    if (s.dir < 0) return &e;
    if (!entry_status(s.dir, e)) {
      if (errno == ENOENT) continue;  // gone since it was listed
      SetLastError(posix::win32_error_from_native(errno));
      return nullptr;
    }
    just_found.valid = !e.link_possible && !s.prefix.empty() && s.prefix[0] == '/';
    if (just_found.valid)
      just_found.path.assign(s.prefix).append(e.name), just_found.attributes = e.attributes;
    return &e;
  }
  SetLastError(kErrorNoMoreFiles);
  return nullptr;
}

FILETIME filetime(const struct statx_timestamp& t) {
  // 100-nanosecond units since 1601-01-01: 11644473600 seconds before 1970.
  std::uint64_t v = static_cast<std::uint64_t>(t.tv_sec + 11644473600LL) * 10000000u + t.tv_nsec / 100;
  return FILETIME{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
}

// The entry's name into a field of n bytes with its zero, cut to fit.
void copy_name(const std::string& name, char* field, std::size_t n) {
  std::size_t k = name.size() < n ? name.size() : n - 1;
  std::memcpy(field, name.data(), k);
  field[k] = '\0';
}

void fill(const Entry& e, WIN32_FIND_DATAA* d) {
  std::memset(d, 0, sizeof *d);
  d->dwFileAttributes = e.attributes;
  d->ftCreationTime = filetime(e.create);
  d->ftLastAccessTime = filetime(e.access);
  d->ftLastWriteTime = filetime(e.write);
  d->nFileSizeHigh = static_cast<std::uint32_t>(e.size >> 32);
  d->nFileSizeLow = static_cast<std::uint32_t>(e.size);
  copy_name(e.name, d->cFileName, sizeof d->cFileName);
}

void fill(const Entry& e, _finddata_t* d) {
  d->attrib = e.attributes;
  d->time_create = e.create.tv_sec;
  d->time_access = e.access.tv_sec;
  d->time_write = e.write.tv_sec;
  d->size = e.size;
  copy_name(e.name, d->name, sizeof d->name);
}

// A C run-time search in the handle table. A step holds step for its
// whole length, so that two steps on one handle (a caller's mistake) take
// turns rather than both move the list, and a close waits for the step in
// progress before it frees the list: a search in use is never freed under
// its user. Each step and the table hold a reference, so that a step that
// found the search just before a close still has it when it asks whether
// it was closed.
struct CrtSearch {
  std::mutex step;
  std::unique_ptr<Search> search;  // guarded by step; null once closed
};

// The C run-time's searches, by handle (handle - 1 is the index). The lock
// guards the table only: a step on one search does not hold up another's.
std::mutex searches_lock;
std::vector<std::shared_ptr<CrtSearch>>& searches() {
  static std::vector<std::shared_ptr<CrtSearch>> table;
  return table;
}

// The search of a handle; null for one that is not open. Call with the
// table's lock held.
std::shared_ptr<CrtSearch>* find_search(std::intptr_t handle) {
  auto& t = searches();
  if (handle < 1 || static_cast<std::size_t>(handle) > t.size() || !t[handle - 1]) return nullptr;
  return &t[handle - 1];
}

// The directory the program was started from.
std::string program_directory() {
  char buf[PATH_MAX];
  ssize_t n = posix::again(posix::sys().readlink, "/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  return parent_text(std::string(buf, static_cast<std::size_t>(n)));
}

// The entries of a search path: separated by ";", or by ":" except the
// colon of a drive letter at the start of an entry.
std::vector<std::string> split_search_path(const std::string& list) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : list) {
    bool drive_colon = c == ':' && cur.size() == 1 && is_letter(cur[0]);
    if (c == ';' || (c == ':' && !drive_colon)) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// A descriptor (O_PATH) on the directory at an absolute path of any
// length, opened a piece shorter than PATH_MAX at a time; -1 on failure.
int open_directory(const NativePath& native) {
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  const std::string& dir = native.str();
  if (dir.size() < PATH_MAX) return posix::again(posix::sys().open, dir.c_str(), kFlags, 0);
  int fd = posix::again(posix::sys().open, "/", kFlags, 0);
  std::size_t pos = 1;
  while (fd >= 0 && pos < dir.size()) {
    std::size_t end = dir.size();
    if (end - pos >= PATH_MAX) {
      end = dir.rfind('/', pos + PATH_MAX - 1);
      if (end == std::string::npos || end <= pos) end = pos;  // a component longer than the system takes
    }
    int next =
        end > pos ? posix::again(posix::sys().openat, fd, dir.substr(pos, end - pos).c_str(), kFlags, 0) : -1;
    posix::sys().close(fd);
    fd = next;
    pos = end + 1;
  }
  return fd;
}

// Whether the absolute path names something other than a directory; a path
// too long for the system is looked up from a descriptor on its directory.
bool is_file(const NativePath& path) {
  struct stat st;
  if (path.str().size() < PATH_MAX)
    return posix::again(posix::sys().stat, path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  std::size_t slash = path.str().rfind('/');
  int at = open_directory(path.parent());
  if (at < 0) return false;
  bool found =
      posix::again(posix::sys().fstatat, at, path.c_str() + slash + 1, &st, 0) == 0 && !S_ISDIR(st.st_mode);
  posix::sys().close(at);
  return found;
}

}  // namespace

// ---- Win32 ------------------------------------------------------------

std::uint32_t GetCurrentDirectoryA(std::uint32_t size, char* buffer) {
  std::string cwd = current_directory();
  if (cwd.empty()) return SetLastError(posix::win32_error_from_native(errno)), 0;
  return give(cwd, size, buffer, nullptr);
}

bool SetCurrentDirectoryA(const char* path) {
  std::uint32_t error = 0;
  std::optional<NativePath> native = posix::to_native(path, &error);
  if (!native) return SetLastError(error), false;
  if (posix::again(posix::sys().chdir, native->c_str()) != 0) return fail_win32(errno, *native);
  return true;
}

std::uint32_t GetFullPathNameA(const char* name, std::uint32_t size, char* buffer, char** file_part) {
  std::uint32_t error = 0;
  std::optional<NativePath> full = posix::full_native(name, &error);
  if (!full) return SetLastError(error), 0;
  return give(full->str(), size, buffer, file_part);
}

std::uint32_t GetDriveTypeA(const char* root) {
  if (root == nullptr) return kDriveFixed;
  std::uint32_t error = 0;
  std::optional<NativePath> native = posix::to_native(root, &error);
  if (!native) return kDriveNoRootDir;
  return is_directory(*native) ? kDriveFixed : kDriveNoRootDir;
}

bool GetDiskFreeSpaceA(const char* root, std::uint32_t* sectors_per_cluster,
                       std::uint32_t* bytes_per_sector, std::uint32_t* free_clusters,
                       std::uint32_t* total_clusters) {
  std::uint32_t error = 0;
  std::optional<NativePath> native = posix::to_native(root != nullptr ? root : ".", &error);
  if (!native) return SetLastError(error), false;
  struct statvfs sv;
  if (posix::again(posix::sys().statvfs, native->c_str(), &sv) != 0) return fail_win32(errno, *native);
  // Clusters of the file system's fragment size, in 512-byte sectors where
  // it is a multiple of 512; counts that do not fit 32 bits get larger
  // clusters.
  std::uint64_t unit = sv.f_frsize ? sv.f_frsize : sv.f_bsize;
  std::uint64_t sector = unit % 512 == 0 ? 512 : unit;
  std::uint64_t per_cluster = unit / sector;
  std::uint64_t total = sv.f_blocks, avail = sv.f_bavail;
  while (total > 0xFFFFFFFFu) {
    per_cluster *= 2;
    total /= 2;
    avail /= 2;
  }
  *sectors_per_cluster = static_cast<std::uint32_t>(per_cluster);
  *bytes_per_sector = static_cast<std::uint32_t>(sector);
  *free_clusters = static_cast<std::uint32_t>(avail);
  *total_clusters = static_cast<std::uint32_t>(total);
  return true;
}

std::uint32_t GetLogicalDrives() {
  std::uint32_t mask = 0;
  for (char l = 'A'; l <= 'Z'; ++l) {
    const char root[] = {l, ':', '/', '\0'};
    std::uint32_t error = 0;
    std::optional<NativePath> native = posix::to_native(root, &error);
    if (native && is_directory(*native)) mask |= 1u << (l - 'A');
  }
  return mask;
}

bool CreateDirectoryA(const char* path, const void*) {
  std::uint32_t error = 0;
  std::optional<NativePath> native = posix::to_native(path, &error);
  if (!native) return SetLastError(error), false;
  if (posix::again(posix::sys().mkdir, native->c_str(), 0777) != 0) return fail_win32(errno, *native);
  return true;
}

bool RemoveDirectoryA(const char* path) {
  std::uint32_t error = 0;
  std::optional<NativePath> native = posix::to_native(path, &error);
  if (!native) return SetLastError(error), false;
  if (posix::again(posix::sys().rmdir, native->c_str()) != 0) {
    // Linux says EEXIST or ENOTEMPTY for a directory that is not empty.
    return fail_win32(errno == EEXIST ? ENOTEMPTY : errno, *native);
  }
  return true;
}

bool DeleteFileA(const char* path) {
  std::uint32_t error = 0;
  std::optional<NativePath> native = posix::to_native(path, &error);
  if (!native) return SetLastError(error), false;
  if (just_found.valid && native->str() == just_found.path) {
    // The entry a search has just read: a directory, or an ordinary file
    // without write permission, is refused as its status said.
    // (The archive bit marks an ordinary file.)
    just_found.valid = false;
    std::uint32_t a = just_found.attributes;
    if ((a & kAttrDirectory) != 0 || ((a & kAttrArchive) != 0 && (a & kAttrReadOnly) != 0))
      return SetLastError(kErrorAccessDenied), false;
  } else {
    struct stat st;
    if (posix::again(posix::sys().lstat, native->c_str(), &st) != 0) return fail_win32(errno, *native);
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && read_only(st)))
      return SetLastError(kErrorAccessDenied), false;
  }
  if (posix::again(posix::sys().unlink, native->c_str()) != 0) return fail_win32(errno, *native);
  return true;
}

bool MoveFileA(const char* from, const char* to) {
  std::uint32_t error = 0;
  std::optional<NativePath> a = posix::to_native(from, &error);
  std::optional<NativePath> b = a ? posix::to_native(to, &error) : std::nullopt;
  if (!b) return SetLastError(error), false;
  int e = posix::rename_no_replace(*a, *b);
  if (e != 0) return fail_win32(e, e == ENOENT ? *a : *b);
  return true;
}

bool SetFileAttributesA(const char* path, std::uint32_t attributes) {
  just_found.valid = false;
  std::uint32_t error = 0;
  std::optional<NativePath> native = posix::to_native(path, &error);
  if (!native) return SetLastError(error), false;
  struct stat st;
  if (posix::again(posix::sys().stat, native->c_str(), &st) != 0) return fail_win32(errno, *native);
  // Read-only takes every write bit away; without it the owner's comes back.
  // Hidden follows the name; the other bits have no counterpart.
  mode_t mode = st.st_mode & 07777;
  mode = (attributes & kAttrReadOnly) ? mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
  if (posix::again(posix::sys().chmod, native->c_str(), mode) != 0) return fail_win32(errno, *native);
  return true;
}

std::uint32_t SearchPathA(const char* path, const char* file, const char* extension,
                          std::uint32_t size, char* buffer, char** file_part) {
  if (file == nullptr || *file == '\0') return SetLastError(kErrorInvalidParameter), 0;
  std::string name = file;
  std::size_t last = name.find_last_of("/\\");
  std::string final_part = last == std::string::npos ? name : name.substr(last + 1);
  if (extension && *extension && final_part.find('.') == std::string::npos) name += extension;
  std::vector<std::string> dirs;
  bool direct = last != std::string::npos || has_drive(name);
  if (!direct) {
    if (path == nullptr) {
      std::string exe = program_directory();
      if (!exe.empty()) dirs.push_back(exe);
      dirs.push_back(".");
      if (std::string p; posix::read_environment("PATH", p))
        for (auto& d : split_search_path(p.c_str())) dirs.push_back(d);
    } else {
      dirs = split_search_path(path);
    }
  }
  std::uint32_t error = 0;
  if (direct) dirs.push_back(std::string());
  for (const std::string& dir : dirs) {
    std::string candidate = dir.empty() ? name : dir + "/" + name;
    std::optional<NativePath> full = posix::full_native(candidate.c_str(), &error);
    if (full && is_file(*full)) return give(full->str(), size, buffer, file_part);
  }
  SetLastError(kErrorFileNotFound);
  return 0;
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
  auto s = open_search(pattern, true);
  if (!s) return INVALID_HANDLE_VALUE;
  const Entry* e = next_entry(*s);
  if (e == nullptr) {
    // Nothing matched, or an entry's status could not be read (its cause).
    if (GetLastError() == kErrorNoMoreFiles) SetLastError(kErrorFileNotFound);
    return INVALID_HANDLE_VALUE;
  }
  fill(*e, data);
  return s.release();
}

bool FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data) {
  if (search == nullptr || search == INVALID_HANDLE_VALUE) return SetLastError(kErrorInvalidHandle), false;
  const Entry* e = next_entry(*static_cast<Search*>(search));
  if (e == nullptr) return false;
  fill(*e, data);
  return true;
}

bool FindClose(HANDLE search) {
  if (search == nullptr || search == INVALID_HANDLE_VALUE) return SetLastError(kErrorInvalidHandle), false;
  just_found.valid = false;
  delete static_cast<Search*>(search);
  return true;
}

// ---- C run-time -------------------------------------------------------

std::intptr_t _findfirst(const char* pattern, _finddata_t* data) {
  auto s = open_search(pattern, false);
  const Entry* e = s ? next_entry(*s) : nullptr;
  if (e == nullptr) {
    set_errno(errno_for_name_error(GetLastError()));
    return -1;
  }
  fill(*e, data);
  auto held = std::make_shared<CrtSearch>();
  held->search = std::move(s);
  std::lock_guard<std::mutex> g(searches_lock);
  auto& t = searches();
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!t[i]) {
      t[i] = std::move(held);
      return static_cast<std::intptr_t>(i + 1);
    }
  }
  t.push_back(std::move(held));
  return static_cast<std::intptr_t>(t.size());
}

int _findnext(std::intptr_t handle, _finddata_t* data) {
  std::shared_ptr<CrtSearch> s;
  {
    std::lock_guard<std::mutex> g(searches_lock);
    if (std::shared_ptr<CrtSearch>* found = find_search(handle)) s = *found;
  }
  if (s == nullptr) return set_errno(kEINVAL), -1;
  std::lock_guard<std::mutex> g(s->step);
  if (s->search == nullptr) return set_errno(kEINVAL), -1;  // closed since it was found
  const Entry* e = next_entry(*s->search);
  if (e == nullptr) return set_errno(kENOENT), -1;
  fill(*e, data);
  return 0;
}

int _findclose(std::intptr_t handle) {
  std::shared_ptr<CrtSearch> s;
  {
    std::lock_guard<std::mutex> g(searches_lock);
    std::shared_ptr<CrtSearch>* found = find_search(handle);
    if (found == nullptr) return set_errno(kEINVAL), -1;
    s = std::move(*found);
  }
  // The handle is gone from the table; the list goes once a step that is
  // reading it has ended.
  std::lock_guard<std::mutex> g(s->step);
  s->search.reset();
  return 0;
}

int _access(const char* path, int mode) {
  std::uint32_t error = 0;
  std::optional<NativePath> native = posix::to_native(path, &error);
  if (!native) return fail_crt_name(error);
  // The file's attributes are looked at only for writing; otherwise one
  // call tells whether it exists (and can be read), with the same errors.
  if (mode & 2) {
    struct stat st;
    if (posix::again(posix::sys().stat, native->c_str(), &st) != 0) return fail_crt(errno);
    if (!S_ISDIR(st.st_mode) && read_only(st)) return set_errno(kEACCES), -1;
  }
  int want = ((mode & 2) ? W_OK : 0) | ((mode & 4) ? R_OK : 0);
  if (posix::again(posix::sys().access, native->c_str(), want ? want : F_OK) != 0) return fail_crt(errno);
  return 0;
}

int _chdir(const char* path) {
  std::uint32_t error = 0;
  std::optional<NativePath> native = posix::to_native(path, &error);
  if (!native) return fail_crt_name(error);
  if (posix::again(posix::sys().chdir, native->c_str()) != 0) return fail_crt(errno);
  return 0;
}

char* _getcwd(char* buffer, int maxlen) {
  // Into the caller's buffer at once, where there is one.
  if (buffer != nullptr && maxlen > 0) {
    if (posix::again(posix::sys().getcwd, buffer, static_cast<std::size_t>(maxlen)) != nullptr) return buffer;
    if (errno == ERANGE) return set_errno(kERANGE), nullptr;
    return fail_crt(errno), nullptr;
  }
  std::string cwd = current_directory();
  if (cwd.empty()) return fail_crt(errno), nullptr;
  if (maxlen < 0 || cwd.size() + 1 > static_cast<std::size_t>(maxlen)) {
    set_errno(kERANGE);
    return nullptr;
  }
  if (buffer == nullptr) {
    buffer = static_cast<char*>(std::malloc(static_cast<std::size_t>(maxlen)));
    if (buffer == nullptr) return set_errno(kENOMEM), nullptr;
  }
  std::memcpy(buffer, cwd.c_str(), cwd.size() + 1);
  return buffer;
}

int rename(const char* from, const char* to) {
  std::uint32_t error = 0;
  std::optional<NativePath> a = posix::to_native(from, &error);
  std::optional<NativePath> b = a ? posix::to_native(to, &error) : std::nullopt;
  if (!b) return fail_crt_name(error);
  int e = posix::rename_no_replace(*a, *b);
  if (e != 0) return fail_crt(e);
  return 0;
}

int _unlink(const char* path) {
  std::uint32_t error = 0;
  std::optional<NativePath> native = posix::to_native(path, &error);
  if (!native) return fail_crt_name(error);
  struct stat st;
  if (posix::again(posix::sys().lstat, native->c_str(), &st) != 0) return fail_crt(errno);
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && read_only(st))) return set_errno(kEACCES), -1;
  if (posix::again(posix::sys().unlink, native->c_str()) != 0) return fail_crt(errno);
  return 0;
}

int _utime(const char* path, const _utimbuf* times) {
  std::uint32_t error = 0;
  std::optional<NativePath> native = posix::to_native(path, &error);
  if (!native) return fail_crt_name(error);
  struct timespec ts[2];
  if (times == nullptr) {
    ts[0].tv_nsec = ts[1].tv_nsec = UTIME_NOW;
    ts[0].tv_sec = ts[1].tv_sec = 0;
  } else {
    if (times->actime < 0 || times->modtime < 0) return set_errno(kEINVAL), -1;
    ts[0] = {static_cast<time_t>(times->actime), 0};
    ts[1] = {static_cast<time_t>(times->modtime), 0};
  }
  if (posix::again(posix::sys().utimensat, AT_FDCWD, native->c_str(), ts, 0) != 0) return fail_crt(errno);
  return 0;
}

namespace posix {

// ---- the one way from a caller's name to the system's ----------------------

std::optional<NativePath> to_native(const char* name, std::uint32_t* error) {
  std::string text;
  if (!native_text(name, text, error)) return std::nullopt;
  return NativePath(std::move(text));
}

std::optional<NativePath> full_native(const char* name, std::uint32_t* error) {
  std::string text;
  if (!native_text(name, text, error)) return std::nullopt;
  if (text[0] != '/') {
    // A relative name is made full by the current directory; one that
    // cannot be read (removed, or a parent without search permission) is
    // the call's failure, and its cause, rather than an empty start.
    std::string cwd = current_directory();
    if (cwd.empty()) {
      *error = win32_error_from_native(errno);
      return std::nullopt;
    }
    text = join(cwd, text);
  }
  return NativePath(normalize(text));
}

NativePath NativePath::entry(const std::string& name) const { return NativePath(join(text_, name)); }

NativePath NativePath::folder() const {
  std::size_t slash = text_.rfind('/');
  return NativePath(slash == std::string::npos ? std::string("./") : text_.substr(0, slash + 1));
}

NativePath NativePath::parent() const { return NativePath(parent_text(text_)); }

bool NativePath::make_absolute() {
  if (!text_.empty() && text_[0] == '/') return true;
  std::string cwd = current_directory();
  if (cwd.empty()) return false;
  text_ = join(cwd, text_);
  return true;
}

bool exists(const NativePath& path) {
  struct stat st;
  return posix::again(posix::sys().stat, path.c_str(), &st) == 0;
}

bool is_directory(const NativePath& path) {
  struct stat st;
  return posix::again(posix::sys().stat, path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace posix

}  // namespace plat
