// The error state of the Windows C run-time and of Win32, as the families
// see it: a per-thread errno with the C run-time's numbers and texts, and
// a per-thread Win32 last-error code. Also the C run-time's exit.
#pragma once

#include <cstdint>

namespace plat {

// errno values of the Windows C run-time (not the host's <errno.h>).
inline constexpr int kEPERM = 1;
inline constexpr int kENOENT = 2;
inline constexpr int kESRCH = 3;
inline constexpr int kEINTR = 4;
inline constexpr int kEIO = 5;
inline constexpr int kENXIO = 6;
inline constexpr int kE2BIG = 7;
inline constexpr int kENOEXEC = 8;
inline constexpr int kEBADF = 9;
inline constexpr int kECHILD = 10;
inline constexpr int kEAGAIN = 11;
inline constexpr int kENOMEM = 12;
inline constexpr int kEACCES = 13;
inline constexpr int kEFAULT = 14;
inline constexpr int kEBUSY = 16;
inline constexpr int kEEXIST = 17;
inline constexpr int kEXDEV = 18;
inline constexpr int kENODEV = 19;
inline constexpr int kENOTDIR = 20;
inline constexpr int kEISDIR = 21;
inline constexpr int kEINVAL = 22;
inline constexpr int kENFILE = 23;
inline constexpr int kEMFILE = 24;
inline constexpr int kENOTTY = 25;
inline constexpr int kEFBIG = 27;
inline constexpr int kENOSPC = 28;
inline constexpr int kESPIPE = 29;
inline constexpr int kEROFS = 30;
inline constexpr int kEMLINK = 31;
inline constexpr int kEPIPE = 32;
inline constexpr int kEDOM = 33;
inline constexpr int kERANGE = 34;
inline constexpr int kEDEADLK = 36;
inline constexpr int kENAMETOOLONG = 38;
inline constexpr int kENOLCK = 39;
inline constexpr int kENOSYS = 40;
inline constexpr int kENOTEMPTY = 41;
inline constexpr int kEILSEQ = 42;

// The calling thread's C run-time errno.
int get_errno();
void set_errno(int value);

// The C run-time's message text for an errno value ("Unknown error" for a
// value it has no text for). The text lives as long as the process.
const char* strerror(int value);

// Win32 error codes the platform layer's calls set.
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorPathNotFound = 3;
inline constexpr std::uint32_t kErrorTooManyOpenFiles = 4;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;
inline constexpr std::uint32_t kErrorNotEnoughMemory = 8;
inline constexpr std::uint32_t kErrorInvalidDrive = 15;
inline constexpr std::uint32_t kErrorNotSameDevice = 17;
inline constexpr std::uint32_t kErrorNoMoreFiles = 18;
inline constexpr std::uint32_t kErrorWriteProtect = 19;
inline constexpr std::uint32_t kErrorSharingViolation = 32;
inline constexpr std::uint32_t kErrorHandleDiskFull = 39;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorBufferOverflow = 111;
inline constexpr std::uint32_t kErrorDiskFull = 112;
inline constexpr std::uint32_t kErrorInsufficientBuffer = 122;
inline constexpr std::uint32_t kErrorDirNotEmpty = 145;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr std::uint32_t kErrorBadExeFormat = 193;
inline constexpr std::uint32_t kErrorEnvvarNotFound = 203;
inline constexpr std::uint32_t kErrorFilenameExcedRange = 206;
inline constexpr std::uint32_t kErrorDirectory = 267;  // not a directory
inline constexpr std::uint32_t kErrorInvalidFlags = 1004;
inline constexpr std::uint32_t kErrorNoUnicodeTranslation = 1113;
inline constexpr std::uint32_t kErrorNotAllAssigned = 1300;
inline constexpr std::uint32_t kErrorNoSuchPrivilege = 1313;
inline constexpr std::uint32_t kErrorPrivilegeNotHeld = 1314;
inline constexpr std::uint32_t kErrorNoneMapped = 1332;

// Win32 error codes the Linux layer gives for failures of the host
// (platform/posix/error_map.cpp): the codes Windows reports for the same
// conditions.
inline constexpr std::uint32_t kErrorBadUnit = 20;
inline constexpr std::uint32_t kErrorGenFailure = 31;
inline constexpr std::uint32_t kErrorNotSupported = 50;
inline constexpr std::uint32_t kErrorDevNotExist = 55;
inline constexpr std::uint32_t kErrorCallNotImplemented = 120;
inline constexpr std::uint32_t kErrorFileTooLarge = 223;
inline constexpr std::uint32_t kErrorOperationAborted = 995;
inline constexpr std::uint32_t kErrorNoaccess = 998;
inline constexpr std::uint32_t kErrorPossibleDeadlock = 1131;
inline constexpr std::uint32_t kErrorTooManyLinks = 1142;

// Other Win32 error codes, which the error map (platform/error_map.h) turns
// into errno values as the C run-time does.
inline constexpr std::uint32_t kErrorInvalidFunction = 1;
inline constexpr std::uint32_t kErrorArenaTrashed = 7;
inline constexpr std::uint32_t kErrorInvalidBlock = 9;
inline constexpr std::uint32_t kErrorBadEnvironment = 10;
inline constexpr std::uint32_t kErrorBadFormat = 11;
inline constexpr std::uint32_t kErrorInvalidAccess = 12;
inline constexpr std::uint32_t kErrorInvalidData = 13;
inline constexpr std::uint32_t kErrorCurrentDirectory = 16;
inline constexpr std::uint32_t kErrorLockViolation = 33;
inline constexpr std::uint32_t kErrorSharingBufferExceeded = 36;
inline constexpr std::uint32_t kErrorBadNetpath = 53;
inline constexpr std::uint32_t kErrorNetworkAccessDenied = 65;
inline constexpr std::uint32_t kErrorBadNetName = 67;
inline constexpr std::uint32_t kErrorFileExists = 80;
inline constexpr std::uint32_t kErrorCannotMake = 82;
inline constexpr std::uint32_t kErrorFailI24 = 83;
inline constexpr std::uint32_t kErrorNoProcSlots = 89;
inline constexpr std::uint32_t kErrorDriveLocked = 108;
inline constexpr std::uint32_t kErrorBrokenPipe = 109;
inline constexpr std::uint32_t kErrorInvalidTargetHandle = 114;
inline constexpr std::uint32_t kErrorWaitNoChildren = 128;
inline constexpr std::uint32_t kErrorChildNotComplete = 129;
inline constexpr std::uint32_t kErrorDirectAccessHandle = 130;
inline constexpr std::uint32_t kErrorNegativeSeek = 131;
inline constexpr std::uint32_t kErrorSeekOnDevice = 132;
inline constexpr std::uint32_t kErrorNotLocked = 158;
inline constexpr std::uint32_t kErrorBadPathname = 161;
inline constexpr std::uint32_t kErrorMaxThrdsReached = 164;
inline constexpr std::uint32_t kErrorLockFailed = 167;
inline constexpr std::uint32_t kErrorInvalidStartingCodeseg = 188;
inline constexpr std::uint32_t kErrorInfloopInRelocChain = 202;
inline constexpr std::uint32_t kErrorNestingNotAllowed = 215;
inline constexpr std::uint32_t kErrorNotEnoughQuota = 1816;

// The calling thread's Win32 last-error code.
std::uint32_t GetLastError();
void SetLastError(std::uint32_t code);

// The C run-time's exit: runs the at-exit routines, flushes the C streams and
// ends the process with the status (the host keeps its low 8 bits).
[[noreturn]] void exit(int status);

// The C run-time's abort: ends the process abnormally, without at-exit work.
[[noreturn]] void abort();

}  // namespace plat
