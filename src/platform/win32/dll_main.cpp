// The DLL's entry routine: thread creation and exit are of no interest to
// the library, so their notifications are switched off when the DLL is
// attached to a process. Nothing else happens at load or unload.
#include "platform/win32/api.h"

namespace {
constexpr plat::w32::DWORD kProcessAttach = 1;
}  // namespace

extern "C" plat::w32::BOOL DRAVPORT_WINAPI DllMain(plat::w32::HANDLE module, plat::w32::DWORD reason,
                                                   void* /*reserved*/) {
  if (reason == kProcessAttach) plat::w32::DisableThreadLibraryCalls(module);
  return 1;
}
