// Listing and bulk deletion over large directories, each against a plain
// readdir/stat or unlink loop over the same directory in the same process.
// The counter "ratio" is the routine's time over the reference's; "ns/entry"
// shows that the cost per entry stays flat as the directory grows.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "dravport.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::seconds_since;

// A temporary directory of n empty files, removed at the end.
class BigDirectory {
 public:
  explicit BigDirectory(std::int64_t n) {
    std::string templ = (fs::temp_directory_path() / "dravport_bench_XXXXXX").string();
    path_ = ::mkdtemp(templ.data());
    fill(n);
  }
  ~BigDirectory() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // Creates n empty files named with a zero-padded seven-digit index, f0000000.dat, f0000001.dat
  // and so on, so a refill with the same n recreates exactly the names that were deleted. O_CREAT
  // without O_TRUNC leaves an existing file as it is, and a file that fails to open is skipped.
  void fill(std::int64_t n) const {
    char name[32];
    for (std::int64_t i = 0; i < n; ++i) {
      std::snprintf(name, sizeof name, "/f%07lld.dat", static_cast<long long>(i));
      int fd = ::open((path_ + name).c_str(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) ::close(fd);
    }
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Counts every entry readdir returns, "." and ".." included, and stats each one relative to the
// open directory's descriptor. The sizes are summed and passed to DoNotOptimize only so the stat
// calls are not dropped.
std::int64_t reference_listing(const std::string& dir) {
  std::int64_t n = 0, bytes = 0;
  DIR* d = ::opendir(dir.c_str());
  while (struct dirent* e = ::readdir(d)) {
    struct stat st;
    if (::fstatat(::dirfd(d), e->d_name, &st, 0) == 0) bytes += st.st_size;
    ++n;
  }
  ::closedir(d);
  benchmark::DoNotOptimize(bytes);
  return n;
}

// Calls GETFILEINFOQQ with the same pattern and handle, starting from -1, and counts one entry per
// call until the routine sets the handle negative.
std::int64_t getfileinfoqq_listing(const std::string& dir) {
  std::string pattern = dir + "/*";
  std::int32_t handle = -1;
  std::int64_t n = 0;
  file_info info;
  for (;;) {
    GETFILEINFOQQ(pattern.data(), &info, &handle, pattern.size());
    if (handle < 0) break;
    ++n;
  }
  return n;
}

void BM_GetfileinfoqqListing(benchmark::State& state) {
  BigDirectory dir(state.range(0));
  double routine = 0, reference = 0;
  std::int64_t entries = 0;
  // Each iteration runs the reference listing and then the routine over the same directory. Only
  // the routine's time becomes the iteration time.
  for (auto _ : state) {
    auto start = Clock::now();
    reference_listing(dir.path());
    reference += seconds_since(start);
    start = Clock::now();
    entries = getfileinfoqq_listing(dir.path());
    double t = seconds_since(start);
    routine += t;
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = routine / reference;
  // Divides the routine's total time by the entry count of the last listing times the number of
  // iterations.
  state.counters["ns/entry"] = routine * 1e9 / static_cast<double>(entries * state.iterations());
}
BENCHMARK(BM_GetfileinfoqqListing)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DelfilesqqVsUnlink(benchmark::State& state) {
  std::int64_t n = state.range(0);
  BigDirectory dir(0);
  double routine = 0, reference = 0;
  std::int64_t deleted = 0;
  char name[32];
  for (auto _ : state) {
    // The refill runs outside the benchmark's timing, and the Clock readings taken around each
    // deletion also leave it out.
    state.PauseTiming();
    dir.fill(n);
    state.ResumeTiming();
    auto start = Clock::now();
    // The reference unlinks, one by one, the n names that fill just created.
    for (std::int64_t i = 0; i < n; ++i) {
      std::snprintf(name, sizeof name, "/f%07lld.dat", static_cast<long long>(i));
      ::unlink((dir.path() + name).c_str());
    }
    reference += seconds_since(start);
    state.PauseTiming();
    dir.fill(n);
    state.ResumeTiming();
    std::string pattern = dir.path() + "/*.dat";
    start = Clock::now();
    deleted = DELFILESQQ(pattern.data(), pattern.size());
    double t = seconds_since(start);
    routine += t;
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = routine / reference;
  state.counters["ns/entry"] = routine * 1e9 / static_cast<double>(deleted * state.iterations());
}
// Each iteration creates and deletes up to 100000 files twice, so the run is held to one
// iteration.
BENCHMARK(BM_DelfilesqqVsUnlink)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
