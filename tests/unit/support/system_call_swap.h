// Replaces one entry of the Linux layer's table of system calls for a
// scope, and puts the call it replaced back at the scope's end (however the
// test leaves it).
#pragma once

#include "platform/posix/system_calls.h"

namespace testing_support {

template <class Call>
class SystemCallSwap {
 public:
  // entry: a member of plat::posix::sys(); replacement: a call of its type.
  SystemCallSwap(Call& entry, Call replacement) : entry_(&entry), old_(entry) { entry = replacement; }
  ~SystemCallSwap() { *entry_ = old_; }
  SystemCallSwap(const SystemCallSwap&) = delete;
  SystemCallSwap& operator=(const SystemCallSwap&) = delete;

 private:
  Call* entry_;
  Call old_;
};

}  // namespace testing_support
