// One interface, one back-end per owner of units: the units of gfortran's
// run-time (its own calls, found by name), the units of a run-time reached
// through the module's procedures (flang's, linked into the program), and
// C streams that the host program connects to unit numbers. The routines in
// units.cpp find a unit's owner once and call it directly: a C stream
// connected to the number first, then the program's Fortran run-time,
// which is found once for the process.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/errors.h"
#include "rt/rt.h"
#include "rt/unit_files.h"

namespace rt::units {

// What a short way gives for the end of the file (FGETC's -1).
inline constexpr int kEndOfFile = -1;

class Backend {
 public:
  // Hands the unit over to the library: its record, or null when this owner
  // has no unit of that number open. The owner's buffered output is written
  // out, what it read ahead given back, and the record's stream and
  // descriptor stand at the unit's position.
  virtual const UnitRecord* locate(int unit) = 0;
  // Hands a located unit back at the position the library left it.
  virtual void release(int unit) = 0;
  // release for a caller that read or wrote through the record's stream
  // itself: 0, the errno value of a write that failed, or EBADF when the
  // unit was not located.
  virtual int release_used(int unit) = 0;
  // Writes out the unit's data and commits it to the disk: 0, the errno
  // value of the failure, or kUnitNotOpen.
  virtual int commit(int unit) = 0;
  // The errno value of a write of the unit's stream that failed when the
  // library wrote out its buffer, reported once; 0 when none did.
  virtual int take_write_error(int unit) = 0;
  // Why a unit that the owner has open cannot be reached (a text for the
  // reporter), or null.
  virtual const char* unreachable(int unit) = 0;

  // The short ways, without handing the unit over: kNotDirect when they do
  // not serve the unit (the caller then takes the long way, which also
  // reports a failure).
  virtual int getc(int unit, char* byte) = 0;  // 0, or kEndOfFile
  virtual int putc(int unit, char byte) = 0;   // 0
  virtual std::int64_t tell(int unit) = 0;     // the position
  virtual int seek(int unit, std::int64_t position) = 0;  // 0 when put there
  // The unit's descriptor, its pending output written to it.
  virtual int flushed_descriptor(int unit) = 0;

  // Writes out the buffered output of every unit the owner has (see
  // flush_every_unit).
  virtual void flush_all() = 0;

 protected:
  ~Backend() = default;
};

// The owners. Each is made on first use and lives as long as the process.
// C streams the host program connected (connect_unit).
Backend& connected_streams();

// The streams connected now, for the short ways: a table of fixed room
// read without a lock, under a sequence count that is odd while a
// connection changes (a reader that saw it change reads again). Streams
// beyond its room are found under the connections' lock.
struct ConnectedTable {
  static constexpr int kRoom = 32;
  std::atomic<std::uint32_t> sequence{0};
  std::atomic<int> count{0};
  std::atomic<bool> overflow{false};
  std::atomic<int> units[kRoom];
  std::atomic<std::FILE*> streams[kRoom];
};
extern ConnectedTable connected_table;
// A stream connected beyond the table's room, or null.
std::FILE* connected_beyond_table(int unit);

// The stream connected to the unit number, or null.
inline std::FILE* connected_stream(int unit) {
  ConnectedTable& t = connected_table;
  for (;;) {
    std::uint32_t before = t.sequence.load(std::memory_order_acquire);
    if (before == 0) return nullptr;  // nothing connected ever
    if (before & 1) continue;         // changing now
    int n = t.count.load(std::memory_order_relaxed);
    std::FILE* found = nullptr;
    for (int i = 0; i < n; ++i)
      if (t.units[i].load(std::memory_order_relaxed) == unit) {
        found = t.streams[i].load(std::memory_order_relaxed);
        break;
      }
    bool overflow = t.overflow.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (t.sequence.load(std::memory_order_relaxed) != before) continue;
    return found || !overflow ? found : connected_beyond_table(unit);
  }
}

// The short ways on a connected stream: the stream's own calls, through its
// buffer (see Backend).
int stream_getc(std::FILE* stream, char* byte);
int stream_putc(std::FILE* stream, char byte);
std::int64_t stream_tell(std::FILE* stream);
int stream_seek(std::FILE* stream, std::int64_t position);
// gfortran's units, where its run-time is in the process (looked for once);
// null elsewhere.
Backend* gfortran_units();
// Its short ways without a virtual call, for the dispatcher once it has
// found that gfortran_units() owns the unit (the bounds against gfortran's
// own routines leave no room for more).
int gfortran_getc(int unit, char* byte);
int gfortran_putc(int unit, char byte);
std::int64_t gfortran_tell(int unit);
int gfortran_seek(int unit, std::int64_t position);
// The units of a run-time reached through the procedures the module
// registered; null until it registers them (asking the program's copy of
// the module to, once, where the library can reach it).
Backend* module_units();

// The library's own unbuffered streams on units of a Fortran run-time: one
// per unit, made when a routine first hands the unit over, made again when
// the unit was closed and opened again (another descriptor, or the same
// number on another file), and dropped when the unit is found closed.
struct Held {
  std::FILE* stream = nullptr;
  std::string name;
  UnitRecord record{};
  int source_fd = -1;  // the run-time's descriptor
  unit_files::Identity identity;
  bool seekable = false;
  // Open for writing only, or the process's standard output or error: the
  // run-time never reads ahead, so after its flush the descriptor stands
  // where its output ends, and the run-time's own position may count from
  // where it started rather than from the start of the file (standard
  // output redirected to a file that already held data). Such a unit
  // follows the descriptor.
  bool output_only = false;
  // Run-times that keep their own positions: where the run-time stood when
  // the library last handed the unit back (-1: not yet), and whether it
  // could not take the library's position there, so that the library's
  // stream is ahead of it until the program moves the unit.
  std::int64_t host_position = -1;
  bool host_behind = false;
};

class HeldStreams {
 public:
  // Guards the streams; no call into a Fortran run-time is made under it.
  std::mutex mutex;

  // The unit's stream for the run-time's descriptor fd, made anew where the
  // unit is on another file than when it was made; separate: an opening of
  // the file of its own, whose position is independent of fd's. Null (and
  // anything held for the unit dropped) when fd is not open or no stream
  // can be made.
  Held* hold(int unit, int fd, bool separate);
  // The unit's stream, or null.
  Held* find(int unit);
  // Drops the unit's stream.
  void drop(int unit);
  // Puts the descriptor of the unit's stream where the stream stands, for a
  // caller that used the stream itself (see Backend::release_used): 0, the
  // errno value of a write that failed, or kNotHeld. Takes the lock.
  static constexpr int kNotHeld = -1;
  int settle(int unit);
  // The library's own descriptors, which a search for a unit's descriptor
  // by its file passes over.
  std::set<int> own_descriptors();
  // Every unit number held.
  std::set<int> units();

 private:
  std::map<int, Held> held_;
};

// The back-end of a Fortran run-time, whose long way goes through streams
// of the library's own.
class RuntimeBackend : public Backend {
 public:
  int release_used(int unit) final {
    // The caller read or wrote through the stream as it liked (its own
    // buffer, a byte pushed back): its descriptor is put where it stands.
    int failed = held_.settle(unit);
    if (failed == HeldStreams::kNotHeld) return plat::kEBADF;
    release(unit);
    return failed;
  }

 protected:
  ~RuntimeBackend() = default;
  HeldStreams held_;
};

// A unit number's slot in the tables that the gfortran back-end keeps for
// the numbers from -kTrackedBelow to kTracked - 1, or -1 for others. The
// numbers NEWUNIT= gives are negative.
inline constexpr int kTracked = 1024;
inline constexpr int kTrackedBelow = 1024;
inline int slot_of(int unit) {
  return unit >= -kTrackedBelow && unit < kTracked ? unit + kTrackedBelow : -1;
}
inline constexpr int kSlots = kTracked + kTrackedBelow;

}  // namespace rt::units
