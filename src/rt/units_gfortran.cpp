// The units of gfortran's run-time, through its own unit calls, which are
// found by name once for the process (the library also loads in programs
// without that run-time).
//
// The short ways are the run-time's own byte and position calls, which keep
// the unit where the run-time has it at no cost of system calls. The long
// way hands the unit over: the library keeps a C stream of its own on a
// duplicate of the unit's descriptor, unbuffered, so that the stream, the
// descriptor and the file agree at every moment; the run-time writes out
// its buffer and drops its read-ahead when the unit is located, and takes
// the descriptor's position when it is released.
#include <atomic>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/environment.h"
#include "platform/errors.h"
#include "rt/rt.h"
#include "rt/unit_backend.h"

namespace rt::units {

namespace {

// The run-time's unit calls (units and whence by reference).
struct Calls {
  int (*descriptor)(const int* unit);  // -1 when the unit is not open
  void (*flush)(const int* unit);      // every unit for null
  std::int64_t (*tell)(const int* unit);
  void (*seek)(const int* unit, const std::int64_t* offset, const int* whence, int* status);
  // Byte I/O through the run-time's buffers (0, or -1 for the end of the
  // file, an error or a unit that is not open); may be missing.
  int (*getc)(const int* unit, char* c, std::size_t c_len);
  int (*putc)(const int* unit, const char* c, std::size_t c_len);
  // The unit numbers the run-time connects to standard output and error
  // when the program starts.
  int output_units[2] = {6, 0};
};

// Where the program's READ, OPEN and CLOSE statements pass through the
// library (noted once known): per unit number of the tracked range,
// whether a READ began since the run-time last gave back what it read
// ahead, and how many OPEN and CLOSE statements named it. Filled from the
// start, before any unit routine runs.
std::atomic<int> statements_known{0};  // 0 not yet asked, 1 noted, 2 not
std::atomic<bool> read_ahead[kSlots];
std::atomic<std::uint32_t> connections[kSlots];
// Units whose descriptor the byte writes found open for writing in place,
// where statements are noted: the count of connections + 1 when it was
// found, which holds until an OPEN or CLOSE names the unit. 0: none.
std::atomic<std::int64_t> write_checked[kSlots];

bool statements_noted() {
  int known = statements_known.load(std::memory_order_acquire);
  if (known == 0) {
    known = unit_files::statements_noted() ? 1 : 2;
    statements_known.store(known, std::memory_order_release);
  }
  return known == 1;
}

class GfortranUnits final : public RuntimeBackend {
 public:
  explicit GfortranUnits(const Calls& calls) : c_(calls) {}

  const UnitRecord* locate(int unit) override {
    // The run-time is asked before the lock is taken: it takes its own.
    int fd = reserved(unit) ? -1 : c_.descriptor(&unit);
    std::int64_t host = -1;
    if (fd >= 0) {
      c_.flush(&unit);
      host = c_.tell(&unit);
    }
    std::lock_guard<std::mutex> lock(held_.mutex);
    Held* h = held_.hold(unit, fd, false);
    if (h == nullptr) return nullptr;
    if (h->seekable) {
      std::int64_t pos = h->output_only ? unit_files::position(fd) : host;
      if (pos >= 0) unit_files::set_stream_position(h->stream, pos);
    } else {
      std::clearerr(h->stream);
    }
    return &h->record;
  }

  void release(int unit) override { hand_back(unit); }

  int commit(int unit) override {
    int fd = reserved(unit) ? -1 : c_.descriptor(&unit);
    if (fd < 0) return kUnitNotOpen;
    c_.flush(&unit);
    return unit_files::commit(fd);
  }

  int take_write_error(int) override { return 0; }
  const char* unreachable(int) override { return nullptr; }

  // The short ways: the run-time's call straight away where the unit is
  // plain (the common case, kept short), else after asking (out of line).
  // The dispatcher calls the plain ones without a virtual call (below).
  int getc(int unit, char* byte) override { return plain_getc(unit, byte); }
  int putc(int unit, char byte) override { return plain_putc(unit, byte); }
  std::int64_t tell(int unit) override { return plain_tell(unit); }
  int seek(int unit, std::int64_t position) override { return plain_seek(unit, position); }

  int plain_getc(int unit, char* byte) {
    if (!plain(unit, true) || c_.getc == nullptr) return getc_asking(unit, byte);
    char c;
    return c_.getc(&unit, &c, 1) == 0 ? (*byte = c, 0) : kNotDirect;
  }

  int plain_putc(int unit, char byte) {
    // The run-time's call takes the byte into its buffer whatever the
    // unit's access: only a descriptor open for writing, and not for
    // appending, goes direct (checked since the last OPEN or CLOSE that
    // named the unit, where statements are noted).
    if (!plain(unit, true) || c_.putc == nullptr || !write_checked_now(unit)) return putc_asking(unit, byte);
    return c_.putc(&unit, &byte, 1) == 0 ? 0 : kNotDirect;
  }

  std::int64_t plain_tell(int unit) {
    if (!plain(unit, false)) return tell_asking(unit);
    std::int64_t pos = c_.tell(&unit);
    return pos >= 0 ? pos : kNotDirect;
  }

  int plain_seek(int unit, std::int64_t position) {
    // The run-time's seek leaves what a formatted READ read ahead in its
    // buffer, where the next READ would take it: given back first.
    if (!plain(unit, true)) return seek_asking(unit, position);
    int whence = 0, status = 0;
    c_.seek(&unit, &position, &whence, &status);
    return status == 0 ? 0 : kNotDirect;
  }

  int flushed_descriptor(int unit) override {
    int fd = direct_descriptor(unit, true);
    if (fd < 0) return kNotDirect;
    c_.flush(&unit);
    return fd;
  }

  void flush_all() override {
    // Waited for a while only: an output statement of the caller's may hold
    // a unit (a function in its I/O list).
    unit_files::call_waiting_at_most(c_.flush, 200);
  }

 private:
  // Gives the run-time the position the library's routines left the unit
  // at (outside the lock).
  void hand_back(int unit) {
    std::int64_t offset = -1;
    {
      std::lock_guard<std::mutex> lock(held_.mutex);
      Held* h = held_.find(unit);
      if (h == nullptr) return;
      // The stream is unbuffered: its descriptor's position is the unit's.
      if (h->seekable && !h->output_only) offset = unit_files::position(h->record.descriptor);
      // Where an open file cannot be deleted or renamed, the library's
      // stream does not outlive the call that needed it.
      if (!unit_files::kStreamsOutliveCalls) held_.drop(unit);
    }
    if (offset < 0) return;
    int whence = 0, status = 0;
    c_.seek(&unit, &offset, &whence, &status);
  }

  [[gnu::noinline]] int getc_asking(int unit, char* byte) {
    if (c_.getc == nullptr || direct_descriptor(unit, false) < 0 || !settled(unit)) return kNotDirect;
    char c;
    return c_.getc(&unit, &c, 1) == 0 ? (*byte = c, 0) : kNotDirect;
  }

  [[gnu::noinline]] int putc_asking(int unit, char byte) {
    if (c_.putc == nullptr || direct_descriptor(unit, false) < 0 || !writes_in_place(unit)) return kNotDirect;
    return c_.putc(&unit, &byte, 1) == 0 ? 0 : kNotDirect;
  }

  [[gnu::noinline]] std::int64_t tell_asking(int unit) {
    if (direct_descriptor(unit, false) < 0) return kNotDirect;
    std::int64_t pos = c_.tell(&unit);
    return pos >= 0 ? pos : kNotDirect;
  }

  [[gnu::noinline]] int seek_asking(int unit, std::int64_t position) {
    if (direct_descriptor(unit, false) < 0 || !settled(unit)) return kNotDirect;
    int whence = 0, status = 0;
    c_.seek(&unit, &position, &whence, &status);
    return status == 0 ? 0 : kNotDirect;
  }

  // Whether the unit's descriptor was found open for writing in place since
  // the last OPEN or CLOSE that named it (plain units only).
  static bool write_checked_now(int unit) {
    int s = slot_of(unit);
    return write_checked[s].load(std::memory_order_relaxed) ==
           static_cast<std::int64_t>(connections[s].load(std::memory_order_acquire)) + 1;
  }

  bool output_unit(int unit) const { return unit == c_.output_units[0] || unit == c_.output_units[1]; }

  // The numbers the run-time keeps for itself, below those NEWUNIT= gives
  // (from -10 down): no unit has one, and its calls fail on them.
  static bool reserved(int unit) { return unit < 0 && unit > -10; }

  // Whether the short ways may act on the unit with nothing more asked: its
  // number tracked and neither standard output's nor error's, and, where
  // settled, no READ since the run-time last gave back what it read ahead.
  bool plain(int unit, bool settled) const {
    int s = slot_of(unit);
    if (s < 0 || output_unit(unit) || reserved(unit)) return false;
    return !settled || (statements_known.load(std::memory_order_acquire) == 1 &&
                        !read_ahead[s].load(std::memory_order_acquire));
  }

  // The run-time's descriptor for a unit the short ways may act on (on
  // neither standard output nor error), or -1. The run-time never closes
  // the standard descriptors, so that no OPEN puts a unit on one: only the
  // numbers it connects to standard output and error at start-up are asked
  // for their descriptor, unless the caller needs it (0 then).
  int direct_descriptor(int unit, bool need_fd) const {
    if (reserved(unit)) return -1;
    if (!need_fd && !output_unit(unit)) return 0;
    int fd = c_.descriptor(&unit);
    return fd == 1 || fd == 2 ? -1 : fd;
  }

  // The run-time's byte calls drop what a formatted READ has read ahead
  // without giving it back; asked for its position first, the run-time
  // gives it back, and the unit has nothing read ahead.
  bool settled(int unit) const {
    int s = slot_of(unit);
    if (s >= 0 && statements_noted()) {
      // No READ since the last time: nothing read ahead. (Cleared before
      // the run-time is asked, so that a READ meanwhile sets it again.)
      if (!read_ahead[s].load(std::memory_order_acquire) || !read_ahead[s].exchange(false, std::memory_order_acq_rel))
        return true;
      if (c_.tell(&unit) >= 0) return true;
      read_ahead[s].store(true, std::memory_order_release);
      return false;
    }
    return c_.tell(&unit) >= 0;
  }

  // Whether a byte the run-time's call takes into its buffer reaches the
  // unit's file: the unit settled, its descriptor open for writing and not
  // for appending (as found since the last OPEN or CLOSE that named it,
  // where statements are noted; found again on every call elsewhere).
  bool writes_in_place(int unit) const {
    if (!settled(unit)) return false;
    int s = slot_of(unit);
    std::atomic<std::int64_t>* checked = s >= 0 && statements_noted() ? &write_checked[s] : nullptr;
    std::int64_t mark = checked ? static_cast<std::int64_t>(connections[s].load(std::memory_order_acquire)) + 1 : 0;
    if (checked && checked->load(std::memory_order_relaxed) == mark) return true;
    int fd = c_.descriptor(&unit);
    if (fd < 0 || fd == 1 || fd == 2 || !unit_files::writes_in_place(fd)) return false;
    if (checked) checked->store(mark, std::memory_order_relaxed);
    return true;
  }

  const Calls c_;
};

// The unit number the run-time takes from its environment for standard
// output or error, where the variable holds one.
void read_output_unit(const char* variable, int& unit) {
  char value[32];
  std::size_t required = 0;
  if (plat::getenv_s(&required, value, sizeof value, variable) != 0 || required == 0) return;
  char* end = nullptr;
  long n = std::strtol(value, &end, 10);
  if (end != value && *end == '\0' && n >= 0 && n <= INT32_MAX) unit = static_cast<int>(n);
}

template <typename T>
T call(const char* name) {
  return reinterpret_cast<T>(unit_files::find_runtime_call(name));
}

GfortranUnits* find_gfortran() {
  Calls c;
  c.descriptor = call<decltype(c.descriptor)>("_gfortran_fnum_i4");
  c.flush = call<decltype(c.flush)>("_gfortran_flush_i4");
  c.tell = call<decltype(c.tell)>("_gfortran_ftell");
  c.seek = call<decltype(c.seek)>("_gfortran_fseek_sub");
  c.getc = call<decltype(c.getc)>("_gfortran_fgetc");
  c.putc = call<decltype(c.putc)>("_gfortran_fputc");
  if (!(c.descriptor && c.flush && c.tell && c.seek)) return nullptr;
  read_output_unit("GFORTRAN_STDOUT_UNIT", c.output_units[0]);
  read_output_unit("GFORTRAN_STDERR_UNIT", c.output_units[1]);
  return new GfortranUnits(c);  // lives as long as the process
}

// Looked for once, on first use (not as the library loads: the platform
// layer's environment may not be ready then), and published: a program's
// run-time is there from its start.
std::atomic<GfortranUnits*> published{nullptr};

[[gnu::noinline]] GfortranUnits* look_once() {
  static GfortranUnits* const found = find_gfortran();
  if (found) published.store(found, std::memory_order_release);
  return found;
}

inline GfortranUnits* found_units() {
  GfortranUnits* g = published.load(std::memory_order_acquire);
  return g ? g : look_once();
}

}  // namespace

Backend* gfortran_units() { return found_units(); }

int gfortran_getc(int unit, char* byte) { return found_units()->plain_getc(unit, byte); }
int gfortran_putc(int unit, char byte) { return found_units()->plain_putc(unit, byte); }
std::int64_t gfortran_tell(int unit) { return found_units()->plain_tell(unit); }
int gfortran_seek(int unit, std::int64_t position) { return found_units()->plain_seek(unit, position); }

}  // namespace rt::units

namespace rt {

void note_read_statement(int unit) {
  int s = units::slot_of(unit);
  if (s >= 0) units::read_ahead[s].store(true, std::memory_order_release);
}

void note_connection_change(int unit) {
  int s = units::slot_of(unit);
  if (s >= 0) {
    units::connections[s].fetch_add(1, std::memory_order_acq_rel);
    units::read_ahead[s].store(true, std::memory_order_release);
  }
}

}  // namespace rt
