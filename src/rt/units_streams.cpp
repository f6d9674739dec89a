// C streams that a C host program connects to unit numbers. The stream
// stays the program's, buffering included: the byte and position routines
// act on it as getc, putc, ftell and fseek would, and the routines that
// work on its descriptor (FSEEK from the end, GETPOS's long way, FSTAT,
// FLUSH) write out its pending output and give back what it read ahead
// first, then put the stream where they left the descriptor.
//
// The connections are published in a table that any thread reads without a
// lock (see ConnectedTable).
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/error_map.h"
#include "platform/errors.h"
#include "platform/streams.h"
#include "rt/rt.h"
#include "rt/unit_backend.h"

namespace rt::units {

namespace {

struct Connection {
  std::FILE* stream = nullptr;
  std::string name;
  UnitRecord record{};
  bool seekable = false;
  // The errno value of a write that failed when the library wrote out the
  // stream's buffer, until it is reported.
  int write_error = 0;
};

class ConnectedStreams final : public Backend {
 public:
  std::FILE* stream_of(int unit) {
    std::lock_guard<std::mutex> lock(mutex_);
    Connection* c = find(unit);
    return c ? c->stream : nullptr;
  }

  int connect(int unit, std::FILE* stream, const char* name) {
    std::lock_guard<std::mutex> lock(mutex_);
    Connection c;
    c.stream = stream;
    c.name = name ? std::string(name) : unit_files::path_of(plat::_fileno(stream));
    c.seekable = unit_files::position(plat::_fileno(stream)) >= 0;
    Connection& made = connections_.insert_or_assign(unit, std::move(c)).first->second;
    made.record.file_name = made.name.c_str();
    made.record.file = reinterpret_cast<std::intptr_t>(stream);
    made.record.descriptor = plat::_fileno(stream);
    publish();
    return 0;
  }

  int disconnect(int unit) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (connections_.erase(unit) == 0) return plat::kEBADF;
    publish();
    return 0;
  }

  const UnitRecord* locate(int unit) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Connection* c = find(unit);
    if (c == nullptr) return nullptr;
    // Pending output written, read-ahead given back: the descriptor stands
    // where the stream does.
    if (c->seekable) note_write(*c, unit_files::settle_stream(c->stream));
    return &c->record;
  }

  void release(int unit) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Connection* c = find(unit);
    if (c == nullptr || !c->seekable) return;
    // The stream continues where the routine left the descriptor.
    note_write(*c, unit_files::settle_stream(c->stream));
    std::int64_t pos = unit_files::position(plat::_fileno(c->stream));
    if (pos >= 0) unit_files::set_stream_position(c->stream, pos);
  }

  int release_used(int unit) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Connection* c = find(unit);
    if (c == nullptr) return plat::kEBADF;
    // The caller read or wrote through the stream as it liked: its
    // descriptor is put where it stands, which is all the stream needs.
    int failed = c->seekable ? unit_files::settle_stream(c->stream) : 0;
    int pending = std::exchange(c->write_error, 0);
    return failed != 0 ? failed : pending;
  }

  int commit(int unit) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Connection* c = find(unit);
    if (c == nullptr) return kUnitNotOpen;
    if (std::fflush(c->stream) != 0) note_write(*c, plat::errno_of_host_call());
    if (int failed = std::exchange(c->write_error, 0)) return failed;
    return unit_files::commit(plat::_fileno(c->stream));
  }

  int take_write_error(int unit) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Connection* c = find(unit);
    return c ? std::exchange(c->write_error, 0) : 0;
  }

  const char* unreachable(int) override { return nullptr; }

  int getc(int unit, char* byte) override {
    std::FILE* stream = connected_stream(unit);
    return stream ? stream_getc(stream, byte) : kNotDirect;
  }
  int putc(int unit, char byte) override {
    std::FILE* stream = connected_stream(unit);
    return stream ? stream_putc(stream, byte) : kNotDirect;
  }
  std::int64_t tell(int unit) override {
    std::FILE* stream = connected_stream(unit);
    return stream ? stream_tell(stream) : kNotDirect;
  }
  int seek(int unit, std::int64_t position) override {
    std::FILE* stream = connected_stream(unit);
    return stream ? stream_seek(stream, position) : kNotDirect;
  }

  // FSTAT takes the long way, which writes out the stream's buffer.
  int flushed_descriptor(int) override { return kNotDirect; }

  void flush_all() override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [unit, c] : connections_)
      if (std::fflush(c.stream) != 0) note_write(c, plat::errno_of_host_call());
  }

 private:
  Connection* find(int unit) {
    auto it = connections_.find(unit);
    return it == connections_.end() ? nullptr : &it->second;
  }

  // Notes a failed write (the first one counts).
  static void note_write(Connection& c, int error) {
    if (c.write_error == 0) c.write_error = error;
  }

  // Publishes the connections as they are now; the caller holds mutex_.
  void publish() {
    ConnectedTable& t = connected_table;
    std::uint32_t sequence = t.sequence.load(std::memory_order_relaxed);
    t.sequence.store(sequence + 1, std::memory_order_relaxed);  // odd: changing
    std::atomic_thread_fence(std::memory_order_release);
    int n = 0;
    for (const auto& [unit, c] : connections_) {
      if (n == ConnectedTable::kRoom) break;
      t.units[n].store(unit, std::memory_order_relaxed);
      t.streams[n].store(c.stream, std::memory_order_relaxed);
      ++n;
    }
    t.count.store(n, std::memory_order_relaxed);
    t.overflow.store(connections_.size() > static_cast<std::size_t>(n), std::memory_order_relaxed);
    t.sequence.store(sequence + 2, std::memory_order_release);
  }

  std::mutex mutex_;
  std::map<int, Connection> connections_;
};

ConnectedStreams& streams() {
  static ConnectedStreams* const s = new ConnectedStreams;  // never destroyed: used up to the exit
  return *s;
}

}  // namespace

ConnectedTable connected_table;

std::FILE* connected_beyond_table(int unit) { return streams().stream_of(unit); }

Backend& connected_streams() { return streams(); }

// A failure takes the long way, which reports it.
int stream_getc(std::FILE* stream, char* byte) {
  int c = unit_files::stream_getc(stream);
  if (c != EOF) {
    *byte = static_cast<char>(c);
    return 0;
  }
  return std::ferror(stream) ? kNotDirect : kEndOfFile;
}

int stream_putc(std::FILE* stream, char byte) {
  return unit_files::stream_putc(static_cast<unsigned char>(byte), stream) == EOF ? kNotDirect : 0;
}

std::int64_t stream_tell(std::FILE* stream) {
  std::int64_t pos = unit_files::stream_position(stream);
  return pos >= 0 ? pos : kNotDirect;
}

int stream_seek(std::FILE* stream, std::int64_t position) {
  return unit_files::set_stream_position(stream, position) ? 0 : kNotDirect;
}

}  // namespace rt::units

namespace rt {

int connect_unit(int unit, std::FILE* stream, const char* name) {
  if (unit < 0 || stream == nullptr) return plat::kEINVAL;
  return units::streams().connect(unit, stream, name);
}

int disconnect_unit(int unit) { return units::streams().disconnect(unit); }

}  // namespace rt
