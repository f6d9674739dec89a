// The units of a Fortran run-time that the library cannot call by name
// (flang's, linked into the program): reached through the procedures that
// the module dravport, compiled by the program's own compiler, registers.
// They ask the run-time with INQUIRE and act with its READ, WRITE and FLUSH
// statements.
//
// The short ways do a byte or a position with one statement of the kind the
// unit is (unformatted or formatted, stream or sequential), which INQUIRE
// told once and which is kept until a statement on the unit fails: a unit
// closed and opened again as another kind fails the statement, and is
// asked about again. The run-time keeps each unit's position itself
// (reading and writing at it, whatever its descriptor's offset), so the
// long way's stream is an opening of the file of the library's own, put at
// the run-time's position when located, and the run-time is put at the
// stream's position when released, where a statement can put it.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "rt/rt.h"
#include "rt/unit_backend.h"

namespace rt::units {

namespace {

int access_form(int kind) { return kind & kUnitAccessForm; }

// Kinds whose bytes a READ or WRITE statement moves one at a time.
bool bytes_by_statement(int kind) {
  int f = access_form(kind);
  return f == kUnitStream || f == kUnitFormattedSequential || f == kUnitFormattedStream;
}

bool reads_bytes(int kind) { return bytes_by_statement(kind) && (kind & kUnitReads) != 0; }
bool writes_bytes(int kind) { return bytes_by_statement(kind) && (kind & kUnitWrites) != 0; }

// Kinds whose position INQUIRE tells and a statement sets.
bool positions_by_statement(int kind) {
  return bytes_by_statement(kind) || access_form(kind) == kUnitUnformattedSequential;
}

// What INQUIRE told of unit numbers, kept without a lock: a slot per hash
// of the number, holding the number, its kind and a mark that it is there.
class KindCache {
 public:
  // The kind, or -1 when nothing is kept for the number.
  int find(int unit) const {
    std::uint64_t e = slots_[index(unit)].load(std::memory_order_relaxed);
    if ((e & 1) == 0 || static_cast<std::int32_t>(e >> 32) != unit) return -1;
    return static_cast<int>((e >> 1) & 0xFFFF);
  }
  void remember(int unit, int kind) {
    slots_[index(unit)].store(
        (std::uint64_t{static_cast<std::uint32_t>(unit)} << 32) | (static_cast<std::uint64_t>(kind & 0xFFFF) << 1) | 1,
        std::memory_order_relaxed);
  }
  void forget(int unit) {
    std::atomic<std::uint64_t>& slot = slots_[index(unit)];
    std::uint64_t e = slot.load(std::memory_order_relaxed);
    if ((e & 1) != 0 && static_cast<std::int32_t>(e >> 32) == unit)
      slot.compare_exchange_strong(e, 0, std::memory_order_relaxed);
  }
  // Every number kept.
  std::vector<int> units() const {
    std::vector<int> numbers;
    for (const auto& slot : slots_) {
      std::uint64_t e = slot.load(std::memory_order_relaxed);
      if (e & 1) numbers.push_back(static_cast<std::int32_t>(e >> 32));
    }
    return numbers;
  }

 private:
  static constexpr int kBits = 8;
  static std::size_t index(int unit) { return (static_cast<std::uint32_t>(unit) * 2654435761u) >> (32 - kBits); }
  std::atomic<std::uint64_t> slots_[1 << kBits]{};
};

// The run-time's answer for a unit.
struct Answer {
  bool opened = false;
  int kind = kUnitOther;
  std::string name;
  std::int64_t position = -1;
};

const char kUnreachable[] =
    "Logical unit is open, but its file cannot be reached: the name it was opened with no longer leads to it";
const char kNameless[] = "Logical unit is open, but its file cannot be reached: a scratch file has no name";

class ModuleUnits final : public RuntimeBackend {
 public:
  explicit ModuleUnits(const UnitCallbacks& procedures) : p_(procedures) {}

  const UnitRecord* locate(int unit) override {
    // The run-time is asked before the lock is taken: it takes its own.
    Answer a = ask(unit);
    if (!a.opened) {
      std::lock_guard<std::mutex> lock(held_.mutex);
      held_.drop(unit);
      return nullptr;
    }
    flush(unit);
    int fd = descriptor_of(unit, a);
    std::int64_t host = host_tell(unit);
    std::lock_guard<std::mutex> lock(held_.mutex);
    Held* h = held_.hold(unit, fd, true);
    if (h == nullptr) return nullptr;
    if (h->seekable) {
      // Where the run-time could not take the library's last position (a
      // direct unit), it still stands where it stood then: the library's
      // stream keeps its place until the program's own READ or WRITE moves
      // the unit.
      std::int64_t pos = host == h->host_position ? unit_files::position(h->record.descriptor) : host;
      if (pos >= 0) unit_files::set_stream_position(h->stream, pos);
    } else {
      std::clearerr(h->stream);
    }
    return &h->record;
  }

  void release(int unit) override {
    std::int64_t offset = -1;
    {
      std::lock_guard<std::mutex> lock(held_.mutex);
      Held* h = held_.find(unit);
      if (h == nullptr || !h->seekable) return;
      offset = unit_files::position(h->record.descriptor);
    }
    if (offset < 0) return;
    std::int32_t u = unit, kind = kind_of(unit), status = 1;
    if (kind >= 0) p_.seek(&u, &kind, &offset, &status);
    std::int64_t now = host_tell(unit);
    std::lock_guard<std::mutex> lock(held_.mutex);
    if (Held* h = held_.find(unit)) {
      h->host_position = now;
      h->host_behind = status != 0;
      if (h->host_behind) any_behind_.store(true, std::memory_order_release);
    }
  }

  int commit(int unit) override {
    Answer a = ask(unit);
    if (!a.opened) return kUnitNotOpen;
    flush(unit);
    int fd = descriptor_of(unit, a);
    if (fd >= 0) return unit_files::commit(fd);
    // A scratch file has no name to find it by, and nothing of it is kept:
    // its output written out is all there is to do.
    return a.name.empty() ? 0 : kUnitNotOpen;
  }

  int take_write_error(int) override { return 0; }

  const char* unreachable(int unit) override {
    Answer a = ask(unit);
    if (!a.opened) return nullptr;
    return a.name.empty() ? kNameless : kUnreachable;
  }

  int getc(int unit, char* byte) override {
    return by_statement(unit, reads_bytes, [&](std::int32_t kind) {
      std::int32_t u = unit, status = 1;
      p_.getc(&u, &kind, byte, &status);
      return outcome(status);
    });
  }

  int putc(int unit, char byte) override {
    return by_statement(unit, writes_bytes, [&](std::int32_t kind) {
      std::int32_t u = unit, status = 1;
      p_.putc(&u, &kind, &byte, &status);
      return outcome(status);
    });
  }

  std::int64_t tell(int unit) override {
    if (kind_serving(unit, positions_by_statement) < 0 || behind(unit)) return kNotDirect;
    std::int64_t pos = host_tell(unit);
    return pos >= 0 ? pos : kNotDirect;
  }

  int seek(int unit, std::int64_t position) override {
    return by_statement(unit, positions_by_statement, [&](std::int32_t kind) {
      std::int32_t u = unit, status = 2;
      p_.seek(&u, &kind, &position, &status);
      return status == 0 ? 0 : status == 1 ? kSeekRefused : kNotDirect;
    });
  }

  int flushed_descriptor(int unit) override {
    Answer a = ask(unit);
    if (!a.opened) return kNotDirect;
    flush(unit);
    int fd = descriptor_of(unit, a);
    return fd >= 0 ? fd : kNotDirect;
  }

  void flush_all() override {
    std::vector<int> numbers = kinds_.units();
    for (int unit : held_.units()) numbers.push_back(unit);
    numbers.push_back(6);  // the run-time's standard output and error
    numbers.push_back(0);
    for (int unit : numbers)
      if (ask(unit).opened) flush(unit);
  }

 private:
  Answer ask(int unit) {
    Answer a;
    std::int32_t u = unit, opened = 0, kind = kUnitOther;
    std::string name(4096, ' ');
    p_.query(&u, &opened, &kind, name.data(), &a.position, name.size());
    a.opened = opened != 0;
    a.kind = kind;
    name.erase(name.find_last_not_of(' ') + 1);
    a.name = std::move(name);
    if (a.opened)
      kinds_.remember(unit, kind);
    else
      kinds_.forget(unit);
    return a;
  }

  // The unit's kind, as kept or asked; -1 for a unit that is not open.
  std::int32_t kind_of(int unit) {
    int kind = kinds_.find(unit);
    if (kind >= 0) return kind;
    Answer a = ask(unit);
    return a.opened ? a.kind : -1;
  }

  // The unit's kind where a statement of it serves (as kept, else asked
  // again: the unit may have been closed and opened again as another kind);
  // -1 otherwise.
  std::int32_t kind_serving(int unit, bool (*serves)(int kind)) {
    int kind = kinds_.find(unit);
    if (kind >= 0 && serves(kind)) return kind;
    Answer a = ask(unit);
    return a.opened && serves(a.kind) ? a.kind : -1;
  }

  // A short way by a statement for the unit's kind, where a statement of
  // that kind serves (act: 0, kEndOfFile, or a failure). Where the
  // statement fails, the unit may have been closed and opened again as
  // another kind since it was asked about: it is asked again, and the
  // statement tried once more for the kind it has now.
  template <typename Act>
  int by_statement(int unit, bool (*serves)(int kind), Act act) {
    std::int32_t kind = kind_serving(unit, serves);
    if (kind < 0 || behind(unit)) return kNotDirect;
    int r = act(kind);
    if (r == 0 || r == kEndOfFile) return r;
    Answer a = ask(unit);
    if (!a.opened || a.kind == kind || !serves(a.kind)) return r;
    return act(a.kind);
  }

  // What a byte statement's status means: 0, kEndOfFile, or kNotDirect for
  // a failure (the long way reports it).
  static int outcome(std::int32_t status) {
    if (status == 0) return 0;
    return status == kEndOfFile ? kEndOfFile : kNotDirect;
  }

  void flush(int unit) {
    std::int32_t u = unit;
    p_.flush(&u);
  }

  std::int64_t host_tell(int unit) {
    std::int32_t u = unit;
    std::int64_t pos = -1;
    p_.tell(&u, &pos);
    return pos;
  }

  // The run-time's descriptor of the unit: found through its file's name
  // (the library's own descriptors passed over); the preconnected units
  // have no name.
  int descriptor_of(int unit, const Answer& a) {
    if (a.name.empty()) {
      switch (unit) {
        case 5: return 0;
        case 6: return 1;
        case 0: return 2;
        default: return -1;
      }
    }
    return unit_files::find_descriptor(a.name, held_.own_descriptors());
  }

  // Whether the library's stream on the unit is ahead of the run-time,
  // which could not take its position, and the program has not moved the
  // unit since: the short ways then leave it to the long way.
  bool behind(int unit) {
    if (!any_behind_.load(std::memory_order_acquire)) return false;
    std::int64_t then;
    {
      std::lock_guard<std::mutex> lock(held_.mutex);
      Held* h = held_.find(unit);
      if (h == nullptr || !h->host_behind) return false;
      then = h->host_position;
    }
    if (host_tell(unit) == then) return true;
    std::lock_guard<std::mutex> lock(held_.mutex);
    if (Held* h = held_.find(unit)) h->host_behind = false;
    return false;
  }

  const UnitCallbacks p_;
  KindCache kinds_;
  // Whether any unit's run-time could not take the library's position
  // (stays set once set: the short ways then ask).
  std::atomic<bool> any_behind_{false};
};

// The procedures registered last, and every set registered before, which a
// caller may still be using.
std::atomic<ModuleUnits*> registered{nullptr};
std::mutex registered_mutex;
std::vector<std::unique_ptr<ModuleUnits>>& registered_sets() {
  static auto* sets = new std::vector<std::unique_ptr<ModuleUnits>>;
  return *sets;
}

}  // namespace

Backend* module_units() {
  if (ModuleUnits* m = registered.load(std::memory_order_acquire)) return m;
  // Once only: a program without the module's procedures has nothing to
  // register.
  static std::once_flag asked;
  std::call_once(asked, [] { unit_files::reach_module_units(); });
  return registered.load(std::memory_order_acquire);
}

}  // namespace rt::units

namespace rt {

void register_unit_callbacks(const UnitCallbacks* c) {
  using units::ModuleUnits;
  bool complete = c && c->query && c->flush && c->tell && c->seek && c->getc && c->putc;
  std::lock_guard<std::mutex> lock(units::registered_mutex);
  if (!complete) {
    units::registered.store(nullptr, std::memory_order_release);
    return;
  }
  auto& sets = units::registered_sets();
  sets.push_back(std::make_unique<ModuleUnits>(*c));
  units::registered.store(sets.back().get(), std::memory_order_release);
}

}  // namespace rt
