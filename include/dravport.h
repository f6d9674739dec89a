/*
 * dravport: portability run-time routines for Fortran programs.
 *
 * C declarations of every routine the library exports.
 *
 * Calling convention (x86_64 Linux, as gfortran calls external procedures):
 *  - Routines meant for Fortran (upper-case names) take every visible
 *    argument by reference.
 *  - Each CHARACTER argument has a hidden length of type size_t, passed by
 *    value after all visible arguments, in the order of the CHARACTER
 *    arguments. CHARACTER values are not zero-terminated; CHARACTER outputs
 *    are filled with blanks to their length unless a routine says otherwise.
 *  - A CHARACTER function result comes as two leading arguments: the
 *    result's address and its length (size_t).
 *  - An omitted optional argument is a null pointer or the all-ones address
 *    (DRAVPORT_OMITTED); an omitted CHARACTER argument is a null pointer
 *    with length 0, or DRAVPORT_OMITTED with length (size_t)-1.
 *  - Every Fortran-callable routine is also exported under its lower-case
 *    name with one trailing underscore (GETARG -> getarg_), the name that
 *    Fortran compilers on Linux call.
 *  - Lower-case names are for C callers; they take their scalar inputs by
 *    value where noted.
 *  - LOGICAL results are 1 for true and 0 for false unless noted.
 *  - errno values read through IERRNO, GERROR and PERROR are those of the
 *    Windows C run-time (41 is "Directory not empty"); the library keeps
 *    them per thread, apart from the C library's own errno.
 */
#ifndef DRAVPORT_H
#define DRAVPORT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DRAVPORT_OMITTED ((void*)~(uintptr_t)0)

/* ---- frame: start-up, error reporting, unit lookups --------------------- */

/* Reports the reentrancy word (always 0); MODE 3 only reports it. */
int32_t FOR_SET_REENTRANCY(const int32_t* mode);
/* The calling thread's errno (Windows C run-time numbering). */
int32_t IERRNO(void);
/* The calling thread's Win32-style last-error code; GETLASTERRORQQ is the
 * same entry point. */
int32_t GETLASTERROR(void);
int32_t GETLASTERRORQQ(void);
/* The text of the current errno, blank-filled into msg. */
void GERROR(char* msg, size_t msg_len);
/* Writes "prefix: text of errno\n" to standard output. */
void PERROR(const char* prefix, size_t prefix_len);

/* The library error reporter: stores code in errno, writes
 * "*** E - code - text" to standard error and ends the process with the
 * code as exit status (Linux keeps its low 8 bits: 1001 is seen as 233).
 * Code by value. */
#if defined(__cplusplus)
[[noreturn]]
#elif defined(__GNUC__)
__attribute__((noreturn))
#endif
void _korva_lib_err(int32_t code);

/* The C descriptor of a C stream (0 for a null stream). */
int32_t get_file_handle(void* stream);
/* The word the address points to (0 for a null address). The word holds an
 * address, so it is pointer-sized here. */
intptr_t get_file_name(const intptr_t* word);
/* The file value of an open Fortran unit (0 when the unit is negative or
 * not open). Unit by value. */
intptr_t get_fildes_from_lun(int32_t unit);
/* The file name of an open Fortran unit (NULL when the unit is negative or
 * not open). Unit by value. */
const char* _get_file_name_from_lun(int32_t unit);

/* ---- process: command-line arguments ------------------------------------ */

/* Number of arguments after the command name; IARG and NUMARG are the same
 * entry point. */
int32_t IARGC(void);
int32_t IARG(void);
int32_t NUMARG(void);
/* Number of arguments after the command name. */
int32_t NARGS(void);
/* Argument n (0 is the command name) into arg, blank-filled. Failures print
 * a message on standard error, set errno 34 and leave arg alone. */
void GETARG(const int32_t* n, char* arg, size_t arg_len);
/* As GETARG with an INTEGER*2 index; status (optional) receives the
 * argument's length, or -1 on failure. */
void GETARG_STATUS(const int16_t* n, char* buffer, int16_t* status, size_t buffer_len);

/* ---- process: environment, processes, signals, identity ----------------- */

/* Environment variables. GETENV reads the C run-time's table: a name ends
 * at its first blank; a variable that is not set ends the process through
 * the error reporter with 1007, a value longer than value_len with 1006. */
void GETENV(const char* name, char* value, size_t name_len, size_t value_len);
/* The value of the upper-cased, trimmed name, blank-filled; returns its
 * length (also when it does not fit: value is then blank, errno 34), or 0
 * with errno 2 when not set. */
int32_t GETENVQQ(const char* name, char* value, size_t name_len, size_t value_len);
/* "NAME=VALUE" (the last "=" divides; the name is upper-cased); an empty
 * value removes the variable. 1 on success, 0 with errno 22 otherwise. */
int32_t SETENVQQ(const char* varval, size_t varval_len);
/* One variable whose name begins with pattern (case variants as NT_resolve
 * accepts them) per call, in ascending order of name; the last one again
 * once all were returned; blanks when none. A new pattern starts over. */
void SCANENV(const char* pattern, char* name, char* value, size_t pattern_len, size_t name_len,
             size_t value_len);
/* Case-insensitive search of pattern in entry (zero-terminated texts):
 * 0 when some case variant of entry (all lower case, or one run of upper
 * case) contains it; entry then holds that variant, before and after the
 * texts around the first occurrence (each needs strlen(entry) + 1 bytes).
 * 1 otherwise, with entry in lower case. */
int32_t NT_resolve(char* entry, char* before, const char* pattern, char* after);

/* Processes. ABORT writes "Fortran abort called" and ends the process with
 * the run-time's STOP processing; EXIT ends it with *status (0 when
 * status is omitted). */
void ABORT(void);
void EXIT(const int32_t* status);
/* Runs "/bin/sh -c command" and waits: 1 when it ran, 0 otherwise. */
int32_t SYSTEM(const char* command, size_t command_len);
/* Starts the trimmed command with the interpreter COMSPEC names (/bin/sh
 * when unset) and does not wait: 1 when started. */
int32_t SYSTEMQQ(const char* command, size_t command_len);
/* Runs filename, found along PATH, with commandline split into arguments
 * by the Windows C run-time's rules; waits and returns its exit code, or -1
 * (errno set) when it could not be run. */
int32_t RUNQQ(const char* filename, const char* commandline, size_t filename_len,
              size_t commandline_len);
/* Ends process *pid when *signal is 9: 0, or a Win32 error code (87: no
 * such process, 5: not allowed); 1004 for any other signal. */
int32_t KILL(const int32_t* pid, const int32_t* signal);
/* Installs handler for signal *signum (2 SIGINT, 4 SIGILL, 8 SIGFPE,
 * 11 SIGSEGV, 15 SIGTERM, 22 SIGABRT); the handler receives that number
 * by value, once. Returns the previous handler's address (0 default,
 * 1 ignored), or -1 for another number. Address-sized on this platform. */
intptr_t SIGNALQQ(const int16_t* signum, void (*handler)(int));
/* Raises signal *sig (numbers as for SIGNALQQ): 0, or -1 for another
 * number. */
int32_t RAISEQQ(const int32_t* sig);
/* Suspends the thread for *seconds seconds / *duration milliseconds
 * (SLEEPQQ: errno 22 for a negative duration). */
void SLEEP(const int32_t* seconds);
void SLEEPQQ(const int32_t* duration);
/* *prompt == 1 selects prompting on critical errors; returns 0. */
int32_t SETERRORMODEQQ(const int32_t* prompt);

/* Identity: the process id, the real user and group ids, the login name
 * (blank-filled, cut at name_len), the host name (0; or 1 when it does not
 * fit into name_len - 1 bytes). HOSTNAM is HOSTNM. */
int32_t GETPID(void);
int32_t GETUID(void);
int32_t GETGID(void);
void GETLOG(char* name, size_t name_len);
int32_t HOSTNM(char* name, size_t name_len);
int32_t HOSTNAM(char* name, size_t name_len);

/* ---- intrinsics: bits, merges, numeric conversions ---------------------- */

/* ---- time: clocks, dates, packed time ----------------------------------- */

/* ---- files: directories, drives, paths, search, renaming, attributes --- */

/* ---- files: unit I/O and file status ------------------------------------ */

/* ---- random: generators ------------------------------------------------- */

/* ---- fpu: IEEE flags and handlers, control and status words ------------- */

/* ---- mb: multibyte text -------------------------------------------------- */

/* ---- nls: locales and formatting ----------------------------------------- */

/* ---- console: keyboard, speaker, utilities ------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* DRAVPORT_H */
