#include "platform/environment.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>

#include "platform/errors.h"
#include "platform/posix/native.h"

extern char** environ;

namespace plat {

// ---- the POSIX environment ----------------------------------------------------
//
// GETENV reads a variable at every call, often from many threads at once,
// and the environment changes rarely. Its readers therefore take no lock
// and write no shared memory: they walk environ between two reads of a
// sequence count that each change makes odd while it runs and even again
// after, and walk again when the count moved. A change never waits for a
// reader, so no number of readers can hold it back.
//
// A walk that a change overtakes is thrown away, but it has read memory
// meanwhile, and the value a walk found is copied after it; so the
// library's changes free nothing a reader may be reading:
//   - the "NAME=VALUE" strings it puts in environ are its own and are kept
//     for the life of the process, one per distinct text (the GNU C
//     library's setenv keeps every string it makes as well, for the same
//     reason: a value getenv returned must stay readable);
//   - environ is an array of the library's own, changed in place: a value
//     replaced is one pointer stored, a variable removed moves the later
//     entries down, one added goes at the end once the slot after it is
//     null, so a walk always meets the end inside the array;
//   - an array outgrown is replaced by one twice its size and kept, so the
//     arrays kept add up to less than the one in use.
// The slots of the array and environ itself are read and written as
// atomics; a string is stored with release and loaded with acquire, so
// that a reader that finds it sees its bytes. The program's own calls of
// setenv, unsetenv and putenv (the C library's) are not the library's
// changes: they are no more safe against a reader on another thread than
// they were, and a string given to putenv must stay readable as long as a
// reader may have found it (a reader copies after its walk).

namespace {

using Slot = std::atomic_ref<char*>;

// Changes made: odd while one runs.
std::atomic<std::uint64_t> change_count{0};

// An environ array of the library's: its capacity in slots, the array it
// replaced (kept), then the slots.
struct Table {
  Table* outgrown;
  std::size_t capacity;
  char** slots() { return reinterpret_cast<char**>(this + 1); }
};

// The library's array; environ is it unless the program's own setenv
// replaced it since.
Table* own_table = nullptr;

// The strings the library put in the environment, never freed (above).
std::set<std::string, std::less<>>& kept_strings() {
  static std::set<std::string, std::less<>> strings;
  return strings;
}

char** load_environ(std::memory_order order) { return std::atomic_ref<char**>(environ).load(order); }

// The value part of entry when its name is name (len bytes), else null.
const char* value_if_named(const char* entry, const char* name, std::size_t len) {
  if (entry[0] != name[0] || std::strncmp(entry, name, len) != 0 || entry[len] != '=') return nullptr;
  return entry + len + 1;
}

// The value of name in the table, or null; the first entry of the name, as
// getenv finds it.
const char* find_value(char** table, const char* name, std::size_t len) {
  if (table == nullptr || *name == '\0') return nullptr;
  for (std::size_t i = 0;; ++i) {
    const char* entry = Slot(table[i]).load(std::memory_order_acquire);
    if (entry == nullptr) return nullptr;
    if (const char* value = value_if_named(entry, name, len)) return value;
  }
}

// The value of name as it stood between two changes, or null: the walk is
// made again when a change overtook it. The value stays readable after
// (strings are never freed), so the caller copies it outside the walk.
const char* find_between_changes(const char* name) {
  const std::size_t len = std::strlen(name);
  for (;;) {
    const std::uint64_t before = change_count.load(std::memory_order_acquire);
    if (before & 1) {
      std::this_thread::yield();
      continue;
    }
    const char* value = find_value(load_environ(std::memory_order_acquire), name, len);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (change_count.load(std::memory_order_relaxed) == before) return value;
  }
}

Table* new_table(std::size_t capacity) {
  auto* t = static_cast<Table*>(::operator new(sizeof(Table) + capacity * sizeof(char*)));
  t->outgrown = own_table;
  t->capacity = capacity;
  std::fill_n(t->slots(), capacity, nullptr);
  return t;
}

// Sets name to value, or removes it (null), in an array of the library's.
// Called under the environment lock. Whatever can fail (memory) is done
// before the change begins: it fails with the environment untouched.
void change_environment(const char* name, const char* value) {
  const std::size_t len = std::strlen(name);
  char* entry = nullptr;
  if (value != nullptr) {
    std::string text;
    text.reserve(len + 1 + std::strlen(value));
    text.append(name, len).append(1, '=').append(value);
    entry = const_cast<char*>(kept_strings().insert(std::move(text)).first->c_str());
  }
  // No other change runs: the slots are read as they are.
  char** table = load_environ(std::memory_order_relaxed);
  std::size_t count = 0, at = 0;
  bool found = false;
  for (; table != nullptr && table[count] != nullptr; ++count)
    if (!found && value_if_named(table[count], name, len) != nullptr) {
      found = true;
      at = count;
    }
  if (!found && entry == nullptr) return;
  const std::size_t needed = count + (found ? 1 : 2);  // the entries, one more, the end
  const bool in_own = own_table != nullptr && table == own_table->slots();
  Table* grown = nullptr;
  if (own_table == nullptr || needed > own_table->capacity) grown = new_table(std::max<std::size_t>(2 * needed, 64));

  const std::uint64_t n = change_count.load(std::memory_order_relaxed);
  change_count.store(n + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  if (grown != nullptr || !in_own) {
    // Into the library's array: a new one, not yet seen by any reader, or
    // the one kept, which environ left when the program's setenv replaced
    // it. Its end first, so that it always has one.
    Table* t = grown != nullptr ? grown : own_table;
    char** slots = t->slots();
    Slot(slots[count]).store(nullptr, std::memory_order_relaxed);
    for (std::size_t i = 0; i < count; ++i) Slot(slots[i]).store(table[i], std::memory_order_release);
    own_table = t;
    std::atomic_ref<char**>(environ).store(slots, std::memory_order_release);
    table = slots;
  }
  if (entry != nullptr && found) {
    Slot(table[at]).store(entry, std::memory_order_release);
  } else if (entry != nullptr) {
    Slot(table[count + 1]).store(nullptr, std::memory_order_relaxed);
    Slot(table[count]).store(entry, std::memory_order_release);
  } else {
    // Every entry of the name goes, as unsetenv takes them all.
    std::size_t kept = at;
    for (std::size_t i = at + 1; i < count; ++i)
      if (value_if_named(table[i], name, len) == nullptr)
        Slot(table[kept++]).store(table[i], std::memory_order_release);
    Slot(table[kept]).store(nullptr, std::memory_order_release);
  }
  change_count.store(n + 2, std::memory_order_release);
}

}  // namespace

std::mutex& posix::environment_lock() {
  static std::mutex lock;
  return lock;
}

bool posix::read_environment(const char* name, std::string& value) {
  const char* v = find_between_changes(name);
  if (v == nullptr) return false;
  value = v;
  return true;
}

std::string posix::first_set_environment(std::initializer_list<const char*> names) {
  std::string value;
  for (const char* name : names)
    if (read_environment(name, value) && !value.empty()) return value;
  return {};
}

namespace {

// Entries whose names POSIX cannot hold, in the order Windows keeps the
// block: sorted by name.
std::mutex hidden_lock;
std::map<std::string, std::string>& hidden() {
  static std::map<std::string, std::string> entries;
  return entries;
}

bool is_hidden_name(const char* name) { return std::strchr(name, '=') != nullptr; }

}  // namespace

std::uint32_t GetEnvironmentVariableA(const char* name, char* buffer, std::uint32_t size) {
  if (name == nullptr || *name == '\0') {
    SetLastError(kErrorEnvvarNotFound);
    return 0;
  }
  std::string value;
  if (is_hidden_name(name)) {
    std::lock_guard<std::mutex> g(hidden_lock);
    auto it = hidden().find(name);
    if (it == hidden().end()) {
      SetLastError(kErrorEnvvarNotFound);
      return 0;
    }
    value = it->second;
  } else if (!posix::read_environment(name, value)) {
    SetLastError(kErrorEnvvarNotFound);
    return 0;
  }
  if (buffer == nullptr || value.size() + 1 > size) return static_cast<std::uint32_t>(value.size() + 1);
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  return static_cast<std::uint32_t>(value.size());
}

bool SetEnvironmentVariableA(const char* name, const char* value) {
  if (name == nullptr || *name == '\0') {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  if (is_hidden_name(name)) {
    std::lock_guard<std::mutex> g(hidden_lock);
    if (value == nullptr)
      hidden().erase(name);
    else
      hidden()[name] = value;
    return true;
  }
  std::lock_guard<std::mutex> g(posix::environment_lock());
  change_environment(name, value);
  return true;
}

char* GetEnvironmentStringsA() {
  std::string block;
  {
    std::lock_guard<std::mutex> g(hidden_lock);
    for (const auto& [name, value] : hidden()) {
      block += name;
      block += '=';
      block += value;
      block += '\0';
    }
  }
  {
    // Under the lock: the block is one state of the environment.
    std::lock_guard<std::mutex> g(posix::environment_lock());
    for (char** e = environ; e && *e; ++e) {
      block += *e;
      block += '\0';
    }
  }
  block += '\0';
  char* out = static_cast<char*>(std::malloc(block.size()));
  if (out) std::memcpy(out, block.data(), block.size());
  return out;
}

void FreeEnvironmentStringsA(char* block) { std::free(block); }

}  // namespace plat

namespace plat {

const char* getenv(const char* name) {
  // A copy, which another thread's change cannot free under the caller.
  thread_local std::string value;
  if (name == nullptr || std::strchr(name, '=') != nullptr) return nullptr;
  return posix::read_environment(name, value) ? value.c_str() : nullptr;
}

const char* find_environment_value(const char* name) { return find_between_changes(name); }

}  // namespace plat
