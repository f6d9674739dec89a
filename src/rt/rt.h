// The companion Fortran run-time interface: everything this library asks of
// the host program's Fortran run-time (its command line, STOP and exit,
// message texts, string operations, units and array storage) and of its
// intrinsics library (a clock, array creation). No other code knows how the
// host's run-time works.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "dravport.h"

namespace rt {

// ---- command line -----------------------------------------------------
// The program's arguments as the process received them, entry 0 the command
// name. Ready before the host program's main runs. An entry may be null.
int xargc();
char* const* xargv();
// Both at once.
struct Arguments {
  int argc;
  char* const* argv;
};
Arguments arguments();

// Replaces the argument vector that xargc/xargv report (the vector is not
// copied and must outlive its use). For hosts that hand the program a
// vector of their own, and for tests.
void set_arguments(int argc, char* const* argv);

// ---- ending the process -----------------------------------------------
// STOP processing: ends the process through its normal exit, so that output
// written earlier through Fortran units and C streams is not lost.
void f_stop(int code, int flag);
// Ends the process with the status read through the address.
void f_exitcode(const std::int32_t* status);

// ---- messages ---------------------------------------------------------
// Writes the run-time's message for an error number 101..214 as a
// zero-terminated text of at most 95 bytes into a 96-byte buffer; returns 0
// when it has one, nonzero otherwise (the buffer is then left alone).
int f_fiomess(int number, char* buffer96);

// ---- units --------------------------------------------------------------
// What the library reads of a unit: its file name, its file value (the
// address of the unit's C stream, a std::FILE*) and its C descriptor.
struct UnitRecord {
  const char* file_name;   // zero-terminated
  std::intptr_t file;      // the unit's file value
  int descriptor;          // the descriptor of the unit's file
};
// The record of an open unit, or null when no unit of that number is open.
// For a unit of the host's Fortran run-time it also hands the unit over to
// the library: the run-time's buffered output is written out, its read-ahead
// dropped, and the stream and descriptor stand at the unit's position. The
// record stays valid until the unit is closed or disconnected.
const UnitRecord* f_locatefd(int unit);
// Hands a unit located with f_locatefd back to the host's run-time, at the
// position the library's reads, writes and seeks left it. Every routine that
// acts on a unit calls it when done; nothing happens for a unit that is not
// open.
void f_releasefd(int unit);
// f_releasefd for a caller that read or wrote through the record's stream
// itself: the stream's own pending output written and what it read ahead
// given back first. Returns 0, the errno value of a write that failed, or
// 9 (EBADF) when no unit of that number was located.
int release_unit(int unit);
// Flushes the unit's data and commits it to the disk; returns 0 when done,
// nonzero for a unit that is not open or whose commit failed (*status then
// holds the errno value, 9 for a unit that is not open). The status cell is
// not read.
int f_flushfile(int unit, std::int32_t* status);

// Units of a Fortran run-time that the library cannot call by name (one
// linked into the program statically, as flang's is): the module dravport,
// compiled by the program's own compiler, hands over procedures of its own
// that ask the run-time through Fortran statements. Used where the
// run-time's own unit calls are not found.
//
// What kind of unit a unit is: its access and form, and the actions it is
// open for.
inline constexpr std::int32_t kUnitOther = 0;
inline constexpr std::int32_t kUnitStream = 1;                // unformatted stream
inline constexpr std::int32_t kUnitFormattedSequential = 2;
inline constexpr std::int32_t kUnitFormattedStream = 3;
inline constexpr std::int32_t kUnitUnformattedSequential = 4;
inline constexpr std::int32_t kUnitDirect = 5;
inline constexpr std::int32_t kUnitAccessForm = 15;           // the bits of the above
inline constexpr std::int32_t kUnitReads = 16;
inline constexpr std::int32_t kUnitWrites = 32;
struct UnitCallbacks {
  // Whether the unit is open (nonzero), its kind, its file's name
  // (blank-padded; blank for the preconnected units and scratch files) and
  // its position in bytes from the start of the file (-1 when the run-time
  // does not say).
  void (*query)(const std::int32_t* unit, std::int32_t* opened, std::int32_t* kind, char* name,
                std::int64_t* position, std::size_t name_len);
  // Writes out the run-time's buffered output for the unit.
  void (*flush)(const std::int32_t* unit);
  // The unit's position in bytes from the start of its file (-1 when the
  // run-time does not say).
  void (*tell)(const std::int32_t* unit, std::int64_t* position);
  // Puts a unit of the kind query told at a position in bytes from the
  // start of its file: *status 0 when done, 1 where the unit cannot stand
  // there (it stays where it was), another value where no statement puts
  // such a unit anywhere.
  void (*seek)(const std::int32_t* unit, const std::int32_t* kind, const std::int64_t* position,
               std::int32_t* status);
  // A byte read or written at the unit's position by a statement for its
  // kind: *status 0 when done, -1 at the end of the file, else the
  // statement's error.
  void (*getc)(const std::int32_t* unit, const std::int32_t* kind, char* byte, std::int32_t* status);
  void (*putc)(const std::int32_t* unit, const std::int32_t* kind, const char* byte, std::int32_t* status);
};
// Takes the procedures (all six, or none: null forgets them).
void register_unit_callbacks(const UnitCallbacks* callbacks);
// Whether the units of the program's Fortran run-time can be found: its own
// unit calls, or registered procedures.
bool host_units_known();
// Why f_locatefd finds no record for a unit that the run-time has open (a
// run-time reached through registered procedures, whose unit's file its
// name no longer leads to): a text for the reporter; null for a unit that
// is simply not open.
const char* unreachable_unit(int unit);
// The errno value of a write of a unit's C stream that failed when the
// library wrote out the stream's buffer (a host program's stream, on a full
// device), or 0; reported once.
int take_write_error(int unit);

// Writes out the buffered output of every unit, before a child process
// starts: the connected C streams' and gfortran's (waiting a while at most:
// the caller may be inside an output statement). Nothing of a run-time
// reached through the module's procedures, whose statements cannot run
// inside another.
void flush_all_units();
// FLUSH without a unit: as flush_all_units, and under a run-time reached
// through the module's procedures, standard output and error and every
// unit the routines have used.
void flush_every_unit();

// Writes out the unit's data and commits it to the disk: 0, the errno value
// of the failure, or kUnitNotOpen (the unit is not open, or is open but its
// file cannot be reached).
inline constexpr int kUnitNotOpen = -1;
int commit_unit(int unit);

// Connects a C stream of the host program to a unit number, ahead of any
// unit of the host's Fortran run-time with that number; name is the file
// name reported for it (copied; null: the name of the stream's file).
// Returns 0, or 22 for a negative unit or a null stream.
int connect_unit(int unit, std::FILE* stream, const char* name);
// Undoes connect_unit; returns 0, or 9 when the unit was not connected.
int disconnect_unit(int unit);

// Notices of the program's statements, where they pass through the library
// (see unit_files::statements_noted): a READ began on the unit (the run-time
// may read ahead of it); an OPEN or CLOSE names the unit (what the number
// stands for may change). Any unit number; lock-free.
void note_read_statement(int unit);
void note_connection_change(int unit);

// The direct calls: a byte or a position through the run-time's own
// buffered calls, without handing the unit over (which costs several system
// calls, most of the work for one byte). They act only on units of the
// host's run-time that are open, are on neither standard output nor error
// (whose positions the library counts from the start of the file) and have
// no C stream of the host program connected to their numbers; for any
// other unit, and whenever the run-time's call fails, they return
// kNotDirect having done nothing, and the caller hands the unit over as
// usual (which also reports the failure).
inline constexpr int kNotDirect = -2;
// direct_getc at the end of the file.
inline constexpr int kEndOfFile = -1;
// direct_seek for a unit that cannot stand at the position (a sequential
// unit where no record starts there, or open for writing only): the unit
// stays where it was, and no other way puts it there.
inline constexpr int kSeekRefused = -3;
// 0 with the next byte in *byte, or kEndOfFile.
int direct_getc(int unit, char* byte);
// 0 when the byte was written (units open for writing, not appending).
int direct_putc(int unit, char byte);
// The unit's position in bytes from the start of its file.
std::int64_t direct_tell(int unit);
// 0 when the unit was put at the position (>= 0) from the start of its file.
int direct_seek(int unit, std::int64_t position);
// The unit's descriptor, the run-time's pending output written to it.
int flushed_descriptor(int unit);

// ---- strings ------------------------------------------------------------
// Splits subject at the first occurrence of separator: returns 0 and stores
// the text before it in before and the text after it in after when the
// separator occurs, nonzero otherwise. before and after must each have room
// for strlen(subject) + 1 bytes.
int s_resolve(const char* subject, char* before, const char* separator, char* after);
// The concatenation of a and b in storage of the run-time's; the caller
// copies it at once and never frees it. Valid until the next call on the
// same thread.
const char* s_concat(const char* a, const char* b);

// ---- arrays ---------------------------------------------------------------
// Array arguments and array results cross the boundary as the host
// run-time's array descriptor (dravport_array in the public header: the
// layout differs by target). These calls read and fill one, so that
// nothing else depends on its layout.

// What a descriptor describes.
struct ArrayShape {
  void* base;                  // the first element
  std::ptrdiff_t lower, upper; // bounds
  std::size_t element_length;  // bytes per element
  bool contiguous;             // the elements lie one after another
};
ArrayShape shape_of(const dravport_array& d);

inline constexpr std::int8_t kTypeInteger = 1;
inline constexpr std::int8_t kTypeDerived = 5;

// Sets the fields a result array is created from: lower bound 1, upper
// bound count, the element length, and the element type (kType...).
void describe_result(dravport_array* d, std::size_t element_length, std::size_t count, std::int8_t type);

// Allocates zero-filled storage with malloc for (upper - lower + 1)
// elements of the element length that describe_result set (the caller's
// Fortran code may free it with free) and completes the descriptor: the
// storage's address, a rank-1 array of stride 1 in one contiguous run,
// lower bound kept. Returns 0 on success, nonzero (no storage) when there
// is no memory.
int f90_CreateArrayM(dravport_array* descriptor);
// Releases storage that f90_CreateArrayM provided.
void f90_freespace(void* storage);

// ---- clock ---------------------------------------------------------------
// Seconds on a monotonic high-resolution clock with an arbitrary origin.
double dclock();

}  // namespace rt
