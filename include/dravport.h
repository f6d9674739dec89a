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

/* ---- mb: multibyte text -------------------------------------------------- */

/* ---- nls: locales and formatting ----------------------------------------- */

/* ---- console: keyboard, speaker, utilities ------------------------------- */

/* Sounds a tone of frequency hertz for duration milliseconds. On Linux the
 * terminal's bell rings (the controlling terminal, if any; the frequency
 * cannot be chosen) and the call returns after the duration; a negative
 * duration counts as 1. */
void BEEPQQ(const int32_t* frequency, const int32_t* duration);
/* Reads a line from standard input, with the terminal's echo and line
 * editing, into buffer (blank-filled). Returns the count of the line's
 * bytes without its line end; 0 when standard input is not a terminal, or
 * on failure. A line longer than buffer is returned in pieces by the
 * following calls. The terminal's modes are put back after the call. */
int32_t GETSTRQQ(char* buffer, size_t buffer_len);
/* A CHARACTER*1 function: reads one key without echo and without waiting
 * for a line end, and stores it in result[0] (result_len is the result's
 * length: 1). Returns result. Enter gives 13, the erase key 8; arrows,
 * Home, End, Insert, Delete, the page keys and the function keys give two
 * codes, one per call: 224 or 0, then the key's code. The keyboard
 * is standard input when that is a terminal, else the controlling
 * terminal; without either, the next byte of standard input (0 at its
 * end). */
char* GETCHARQQ(char* result, size_t result_len);
/* Nonzero (any nonzero value means true) when a key is waiting; the next
 * GETCHARQQ returns it. */
int32_t PEEKCHARQQ(void);
/* A heap block of size bytes; returns its address, or 0 (errno 12) when
 * there is none or size is negative. Addresses are 64-bit here. */
intptr_t MALLOC(const int32_t* size);
/* Frees the block whose address (from MALLOC) the argument holds; 0 does
 * nothing. */
void FREE(const intptr_t* address);
/* Sorts len elements of isize bytes at array with compar, which receives
 * the addresses of two elements and returns a negative, zero or positive
 * value (not a stable sort). A count below 2 or a size below 1 does
 * nothing. */
void QSORT(void* array, const int32_t* len, const int32_t* isize,
           int32_t (*compar)(const void*, const void*));
/* The position of the last byte of string that is not a blank (only the
 * blank counts), 0 when there is none. */
int32_t LNBLNK(const char* string, size_t string_len);
/* The position of the last occurrence of substr in string, 0 when there is
 * none; string_len + 1 for an empty substr. */
int32_t RINDEX(const char* string, const char* substr, size_t string_len, size_t substr_len);

#ifdef __cplusplus
}
#endif

#endif /* DRAVPORT_H */
