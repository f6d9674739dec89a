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

/* Time values are seconds since 1970-01-01 00:00:00 UTC. Local times follow
 * the zone rules of TZ. */

/* The local time of day "hh:mm:ss" into text, cut at its length, with zero
 * bytes (not blanks) after it. CLOCK with a null text prints
 * "Error clock: null parameter" on standard error and stores nothing. */
void CLOCK(char* text, size_t text_len);
void TIME(char* text, size_t text_len);
/* The wall clock in microseconds (whole milliseconds); a null argument ends
 * the process through the error reporter with code 1001. */
void CLOCKX(double* microseconds);
/* Seconds on a high-resolution monotonic clock. */
double DCLOCK(void);
/* The current time value. */
int32_t F_TIME(void);
/* Whole seconds since the first call (which returns 0.0). */
double TIMEF(void);
/* Seconds since local midnight minus reference, past midnight when the
 * reference lies later in the day; fortran_f_secnds is the same. */
float SECNDS(const float* reference);
float fortran_f_secnds(const float* reference);
/* tv[0] = seconds, tv[1] = microseconds (whole milliseconds); *zone = 0. */
void GETTIMEOFDAY(int32_t tv[2], int32_t* zone);
/* Processor time of the process in seconds: tarray[0] user, tarray[1]
 * system; the result is their sum. DTIME gives the time since its previous
 * call (since the process started on the first). */
#pragma push_macro("ETIME")
#undef ETIME /* <errno.h>'s error number; C code that includes <errno.h>
                calls the routine as etime_ */
float ETIME(float tarray[2]);
#pragma pop_macro("ETIME")
float etime_(float tarray[2]);
float DTIME(float tarray[2]);

/* Local date: month 1-12, day 1-31, year modulo 100 (IDATE4: 1996-2095). */
void IDATE(int32_t* month, int32_t* day, int32_t* year);
void IDATE4(int32_t* month, int32_t* day, int32_t* year);
/* values = day, month, year modulo 100. */
void F_IDATE(int32_t values[3]);
/* values = local hour, minute, second. */
void ITIME(int32_t values[3]);
/* The system clock (UTC). GETDAT sets errno 22 and stores nothing when an
 * argument is missing. */
void GETDAT(int32_t* year, int32_t* month, int32_t* day);
void GETTIM(int32_t* hour, int32_t* minute, int32_t* second, int32_t* hundredths);
/* A time value broken down: second, minute, hour, day, month 0-11, year,
 * day of week, day of year, daylight-saving flag. LTIME: local, year
 * modulo 100, day of year from 1. GMTIME: UTC, years since 1900, day of
 * year from 0. A negative time value gives -1 in all nine. */
void LTIME(const int32_t* stime, int32_t tarray[9]);
void GMTIME(const int32_t* stime, int32_t tarray[9]);
/* Local date as "d-Mon-yy" (DATE) or "d-Mon-yyyy" (DATE4), blank-filled. */
void DATE(char* text, size_t text_len);
void DATE4(char* text, size_t text_len);
/* Year and day of year "yyddd   " (JDATE4: "yyyyddd   "), blank-filled. */
void JDATE(char* text, size_t text_len);
void JDATE4(char* text, size_t text_len);
/* "Www Mmm dd hh:mm:ss yyyy\n" of now (FDATE) or of a time value (CTIME,
 * result first), zero bytes after it. CTIME of a negative value is blank. */
void FDATE(char* text, size_t text_len);
void CTIME(char* result, size_t result_len, const int32_t* stime);
/* Set the system clock's date or time of day (UTC), keeping the other
 * fields; 1 on success, 0 on failure (no right to set the clock, invalid
 * fields). */
int32_t SETDAT(const int32_t* year, const int32_t* month, const int32_t* day);
int32_t SETTIM(const int32_t* hour, const int32_t* minute, const int32_t* second,
               const int32_t* hundredths);

/* Local calendar fields to a packed time (seconds since 1970 UTC), -1 when
 * they lie outside 1970-2038; and back (-1 in every field for a negative
 * packed time). */
void PACKTIMEQQ(int32_t* timedate, const int16_t* iyr, const int16_t* imon, const int16_t* iday,
                const int16_t* ihr, const int16_t* imin, const int16_t* isec);
void UNPACKTIMEQQ(const int32_t* timedate, int16_t* iyr, int16_t* imon, int16_t* iday,
                  int16_t* ihr, int16_t* imin, int16_t* isec);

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
