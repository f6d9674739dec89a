// The Win32 and C run-time file-system calls the file routines make.
//
// Names may use "\" or "/" between directories and may begin with a drive
// letter and a colon. On Linux, drive C is the root directory unless the
// environment variable DRAVPORT_DRIVE_C names another directory; another
// drive X exists only where DRAVPORT_DRIVE_X names an existing directory.
// "X:" alone, or followed by a relative name, means the drive's current
// directory: the process's current directory when it lies on drive X, else
// the directory that the environment entry "=X:" names, else the drive's
// root. Trailing blanks of a name are dropped, as Win32 drops them. Paths
// these calls return are native paths.
//
// Win32 calls set the last error with Win32's codes; C run-time calls set
// errno with the Windows C run-time's numbers.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace plat {

inline constexpr std::uint32_t kMaxPath = 260;


// File attribute bits.
inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;

// Drive types of GetDriveTypeA.
inline constexpr std::uint32_t kDriveUnknown = 0;
inline constexpr std::uint32_t kDriveNoRootDir = 1;
inline constexpr std::uint32_t kDriveFixed = 3;

// ---- Win32 ------------------------------------------------------------

// The current directory into buffer (size bytes): its length without the
// zero, or the size it needs (zero included) when it does not fit; 0 on
// failure.
std::uint32_t GetCurrentDirectoryA(std::uint32_t size, char* buffer);
bool SetCurrentDirectoryA(const char* path);

// The full (absolute, "." and ".." resolved by name) native path of name,
// as GetCurrentDirectoryA counts; file_part (may be null) receives the
// address of the final component within buffer.
std::uint32_t GetFullPathNameA(const char* name, std::uint32_t size, char* buffer, char** file_part);

// The type of the drive whose root is given ("C:\", "C:\."); a null root
// asks about the current directory's drive.
std::uint32_t GetDriveTypeA(const char* root);

// Free space of the drive (null: the current directory's drive).
bool GetDiskFreeSpaceA(const char* root, std::uint32_t* sectors_per_cluster,
                       std::uint32_t* bytes_per_sector, std::uint32_t* free_clusters,
                       std::uint32_t* total_clusters);

// Bit n set for each drive ('A' + n) that exists.
std::uint32_t GetLogicalDrives();

bool CreateDirectoryA(const char* path, const void* security_attributes);
bool RemoveDirectoryA(const char* path);
bool DeleteFileA(const char* path);
// Renames or moves a file or directory; never replaces an existing one.
bool MoveFileA(const char* from, const char* to);
bool SetFileAttributesA(const char* path, std::uint32_t attributes);

// Looks file up along path (entries separated by ";", or ":" outside a
// drive letter; null: the program's directory, the current directory, then
// PATH). Returns the full path's length, or the size it needs (zero
// included) when it does not fit; 0 (last error 2) when not found.
std::uint32_t SearchPathA(const char* path, const char* file, const char* extension,
                          std::uint32_t size, char* buffer, char** file_part);

// The directory search.
struct FILETIME {
  std::uint32_t dwLowDateTime;   // 100-nanosecond units since 1601-01-01 UTC
  std::uint32_t dwHighDateTime;
};

struct WIN32_FIND_DATAA {
  std::uint32_t dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  std::uint32_t nFileSizeHigh;
  std::uint32_t nFileSizeLow;
  std::uint32_t dwReserved0;
  std::uint32_t dwReserved1;
  char cFileName[kMaxPath];
  char cAlternateFileName[14];
};

// The entries of pattern's directory whose names match its final component
// ("*", "?"; case ignored; "*.*" matches every name). Last error 2 when
// nothing matches, 3 when the directory does not exist; FindNextFileA sets
// 18 at the end.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
bool FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data);
bool FindClose(HANDLE search);

// ---- C run-time -------------------------------------------------------

struct _finddata_t {
  std::uint32_t attrib;
  std::int64_t time_create;  // seconds since 1970-01-01 UTC
  std::int64_t time_access;
  std::int64_t time_write;
  std::uint64_t size;
  char name[kMaxPath];
};

// The same search as FindFirstFileA: a handle of 0 or more, or -1 with
// errno 2 (nothing matches, no such directory). The handles are small
// numbers, reused once closed.
std::intptr_t _findfirst(const char* pattern, _finddata_t* data);
int _findnext(std::intptr_t handle, _finddata_t* data);
int _findclose(std::intptr_t handle);

// mode 0 existence, 2 write, 4 read, 6 both: 0, or -1 with errno.
int _access(const char* path, int mode);
int _chdir(const char* path);
// The current directory into buffer (maxlen bytes), or, with a null buffer,
// into a block of at least maxlen bytes from malloc. Null with errno 34 when
// it does not fit.
char* _getcwd(char* buffer, int maxlen);
// Never replaces an existing file (errno 17).
int rename(const char* from, const char* to);
// Refuses a read-only file (errno 13) and a directory (errno 13).
int _unlink(const char* path);

struct _utimbuf {
  std::int64_t actime;
  std::int64_t modtime;
};
// A null times sets both times to the present moment.
int _utime(const char* path, const _utimbuf* times);

}  // namespace plat
