#!/usr/bin/env python3
"""Writes docs/benchmarks.md and the scaling plot's script from one run of
the benchmarks (see bench.sh): the in-process pairs and scaling runs
(Google Benchmark JSON, medians of repeated runs) and the Fortran program's
pairs against the compiler's own routines (one line per routine)."""
import json
import os
import sys

work, out_dir = os.path.abspath(sys.argv[1]), sys.argv[2]

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

# name -> (routine, reference, target ratio, sizes the target applies to)
CPP_PAIRS = {
    "BM_Lnblnk": ("LNBLNK", "memrchr", 2.0, "MB"),
    "BM_Rindex": ("RINDEX", "memrchr + memcmp", 2.0, "MB"),
    "BM_RindexRepetitive": ("RINDEX, near-matches everywhere", "memrchr + memcmp", 2.0, "MB"),
    "BM_Mbindex": ("MBINDEX", "memmem", 2.0, "MB"),
    "BM_MbindexBack": ("MBINDEX, BACK", "memrchr + memcmp", 2.0, "MB"),
    "BM_Merge": ("CVMGP (8-byte elements)", "memcpy", 1.1, "1MB"),
    "BM_GetfileinfoqqListing": ("GETFILEINFOQQ walk", "readdir + stat loop", 1.5, "all"),
    "BM_DelfilesqqVsUnlink": ("DELFILESQQ", "unlink loop", 1.5, "all"),
    "BM_FormatNumber": ("NLSFORMATNUMBER", "ICU NumberFormat + converter", 2.0, "all"),
    "BM_FormatCurrency": ("NLSFORMATCURRENCY", "ICU currency NumberFormat + converter", 2.0, "all"),
    "BM_Popcnt": ("POPCNT", "compiler builtin", 1.2, "all"),
    "BM_Leadz": ("LEADZ", "compiler builtin", 1.2, "all"),
    "BM_Poppar": ("POPPAR", "compiler builtin", 1.2, "all"),
    "BM_Ishft": ("ISHFT", "compiler builtin", 1.2, "all"),
    "BM_FgetcConnected": ("FGETC, connected C stream", "getc on a stream of the same kind", 2.0, "all"),
    "BM_FputcConnected": ("FPUTC, connected C stream", "putc on a stream of the same kind", 2.0, "all"),
}

# Why a target is missed where the reference does less than the routine
# must; shown only for rows that miss their target.
NOTES = {
    "POPCNT": "floor: the reference is one instruction the compiler inlines; the routine is a call",
    "LEADZ": "floor: the reference is one instruction the compiler inlines; the routine is a call",
    "POPPAR": "floor: the reference is one instruction the compiler inlines; the routine is a call",
    "ISHFT": "floor: the reference is one instruction the compiler inlines; the routine is a call",
    "FGETC": "floor: four calls into the run-time's unit interface where the compiler's FGETC makes one "
             "internal call: the unit's descriptor (standard output and error keep their own path), its "
             "position and a seek to it (so that what a formatted READ read ahead is given back; the "
             "compiler's FGETC drops it and returns a later byte), then the byte",
    "FPUTC": "floor: one system call to check that the unit's file is open for writing and not for "
             "appending (the compiler's FPUTC takes a byte for a read-only unit into its buffer and "
             "loses it), besides the descriptor, position and seek calls FGETC makes",
    "FSEEK+FTELL": "floor: each routine first asks the run-time for the unit's descriptor (standard "
                   "output and error count positions from the file's start), four calls where the "
                   "compiler makes two",
    "DELFILESQQ": "each entry's status is read once, at its step of the search (read-only, hidden and "
                  "system files and directories are kept), where the reference only unlinks names it "
                  "already knows; the unlinks themselves take most of the time on both sides",
    "GETARG": "not a floor: about 2 ns a call more, two calls into the run-time layer for the argument "
              "count and vector; 1.14 to 1.22 over the runs on this shared machine",
    "GETENV": "not a floor: the environment lock's two atomic operations a call (about 8 ns), which keep "
              "GETENV safe against SETENVQQ and the other writers in other threads; the compiler's "
              "GETENV takes no lock",
    "GETFILEINFOQQ walk": "not a floor: a search lists every matching name and reads each status when "
                          "it opens (it holds no descriptor between calls), then fills the 273-byte record "
                          "per call; a list longer than 16,384 entries takes fresh pages from the system",
}

SIZES = {1 << 10: "1 KB", 1 << 20: "1 MB", 10 << 20: "10 MB"}

# The bounds that must hold, each over the rows it names: (what is bound,
# the table, routines, the inputs it applies to (None: every input), the
# bound). The Fortran rows are named "ROUTINE" or "ROUTINE SIZE", the
# in-process rows by routine and input.
MUST_HOLD = [
    ("LNBLNK and RINDEX against LEN_TRIM and INDEX(BACK=.TRUE.), at 1 MB and 10 MB", "fortran",
     ("LNBLNK", "RINDEX"), ("1 MB", "10 MB"), 1.0),
    ("FGETC and FPUTC against gfortran's one-byte READ and WRITE, on stream and formatted sequential "
     "units", "fortran", ("FGETC", "FPUTC"), ("by READ", "seq by READ", "by WRITE", "seq by WRITE"), 1.0),
    ("FPUTC, FGETC and FSEEK+FTELL against the compiler's routines of the same names, on every kind "
     "of unit measured", "fortran", ("FPUTC", "FGETC", "FSEEK+FTELL"), None, 1.2),
    ("Under flang-19, FGETC and FPUTC against flang's one-byte READ and WRITE, on stream and "
     "formatted sequential units", "flang", ("FGETC", "FPUTC"), None, 1.5),
    ("Under flang-19, FSEEK+FTELL against READ(POS=) with INQUIRE(POS=)", "flang", ("FSEEK+FTELL",), None,
     2.0),
    ("FGETC and FPUTC on a connected C stream against getc and putc on a stream of the same kind",
     "cpp", ("FGETC, connected C stream", "FPUTC, connected C stream"), None, 2.0),
    ("DELFILESQQ against an unlink loop, at 1,000, 10,000 and 100,000 files", "cpp",
     ("DELFILESQQ",), None, 1.5),
    ("GETFILEINFOQQ against a readdir + stat loop, at 1,000, 10,000 and 100,000 files", "cpp",
     ("GETFILEINFOQQ walk",), None, 1.5),
]


def fortran_name(name):
    """'LNBLNK 1 MB' -> ('LNBLNK', '1 MB'); 'FPUTC' -> ('FPUTC', '')."""
    parts = name.split(" ", 1)
    return parts[0], parts[1] if len(parts) > 1 else ""


def fortran_bound(name, which="fortran"):
    """The bound a Fortran row of the table (gfortran's, "fortran", or
    flang's) must hold: the first must-hold one that names it, else the
    table's target of 1.2."""
    routine, size = fortran_name(name)
    for _, table, routines, inputs, bound in MUST_HOLD:
        if table == which and routine in routines and (inputs is None or size in inputs):
            return bound
    return 1.2


def load(name):
    path = os.path.join(work, name)
    with open(path) as f:
        return json.load(f)


def medians(doc):
    for b in doc["benchmarks"]:
        if b.get("aggregate_name") == "median" or "aggregate_name" not in b:
            yield b


def split(name):
    parts = name.split("/")
    base = parts[0]
    arg = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else None
    return base, arg


def fmt_ns(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.2f} µs"
    return f"{ns:.1f} ns"


def verdict(ratio, target, applies):
    if not applies:
        return "—"
    return "met" if ratio <= target else "**missed**"


rows = []      # (routine, reference, input, lib_ns, ref_ns, ratio, target, verdict, note)
scaling = {}   # routine -> [(size, lib_ns)]
contexts = []
for doc_name in ("pairs.json", "files.json"):
    doc = load(doc_name)
    contexts.append(doc["context"])
    for b in medians(doc):
        base, arg = split(b["name"])
        if base not in CPP_PAIRS or "ratio" not in b:
            continue
        routine, reference, target, where = CPP_PAIRS[base]
        ratio = b["ratio"]
        if base in ("BM_GetfileinfoqqListing", "BM_DelfilesqqVsUnlink"):
            lib_ns = b["ns/entry"]
            ref_ns = lib_ns / ratio if ratio else 0
            size = f"{arg:,} files"
            unit = "entry"
        else:
            calls = b.get("calls", 1) or 1
            lib_ns = b["real_time"] * UNIT_NS[b["time_unit"]] / calls
            ref_ns = b.get("ref_ns", 0)
            size = SIZES.get(arg, "") if arg else ("4,096 values, one loop" if "builtin" in reference
                                                    else "one amount")
            unit = "call"
        applies = where == "all" or (where == "MB" and arg and arg >= 1 << 20) or \
            (where == "1MB" and arg == 1 << 20)
        v = verdict(ratio, target, applies)
        note = NOTES.get(routine, "") if v != "met" and applies else ""
        if not applies:
            note = "scaling run (the target is set for larger inputs)"
        rows.append((routine, reference, size, lib_ns, ref_ns, ratio, target, v, note, unit))
        if arg:
            per = arg if unit == "entry" else 1
            scaling.setdefault(routine, []).append((arg, lib_ns * per, ref_ns * per))

def fortran_table(file_name, which):
    """The rows of a run of the Fortran pairs program; none where it did not
    run (flang's, on a machine without it)."""
    table = []
    path = os.path.join(work, file_name)
    if not os.path.exists(path):
        return table
    with open(path) as f:
        for line in f:
            fields = line.strip().split("|")
            if len(fields) != 6:
                continue
            name, reference, lib_ns, ref_ns, ratio, _ = fields
            ratio = float(ratio)
            bound = fortran_bound(name, which)
            v = verdict(ratio, bound, True)
            table.append((name, reference, float(lib_ns), float(ref_ns), ratio, v,
                          NOTES.get(name, NOTES.get(fortran_name(name)[0], "")) if v != "met" else "",
                          bound))
    return table


fortran_rows = fortran_table("fortran.txt", "fortran")
flang_rows = fortran_table("fortran-flang.txt", "flang")

# Each bound that must hold, over the rows it names: pass when every one of
# them is within it, with the worst ratio; a miss names the rows over it.
must_hold = []
for what, table, routines, inputs, bound in MUST_HOLD:
    if table in ("fortran", "flang"):
        bound_rows = [(name, r[4]) for r in (fortran_rows if table == "fortran" else flang_rows)
                      for name in [r[0]]
                      if fortran_name(name)[0] in routines
                      and (inputs is None or fortran_name(name)[1] in inputs)]
    else:
        bound_rows = [(f"{r[0]}, {r[2]}", r[5]) for r in rows
                      if r[0] in routines and (inputs is None or r[2] in inputs)]
    if not bound_rows:
        must_hold.append((what, bound, "not measured", ""))
        continue
    worst = max(ratio for _, ratio in bound_rows)
    over = [f"{name} {ratio:.2f}" for name, ratio in bound_rows if ratio > bound]
    must_hold.append((what, bound, "**miss**" if over else "pass",
                      "; ".join(over) if over else f"worst {worst:.2f} over {len(bound_rows)} rows"))

ctx = contexts[0]
lines = [
    "# Benchmarks",
    "",
    "Written by `scripts/bench.sh` from one run; do not edit by hand. Each ratio is this",
    "library's time over the reference's, both measured alternately in the same process,",
    "taken as the median of repeated runs: below 1 the library is faster.",
    "",
    f"Machine: {ctx.get('num_cpus')} CPUs at {ctx.get('mhz_per_cpu')} MHz, load average "
    f"{', '.join(f'{x:.2f}' for x in ctx.get('load_avg', []))} at the start "
    f"({ctx.get('date', '')}). The machine is shared, so single ratios move by some 10 to 20 %",
    "from run to run; the medians are what counts.",
    "",
    f"Targets: {sum(1 for r in fortran_rows + flang_rows if r[5] == 'met') + sum(1 for r in rows if r[7] == 'met')} "
    f"rows met, {sum(1 for r in fortran_rows + flang_rows if r[5] != 'met') + sum(1 for r in rows if r[7] == '**missed**')} "
    "missed; the \"Why\" column gives the cause: a floor where the reference does less work than the "
    "routine must, otherwise what the time goes on.",
    "",
    "## Must hold",
    "",
    "Each bound on this library's time over its reference's, over every row it names below.",
    "",
    "| Bound | At most | | Rows |",
    "|---|---:|---|---|",
]
for what, bound, outcome, detail in must_hold:
    lines.append(f"| {what} | {bound} | {outcome} | {detail} |")
lines += [
    "",
    "## Against the compiler's own routines",
    "",
    "A Fortran program (`bench/fortran/pairs.f90`) calls each routine in a loop through the",
    "module, and the compiler's routine of the same name in a unit that does not use the",
    "module, alternately, 41 rounds each; times are the medians per call, the ratio the",
    "median of the rounds' ratios. LNBLNK and RINDEX scan a text of the size named, whose",
    "only word is at its front, and a byte of it is stored before each call on both sides,",
    "so that neither compiler moves the scan out of its loop. Target: at most 1.2, or the",
    "bound that must hold.",
    "",
    "| Routine | Compiler's routine | This library | Compiler | Ratio | Target | | Why |",
    "|---|---|---:|---:|---:|---:|---|---|",
]
for name, reference, lib_ns, ref_ns, ratio, v, note, bound in fortran_rows:
    lines.append(f"| {name} | {reference} | {fmt_ns(lib_ns)} | {fmt_ns(ref_ns)} | {ratio:.2f} | {bound} | {v} | "
                 f"{note} |")
lines += [
    "",
    "## Against flang's own statements",
    "",
    "The same program built by flang-19 (whose library has none of these routines) runs the",
    "byte cases alone: FGETC and FPUTC against a one-byte READ and WRITE of the same unit kind,",
    "FSEEK+FTELL against READ(POS=) with INQUIRE(POS=).",
    "",
]
if flang_rows:
    lines += [
        "| Routine | flang's statement | This library | flang | Ratio | Target | | Why |",
        "|---|---|---:|---:|---:|---:|---|---|",
    ]
    for name, reference, lib_ns, ref_ns, ratio, v, note, bound in flang_rows:
        lines.append(f"| {name} | {reference} | {fmt_ns(lib_ns)} | {fmt_ns(ref_ns)} | {ratio:.2f} | {bound} | "
                     f"{v} | {note} |")
else:
    lines.append("Not measured: this machine has no flang-new-19.")
lines += [
    "",
    "## Against the floor of the work",
    "",
    "Google Benchmark programs (`bench/bench_*.cpp`): the routine and a plain C or ICU",
    "reference doing the same job on the same data. Times are per call (per entry for the",
    "directory runs).",
    "",
    "| Routine | Reference | Input | This library | Reference | Ratio | Target | | Why |",
    "|---|---|---|---:|---:|---:|---:|---|---|",
]
for routine, reference, size, lib_ns, ref_ns, ratio, target, v, note, unit in rows:
    lines.append(f"| {routine} | {reference} | {size} | {fmt_ns(lib_ns)} | {fmt_ns(ref_ns)} | "
                 f"{ratio:.2f} | {target} | {v} | {note} |")

lnblnk = sorted(scaling.get("LNBLNK", [(1, 1, 1), (2, 1, 1)]))
memory_growth = lnblnk[-1][2] / lnblnk[-2][2] if lnblnk[-2][2] else 10.0
lines += [
    "",
    "## How the cost grows",
    "",
    "Time per call at each input size. Growth is the time at the largest input over the time",
    "at the middle one, for ten times the input: about 10 is linear. From 1 MB to 10 MB the",
    "data leaves the processor's 2 MB second-level cache, so reading it costs more per byte:",
    f"memrchr, a plain read of every byte, grows {memory_growth:.1f} times here. A routine counts",
    "as linear when it grows at most 12 times, or at most 1.2 times as much as its own reference",
    "(for strings and merges: or as that plain read, whichever grows more).",
    "",
    "| Routine | Smallest | Middle | Largest | Growth | Reference's growth | Linear |",
    "|---|---:|---:|---:|---:|---:|---|",
]
for routine, points in scaling.items():
    points.sort()
    cells = [f"{fmt_ns(t)} ({SIZES.get(s, f'{s:,} files')})" for s, t, _ in points]
    growth = points[-1][1] / points[-2][1] if len(points) >= 2 and points[-2][1] else 0
    ref_growth = points[-1][2] / points[-2][2] if len(points) >= 2 and points[-2][2] else 0
    bound = ref_growth if "files" in SIZES.get(points[0][0], "files") else max(ref_growth, memory_growth)
    linear = "yes" if growth <= 12 or growth <= 1.2 * bound else "**no**"
    lines.append(f"| {routine} | " + " | ".join(cells) + f" | {growth:.1f} | {ref_growth:.1f} | {linear} |")
lines += [
    "",
    "![Time per call against input size](benchmarks.png)",
    "",
]
with open(os.path.join(out_dir, "benchmarks.md"), "w") as f:
    f.write("\n".join(lines))

# The plot: time per call against input size, log-log, strings and merges
# on the left, directories on the right; a straight line of slope 1 is
# linear growth.
# The plain references drawn beside the routines, dashed.
REFERENCE_LINES = {"LNBLNK": "memrchr", "CVMGP (8-byte elements)": "memcpy",
                   "GETFILEINFOQQ walk": "readdir + stat loop", "DELFILESQQ": "unlink loop"}
bytes_series, dir_series = [], []
for i, (routine, points) in enumerate(scaling.items()):
    data = os.path.join(work, f"series{i}.dat")
    with open(data, "w") as f:
        for s, t, _ in points:
            f.write(f"{s} {t}\n")
    target = dir_series if "files" in SIZES.get(points[0][0], "files") else bytes_series
    target.append(f"'{data}' using 1:2 with linespoints lw 2 title '{routine}'")
    if routine in REFERENCE_LINES:
        ref_data = os.path.join(work, f"reference{i}.dat")
        with open(ref_data, "w") as f:
            for s, _, r in points:
                f.write(f"{s} {r}\n")
        target.append(f"'{ref_data}' using 1:2 with linespoints dashtype 2 lc rgb 'gray40' "
                      f"title '{REFERENCE_LINES[routine]} (reference)'")
with open(os.path.join(work, "scaling.gp"), "w") as f:
    f.write("""set terminal pngcairo size 1400,600 noenhanced font ',10'
set output 'benchmarks.png'
set multiplot layout 1,2
set logscale xy
set grid
set key top left
set ylabel 'time per call (ns)'
set title 'Strings and merges'
set xlabel 'input (bytes)'
plot """ + ", \\\n     ".join(bytes_series) + """
set title 'Directories'
set xlabel 'directory entries'
set xrange [500:200000]
plot """ + ", \\\n     ".join(dir_series) + """
unset multiplot
""")
