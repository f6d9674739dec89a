// What the unit bookkeeping (units.cpp) asks of the operating system: the
// host Fortran run-time's own calls by name, and descriptors, their files
// and streams on them. One implementation per target, in rt/<target>/.
#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

namespace rt::unit_files {

// Whether the library's stream on a unit may stay open between the calls of
// its routines (where an open file cannot be deleted, it may not).
extern const bool kStreamsOutliveCalls;

// The address of a call of the host program's Fortran run-time, or null
// where no loaded module has it.
void* find_runtime_call(const char* name);

// Asks the program's copy of the module's unit procedures to register them
// (rt::register_units), where the program holds one that the library can
// reach; does nothing otherwise. For a C part that looks a unit up before
// any unit routine of the module has run.
void reach_module_units();

// Whether the program's calls of the run-time's READ, OPEN and CLOSE
// statements pass through the library, which then notes them
// (rt::note_read_statement, rt::note_connection_change).
bool statements_noted();

// Calls flush(nullptr) in a thread of its own and waits for it at most
// milliseconds. A call that still waits then, for a unit an I/O statement
// holds (the caller's own, when a function in its I/O list is running),
// goes on by itself once the statement ends.
void call_waiting_at_most(void (*flush)(const int* unit), unsigned milliseconds);

// What a descriptor is open on: when any of it changes, the unit was closed
// and opened again.
struct Identity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  int access = 0;  // the descriptor's access flags
  bool operator==(const Identity&) const = default;
};

// The identity of an open descriptor; false when it is not open.
bool identify(int fd, Identity& out);

// Whether the descriptor was opened for writing only.
bool write_only(const Identity& id);

// Whether the descriptor is open for writing and not for appending, so that
// a byte the run-time buffers for it lands where the unit stands.
bool writes_in_place(int fd);

// An unbuffered stream of the library's own on a duplicate of fd, with the
// descriptor's access; null on failure.
std::FILE* open_duplicate(int fd, const Identity& id);

// As open_duplicate, but on an opening of the file of its own, whose
// position is independent of fd's (for run-times that keep fd's position in
// mind); where the system cannot open one, a duplicate.
std::FILE* open_separate(int fd, const Identity& id);

// The name of the file open on a descriptor, as the system knows it.
std::string path_of(int fd);

// The lowest open descriptor on the named file (the same device and file)
// that skip does not hold; -1 when none is, or where descriptors cannot be
// listed.
int find_descriptor(const std::string& path, const std::set<int>& skip);

// The descriptor's position, or -1 where it cannot seek.
std::int64_t position(int fd);

// Puts a stream at a position from the start of its file; true when done.
bool set_stream_position(std::FILE* stream, std::int64_t pos);

// getc and putc on a stream, without taking its lock where the process has
// only the one thread (the C library's own calls make the same test, behind
// a call of their own).
int stream_getc(std::FILE* stream);
int stream_putc(int c, std::FILE* stream);

// A stream's position (its buffer counted), or -1 where it has none.
std::int64_t stream_position(std::FILE* stream);

// Puts a seekable stream's descriptor where the stream stands: its pending
// output written, what it has read ahead given back. Returns 0, or the
// errno value of a failed write.
int settle_stream(std::FILE* stream);

// Writes the system's buffers of the descriptor's file to the disk: 0, or
// the errno value of the failure. A descriptor with nothing to write to a
// disk (a terminal, a pipe) succeeds.
int commit(int fd);

}  // namespace rt::unit_files
