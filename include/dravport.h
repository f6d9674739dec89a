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

/* The unit routines act on the file connected to a Fortran unit: a unit
 * that the program's Fortran run-time opened (OPEN), or a C stream that a C
 * host program connected with dravport_connect_unit. Reads, writes and
 * seeks on a run-time unit continue where the run-time's last READ or WRITE
 * left it, and the run-time's next statement continues where they leave it.
 * Negative unit numbers never name an open unit. The process-ending errors
 * go through the library error reporter (1001 a missing argument, 1002 a
 * unit that is not open, 1005 a failed seek). */

/* Reads one byte into ch[0]; returns 0, or at end of file or on a read
 * error the current errno, -1 at end of file when errno is 0 (ch
 * unchanged). */
int32_t FGETC(const int32_t* unit, char* ch, size_t ch_len);
/* Writes ch[0]; returns 0 or errno. */
int32_t FPUTC(const int32_t* unit, const char* ch, size_t ch_len);
/* Commits the unit's file to the disk; 0, or -1 with errno. A unit that is
 * not open ends the process with exit status -1 (255), silently. */
int32_t FLUSH(const int32_t* unit);
/* Moves the unit's position: whence 0 from the start, 1 from the current
 * position, 2 from the end. Returns the new position; a failed seek is
 * error 1005. */
int32_t FSEEK(const int32_t* unit, const int32_t* offset, const int32_t* whence);
/* The unit's position; -1 for a unit that is not open (errno unchanged) or
 * on failure (errno set). */
int32_t FTELL(const int32_t* unit);
/* The unit's position; -1 with errno 22 for a unit that is not open. */
int32_t GETPOS(const int32_t* unit);
/* 1 when the unit is a terminal; a unit that is not open answers for
 * standard input. */
int32_t ISATTY(const int32_t* unit);
/* The terminal name of the unit, blank-filled with a zero in the last
 * position when shorter than name (cut, errno 34, when longer). Units 0, 5
 * and 6 that are not open are "stderr", "stdin" and "stdout"; errno 25 for
 * an open unit that is not a terminal, 9 for another unit not open. */
void TTYNAM(char* name, const int32_t* unit, size_t name_len);
/* Flushes the unit's data and commits it to the disk; 1 on success. */
int32_t COMMITQQ(const int32_t* unit);
/* The file name of the unit (unit by value), or NULL when it is not open.
 * The text belongs to the library; do not free or change it. Exported as
 * "ttyname" on Windows; on Linux as dravport_ttyname, so that it does not
 * take the place of the C library's ttyname in the process. */
const char* dravport_ttyname(int32_t unit);

/* Connects a C stream (a FILE*) of the host program to a unit number, so
 * that the unit routines, STAT's relatives and the unit lookups act on it;
 * a stream connected to a number comes before a Fortran run-time unit of
 * the same number. name is the file name reported for the unit (copied);
 * NULL reports the name of the stream's file. The stream stays the
 * caller's: it is not closed, and its buffering is its own (FSEEK, GETPOS,
 * FLUSH and FSTAT use its descriptor; flush the stream first where that
 * matters). The file value of the unit lookups is the stream's address.
 * Returns 0, or 22 for a negative unit or a null stream. */
int32_t dravport_connect_unit(int32_t unit, void* stream, const char* name);
/* Disconnects a stream connected with dravport_connect_unit; returns 0, or
 * 9 when no stream is connected to the unit. */
int32_t dravport_disconnect_unit(int32_t unit);

/* Status of a file by name (trailing white space dropped; "/" and "\\"
 * both separate directories) into statb(1:11): device, serial number (low
 * 16 bits), mode, links, user, group (16-bit signed), special device, size,
 * access, modification and status-change times (seconds since 1970 UTC).
 * Returns 0, errno (2 for a name that is all white space, 27 for a size or
 * time beyond 32 bits, 38 for a name of 1024 characters or more), or 1001
 * for a missing argument. Elements after the eleventh are not touched. */
int32_t STAT(const char* name, int32_t* statb, size_t name_len);
/* As STAT for the file connected to a unit; a unit that is not open gives
 * the status of standard input. */
int32_t FSTAT(const int32_t* unit, int32_t* statb);
/* Always -1; reads and writes nothing. */
int32_t LSTAT(const char* name, int32_t* statb, size_t name_len);

/* ---- random: generators ------------------------------------------------- */

/* ---- fpu: IEEE flags and handlers, control and status words ------------- */

/* ---- mb: multibyte text -------------------------------------------------- */

/* ---- nls: locales and formatting ----------------------------------------- */

/* ---- console: keyboard, speaker, utilities ------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* DRAVPORT_H */
