#include "platform/handles.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

#include "platform/errors.h"
#include "platform/posix/handle_table.h"
#include "platform/posix/system_calls.h"

namespace plat {

namespace posix {

namespace {

// Handle values are multiples of 4 from 4 up, never 0 and never the pseudo
// handle's all-ones value, and are not used again while they are open.
constexpr std::uintptr_t kHandleStep = 4;

struct Table {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<HandleObject>> objects;
  std::uintptr_t last = 0;
};

// Never destroyed: handles may still be closed while the process exits.
Table& table() {
  static Table* t = new Table;
  return *t;
}

std::uintptr_t value_of(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

// ---- capabilities ----------------------------------------------------------------

constexpr Privilege kPrivileges[] = {
    {"SeSystemTimePrivilege", 12, CAP_SYS_TIME},  // kSystemTimeRow
};
constexpr int kPrivilegeCount = static_cast<int>(sizeof kPrivileges / sizeof kPrivileges[0]);

struct Capabilities {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
};

bool read_capabilities(Capabilities& c) { return posix::sys().capget(&c.header, c.data) == 0; }

bool write_capabilities(Capabilities& c) { return posix::sys().capset(&c.header, c.data) == 0; }

bool has_capability(std::uint32_t const (&set)[2], int capability) {
  return (set[capability / 32] >> (capability % 32) & 1u) != 0;
}

// A new object, or null when there is no memory for it.
template <class T, class... Args>
std::shared_ptr<HandleObject> make_object(Args... args) noexcept {
  try {
    return std::make_shared<T>(args...);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Enters the object in the table and returns its new handle; null with last
// error 8 for a null object (no memory for it) or no memory for the entry.
HANDLE open_handle(std::shared_ptr<HandleObject> object) {
  if (object == nullptr) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  Table& t = table();
  std::lock_guard<std::mutex> g(t.lock);
  try {
    std::uintptr_t value = t.last;
    do {
      value += kHandleStep;
    } while (value == 0 || t.objects.count(value) != 0);
    t.objects.emplace(value, std::move(object));
    t.last = value;
    return reinterpret_cast<HANDLE>(value);
  } catch (const std::bad_alloc&) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
}

}  // namespace

ProcessObject::~ProcessObject() {
  // A waiter whose process has ended ends at once.
  if (!waiter_done) release_waiter(waiter, has_ended(descriptor).value_or(false));
  posix::sys().close(descriptor);
}

// Without memory for the handle, the process has started all the same:
// the call then waits for it to end before it fails, so that neither a
// descriptor nor a zombie of it is left behind.
HANDLE open_process_handle(int descriptor, Waiter waiter) {
  std::shared_ptr<HandleObject> object = make_object<ProcessObject>(descriptor, waiter);
  if (object == nullptr) {
    posix::sys().close(descriptor);
    release_waiter(waiter, true);
    return open_handle(nullptr);
  }
  auto* process = static_cast<ProcessObject*>(object.get());
  HANDLE handle = open_handle(object);
  if (handle == nullptr) {
    std::lock_guard<std::mutex> g(process->lock);
    if (!process->waiter_done) release_waiter(waiter, true);
    process->waiter_done = true;
  }
  return handle;
}

HANDLE open_token_handle(std::uint32_t access, std::uint32_t enabled) {
  return open_handle(make_object<TokenObject>(access, enabled));
}

std::shared_ptr<HandleObject> find_handle(HANDLE handle) {
  Table& t = table();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.objects.find(value_of(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

std::shared_ptr<TokenObject> find_token(HANDLE handle, std::uint32_t access) {
  std::shared_ptr<TokenObject> t = find_handle_of<TokenObject>(handle);
  if (t == nullptr) {
    SetLastError(kErrorInvalidHandle);
    return nullptr;
  }
  if ((t->access & access) != access) {
    SetLastError(kErrorAccessDenied);
    return nullptr;
  }
  return t;
}

const Privilege* privileges() { return kPrivileges; }
int privilege_count() { return kPrivilegeCount; }

int privilege_row(const LUID& luid) {
  for (int i = 0; i < kPrivilegeCount; ++i)
    if (luid.HighPart == 0 && luid.LowPart == kPrivileges[i].luid) return i;
  return -1;
}

bool read_privileges(std::uint32_t* held, std::uint32_t* enabled) {
  Capabilities c;
  if (!read_capabilities(c)) return false;
  const std::uint32_t permitted[2] = {c.data[0].permitted, c.data[1].permitted};
  const std::uint32_t effective[2] = {c.data[0].effective, c.data[1].effective};
  std::uint32_t h = 0, e = 0;
  for (int i = 0; i < kPrivilegeCount; ++i) {
    if (has_capability(permitted, kPrivileges[i].capability)) h |= privilege_bit(i);
    if (has_capability(effective, kPrivileges[i].capability)) e |= privilege_bit(i);
  }
  if (held) *held = h;
  if (enabled) *enabled = e;
  return true;
}

bool write_enabled_privileges(std::uint32_t which, std::uint32_t enabled) {
  Capabilities c;
  if (!read_capabilities(c)) return false;
  bool changed = false;
  for (int i = 0; i < kPrivilegeCount; ++i) {
    if ((which & privilege_bit(i)) == 0) continue;
    const int cap = kPrivileges[i].capability;
    std::uint32_t& word = c.data[cap / 32].effective;
    const std::uint32_t bit = 1u << (cap % 32);
    const std::uint32_t wanted = (enabled & privilege_bit(i)) != 0 ? bit : 0u;
    if ((word & bit) == wanted) continue;
    word = (word & ~bit) | wanted;
    changed = true;
  }
  return !changed || write_capabilities(c);
}

}  // namespace posix

HANDLE GetCurrentProcess() { return INVALID_HANDLE_VALUE; }

bool CloseHandle(HANDLE handle) {
  if (handle == GetCurrentProcess()) return true;
  std::shared_ptr<posix::HandleObject> object;
  {
    posix::Table& t = posix::table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.objects.find(posix::value_of(handle));
    if (it != t.objects.end()) {
      object = std::move(it->second);
      t.objects.erase(it);
    }
  }
  if (object == nullptr) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  // Released here, outside the table's lock: a process's descriptor is
  // closed now, or when the last call still using it returns.
  return true;
}

bool OpenProcessToken(HANDLE process, std::uint32_t access, HANDLE* token) {
  if (process != GetCurrentProcess() || token == nullptr) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  std::uint32_t enabled = 0;
  if (!posix::read_privileges(nullptr, &enabled)) {
    SetLastError(kErrorAccessDenied);
    return false;
  }
  HANDLE h = posix::open_token_handle(access, enabled);
  if (h == nullptr) return false;
  *token = h;
  return true;
}

}  // namespace plat
