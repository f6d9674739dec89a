// Units: the host program's Fortran run-time units, and C streams that a C
// host program connects to unit numbers.
//
// The Fortran run-time owns its units and buffers them. Its own unit calls
// (the descriptor of a unit, flushing it, its position, setting its
// position) are found at run time, so that the library also loads in
// programs without that run-time. For each unit the library uses, it keeps
// a C stream of its own on a duplicate of the unit's descriptor, unbuffered,
// so that the stream, the descriptor and the file agree at every moment:
//
//   f_locatefd   the run-time writes out its buffer and drops its
//                read-ahead; the library's stream is put at the run-time's
//                position for the unit;
//   (the routine reads, writes or seeks through the stream or descriptor)
//   f_releasefd  the run-time's position for the unit is set to where the
//                descriptor now stands.
//
// So the run-time's next READ or WRITE continues exactly where the library's
// routines left the unit, and the library's routines start where the
// run-time's last statement ended. A C stream connected by the host program
// is treated alike where it can seek: flushed when located, so that its
// descriptor stands at its position, and put at its descriptor's position
// when released.
#include "rt/rt.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/error_map.h"
#include "platform/errors.h"
#include "platform/streams.h"
#include "rt/unit_files.h"

namespace rt {

namespace {

// The host Fortran run-time's unit calls (units and whence by reference).
struct HostUnits {
  int (*descriptor)(const int* unit);  // -1 when the unit is not open
  void (*flush)(const int* unit);
  std::int64_t (*tell)(const int* unit);
  void (*seek)(const int* unit, const std::int64_t* offset, const int* whence, int* status);
  // Byte I/O through the run-time's buffers (0, or -1 for the end of the
  // file, an error or a unit that is not open); may be missing.
  int (*getc)(const int* unit, char* c, std::size_t c_len);
  int (*putc)(const int* unit, const char* c, std::size_t c_len);
  // The run-time keeps each unit's position itself (reading and writing at
  // it, whatever its descriptor's offset), and may be unable to take a
  // position the library sets: registered procedures (see UnitCallbacks).
  bool own_positions = false;
  // The unit numbers the run-time connects to standard output and error
  // when the program starts.
  int output_units[2] = {6, 0};
};

// The procedures a run-time's module registered, and the library's own
// descriptors (its duplicates of units' descriptors), which a search by
// file name must pass over.
std::mutex registered_mutex;
UnitCallbacks registered{};
std::atomic<bool> have_registered{false};
std::mutex own_fds_mutex;
std::set<int> own_fds;

UnitCallbacks registered_callbacks() {
  std::lock_guard<std::mutex> lock(registered_mutex);
  return registered;
}

// The run-time's answer for a unit: open or not, its file's name, its
// position.
struct Answer {
  bool opened = false;
  bool byte_io = false;  // the run-time's byte calls serve the unit
  std::string name;
  std::int64_t position = -1;
};

Answer ask(int unit) {
  Answer a;
  UnitCallbacks c = registered_callbacks();
  if (c.query == nullptr) return a;
  std::int32_t u = unit, opened = 0, stream = 0;
  std::string name(4096, ' ');
  c.query(&u, &opened, &stream, name.data(), &a.position, name.size());
  a.opened = opened != 0;
  a.byte_io = stream != 0;
  name.erase(name.find_last_not_of(' ') + 1);
  a.name = std::move(name);
  return a;
}

int registered_descriptor(const int* unit) {
  Answer a = ask(*unit);
  if (!a.opened) return -1;
  if (a.name.empty()) {
    // The preconnected units have no name: standard input, output, error.
    switch (*unit) {
      case 5: return 0;
      case 6: return 1;
      case 0: return 2;
      default: return -1;
    }
  }
  std::set<int> skip;
  {
    std::lock_guard<std::mutex> lock(own_fds_mutex);
    skip = own_fds;
  }
  return unit_files::find_descriptor(a.name, skip);
}

void registered_flush(const int* unit) {
  UnitCallbacks c = registered_callbacks();
  std::int32_t u = *unit;
  if (c.flush) c.flush(&u);
}

std::int64_t registered_tell(const int* unit) { return ask(*unit).position; }

void registered_seek(const int* unit, const std::int64_t* offset, const int* /*whence: 0*/, int* status) {
  UnitCallbacks c = registered_callbacks();
  std::int32_t u = *unit, st = 1;
  if (c.seek) c.seek(&u, offset, &st);
  *status = st;
}

int registered_getc(const int* unit, char* byte, std::size_t /*byte_len: 1*/) {
  UnitCallbacks c = registered_callbacks();
  std::int32_t u = *unit, st = 1;
  if (c.getc) c.getc(&u, byte, &st);
  return st == 0 ? 0 : -1;
}

int registered_putc(const int* unit, const char* byte, std::size_t /*byte_len: 1*/) {
  UnitCallbacks c = registered_callbacks();
  std::int32_t u = *unit, st = 1;
  if (c.putc) c.putc(&u, byte, &st);
  return st == 0 ? 0 : -1;
}

const HostUnits kRegisteredUnits{registered_descriptor, registered_flush, registered_tell, registered_seek,
                                 registered_getc, registered_putc, true};

// The host run-time's own calls, looked up until they are found and then
// published once: any thread may read the published table without a lock.
// (A run-time loaded later is looked for on the next call.)
std::atomic<const HostUnits*> runtime_published{nullptr};

const HostUnits* runtime_units() {
  std::atomic<const HostUnits*>& published = runtime_published;
  if (const HostUnits* h = published.load(std::memory_order_acquire)) return h;
  static std::mutex lookup_mutex;
  static HostUnits found{};
  std::lock_guard<std::mutex> lock(lookup_mutex);
  if (const HostUnits* h = published.load(std::memory_order_relaxed)) return h;
  HostUnits h{};
  using unit_files::find_runtime_call;
  h.descriptor = reinterpret_cast<int (*)(const int*)>(find_runtime_call("_gfortran_fnum_i4"));
  h.flush = reinterpret_cast<void (*)(const int*)>(find_runtime_call("_gfortran_flush_i4"));
  h.tell = reinterpret_cast<std::int64_t (*)(const int*)>(find_runtime_call("_gfortran_ftell"));
  h.seek = reinterpret_cast<void (*)(const int*, const std::int64_t*, const int*, int*)>(
      find_runtime_call("_gfortran_fseek_sub"));
  h.getc = reinterpret_cast<int (*)(const int*, char*, std::size_t)>(find_runtime_call("_gfortran_fgetc"));
  h.putc = reinterpret_cast<int (*)(const int*, const char*, std::size_t)>(find_runtime_call("_gfortran_fputc"));
  if (!(h.descriptor && h.flush && h.tell && h.seek)) return nullptr;
  // The run-time takes other numbers for them from its environment.
  const char* names[2] = {"GFORTRAN_STDOUT_UNIT", "GFORTRAN_STDERR_UNIT"};
  for (int i = 0; i < 2; ++i) {
    const char* value = std::getenv(names[i]);
    char* end = nullptr;
    long n = value ? std::strtol(value, &end, 10) : -1;
    if (value && end != value && *end == '\0' && n >= 0 && n <= INT32_MAX) h.output_units[i] = static_cast<int>(n);
  }
  found = h;
  published.store(&found, std::memory_order_release);
  return &found;
}

const HostUnits* host_units() {
  if (const HostUnits* h = runtime_units()) return h;
  if (!have_registered.load(std::memory_order_acquire)) unit_files::reach_module_units();
  return have_registered.load(std::memory_order_acquire) ? &kRegisteredUnits : nullptr;
}

}  // namespace

void flush_all_units() {
  // The run-time's FLUSH without a unit flushes them all.
  using Flush = void (*)(const int* unit);
  if (auto flush = reinterpret_cast<Flush>(unit_files::find_runtime_call("_gfortran_flush_i4")))
    unit_files::call_waiting_at_most(flush, 200);
}

namespace {

enum class Owner { host_program, fortran_runtime };

struct Binding {
  Owner owner = Owner::host_program;
  std::FILE* stream = nullptr;
  std::string name;
  UnitRecord record{};
  // Units of the Fortran run-time: the run-time's descriptor and what it
  // was open on when the stream was made.
  int source_fd = -1;
  unit_files::Identity identity;
  bool seekable = false;
  // Open for writing only, or the process's standard output or error: the
  // run-time never reads ahead, so after its flush the descriptor stands
  // where its output ends, and its own position may count from where it
  // started rather than from the start of the file (standard output
  // redirected to a file that already held data). Such a unit follows the
  // descriptor, and the run-time's position is left alone.
  bool output_only = false;
  // Run-times that keep their own positions: where the run-time stood when
  // the library last handed the unit back (-1: not yet).
  std::int64_t host_position = -1;
  // Whether the run-time could not take that position: the library's own
  // stream is then ahead of it, until the program moves the unit.
  bool host_behind = false;
  // A C stream of the host program: the errno value of a write that failed
  // when the library wrote out its buffer, until it is reported.
  int write_error = 0;
};

// Notes a failed write of a host program's stream (the first one counts).
void note_write(Binding& b, int error) {
  if (b.write_error == 0) b.write_error = error;
}

std::mutex units_mutex;
std::map<int, Binding> units;
// How many units the host program's C streams hold: while none, no unit
// number can name one, and the direct calls need not look.
std::atomic<int> host_streams{0};

// The run-time's descriptor for a unit the direct calls may act on (one of
// the run-time's, on neither standard output nor error, no C stream of the
// host program connected to its number), or -1. A run-time that keeps its
// own positions acts through its statements: there, unless need_fd, the
// descriptor is not looked for, and any unit its byte calls serve gives 0.
int direct_descriptor(const HostUnits* h, int unit, bool need_fd) {
  if (h == nullptr || unit < 0) return -1;
  // A run-time that keeps its own positions acts directly on the units its
  // byte calls serve, unless the library moved such a unit where the
  // run-time could not follow and the program has not moved it since.
  if (h->own_positions) {
    Answer a = ask(unit);
    if (!a.opened || !a.byte_io) return -1;
    std::lock_guard<std::mutex> lock(units_mutex);
    auto it = units.find(unit);
    if (it != units.end() && it->second.host_behind && a.position == it->second.host_position) return -1;
    if (!need_fd && host_streams.load(std::memory_order_acquire) == 0) return 0;
  }
  if (host_streams.load(std::memory_order_acquire) != 0) {
    std::lock_guard<std::mutex> lock(units_mutex);
    auto it = units.find(unit);
    if (it != units.end() && it->second.owner == Owner::host_program) return -1;
  }
  // The run-time never closes the standard descriptors, so that no OPEN
  // puts a unit on one: only the numbers it connects to standard output
  // and error at start-up are asked for their descriptor, unless the
  // caller needs it.
  if (!need_fd && unit != h->output_units[0] && unit != h->output_units[1]) return 0;
  int fd = h->descriptor(&unit);
  return fd == 1 || fd == 2 ? -1 : fd;
}

// What the byte routines keep of the unit numbers below kTracked between
// calls (higher numbers are asked about every time).
constexpr int kTracked = 1024;
// Where the program's READ, OPEN and CLOSE statements pass through the
// library (noted once known): per unit, whether a READ began since the
// run-time last gave back what it read ahead, and how many OPEN and CLOSE
// statements named it.
std::atomic<int> statements_known{0};  // 0 not yet asked, 1 noted, 2 not
std::atomic<bool> read_ahead[kTracked];
std::atomic<std::uint32_t> connections[kTracked];
// Units whose descriptor the byte writes found open for writing in place,
// where statements are noted: the count of connections + 1 when it was
// found, which holds until an OPEN or CLOSE names the unit. 0: none.
std::atomic<std::int64_t> write_checked[kTracked];

bool statements_noted() {
  int known = statements_known.load(std::memory_order_acquire);
  if (known == 0) {
    known = unit_files::statements_noted() ? 1 : 2;
    statements_known.store(known, std::memory_order_release);
  }
  return known == 1;
}

void set_record(Binding& b, int descriptor) {
  b.record.file_name = b.name.c_str();
  b.record.file = reinterpret_cast<std::intptr_t>(b.stream);
  b.record.descriptor = descriptor;
}

void drop(std::map<int, Binding>::iterator it) {
  if (it->second.owner == Owner::fortran_runtime && it->second.stream) {
    {
      std::lock_guard<std::mutex> lock(own_fds_mutex);
      own_fds.erase(it->second.record.descriptor);
    }
    std::fclose(it->second.stream);
  }
  if (it->second.owner == Owner::host_program) host_streams.fetch_sub(1, std::memory_order_release);
  units.erase(it);
}

// Finds (or makes) the binding of an open unit of the Fortran run-time and
// hands the unit over to the library.
Binding* take_runtime_unit(int unit) {
  // The run-time's own calls do not take negative numbers (which no unit
  // the lookups report has).
  const HostUnits* h = unit >= 0 ? host_units() : nullptr;
  if (h == nullptr) return nullptr;
  int fd = h->descriptor(&unit);
  auto it = units.find(unit);
  unit_files::Identity id;
  if (fd < 0 || !unit_files::identify(fd, id)) {
    if (it != units.end()) drop(it);
    return nullptr;
  }
  if (it != units.end() && (it->second.source_fd != fd || !(it->second.identity == id))) {
    drop(it);  // the unit was closed and opened again
    it = units.end();
  }
  if (it == units.end()) {
    bool seekable = unit_files::position(fd) >= 0;
    // A run-time that keeps its own positions keeps the descriptor's in
    // mind too: the library's stream gets an opening of its own.
    std::FILE* stream = h->own_positions ? unit_files::open_separate(fd, id) : unit_files::open_duplicate(fd, id);
    if (stream == nullptr) return nullptr;
    Binding b;
    b.owner = Owner::fortran_runtime;
    b.stream = stream;
    b.name = unit_files::path_of(fd);
    b.source_fd = fd;
    b.identity = id;
    b.seekable = seekable;
    b.output_only = unit_files::write_only(id) || fd == 1 || fd == 2;
    it = units.emplace(unit, std::move(b)).first;
    set_record(it->second, plat::_fileno(stream));
    std::lock_guard<std::mutex> lock(own_fds_mutex);
    own_fds.insert(it->second.record.descriptor);
  }
  Binding& b = it->second;
  h->flush(&unit);
  if (b.seekable) {
    std::int64_t pos;
    if (h->own_positions) {
      // Where the run-time could not take the library's last position (a
      // sequential unit), it still stands where it stood then: the
      // library's descriptor keeps its place until the program's own READ
      // or WRITE moves the unit.
      pos = h->tell(&unit);
      if (pos == b.host_position) pos = unit_files::position(b.record.descriptor);
    } else {
      pos = b.output_only ? unit_files::position(fd) : h->tell(&unit);
    }
    if (pos >= 0) unit_files::set_stream_position(b.stream, pos);
  } else {
    std::clearerr(b.stream);
  }
  return &b;
}

// Gives the run-time the position the library's routines left the unit at.
void hand_back(int unit, Binding& b) {
  const HostUnits* h = host_units();
  if (h == nullptr || !b.seekable || (b.output_only && !h->own_positions)) return;
  // The stream is unbuffered: its descriptor's position is the unit's.
  std::int64_t offset = unit_files::position(b.record.descriptor);
  if (offset < 0) return;
  int whence = 0, status = 0;
  h->seek(&unit, &offset, &whence, &status);
  if (h->own_positions) {
    b.host_position = h->tell(&unit);
    b.host_behind = status != 0;
  }
}

}  // namespace

const UnitRecord* f_locatefd(int unit) {
  std::lock_guard<std::mutex> lock(units_mutex);
  auto it = units.find(unit);
  if (it != units.end() && it->second.owner == Owner::host_program) {
    // Pending output written, read-ahead given back: the descriptor stands
    // where the stream does.
    if (it->second.seekable) note_write(it->second, unit_files::settle_stream(it->second.stream));
    return &it->second.record;
  }
  Binding* b = take_runtime_unit(unit);
  return b ? &b->record : nullptr;
}

namespace {

// Hands a located unit back (see f_releasefd); the caller holds units_mutex.
void release_located(int unit, std::map<int, Binding>::iterator it) {
  std::FILE* stream = it->second.stream;
  if (it->second.owner == Owner::host_program) {
    if (!it->second.seekable) return;
    // The stream continues where the routine left the descriptor.
    note_write(it->second, unit_files::settle_stream(stream));
    std::int64_t pos = unit_files::position(plat::_fileno(stream));
    if (pos >= 0) unit_files::set_stream_position(stream, pos);
    return;
  }
  hand_back(unit, it->second);
  // Where an open file cannot be deleted or renamed, the library's stream
  // does not outlive the call that needed it.
  if (!unit_files::kStreamsOutliveCalls) drop(it);
}

}  // namespace

void f_releasefd(int unit) {
  std::lock_guard<std::mutex> lock(units_mutex);
  auto it = units.find(unit);
  if (it != units.end()) release_located(unit, it);
}

int release_unit(int unit) {
  std::lock_guard<std::mutex> lock(units_mutex);
  auto it = units.find(unit);
  if (it == units.end()) return plat::kEBADF;
  // The caller read or wrote through the stream as it liked (its own
  // buffer, a byte pushed back): its descriptor is put where it stands,
  // which is all a host program's own stream needs.
  int failed = 0;
  if (it->second.seekable) failed = unit_files::settle_stream(it->second.stream);
  int pending = std::exchange(it->second.write_error, 0);
  if (it->second.owner == Owner::fortran_runtime) release_located(unit, it);
  return failed != 0 ? failed : pending;
}

int f_flushfile(int unit, std::int32_t* status) {
  std::lock_guard<std::mutex> lock(units_mutex);
  int fd = -1;
  auto it = units.find(unit);
  if (it != units.end() && it->second.owner == Owner::host_program) {
    if (std::fflush(it->second.stream) != 0) note_write(it->second, plat::errno_of_host_call());
    if (int failed = std::exchange(it->second.write_error, 0)) {
      if (status) *status = failed;
      return 1;
    }
    fd = plat::_fileno(it->second.stream);
  } else if (const HostUnits* h = unit >= 0 ? host_units() : nullptr) {
    fd = h->descriptor(&unit);
    if (fd >= 0) h->flush(&unit);
  }
  if (fd < 0) {
    if (status) *status = plat::kEBADF;
    return 1;
  }
  if (int failed = unit_files::commit(fd)) {
    if (status) *status = failed;
    return 1;
  }
  if (status) *status = 0;
  return 0;
}

void register_unit_callbacks(const UnitCallbacks* callbacks) {
  std::lock_guard<std::mutex> lock(registered_mutex);
  bool complete = callbacks && callbacks->query && callbacks->flush && callbacks->seek && callbacks->getc &&
                  callbacks->putc;
  registered = complete ? *callbacks : UnitCallbacks{};
  have_registered.store(complete, std::memory_order_release);
}

bool host_units_known() { return host_units() != nullptr; }

const char* unreachable_unit(int unit) {
  if (unit < 0 || host_units() != &kRegisteredUnits || !ask(unit).opened) return nullptr;
  return "Logical unit is open, but its file cannot be reached: the name it was opened with no longer "
         "leads to it";
}

int take_write_error(int unit) {
  std::lock_guard<std::mutex> lock(units_mutex);
  auto it = units.find(unit);
  if (it == units.end()) return 0;
  return std::exchange(it->second.write_error, 0);
}

int connect_unit(int unit, std::FILE* stream, const char* name) {
  if (unit < 0 || stream == nullptr) return 22;
  std::lock_guard<std::mutex> lock(units_mutex);
  auto it = units.find(unit);
  if (it != units.end()) drop(it);
  Binding b;
  b.owner = Owner::host_program;
  b.stream = stream;
  b.name = name ? std::string(name) : unit_files::path_of(plat::_fileno(stream));
  b.seekable = unit_files::position(plat::_fileno(stream)) >= 0;
  it = units.emplace(unit, std::move(b)).first;
  set_record(it->second, plat::_fileno(stream));
  host_streams.fetch_add(1, std::memory_order_release);
  return 0;
}

int disconnect_unit(int unit) {
  std::lock_guard<std::mutex> lock(units_mutex);
  auto it = units.find(unit);
  if (it == units.end() || it->second.owner != Owner::host_program) return 9;
  drop(it);
  return 0;
}

// The run-time's byte calls drop what a formatted READ has read ahead
// without giving it back; asked for its position first, the run-time gives
// it back, and the unit has nothing read ahead. (A run-time that keeps its
// own positions reads and writes bytes through its statements, which
// continue a record a READ began.)
bool settled(const HostUnits* h, int unit) {
  if (h->own_positions) return true;
  if (unit < kTracked && statements_noted()) {
    // No READ since the last time: nothing read ahead. (Cleared before the
    // run-time is asked, so that a READ meanwhile sets it again.)
    if (!read_ahead[unit].load(std::memory_order_acquire) ||
        !read_ahead[unit].exchange(false, std::memory_order_acq_rel))
      return true;
    if (h->tell(&unit) >= 0) return true;
    read_ahead[unit].store(true, std::memory_order_release);
    return false;
  }
  return h->tell(&unit) >= 0;
}

// Whether a byte the run-time's call takes into its buffer reaches the
// unit's file: the unit settled, its descriptor open for writing and not
// for appending (as found since the last OPEN or CLOSE that named it, where
// statements are noted; found again on every call elsewhere).
bool writes_in_place(const HostUnits* h, int unit) {
  if (!settled(h, unit)) return false;
  std::atomic<std::int64_t>* checked = unit < kTracked && statements_noted() ? &write_checked[unit] : nullptr;
  std::int64_t mark = checked ? static_cast<std::int64_t>(connections[unit].load(std::memory_order_acquire)) + 1 : 0;
  if (checked && checked->load(std::memory_order_relaxed) == mark) return true;
  int fd = h->descriptor(&unit);
  if (fd < 0 || fd == 1 || fd == 2 || !unit_files::writes_in_place(fd)) return false;
  if (checked) checked->store(mark, std::memory_order_relaxed);
  return true;
}

// gfortran's own calls, for a unit the direct calls may act on with nothing
// more asked: its number below kTracked and neither standard output's nor
// error's, no C stream of the host program connected to any number, and,
// where settled, no READ since the run-time last gave back what it read
// ahead. Null otherwise: the caller takes the long way (which also finds the
// run-time's calls the first time).
inline __attribute__((always_inline)) const HostUnits* plain_unit(int unit, bool settled) {
  const HostUnits* h = runtime_published.load(std::memory_order_acquire);
  if (h == nullptr || static_cast<unsigned>(unit) >= static_cast<unsigned>(kTracked) ||
      unit == h->output_units[0] || unit == h->output_units[1] ||
      host_streams.load(std::memory_order_acquire) != 0)
    return nullptr;
  if (settled && (statements_known.load(std::memory_order_acquire) != 1 ||
                  read_ahead[unit].load(std::memory_order_acquire)))
    return nullptr;
  return h;
}

void note_read_statement(int unit) {
  if (unit >= 0 && unit < kTracked) read_ahead[unit].store(true, std::memory_order_release);
}

void note_connection_change(int unit) {
  if (unit >= 0 && unit < kTracked) {
    connections[unit].fetch_add(1, std::memory_order_acq_rel);
    read_ahead[unit].store(true, std::memory_order_release);
  }
}

namespace {

// The byte calls' ways for a unit that plain_unit does not let through
// (kept out of line, so that the plain way stays short).
[[gnu::noinline]] int getc_asking(int unit, char* byte) {
  const HostUnits* h = host_units();
  if (h == nullptr || h->getc == nullptr || direct_descriptor(h, unit, false) < 0 || !settled(h, unit))
    return kNotDirect;
  char c;
  return h->getc(&unit, &c, 1) == 0 ? (*byte = c, 0) : kNotDirect;
}

[[gnu::noinline]] int putc_asking(int unit, char byte) {
  const HostUnits* h = host_units();
  if (h == nullptr || h->putc == nullptr || direct_descriptor(h, unit, false) < 0) return kNotDirect;
  // A run-time acting through its statements checks the unit's access for
  // itself.
  if (h->own_positions) return h->putc(&unit, &byte, 1) == 0 ? 0 : kNotDirect;
  // The run-time's call takes the byte into its buffer whatever the unit's
  // access: only a descriptor open for writing, and not for appending, goes
  // direct.
  if (!writes_in_place(h, unit)) return kNotDirect;
  return h->putc(&unit, &byte, 1) == 0 ? 0 : kNotDirect;
}

}  // namespace

int direct_getc(int unit, char* byte) {
  const HostUnits* h = plain_unit(unit, true);
  if (h == nullptr || h->getc == nullptr) return getc_asking(unit, byte);
  char c;
  return h->getc(&unit, &c, 1) == 0 ? (*byte = c, 0) : kNotDirect;
}

int direct_putc(int unit, char byte) {
  // Checked for writing since the last OPEN or CLOSE that named it.
  const HostUnits* h = plain_unit(unit, true);
  if (h == nullptr || h->putc == nullptr ||
      write_checked[unit].load(std::memory_order_relaxed) !=
          static_cast<std::int64_t>(connections[unit].load(std::memory_order_acquire)) + 1)
    return putc_asking(unit, byte);
  return h->putc(&unit, &byte, 1) == 0 ? 0 : kNotDirect;
}

std::int64_t direct_tell(int unit) {
  const HostUnits* h = plain_unit(unit, false);
  if (h == nullptr) {
    h = host_units();
    if (direct_descriptor(h, unit, false) < 0) return kNotDirect;
  }
  std::int64_t pos = h->tell(&unit);
  return pos >= 0 ? pos : kNotDirect;
}

int direct_seek(int unit, std::int64_t position) {
  if (position < 0) return kNotDirect;
  // The run-time's seek leaves what a formatted READ read ahead in its
  // buffer, where the next READ would take it: given back first (settled).
  const HostUnits* h = plain_unit(unit, true);
  if (h == nullptr) {
    h = host_units();
    if (direct_descriptor(h, unit, false) < 0 || !settled(h, unit)) return kNotDirect;
  }
  int whence = 0, status = 0;
  h->seek(&unit, &position, &whence, &status);
  return status == 0 ? 0 : kNotDirect;
}

int flushed_descriptor(int unit) {
  const HostUnits* h = host_units();
  int fd = direct_descriptor(h, unit, true);
  if (fd < 0) return kNotDirect;
  h->flush(&unit);
  return fd;
}

}  // namespace rt
