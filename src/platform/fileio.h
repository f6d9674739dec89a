// C run-time calls on streams, descriptors and file status, with the
// Windows C run-time's meanings: 32-bit positions and sizes, its errno
// numbers, and its stat structure.
#pragma once

#include <cstdint>
#include <cstdio>

namespace plat {

// One byte from a stream, as 0..255; -1 at end of file or on a read error
// (errno is set only for an error).
int fgetc(std::FILE* stream);

// Writes the byte c & 0xFF; returns it, or -1 (errno set) on failure.
int fputc(int c, std::FILE* stream);

// The stream's position from the start of the file; -1 with errno set on
// failure (29 for a stream that cannot seek, 22 for a position beyond
// 2^31 - 1).
std::int32_t ftell(std::FILE* stream);

// Moves the descriptor's position: origin 0 from the start, 1 from the
// current position, 2 from the end. Returns the new position, or -1 with
// errno set (22 for another origin, a negative result or one beyond
// 2^31 - 1, where the position is left unchanged; 9 for a bad descriptor).
std::int32_t _lseek(int fd, std::int32_t offset, int origin);

// The descriptor's position, or -1 with errno set.
std::int32_t _tell(int fd);

// Writes the system's buffers of the descriptor's file to the disk.
// Returns 0, or -1 with errno 9. A descriptor with nothing to write to a
// disk (a terminal, a pipe) succeeds.
int _commit(int fd);

// Nonzero when the descriptor is a terminal, 0 otherwise.
int _isatty(int fd);

// The device name of the terminal open on the descriptor, or null (the
// text is the platform layer's, valid until the next call on the thread).
const char* ttyname(int fd);

// The C run-time's status structure, with its field widths.
struct stat_buffer {
  std::uint32_t dev;    // device number
  std::uint16_t ino;    // file serial number (low 16 bits)
  std::uint16_t mode;   // file type and permission bits
  std::int16_t nlink;   // number of links
  std::int16_t uid;     // user number
  std::int16_t gid;     // group number
  std::uint32_t rdev;   // device of a special file
  std::int32_t size;    // size in bytes
  std::int32_t atime;   // last access, seconds since 1970 UTC
  std::int32_t mtime;   // last modification
  std::int32_t ctime;   // last status change
};

// File type bits of stat_buffer::mode.
inline constexpr std::uint16_t kS_IFMT = 0xF000;
inline constexpr std::uint16_t kS_IFDIR = 0x4000;
inline constexpr std::uint16_t kS_IFCHR = 0x2000;
inline constexpr std::uint16_t kS_IFIFO = 0x1000;
inline constexpr std::uint16_t kS_IFREG = 0x8000;

// Status of a file by name ("/" and "\\" both separate directories).
// Returns 0, or -1 with errno set (2 when it does not exist; 27 when its
// size or a time does not fit the structure). buf is written only on
// success.
int _stat(const char* path, stat_buffer* buf);

// Status of the file open on a descriptor, as _stat.
int _fstat(int fd, stat_buffer* buf);

}  // namespace plat
