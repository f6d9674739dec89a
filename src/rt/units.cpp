// Units: each call goes to the owner of the unit (see unit_backend.h): a C
// stream the host program connected to the number, else the program's
// Fortran run-time. The run-time's back-end is found once for the process;
// a connected stream is found without a lock.
//
// Every back-end hands units over the same way: f_locatefd gives a record
// whose stream and descriptor stand at the unit's position, with the
// owner's buffered output written out and its read-ahead given back; the
// routine reads, writes or seeks through them; f_releasefd puts the owner
// where the routine left the unit. So the program's next READ or WRITE
// continues exactly where the library's routines left the unit, and the
// routines start where the program's last statement ended. The short ways
// (direct_getc and the others) do the same through the owner's own calls,
// without handing the unit over.
#include <utility>

#include "platform/errors.h"
#include "platform/streams.h"
#include "rt/rt.h"
#include "rt/unit_backend.h"

namespace rt {

namespace {

using units::Backend;

// The program's Fortran run-time: gfortran's own calls where they are in
// the process, else the procedures the module registered (which it may
// register again).
Backend* runtime() {
  if (Backend* b = units::gfortran_units()) return b;
  return units::module_units();
}

// The owner of a unit number, or null where nothing can own it.
Backend* owner(int unit) {
  if (units::connected_stream(unit)) return &units::connected_streams();
  return runtime();
}

}  // namespace

const UnitRecord* f_locatefd(int unit) {
  Backend* b = owner(unit);
  return b ? b->locate(unit) : nullptr;
}

void f_releasefd(int unit) {
  if (Backend* b = owner(unit)) b->release(unit);
}

int release_unit(int unit) {
  Backend* b = owner(unit);
  return b ? b->release_used(unit) : plat::kEBADF;
}

int commit_unit(int unit) {
  Backend* b = owner(unit);
  return b ? b->commit(unit) : kUnitNotOpen;
}

int f_flushfile(int unit, std::int32_t* status) {
  int failed = commit_unit(unit);
  if (failed == kUnitNotOpen) failed = plat::kEBADF;
  if (status) *status = failed;
  return failed != 0 ? 1 : 0;
}

bool host_units_known() { return runtime() != nullptr; }

const char* unreachable_unit(int unit) {
  Backend* b = owner(unit);
  return b ? b->unreachable(unit) : nullptr;
}

int take_write_error(int unit) {
  Backend* b = owner(unit);
  return b ? b->take_write_error(unit) : 0;
}

void flush_all_units() {
  units::connected_streams().flush_all();
  if (Backend* b = units::gfortran_units()) b->flush_all();
}

void flush_every_unit() {
  units::connected_streams().flush_all();
  if (Backend* b = runtime()) b->flush_all();
}

// The short ways go straight to a connected stream's own calls, and to
// gfortran's without a virtual call.
int direct_getc(int unit, char* byte) {
  if (std::FILE* stream = units::connected_stream(unit)) return units::stream_getc(stream, byte);
  if (units::gfortran_units()) return units::gfortran_getc(unit, byte);
  Backend* b = units::module_units();
  return b ? b->getc(unit, byte) : kNotDirect;
}

int direct_putc(int unit, char byte) {
  if (std::FILE* stream = units::connected_stream(unit)) return units::stream_putc(stream, byte);
  if (units::gfortran_units()) return units::gfortran_putc(unit, byte);
  Backend* b = units::module_units();
  return b ? b->putc(unit, byte) : kNotDirect;
}

std::int64_t direct_tell(int unit) {
  if (std::FILE* stream = units::connected_stream(unit)) return units::stream_tell(stream);
  if (units::gfortran_units()) return units::gfortran_tell(unit);
  Backend* b = units::module_units();
  return b ? b->tell(unit) : kNotDirect;
}

int direct_seek(int unit, std::int64_t position) {
  if (position < 0) return kNotDirect;
  if (std::FILE* stream = units::connected_stream(unit)) return units::stream_seek(stream, position);
  if (units::gfortran_units()) return units::gfortran_seek(unit, position);
  Backend* b = units::module_units();
  return b ? b->seek(unit, position) : kNotDirect;
}

int flushed_descriptor(int unit) {
  Backend* b = owner(unit);
  return b ? b->flushed_descriptor(unit) : kNotDirect;
}

namespace units {

Held* HeldStreams::hold(int unit, int fd, bool separate) {
  auto it = held_.find(unit);
  unit_files::Identity id;
  if (fd < 0 || !unit_files::identify(fd, id)) {
    if (it != held_.end()) drop(unit);
    return nullptr;
  }
  if (it != held_.end() && (it->second.source_fd != fd || !(it->second.identity == id))) {
    drop(unit);  // the unit was closed and opened again
    it = held_.end();
  }
  if (it != held_.end()) return &it->second;
  std::FILE* stream = separate ? unit_files::open_separate(fd, id) : unit_files::open_duplicate(fd, id);
  if (stream == nullptr) return nullptr;
  Held h;
  h.stream = stream;
  h.name = unit_files::path_of(fd);
  h.source_fd = fd;
  h.identity = id;
  h.seekable = unit_files::position(fd) >= 0;
  h.output_only = unit_files::write_only(id) || fd == 1 || fd == 2;
  Held& made = held_.emplace(unit, std::move(h)).first->second;
  made.record.file_name = made.name.c_str();
  made.record.file = reinterpret_cast<std::intptr_t>(stream);
  made.record.descriptor = plat::_fileno(stream);
  return &made;
}

Held* HeldStreams::find(int unit) {
  auto it = held_.find(unit);
  return it == held_.end() ? nullptr : &it->second;
}

void HeldStreams::drop(int unit) {
  auto it = held_.find(unit);
  if (it == held_.end()) return;
  std::fclose(it->second.stream);
  held_.erase(it);
}

int HeldStreams::settle(int unit) {
  std::lock_guard<std::mutex> lock(mutex);
  Held* h = find(unit);
  if (h == nullptr) return kNotHeld;
  return h->seekable ? unit_files::settle_stream(h->stream) : 0;
}

std::set<int> HeldStreams::own_descriptors() {
  std::lock_guard<std::mutex> lock(mutex);
  std::set<int> fds;
  for (const auto& [unit, h] : held_) fds.insert(h.record.descriptor);
  return fds;
}

std::set<int> HeldStreams::units() {
  std::lock_guard<std::mutex> lock(mutex);
  std::set<int> numbers;
  for (const auto& entry : held_) numbers.insert(entry.first);
  return numbers;
}

}  // namespace units

}  // namespace rt
