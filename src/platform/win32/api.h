// The Win32 and C run-time calls the Windows back end of the platform layer
// forwards to, declared here with their own names and calling conventions
// (KERNEL32 and ADVAPI32 use the standard call convention, the C run-time
// the C convention). Kept apart from the platform layer's headers: both use
// the same names for different things.
#pragma once

#include <cstddef>
#include <cstdint>

// On 32-bit x86 the standard call convention has the callee pop its own arguments, so declaring a
// KERNEL32 or ADVAPI32 function with the C convention would leave the stack unbalanced after each
// call; on x86-64 there is a single convention and compilers ignore the attribute.
#define DRAVPORT_WINAPI __attribute__((stdcall))

namespace plat::w32 {

using DWORD = unsigned long;
using BOOL = int;
using HANDLE = void*;
using WORD = unsigned short;

// Win32 requires nLength to hold sizeof(SECURITY_ATTRIBUTES) before the structure is passed to a
// call.
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  void* lpSecurityDescriptor;
  BOOL bInheritHandle;
};

// Win32 requires cb to hold sizeof(STARTUPINFOA); the window and handle fields are read only when
// the matching bits are set in dwFlags, for example the three standard handles only under
// STARTF_USESTDHANDLES.
struct STARTUPINFOA {
  DWORD cb;
  char* lpReserved;
  char* lpDesktop;
  char* lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  unsigned char* lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
};

// CreateProcessA fills this in, and both handles then belong to the caller, who must close them
// with CloseHandle.
struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};

using EnumTextProc = BOOL(DRAVPORT_WINAPI*)(char*);

extern "C" {
// errors
DWORD DRAVPORT_WINAPI GetLastError();
void DRAVPORT_WINAPI SetLastError(DWORD code);
// handles
HANDLE DRAVPORT_WINAPI GetCurrentProcess();
BOOL DRAVPORT_WINAPI CloseHandle(HANDLE h);
// The token handle received belongs to the caller and must be closed with CloseHandle.
BOOL DRAVPORT_WINAPI OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
// cls is the TOKEN_INFORMATION_CLASS value passed as an int; a call with size 0 fails and stores
// the needed size through returned, which is the usual way to size the buffer.
BOOL DRAVPORT_WINAPI GetTokenInformation(HANDLE token, int cls, void* buffer, DWORD size, DWORD* returned);
// Both SID calls return pointers into the SID itself rather than copies, and an index must stay
// below the count.
unsigned char* DRAVPORT_WINAPI GetSidSubAuthorityCount(void* sid);
DWORD* DRAVPORT_WINAPI GetSidSubAuthority(void* sid, DWORD index);
// size is in and out: on success it counts the name together with its terminating null, and on a
// buffer that is too small the call fails and stores the needed size there.
BOOL DRAVPORT_WINAPI GetUserNameA(char* buffer, DWORD* size);
// Unlike GetUserNameA, a success stores the length without the terminating null.
BOOL DRAVPORT_WINAPI GetComputerNameA(char* buffer, DWORD* size);
// luid is untyped here because this header declares no LUID; the platform layer's structure is
// passed straight through.
BOOL DRAVPORT_WINAPI LookupPrivilegeValueA(const char* system, const char* name, void* luid);
// A true result alone does not mean every privilege was set: the last error must be read as well.
BOOL DRAVPORT_WINAPI AdjustTokenPrivileges(HANDLE token, BOOL disable_all, const void* new_state,
                                           DWORD length, void* previous, DWORD* returned);
// code pages
unsigned DRAVPORT_WINAPI GetACP();
unsigned DRAVPORT_WINAPI GetOEMCP();
unsigned DRAVPORT_WINAPI GetConsoleCP();
unsigned DRAVPORT_WINAPI GetConsoleOutputCP();
BOOL DRAVPORT_WINAPI SetConsoleCP(unsigned cp);
BOOL DRAVPORT_WINAPI SetConsoleOutputCP(unsigned cp);
BOOL DRAVPORT_WINAPI IsValidCodePage(unsigned cp);
BOOL DRAVPORT_WINAPI GetCPInfo(unsigned cp, void* info);
BOOL DRAVPORT_WINAPI IsDBCSLeadByteEx(unsigned cp, unsigned char byte);
// Win32 calls the procedure once for each code page, its number given as text, and stops
// enumerating when it returns FALSE.
BOOL DRAVPORT_WINAPI EnumSystemCodePagesA(EnumTextProc proc, DWORD flags);
// A srclen of -1 reads up to the terminating null and counts it in the result; a dstlen of 0 only
// returns the size needed.
int DRAVPORT_WINAPI MultiByteToWideChar(unsigned cp, DWORD flags, const char* src, int srclen,
                                        wchar_t* dst, int dstlen);
// For the UTF-8 code page, defchar and used must both be null or the call fails.
int DRAVPORT_WINAPI WideCharToMultiByte(unsigned cp, DWORD flags, const wchar_t* src, int srclen,
                                        char* dst, int dstlen, const char* defchar, BOOL* used);
// console
HANDLE DRAVPORT_WINAPI GetStdHandle(DWORD which);
BOOL DRAVPORT_WINAPI GetConsoleMode(HANDLE h, DWORD* mode);
BOOL DRAVPORT_WINAPI SetConsoleMode(HANDLE h, DWORD mode);
BOOL DRAVPORT_WINAPI ReadConsoleA(HANDLE h, void* buffer, DWORD size, DWORD* read, void* reserved);
BOOL DRAVPORT_WINAPI Beep(DWORD frequency, DWORD duration);
// environment
DWORD DRAVPORT_WINAPI GetEnvironmentVariableA(const char* name, char* buffer, DWORD size);
BOOL DRAVPORT_WINAPI SetEnvironmentVariableA(const char* name, const char* value);
// The block is a run of null-terminated strings ended by an extra null, and it must be released
// with FreeEnvironmentStringsA.
char* DRAVPORT_WINAPI GetEnvironmentStrings();
BOOL DRAVPORT_WINAPI FreeEnvironmentStringsA(char* block);
// file system
DWORD DRAVPORT_WINAPI GetCurrentDirectoryA(DWORD size, char* buffer);
BOOL DRAVPORT_WINAPI SetCurrentDirectoryA(const char* path);
DWORD DRAVPORT_WINAPI GetFullPathNameA(const char* name, DWORD size, char* buffer, char** file_part);
unsigned DRAVPORT_WINAPI GetDriveTypeA(const char* root);
BOOL DRAVPORT_WINAPI GetDiskFreeSpaceA(const char* root, DWORD* spc, DWORD* bps, DWORD* free_clusters,
                                       DWORD* total_clusters);
// Bit 0 stands for drive A:, bit 1 for B:, and so on.
DWORD DRAVPORT_WINAPI GetLogicalDrives();
BOOL DRAVPORT_WINAPI CreateDirectoryA(const char* path, void* security);
BOOL DRAVPORT_WINAPI RemoveDirectoryA(const char* path);
BOOL DRAVPORT_WINAPI DeleteFileA(const char* path);
BOOL DRAVPORT_WINAPI MoveFileA(const char* from, const char* to);
BOOL DRAVPORT_WINAPI SetFileAttributesA(const char* path, DWORD attributes);
DWORD DRAVPORT_WINAPI SearchPathA(const char* path, const char* file, const char* ext, DWORD size,
                                  char* buffer, char** file_part);
// data is a WIN32_FIND_DATAA; failure returns INVALID_HANDLE_VALUE, and a search that was opened
// is ended with FindClose rather than CloseHandle.
HANDLE DRAVPORT_WINAPI FindFirstFileA(const char* pattern, void* data);
BOOL DRAVPORT_WINAPI FindNextFileA(HANDLE search, void* data);
BOOL DRAVPORT_WINAPI FindClose(HANDLE search);
// locales
DWORD DRAVPORT_WINAPI GetUserDefaultLCID();
BOOL DRAVPORT_WINAPI EnumSystemLocalesA(EnumTextProc proc, DWORD flags);
int DRAVPORT_WINAPI GetLocaleInfoA(DWORD lcid, DWORD type, char* data, int size);
int DRAVPORT_WINAPI GetNumberFormatA(DWORD lcid, DWORD flags, const char* value, const void* format,
                                     char* out, int size);
int DRAVPORT_WINAPI GetCurrencyFormatA(DWORD lcid, DWORD flags, const char* value, const void* format,
                                       char* out, int size);
void DRAVPORT_WINAPI GetLocalTime(void* time);
int DRAVPORT_WINAPI GetDateFormatA(DWORD lcid, DWORD flags, const void* date, const char* picture,
                                   char* out, int size);
int DRAVPORT_WINAPI GetTimeFormatA(DWORD lcid, DWORD flags, const void* time, const char* picture,
                                   char* out, int size);
// Returns 1, 2 or 3 for less, equal or greater, and 0 on failure.
int DRAVPORT_WINAPI CompareStringA(DWORD lcid, DWORD flags, const char* s1, int n1, const char* s2, int n2);
// processes
BOOL DRAVPORT_WINAPI CreateProcessA(const char* application, char* command_line, SECURITY_ATTRIBUTES* pa,
                                    SECURITY_ATTRIBUTES* ta, BOOL inherit, DWORD flags, void* environment,
                                    const char* directory, STARTUPINFOA* startup, PROCESS_INFORMATION* info);
DWORD DRAVPORT_WINAPI WaitForSingleObject(HANDLE h, DWORD milliseconds);
// The start routine must use the standard call convention like the other Win32 callbacks.
HANDLE DRAVPORT_WINAPI CreateThread(SECURITY_ATTRIBUTES* attributes, std::size_t stack, DWORD(DRAVPORT_WINAPI* start)(void*),
                                    void* parameter, DWORD flags, DWORD* id);
BOOL DRAVPORT_WINAPI GetExitCodeProcess(HANDLE h, DWORD* code);
DWORD DRAVPORT_WINAPI GetCurrentProcessId();
HANDLE DRAVPORT_WINAPI OpenProcess(DWORD access, BOOL inherit, DWORD id);
BOOL DRAVPORT_WINAPI TerminateProcess(HANDLE h, unsigned exit_code);
void DRAVPORT_WINAPI Sleep(DWORD milliseconds);
DWORD DRAVPORT_WINAPI SleepEx(DWORD milliseconds, BOOL alertable);
// Returns the mode in force before the call.
unsigned DRAVPORT_WINAPI SetErrorMode(unsigned mode);
DWORD DRAVPORT_WINAPI GetSystemDirectoryA(char* buffer, unsigned size);
// time
BOOL DRAVPORT_WINAPI GetProcessTimes(HANDLE h, void* creation, void* exit, void* kernel, void* user);
void DRAVPORT_WINAPI GetSystemTime(void* out);
BOOL DRAVPORT_WINAPI SetSystemTime(const void* request);
void DRAVPORT_WINAPI GetSystemTimeAsFileTime(void* out);
BOOL DRAVPORT_WINAPI FileTimeToSystemTime(const void* file_time, void* system_time);
BOOL DRAVPORT_WINAPI SystemTimeToFileTime(const void* system_time, void* file_time);
// A 64-bit integer stands in for LARGE_INTEGER, which has the same size and layout.
BOOL DRAVPORT_WINAPI QueryPerformanceCounter(std::int64_t* count);
BOOL DRAVPORT_WINAPI QueryPerformanceFrequency(std::int64_t* frequency);
// the DLL
BOOL DRAVPORT_WINAPI DisableThreadLibraryCalls(HANDLE module);
HANDLE DRAVPORT_WINAPI GetModuleHandleA(const char* name);
// The address has to be cast to a function type with the right calling convention before it is
// called.
void* DRAVPORT_WINAPI GetProcAddress(HANDLE module, const char* name);
char* DRAVPORT_WINAPI GetCommandLineA();
DWORD DRAVPORT_WINAPI GetFinalPathNameByHandleA(HANDLE file, char* buffer, DWORD size, DWORD flags);
// exceptions (the handler takes the exception's pointers and returns what
// dispatching does next)
using VectoredHandler = long(DRAVPORT_WINAPI*)(void* exception_pointers);
// A nonzero first puts the handler ahead of those already registered; the result identifies the
// registration and is null on failure.
void* DRAVPORT_WINAPI AddVectoredExceptionHandler(DWORD first, VectoredHandler handler);
// read receives the count of bytes copied; the call fails when the range is not all readable.
BOOL DRAVPORT_WINAPI ReadProcessMemory(HANDLE process, const void* address, void* buffer, std::size_t size,
                                       std::size_t* read);

// C run-time calls its headers declare only outside strict standard mode.
double _j0(double x);
double _j1(double x);
double _jn(int n, double x);
double _y0(double x);
double _y1(double x);
double _yn(int n, double x);
}

}  // namespace plat::w32

namespace plat::w32 {

// Win32 calls its enumeration procedures with the standard call convention;
// the platform layer's take the C convention. enumerate_texts runs an
// enumeration call (given the procedure to pass, or null) with the platform
// layer's procedure behind it; the running one is kept per thread.
using TextProc = int (*)(char*);
// Kept per thread so that enumerations running at once on different threads each reach their own
// procedure.
inline thread_local TextProc running_text_proc = nullptr;
// The standard-call entry point that Win32 actually calls; it forwards each text to the platform
// layer's C-convention procedure, so it is valid only while enumerate_texts has running_text_proc
// set.
inline BOOL DRAVPORT_WINAPI call_text_proc(char* text) { return running_text_proc(text); }

// enumerate is any callable that takes the standard-call procedure, or null, and returns the Win32
// call's BOOL.
template <typename Enumerate>
bool enumerate_texts(TextProc proc, Enumerate enumerate) {
  // With no procedure there is nothing to bridge: null goes to Win32 as it is, and the thread's
  // slot is left untouched.
  if (proc == nullptr) return enumerate(nullptr) != 0;
  // The previous procedure is saved and then restored, so a procedure that starts another
  // enumeration on the same thread gets its own procedure, and the outer one is back when that
  // enumeration returns.
  TextProc outer = running_text_proc;
  running_text_proc = proc;
  bool ok = enumerate(call_text_proc) != 0;
  running_text_proc = outer;
  return ok;
}

}  // namespace plat::w32
