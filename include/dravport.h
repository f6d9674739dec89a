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

/* ---- intrinsics: bits, merges, numeric conversions ---------------------- */

/* ---- time: clocks, dates, packed time ----------------------------------- */

/* ---- files: directories, drives, paths, search, renaming, attributes --- */

/* ---- files: unit I/O and file status ------------------------------------ */

/* ---- random: generators ------------------------------------------------- */

/* ---- fpu: IEEE flags and handlers, control and status words ------------- */

/* The floating-point words belong to the calling thread. On x86_64 the
 * program's arithmetic runs in the SSE unit and extended precision in the
 * x87: rounding and exception masks act on both, precision on the x87 alone;
 * the flags reported are those raised in either unit.
 *
 * IEEE_FLAGS(action, mode, in, out): action "get", "set", "clear" or
 * "clearall"; mode "direction", "precision", "exception" or "mask"; in a
 * direction ("nearest", "tozero", "negative", "positive"), a precision
 * ("extended", "double", "single") or an exception ("inexact", "division",
 * "underflow", "overflow", "invalid", "all", "common"). Words are lower case
 * and end at the first blank. out is blank-filled on every call and
 * receives the name a get reports. Get direction returns 0 nearest,
 * 1 negative, 2 positive, 3 tozero; get precision 0 single, 2 double,
 * 3 extended (-1 when the x87 holds its reserved precision setting); get
 * exception the raised flags (0x01 invalid, 0x04 division, 0x08 overflow,
 * 0x10 underflow, 0x20 inexact); get mask the masked exceptions (0x01
 * inexact, 0x02 underflow, 0x04 overflow, 0x08 division, 0x10 invalid).
 * Set mask enables the traps of the named exceptions; clear mask masks all. */
int32_t IEEE_FLAGS(const char* action, const char* mode, const char* in, char* out,
                   size_t action_len, size_t mode_len, size_t in_len, size_t out_len);

/* IEEE_HANDLER(action, exception, handler): action "get", "set" or "clear",
 * exception as for IEEE_FLAGS, in any case. handler is a procedure's address
 * (64-bit here), or 0 or 1 (no procedure: the exceptions are masked), or -1
 * (the process aborts). Set unmasks the exceptions' traps in the calling
 * thread and attaches the procedure for every thread; a trap calls it with
 * the two int32_t values 8 and the exception's code (0x81 invalid,
 * 0x83 division, 0x84 overflow, 0x85 underflow, 0x86 inexact), by value.
 * When it returns, the program goes on with the result the masked exception
 * gives, and that exception stays masked in the thread. Returns the slot's
 * previous value, or 12 (errno 12) when memory runs out.
 * IEEE_HANDLER_VALUE is the same entry point; the Fortran module calls it
 * for a handler given as an INTEGER(8) value. */
intptr_t IEEE_HANDLER(const char* action, const char* exception, intptr_t handler,
                      size_t action_len, size_t exception_len);
intptr_t IEEE_HANDLER_VALUE(const char* action, const char* exception, intptr_t handler,
                            size_t action_len, size_t exception_len);

/* The x87 control word (16-bit layout): masks 0x3F, precision 0x300,
 * rounding 0xC00, infinity control 0x1000. GETCONTROLFPQQ and SCWRQQ store
 * it; SETCONTROLFPQQ and LCWRQQ load it unchanged (the SSE unit takes its
 * masks and rounding from it). */
void GETCONTROLFPQQ(int16_t* cw);
void SCWRQQ(int16_t* cw);
void SETCONTROLFPQQ(const int16_t* cw);
void LCWRQQ(const int16_t* cw);
/* The x87 status word (16-bit layout), with the flags raised in the SSE
 * unit as well; no flag is lowered. */
void GETSTATUSFPQQ(int16_t* sw);
void SSWRQQ(int16_t* sw);
/* The saved exception settings (C run-time control-word encoding): read
 * from the control word on first use, changed only by FOR_SET_FPE, which
 * also applies the exception masks of new_settings and returns the low
 * 16 bits of the settings saved before. Process-wide. */
int32_t FOR_GET_FPE(void);
int32_t FOR_SET_FPE(const int32_t* new_settings);
/* Writes " name: error type\n" to standard output for the error type in
 * info[0] (1 to 6; any other is "Unknown error" and is set to 0) and sets
 * retcode to 0. name ends at its zero byte (at most 64 characters are
 * shown); length is not read. */
void MATHERRQQ(const char* name, const int16_t* length, int16_t* info, int16_t* retcode);
/* Does nothing. */
void FOR_CHECK_FLAWED_TALVERN(void);

/* ---- mb: multibyte text -------------------------------------------------- */

/* ---- nls: locales and formatting ----------------------------------------- */

/* ---- console: keyboard, speaker, utilities ------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* DRAVPORT_H */
