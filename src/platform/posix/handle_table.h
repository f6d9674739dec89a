// The table of open handles and what each stands for, shared by the Linux
// implementation of the process, token and time calls; and the privileges
// a token knows, each a Linux capability.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/handles.h"

namespace plat::posix {

// What an open handle stands for.
struct HandleObject {
  enum class Kind { kProcess, kToken };
  explicit HandleObject(Kind k) : kind(k) {}
  virtual ~HandleObject() = default;
  HandleObject(const HandleObject&) = delete;
  HandleObject& operator=(const HandleObject&) = delete;
  const Kind kind;
};

// A process this process started is a grandchild: its parent, the waiter,
// is a child of the caller that waits for it and reports its wait status
// on a channel, whatever the caller's handling of SIGCHLD.
struct Waiter {
  int pid = 0;       // the waiter's process id (0: none)
  int channel = -1;  // the caller's end of the channel
  int descriptor = -1;  // a pidfd on the waiter
};

// A process: a descriptor that follows it (a pidfd), owned by the object,
// and for a process this process started, its waiter and, once known, its
// exit code.
struct ProcessObject final : HandleObject {
  static constexpr Kind kKind = Kind::kProcess;
  explicit ProcessObject(int fd, Waiter w = {}) : HandleObject(kKind), descriptor(fd), waiter(w) {}
  ~ProcessObject() override;
  const int descriptor;
  const Waiter waiter;
  std::mutex lock;  // guards what follows
  bool waiter_done = false;
  bool have_exit_code = false;
  std::uint32_t exit_code = 0;
};

// An access token of the calling process: the rights it was opened with,
// and the privileges enabled through it (one bit per row of the privilege
// table, privilege_bit).
struct TokenObject final : HandleObject {
  static constexpr Kind kKind = Kind::kToken;
  TokenObject(std::uint32_t rights, std::uint32_t enabled_privileges)
      : HandleObject(kKind), access(rights), enabled(enabled_privileges) {}
  const std::uint32_t access;
  std::atomic<std::uint32_t> enabled;
};

// A new handle on a process, owning descriptor and the waiter's
// descriptors (closed again when no handle can be made: null, last error 8).
HANDLE open_process_handle(int descriptor, Waiter waiter = {});

// Ends a waiter's part: closes its descriptors and reaps it when it has
// ended (blocking only when wait is true).
void release_waiter(const Waiter& waiter, bool wait);

// Whether the process a pidfd follows has ended; nothing, with errno set,
// when the system could not say (poll failing for want of memory).
std::optional<bool> has_ended(int pidfd);

// A new handle on a new token (null, last error 8, when there is no memory).
HANDLE open_token_handle(std::uint32_t access, std::uint32_t enabled_privileges);

// The object behind an open handle; null for a handle that is not open.
// Holding the result keeps the object, and a process's descriptor, alive
// while a call uses it, even if another thread closes the handle meanwhile.
std::shared_ptr<HandleObject> find_handle(HANDLE handle);

// The same, of kind T only (null for a handle of another kind).
template <class T>
std::shared_ptr<T> find_handle_of(HANDLE handle) {
  std::shared_ptr<HandleObject> object = find_handle(handle);
  if (object == nullptr || object->kind != T::kKind) return nullptr;
  return std::static_pointer_cast<T>(std::move(object));
}

// The token behind handle when it was opened with the access right; null
// otherwise, with last error 6 (not an open token) or 5 (no such right).
std::shared_ptr<TokenObject> find_token(HANDLE handle, std::uint32_t access);

// ---- privileges ----------------------------------------------------------------

// A privilege a token knows: its Win32 name, its identifier, and the Linux
// capability that gives the right. Enabled means present in the effective
// set; held means present in the permitted set.
struct Privilege {
  const char* name;
  std::uint32_t luid;
  int capability;
};

// The privilege table's rows and their number; row kSystemTimeRow is the
// right to set the system clock.
inline constexpr int kSystemTimeRow = 0;
const Privilege* privileges();
int privilege_count();

// The row of an identifier, or -1.
int privilege_row(const LUID& luid);

inline std::uint32_t privilege_bit(int row) { return 1u << row; }

// The privileges the process holds and those enabled now, as bit sets;
// false when the capabilities cannot be read.
bool read_privileges(std::uint32_t* held, std::uint32_t* enabled);

// Of the privileges in which, enables in the process's effective set those
// in enabled and disables the others, leaving every other capability alone;
// false when the system refuses.
bool write_enabled_privileges(std::uint32_t which, std::uint32_t enabled);

}  // namespace plat::posix
