/*
 * dravport: portability run-time routines for Fortran programs.
 *
 * C declarations of every routine the library exports.
 *
 * Calling convention (x86_64 Linux, as gfortran calls external procedures;
 * the 64-bit Windows DLL alike; the 32-bit Windows DLL alike, with 32-bit
 * lengths and addresses):
 *  - Routines meant for Fortran (upper-case names) take every visible
 *    argument by reference.
 *  - Each CHARACTER argument has a hidden length of type size_t, passed by
 *    value after all visible arguments, in the order of the CHARACTER
 *    arguments. CHARACTER values are not zero-terminated; CHARACTER outputs
 *    are filled with blanks to their length unless a routine says otherwise.
 *  - A CHARACTER function result comes as two leading arguments: the
 *    result's address and its length (size_t).
 *  - An omitted optional argument is a null pointer or the all-ones address
 *    (DRAVPORT_OMITTED); an omitted CHARACTER argument is either of them
 *    whatever its length argument holds.
 *  - Every Fortran-callable routine is also exported under its lower-case
 *    name with one trailing underscore (GETARG -> getarg_), the name that
 *    Fortran compilers on Linux and gfortran on Windows call (the 32-bit
 *    DLL's import library maps those names onto the DLL's own).
 *  - INTEGER*4 is int32_t everywhere (long is 32 bits on Windows, 64 on
 *    Linux); values that hold addresses (search handles, MALLOC's result,
 *    handler values) are intptr_t: 64-bit on x86_64 Linux and 64-bit
 *    Windows, 32-bit in the 32-bit DLL.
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

/* Real function results: REAL*4 and REAL*8 in the SSE result register on
 * x86_64 (Linux and 64-bit Windows); on 32-bit x86 (the 32-bit Windows DLL)
 * every real result comes back in the x87 result register at extended
 * precision, so one routine serves either declaration. */
#if defined(__i386__) || defined(_M_IX86)
#define DRAVPORT_REAL4 long double
#define DRAVPORT_REAL8 long double
#else
#define DRAVPORT_REAL4 float
#define DRAVPORT_REAL8 double
#endif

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

/* The library error reporter's codes. */
#define DRAVPORT_ERR_BAD_ADDRESS 1001   /* an argument's address is null or omitted */
#define DRAVPORT_ERR_UNIT_NOT_OPEN 1002 /* the unit number is invalid or not open */
#define DRAVPORT_ERR_RANGE 1003         /* an intermediate value out of range */
#define DRAVPORT_ERR_KILL_SIGNAL 1004   /* KILL with a signal other than 9 */
#define DRAVPORT_ERR_SEEK 1005          /* an invalid seek */
#define DRAVPORT_ERR_TRUNCATED 1006     /* the output variable is too short */
#define DRAVPORT_ERR_INVALID_VALUE 1007 /* an input value is invalid */

/* The C descriptor of a C stream (0 for a null stream). */
int32_t get_file_handle(void* stream);
/* The word the address points to (0 for a null address). The word holds an
 * address, so it is pointer-sized here. */
intptr_t get_file_name(const intptr_t* word);
/* The file value of an open Fortran unit: the address of the C stream the
 * library reads and writes the unit through (0 when the unit is not open).
 * Unit by value; negative numbers name the units OPEN gives with NEWUNIT=. */
intptr_t get_fildes_from_lun(int32_t unit);
/* Hands a unit looked up with get_fildes_from_lun back to the program's
 * Fortran run-time. Call it after reading or writing through the stream that
 * get_fildes_from_lun returned, before the program's next Fortran I/O on the
 * unit: the stream's pending output is written out, what it read ahead is
 * given back, and the run-time's next READ or WRITE continues where the
 * stream stands (without it, a READ may read again the bytes the stream
 * read). Unit by value. Returns 0, the errno value of a write that failed,
 * or 9 when no unit of that number was looked up. */
int32_t dravport_release_unit(int32_t unit);
/* The file name of an open Fortran unit (NULL when the unit is not open).
 * Unit by value. */
const char* _get_file_name_from_lun(int32_t unit);

/* ---- process: command-line arguments ------------------------------------ */

/* Number of arguments after the command name; IARG and NUMARG are the same
 * entry point. */
int32_t IARGC(void);
int32_t IARG(void);
int32_t NUMARG(void);
/* Number of arguments counting the command name itself (IARGC + 1). */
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
/* Runs "/bin/sh -c command" and waits: the command's exit status (128 and
 * the signal's number when a signal ended it), -1 when the interpreter
 * could not be started. */
int32_t SYSTEM(const char* command, size_t command_len);
/* Runs the trimmed command with the interpreter COMSPEC names (/bin/sh
 * when unset) and waits: 1 when it ran and ended with status 0, else 0. */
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
/* Bit routines. INTEGER*4 operands unless noted; bit 0 is the least
 * significant. No routine keeps state. */
/* Complement of *x; with a null x: "Error compl : null parameter" on standard
 * error and -1. */
int32_t COMPL(const int32_t* x);
/* 1 when *x is 0, else 0; with a null x as COMPL. */
int32_t F_OCOMPL(const int32_t* x);
/* Complement; JNOT is the same entry point. */
int32_t NOT(const int32_t* x);
int32_t JNOT(const int32_t* x);
int16_t INOT(const int16_t* x);
/* Bits of a where mask has 1, bits of b where it has 0. */
int32_t CSMG(const int32_t* a, const int32_t* b, const int32_t* mask);
/* x shifted left by the low five bits of n (-1 acts as 31); JISHFT is the
 * same entry point. IISHFT: the low 16 bits of the same on INTEGER*2. */
int32_t ISHFT(const int32_t* x, const int32_t* n);
int32_t JISHFT(const int32_t* x, const int32_t* n);
int16_t IISHFT(const int16_t* x, const int16_t* n);
/* Shifts with a range test: a count outside 0..31 gives 0. LSHIFT and
 * SHIFTL shift left, SHIFTR right logically, RSHIFT right arithmetically.
 * SHIFTL and RSHIFT end the process with library error 1001 on a null
 * argument. */
int32_t LSHIFT(const int32_t* x, const int32_t* n);
int32_t SHIFTL(const int32_t* x, const int32_t* n);
int32_t SHIFTR(const int32_t* x, const int32_t* n);
int32_t RSHIFT(const int32_t* x, const int32_t* n);
/* a:b as one 128-bit value (a the upper half): DSHIFTL gives the upper 64
 * bits of it shifted left by n, DSHIFTR the lower 64 bits of it shifted right
 * by n (logically); n = 0 gives a (DSHIFTL) or b (DSHIFTR), n = 64 the other
 * half, n below 0 or above 64 gives 0. _dshiftl and _dshiftr take their
 * arguments by value. */
int64_t DSHIFTL(const int64_t* a, const int64_t* b, const int32_t* n);
int64_t DSHIFTR(const int64_t* a, const int64_t* b, const int32_t* n);
int64_t _dshiftl(int64_t a, int64_t b, int32_t n);
int64_t _dshiftr(int64_t a, int64_t b, int32_t n);
/* Leading zero bits (32 for 0), 1 bits, and their parity (1 when odd). */
int32_t LEADZ(const int32_t* x);
int32_t POPCNT(const int32_t* x);
int32_t POPPAR(const int32_t* x);

/* The conditional merges portlib_cvmg<t>_<size>: copy *nr elements of size
 * bytes (1, 2, 4, 8, 10, 16) from x when the test t holds for *condition,
 * otherwise from y, into result, in one block move. Tests: p condition >= 0,
 * m condition < 0, z condition == 0, n condition != 0, t condition == 1
 * exactly. When the three counts differ, "ERROR CVMG<T>: elements not of same
 * length" goes to standard error and the copy still takes place; it never
 * reads past the chosen source's own count (result elements beyond it are
 * left as they were); a negative count counts as 0. Result and source may
 * overlap. The size-10 routines move packed 10-byte elements; gfortran's
 * REAL(10) arrays have 16-byte elements and take the size-16 routines. */
#define DRAVPORT_DECLARE_MERGE(t, size)                                              \
  void portlib_cvmg##t##_##size(const void* x, const int32_t* nx, const void* y, \
                                const int32_t* ny, const int32_t* condition,     \
                                void* result, const int32_t* nr);
#define DRAVPORT_DECLARE_MERGES(t)                                          \
  DRAVPORT_DECLARE_MERGE(t, 1) DRAVPORT_DECLARE_MERGE(t, 2)                 \
  DRAVPORT_DECLARE_MERGE(t, 4) DRAVPORT_DECLARE_MERGE(t, 8)                 \
  DRAVPORT_DECLARE_MERGE(t, 10) DRAVPORT_DECLARE_MERGE(t, 16)
DRAVPORT_DECLARE_MERGES(p)
DRAVPORT_DECLARE_MERGES(m)
DRAVPORT_DECLARE_MERGES(z)
DRAVPORT_DECLARE_MERGES(n)
DRAVPORT_DECLARE_MERGES(t)
#undef DRAVPORT_DECLARE_MERGES
#undef DRAVPORT_DECLARE_MERGE

/* Remainders, absolute values, differences. Real results are float or
 * double as declared (x86_64 returns the two in different forms). */
/* a - p*trunc(a/p), worked in extended precision; a quotient beyond 2^52 in
 * magnitude or not a number (a zero divisor included) ends the process with
 * library error 1003. */
DRAVPORT_REAL4 AMOD(const float* a, const float* p);
/* a - p*trunc(a/p); 0.0 when the truncated quotient is beyond 2147483647 in
 * magnitude (a zero divisor with a non-zero dividend included); 0/0 gives
 * NaN. */
DRAVPORT_REAL8 DMOD(const double* a, const double* p);
/* Remainder with the sign of a; JMOD is the same entry point. A zero divisor
 * gives 0 and sets errno to 33 (EDOM); no division takes place, so nothing
 * faults. */
int16_t IMOD(const int16_t* a, const int16_t* p);
int16_t JMOD(const int16_t* a, const int16_t* p);
/* |x| of an INTEGER*2 as a 32-bit value (32768 for -32768). */
int32_t IABS(const int16_t* x);
/* |x|; -2147483648 stays -2147483648. */
int32_t JABS(const int32_t* x);
/* a - b (wrapping in 32 bits) when positive, otherwise 0. */
int32_t JDIM(const int32_t* a, const int32_t* b);
/* 2147483647. */
int32_t INMAX(void);

/* Conversions. IFIX and JFIX (one entry point): truncated towards zero; a
 * value beyond the INTEGER*4 range gives the nearest end of it (2147483647
 * or -2147483648) and sets errno to 34 (ERANGE); NaN gives 0 and sets errno
 * to 33 (EDOM). Nothing faults. */
int32_t IFIX(const float* x);
int32_t JFIX(const float* x);
/* Exact widening to double; a null argument ends the process with library
 * error 1001. CDFLOAT, IFLOATI, and IDFLOAT and IFLOATJ share the entry
 * points of DFLOAT, DFLOATI and DFLOATJ. */
DRAVPORT_REAL8 DFLOAT(const float* x);
double CDFLOAT(const float* x);
DRAVPORT_REAL8 DFLOATI(const int16_t* i);
double IFLOATI(const int16_t* i);
DRAVPORT_REAL8 DFLOATJ(const int32_t* j);
double IDFLOAT(const int32_t* j);
double IFLOATJ(const int32_t* j);

/* Zero and sign extensions; each group is one entry point. Callers that take
 * an INTEGER*2 result (the 'i' names, SHORT, INTC) keep the low 16 bits. */
int32_t portlib_f_1zext(const int8_t* b);   /* 0..255 */
int32_t portlib_f_1izext(const int8_t* b);
int32_t portlib_f_1jzext(const int8_t* b);
int32_t portlib_f_2zext(const int16_t* h);  /* 0..65535 */
int32_t portlib_f_2jzext(const int16_t* h);
/* Windows's headers name types LONG, SHORT and DATE: there C code calls
 * these routines as long_, short_ and date_ (declared everywhere), unless
 * it defines DRAVPORT_TYPE_NAMED_ROUTINES and leaves those headers out. */
#if !defined(_WIN32) || defined(DRAVPORT_TYPE_NAMED_ROUTINES)
int32_t LONG(const int16_t* h);             /* sign-extended */
#endif
int32_t long_(const int16_t* h);
int32_t portlib_f_2izext(const int16_t* h);
int32_t INTC(const int32_t* w);             /* unchanged */
#if !defined(_WIN32) || defined(DRAVPORT_TYPE_NAMED_ROUTINES)
int32_t SHORT(const int32_t* w);
#endif
int32_t short_(const int32_t* w);
int32_t portlib_f_4zext(const int32_t* w);
int32_t portlib_f_4jzext(const int32_t* w);
/* The word *w unchanged. It holds an address, so it is pointer-sized here,
 * and _getbufptr has an entry point of its own. */
intptr_t _getbufptr(const intptr_t* w);

/* Storage sizes of the data types, in bytes. */
int32_t my_f_isizeof(void);    /* 4 */
int32_t my_f_iisizeof(void);   /* 4 */
int32_t my_f_cisizeof(void);   /* 8 */
int32_t my_f_disizeof(void);   /* 8 */
int32_t my_f_lisizeof(void);   /* 10 */
int32_t my_f_qisizeof(void);   /* 16 */
int32_t my_f_cdisizeof(void);  /* 16 */
int32_t my_f_clisizeof(void);  /* 20 */
int32_t my_f_cqisizeof(void);  /* 32 */

/* Bessel functions of the first (J) and second (Y) kind. The BES routines
 * take REAL*4 and return float (the double value rounded); the DBES routines
 * take and return double. The second kind gives minus infinity for x = 0,
 * and for x < 0 also sets errno to 33 (EDOM). */
DRAVPORT_REAL4 BESJ0(const float* x);
DRAVPORT_REAL4 BESJ1(const float* x);
DRAVPORT_REAL4 BESJN(const int32_t* n, const float* x);
DRAVPORT_REAL4 BESY0(const float* x);
DRAVPORT_REAL4 BESY1(const float* x);
DRAVPORT_REAL4 BESYN(const int32_t* n, const float* x);
DRAVPORT_REAL8 DBESJ0(const double* x);
DRAVPORT_REAL8 DBESJ1(const double* x);
DRAVPORT_REAL8 DBESJN(const int32_t* n, const double* x);
DRAVPORT_REAL8 DBESY0(const double* x);
DRAVPORT_REAL8 DBESY1(const double* x);
DRAVPORT_REAL8 DBESYN(const int32_t* n, const double* x);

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
DRAVPORT_REAL8 DCLOCK(void);
/* The current time value. */
int32_t F_TIME(void);
/* Whole seconds since the first call (which returns 0.0). */
DRAVPORT_REAL8 TIMEF(void);
/* Seconds since local midnight minus reference, past midnight when the
 * reference lies later in the day; fortran_f_secnds is the same. */
DRAVPORT_REAL4 SECNDS(const float* reference);
DRAVPORT_REAL4 fortran_f_secnds(const float* reference);
/* tv[0] = seconds, tv[1] = microseconds (whole milliseconds); *zone = 0. */
void GETTIMEOFDAY(int32_t tv[2], int32_t* zone);
/* Processor time of the process in seconds: tarray[0] user, tarray[1]
 * system; the result is their sum. DTIME gives the time since its previous
 * call (since the process started on the first). */
#pragma push_macro("ETIME")
#undef ETIME /* <errno.h>'s error number; C code that includes <errno.h>
                calls the routine as etime_ */
DRAVPORT_REAL4 ETIME(float tarray[2]);
#pragma pop_macro("ETIME")
float etime_(float tarray[2]);
DRAVPORT_REAL4 DTIME(float tarray[2]);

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
#if !defined(_WIN32) || defined(DRAVPORT_TYPE_NAMED_ROUTINES)
void DATE(char* text, size_t text_len);
#endif
void date_(char* text, size_t text_len);
void DATE4(char* text, size_t text_len);
/* Year and day of year "yyddd   " (JDATE4: "yyyyddd   "), blank-filled. */
void JDATE(char* text, size_t text_len);
void JDATE4(char* text, size_t text_len);
/* "Www Mmm dd hh:mm:ss yyyy\n" of now (FDATE) or of a time value (CTIME,
 * result first), zero bytes after it. CTIME of a negative value is blank. */
void FDATE(char* text, size_t text_len);
#pragma push_macro("CTIME")
#undef CTIME /* <termios.h>'s control character; C code that includes
                <termios.h> calls the routine as ctime_ */
void CTIME(char* result, size_t result_len, const int32_t* stime);
#pragma pop_macro("CTIME")
void ctime_(char* result, size_t result_len, const int32_t* stime);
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

/* Names may use "\\" or "/" between directories and may begin with a drive
 * letter (docs/posix.md says how drives map to directories). The QQ
 * routines drop trailing blanks, return 1 or 0 (or a length) and leave the
 * cause of a failure in errno; ACCESS, CHDIR, GETCWD, RENAME and UNLINK
 * return 0 or an errno value. */

/* Tests name for what mode ("r", "w", "x", blanks) asks: 0 when allowed; 2 for a
 * missing file or bad argument, 13 when refused, 22 for a bad mode. */
int32_t ACCESS(const char* name, const char* mode, size_t name_len, size_t mode_len);
/* 0, or -1 with errno; 2 for an empty argument. */
int32_t CHDIR(const char* dir, size_t dir_len);
/* The current directory into dir, blank-filled: 0, or an errno value (34
 * when it does not fit); 2 for an empty argument. */
int32_t GETCWD(char* dir, size_t dir_len);
/* Makes dir current and remembers it as its drive's current directory. */
int32_t CHANGEDIRQQ(const char* dir, size_t dir_len);
/* Makes drive (its first letter) current, at that drive's own directory. */
int32_t CHANGEDRIVEQQ(const char* drive, size_t drive_len);
/* A blank first character: the current directory; a letter: that drive's
 * current directory. Returns its length, or 0; when it does not fit,
 * drivedir stays blank, errno is 34 and the result the size it needs. */
int32_t GETDRIVEDIRQQ(char* drivedir, size_t drivedir_len);
/* Total and available bytes of a drive (blank: the current one; a letter;
 * or a network name). The INTEGER*4 form wraps modulo 2**32. Returns 1, or
 * 0 with errno set; a drive whose size cannot be found leaves both sizes
 * DRIVE_SIZE_UNKNOWN. */
#define DRIVE_SIZE_UNKNOWN (-1)
int32_t GETDRIVESIZEQQ(const char* drive, int32_t* total, int32_t* avail, size_t drive_len);
int32_t GETDRIVESIZEQQI8(const char* drive, int64_t* total, int64_t* avail, size_t drive_len);
/* Position i holds the letter of drive i (A first) when it exists, else a
 * blank. */
void GETDRIVESQQ(char* drives, size_t drives_len);
int32_t MAKEDIRQQ(const char* dir, size_t dir_len);
/* Removes an empty directory (errno 41 for one that is not empty). */
int32_t DELDIRQQ(const char* dir, size_t dir_len);
/* Splits path into drive, directory, name and extension, each blank-filled
 * (a part that does not fit stays blank, errno 34); returns the length of
 * the directory part. */
int32_t SPLITPATHQQ(const char* path, char* drive, char* dir, char* name, char* ext,
                    size_t path_len, size_t drive_len, size_t dir_len, size_t name_len,
                    size_t ext_len);
/* The full path of name into path, blank-filled; returns its length, 0 when
 * the name cannot be resolved (errno from the system's error) or its full
 * path does not fit (path blank, errno 34). Not exported by the 32-bit
 * Windows DLL. */
int32_t FULLPATHQQ(const char* name, char* path, size_t name_len, size_t path_len);

/* One entry of a directory search: 273 bytes, no padding. Times are
 * seconds since 1970-01-01 UTC. */
#pragma pack(push, 1)
struct file_info {
  int32_t create_time;
  int32_t write_time;
  int32_t access_time;
  int32_t size;
  int16_t attributes; /* 1 read-only, 2 hidden, 4 system, 16 directory, 32 archive */
  char name[255];     /* blank-filled */
};
#pragma pack(pop)
typedef struct file_info file_info;

/* The search handle's special values (GETFILEINFOQQ). */
#define FILE_FIRST (-1) /* set by the caller: start a new search */
#define FILE_LAST (-2)  /* the search has reached its end */
#define FILE_ERROR (-3) /* the search could not start */

/* Attribute bits of an entry (file_info.attributes, GETFILEINFOQQ's result,
 * SETFILEACCESSQQ). */
#define FILE_NORMAL 0
#define FILE_READONLY 1
#define FILE_HIDDEN 2
#define FILE_SYSTEM 4
#define FILE_VOLUME 8 /* a volume label: never set by SETFILEACCESSQQ */
#define FILE_DIR 16
#define FILE_ARCHIVE 32

/* Walks the entries that match files, one per call: set *handle to
 * FILE_FIRST (-1) to start; each call that leaves it at 0 or more filled
 * buffer and returns the entry's attributes; FILE_LAST (-2) marks the end of
 * the list, FILE_ERROR (-3) a search that could not start (both return 0,
 * last error 2). GETFILEINFOQQI8 keeps the handle in 64 bits. */
int32_t GETFILEINFOQQ(const char* files, file_info* buffer, int32_t* handle, size_t files_len);
int32_t GETFILEINFOQQI8(const char* files, file_info* buffer, int64_t* handle, size_t files_len);
/* Looks filename up along the directories that the environment variable
 * varname lists (omitted or not set: the program's directory, the current
 * directory, PATH); returns the full path's length, or 0. */
int32_t FINDFILEQQ(const char* filename, const char* varname, char* pathbuf,
                   size_t filename_len, size_t varname_len, size_t pathbuf_len);
/* Deletes the ordinary files that match files (not read-only, hidden or
 * system files, nor directories); returns how many it deleted. */
int32_t DELFILESQQ(const char* files, size_t files_len);
/* Renames a file (never onto an existing one): 0 or an errno value; 2 for
 * an empty name or one longer than 255 characters, -1 for a null address. */
int32_t RENAME(const char* from, const char* to, size_t from_len, size_t to_len);
/* Deletes a file: 0 or an errno value (13 for a read-only file); 2 for a
 * null address, an empty name or one longer than 1023 characters. */
int32_t UNLINK(const char* name, size_t name_len);
/* Renames or moves a file or directory; never replaces one (errno 17). */
int32_t RENAMEFILEQQ(const char* from, const char* to, size_t from_len, size_t to_len);
/* Sets the attribute bits (1 read-only, 2 hidden, 4 system, 32 archive);
 * 8 and 16 are refused with errno 22. */
int32_t SETFILEACCESSQQ(const char* name, const int32_t* access, size_t name_len);
/* Sets access and write time to timedate (seconds since 1970 UTC), or to
 * the present moment for -1. */
int32_t SETFILETIMEQQ(const char* name, const int32_t* timedate, size_t name_len);

/* ---- files: unit I/O and file status ------------------------------------ */

/* The unit routines act on the file connected to a Fortran unit: a unit
 * that the program's Fortran run-time opened (OPEN), or a C stream that a C
 * host program connected with dravport_connect_unit. Reads, writes and
 * seeks on a run-time unit continue where the run-time's last READ or WRITE
 * left it, and the run-time's next statement continues where they leave it.
 * Negative unit numbers name the units that OPEN gives with NEWUNIT=, and
 * behave as units that are not open otherwise. The process-ending errors
 * go through the library error reporter (1001 a missing argument, 1002 a
 * unit that is not open, 1005 a failed seek). */

/* Reads one byte into ch[0]; returns 0, -1 at end of file, or the errno
 * value of a read error (ch unchanged). */
int32_t FGETC(const int32_t* unit, char* ch, size_t ch_len);
/* Writes ch[0]; returns 0 or errno. */
int32_t FPUTC(const int32_t* unit, const char* ch, size_t ch_len);
/* Commits the unit's file to the disk; 0, or -1 with errno. A unit that is
 * not open ends the process with exit status -1 (255), silently. A null
 * unit writes out the buffered output of every unit and returns 0 (under
 * a run-time reached through the module's procedures: standard output and
 * error and every unit the routines have used). */
int32_t FLUSH(const int32_t* unit);
/* Moves the unit's position: whence 0 from the start, 1 from the current
 * position, 2 from the end. Returns the new position; a failed seek is
 * error 1005. A unit that cannot stand at the position, where the program's
 * next statement would not continue from there (a sequential unit of a
 * run-time reached through the module's procedures, where no record starts
 * there or open for writing only), stays where it was: -1, errno 29. */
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
/* Hands the library procedures that reach the units of a Fortran run-time
 * it cannot call itself (one linked into the program statically): the
 * module dravport registers its own, compiled by the program's compiler,
 * before its unit routines call the library. query(unit, opened, kind,
 * name, position, name_len) tells whether the unit is open, its kind (its
 * access and form: 0 other, 1 unformatted stream, 2 formatted sequential,
 * 3 formatted stream, 4 unformatted sequential, 5 direct; plus 16 when it
 * is open for reading and 32 for writing), its file's name (blank-padded)
 * and its position in bytes from the start of the file (-1 unknown);
 * flush(unit) writes out the run-time's buffer for it; tell(unit,
 * position) gives the position alone; seek(unit, kind, position, status)
 * puts it at a position (status 0 done, 1 where it cannot stand there, 2
 * where no statement puts such a unit anywhere); getc(unit, kind, byte,
 * status) and putc(unit, kind, byte, status) read and write a byte with a
 * statement for the kind (status 0 done, -1 end of file). Used where the
 * run-time's own unit calls are not found; NULLs forget them. */
void dravport_register_units(void (*query)(const int32_t*, int32_t*, int32_t*, char*, int64_t*, size_t),
                             void (*flush)(const int32_t*), void (*tell)(const int32_t*, int64_t*),
                             void (*seek)(const int32_t*, const int32_t*, const int64_t*, int32_t*),
                             void (*getc)(const int32_t*, const int32_t*, char*, int32_t*),
                             void (*putc)(const int32_t*, const int32_t*, const char*, int32_t*));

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
/* The library generator: x <- 16807 x mod (2^31 - 1), starting from 1.
 * The flag: 0 continues, 1 restarts from the last seed, above 1 seeds with
 * the flag; each call then makes one step. A null flag ends the process with
 * library error 1001, a negative one with 1007. The state is process-wide
 * and unguarded. f_rand is RAND for C callers; DRANDM and IRANDM behave as
 * DRAND and IRAND. */
DRAVPORT_REAL4 RAND(const int32_t* flag);      /* value * 2^-31, rounded to float */
DRAVPORT_REAL4 f_rand(const int32_t* flag);
DRAVPORT_REAL8 DRAND(const int32_t* flag);    /* value / 2147483647 */
DRAVPORT_REAL8 DRANDM(const int32_t* flag);
int32_t IRAND(const int32_t* flag);   /* value, 1..2147483646 */
int32_t IRANDM(const int32_t* flag);
/* Seed the library generator with |v| (0: seconds XOR milliseconds of the
 * clock); 2147483647 and up become (x mod 2147483646) + 1, so -2147483648
 * seeds with 3. */
void SEED(const int32_t* v);
void IRANSET(const int32_t* v);
void RANSET(const int32_t* v);
/* The library generator's current value. */
int32_t IRANGET(void);
int32_t RANGET(void);
/* Seeds the C run-time generator with the library generator's current value
 * (which does not move) and stores its first value, 0..32767, in *r. */
void RANDOM(float* r);
/* The next value of the C run-time generator, 0..32767. */
DRAVPORT_REAL4 RANF(void);
/* For C callers, by reference: seed the C run-time generator and record the
 * seed. seed and iranset are one entry point. ranset, dranset and lranset
 * take the integer part, truncated towards zero (beyond the INTEGER*4 range
 * the nearest end of it, NaN 0); lranset's argument is the 80-bit extended
 * real. iranget returns, ranget stores the recorded seed (1 at first). */
void seed(const int32_t* v);
void iranset(const int32_t* v);
void ranset(const float* v);
void dranset(const double* v);
void lranset(const long double* v);
int32_t iranget(void);
void ranget(int32_t* v);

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
/* Lowers the exception flags of both units; the control word is kept. Not
 * exported by the 32-bit Windows DLL. */
void CLEARSTATUSFPQQ(void);
/* The saved exception settings (C run-time control-word encoding): read
 * from the control word on first use, changed only by FOR_SET_FPE, which
 * also applies the exception masks of new_settings and returns the low
 * 16 bits of the settings saved before. Process-wide. */
int32_t FOR_GET_FPE(void);
int32_t FOR_SET_FPE(const int32_t* new_settings);
/* Writes " name: error type\n" to standard output for the error type in
 * info[0] (1 to 6; any other is "Unknown error" and is set to 0) and sets
 * retcode to 0. name ends at its zero byte or at name_len, its length
 * (at most 64 characters are shown); length is not read. */
void MATHERRQQ(const char* name, const int16_t* length, int16_t* info, int16_t* retcode,
               size_t name_len);
/* Does nothing. */
void FOR_CHECK_FLAWED_TALVERN(void);

/* ---- mb: multibyte text -------------------------------------------------- */

/* The lead bytes of the multibyte routines are those of the console input
 * code page (see NLSSETENVIRONMENTCODEPAGE), read at every call; positions
 * are 1-based byte positions. Optional arguments may be NULL or
 * DRAVPORT_OMITTED. */

/* Whether the first byte of c is a lead byte (nonzero: true). */
int32_t MBLEAD(const char* c, size_t c_len);
/* Whether the byte at position is the lead byte of a double-byte character,
 * walking from the first byte. */
int32_t MBSTRLEAD(const char* string, const int32_t* position, size_t string_len);
/* Position of the next (previous) character, or 0. */
int32_t MBNEXT(const char* string, const int32_t* position, size_t string_len);
int32_t MBPREV(const char* string, const int32_t* position, size_t string_len);
/* Number of characters (zero bytes not counted); number up to the last
 * non-blank one. */
int32_t MBLEN(const char* string, size_t string_len);
int32_t MBLEN_TRIM(const char* string, size_t string_len);
/* Bytes (0, 1 or 2) of the first character. */
int32_t MBCHARLEN(const char* string, size_t string_len);
/* Longest character of the console input code page in bytes, or 0. */
int32_t MBCURMAX(void);
/* Position of the first (with back true: last) occurrence of substring that
 * begins a character, or 0. */
int32_t MBINDEX(const char* string, const char* substring, const int32_t* back, size_t string_len,
                size_t substring_len);
/* Position of the first (last) character that is (MBSCAN) or is not
 * (MBVERIFY) in set, or 0. */
int32_t MBSCAN(const char* string, const char* set, const int32_t* back, size_t string_len, size_t set_len);
int32_t MBVERIFY(const char* string, const char* set, const int32_t* back, size_t string_len, size_t set_len);

/* Comparisons by the collation of the user's default locale (all bytes,
 * trailing blanks included); flags (optional) are CompareString flags:
 * 1 ignore case, 2 ignore non-spacing marks, 4 ignore symbols, 0x1000
 * string sort. An empty string against a non-empty one gives 0 in all
 * six; two empty strings are equal. */
int32_t MBLGE(const char* string1, const char* string2, const int32_t* flags, size_t len1, size_t len2);
int32_t MBLGT(const char* string1, const char* string2, const int32_t* flags, size_t len1, size_t len2);
int32_t MBLLE(const char* string1, const char* string2, const int32_t* flags, size_t len1, size_t len2);
int32_t MBLLT(const char* string1, const char* string2, const int32_t* flags, size_t len1, size_t len2);
int32_t MBLEQ(const char* string1, const char* string2, const int32_t* flags, size_t len1, size_t len2);
int32_t MBLNE(const char* string1, const char* string2, const int32_t* flags, size_t len1, size_t len2);

/* The array descriptor of array arguments and array results.
 *
 * On 32-bit Windows it is the Fortran run-time's own (36 bytes): the
 * address of the first element at offset 4, the element length at 12, a
 * byte at 20 that is 1 in arrays the library creates, a byte at 21 that is
 * nonzero when the array is not one contiguous run, and the lower bound,
 * upper bound and stride (in elements) at 24, 28 and 32. A gfortran
 * program reaches these routines through the module, whose glue (in the
 * import library) describes its arrays this way.
 *
 * Elsewhere (x86_64 Linux, 64-bit Windows) it is the rank-1 descriptor
 * gfortran passes for an assumed-shape array argument and for the result
 * of a function returning an allocatable array (64 bytes), so that Fortran programs reach
 * these routines through plain explicit interfaces in the module: an
 * INTEGER(2) array or section goes in as an assumed-shape argument, and the
 * enumerations are functions with an allocatable array result, whose
 * storage the caller frees. (C-interoperable descriptors would need bind(C)
 * interfaces, which can neither take these routines' CHARACTER arguments
 * by hidden length nor return an allocatable array.) Element i of the array
 * lies at
 *   (char*)base + (offset + i * stride) * span,   lower <= i <= upper;
 * base is the address of the first element. The array is one contiguous
 * run when stride is 1 and span equals element_length.
 *
 * Arrays that the library creates are allocated with malloc (release them
 * with free): rank 1, lower bound 1, stride 1, one contiguous run. */
#if defined(_WIN32) && !defined(_WIN64)
typedef struct dravport_array {
  int32_t reserved0;
  void* base;             /* offset 4: address of the first element */
  int32_t reserved8;
  int32_t element_length; /* offset 12: bytes per element */
  int32_t reserved16;
  uint8_t created;        /* offset 20: 1 in arrays the library creates */
  uint8_t scattered;      /* offset 21: nonzero when not one contiguous run */
  int16_t reserved22;
  int32_t lower;          /* offset 24: lower bound */
  int32_t upper;          /* offset 28: upper bound */
  int32_t stride;         /* offset 32: in elements */
} dravport_array;
#else
typedef struct dravport_array {
  void* base;            /* address of the first element */
  ptrdiff_t offset;      /* -lower * stride for arrays the library makes */
  size_t element_length; /* bytes per element */
  int32_t version;       /* 0 */
  int8_t rank;           /* 1 */
  int8_t type;           /* 1 integer, 5 derived type */
  int16_t attribute;     /* 0 */
  ptrdiff_t span;        /* bytes between elements at stride 1 */
  ptrdiff_t stride;      /* in elements */
  ptrdiff_t lower;       /* lower bound */
  ptrdiff_t upper;       /* upper bound */
} dravport_array;
#endif

/* Converts mbstr (console input code page) into the INTEGER*2 array unistr:
 * returns the UTF-16 units stored, 0 for an empty mbstr, or -(Win32 error)
 * (-122: array too small, also for an array of no elements; -1113: invalid
 * input with flag 8; -1004: flags the code page does not take). flags
 * defaults to 1. An array that is not one contiguous run takes at most one
 * element. Elements past the count are left alone. */
/* The conversions' failure results: -(Win32 error). */
#define MB_ERR_INVALID_PARAMETER (-87)
#define MB_ERR_INSUFFICIENT_BUFFER (-122)
#define MB_ERR_INVALID_FLAGS (-1004)
#define MB_ERR_NO_UNICODE_TRANSLATION (-1113)
int32_t MBCONVERTMBTOUNICODE(const char* mbstr, dravport_array* unistr, const int32_t* flags, size_t mbstr_len);
/* Converts the INTEGER*2 array unistr into mbstr: returns the bytes stored
 * or -(Win32 error); flags defaults to 0x220. mbstr is not blank-filled. */
int32_t MBCONVERTUNICODETOMB(const dravport_array* unistr, char* mbstr, const int32_t* flags, size_t mbstr_len);

/* ---- nls: locales and formatting ----------------------------------------- */

/* Status codes of the national-language routines. */
#define NLS_SUCCESS 0
#define NLS_ERR_NO_LANGUAGE (-1000000)
#define NLS_ERR_NO_COUNTRY (-1000001)
#define NLS_ERR_BAD_CODEPAGE (-1000002)
#define NLS_ERR_CONSOLE_REFUSED (-1000003)
#define NLS_ERR_BAD_FLAG (-1004)
#define NLS_ERR_CALL_FAILED (-87)
/* Code-page selectors. */
#define NLS_CODEPAGE_WINDOWS (-2)
#define NLS_CODEPAGE_LOCALE (-3)
#define NLS_CODEPAGE_CONSOLE (-4)

/* An element of the NLSENUMLOCALES array (136 bytes). */
typedef struct NLS_LOCALE_RECORD {
  char language[64];     /* English language name, blank-padded */
  char country[64];      /* English country name, blank-padded */
  int32_t ansi_codepage; /* the locale's default ANSI code page (0: none) */
  int32_t oem_codepage;  /* the locale's default OEM code page (1: none) */
} NLS_LOCALE_RECORD;

/* Makes the user's default locale current (from LC_ALL, LC_MESSAGES or
 * LANG; C and POSIX mean English (United States)). Call it once before the
 * other nls routines; until then they use the user's default locale. */
void _I_NLS_INITIALIZE(void);
/* Selects the first installed locale whose English language name begins
 * with language and (when given and not blank) whose English country name
 * begins with country; with codepage omitted or -3 the C run-time's
 * multibyte code page becomes the locale's ANSI code page. Returns a
 * status. */
int32_t NLSSETLOCALE(const char* language, const char* country, const int32_t* codepage, size_t language_len,
                     size_t country_len);
/* The current locale's English language and country names and the
 * process's ANSI code page; stops at the first omitted output. */
void NLSGETLOCALE(char* language, char* country, int32_t* codepage, size_t language_len, size_t country_len);
/* The current locale's information of a Win32 locale-information type,
 * blank-filled; returns its length or -87. */
int32_t NLSGETLOCALEINFO(const int32_t* type, char* outstr, size_t outstr_len);
/* flags -4: sets the console input and output code pages; returns a
 * status. */
int32_t NLSSETENVIRONMENTCODEPAGE(const int32_t* codepage, const int32_t* flags);
/* flags -2: the process's ANSI code page; -4: the console input code page;
 * otherwise -1004. */
int32_t NLSGETENVIRONMENTCODEPAGE(const int32_t* flags);
/* Fill the result descriptor with a new array (free its base with free):
 * the installed code pages (INTEGER*4), the installed locales
 * (NLS_LOCALE_RECORD). */
void NLSENUMCODEPAGES(dravport_array* result);
void NLSENUMLOCALES(dravport_array* result);
/* Format a number text ("-"? digits ("." digits)?, trailing blanks
 * ignored, at most 63 characters) as a number or an amount in the current
 * locale's manner into outstr, blank-filled; return its length or -87
 * (NLSFORMATCURRENCY: -1004 for flags other than 0 and 0x80000000). */
int32_t NLSFORMATNUMBER(char* outstr, const char* instr, const int32_t* flags, size_t outstr_len, size_t instr_len);
int32_t NLSFORMATCURRENCY(char* outstr, const char* instr, const int32_t* flags, size_t outstr_len,
                          size_t instr_len);
/* Format the date or time of day of a time value (seconds since 1970 UTC,
 * taken as it is; omitted: the current local date or time) in the current
 * locale's manner; flags are Win32 date/time flags (date: 1 short, 2 long,
 * 8 year and month; time: 1 no minutes or seconds, 2 no seconds, 4 no
 * AM/PM, 8 24 hours). Return the length or -87 (also for a negative
 * time value). */
int32_t NLSFORMATDATE(char* outstr, const int32_t* intime, const int32_t* flags, size_t outstr_len);
int32_t NLSFORMATTIME(char* outstr, const int32_t* intime, const int32_t* flags, size_t outstr_len);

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
