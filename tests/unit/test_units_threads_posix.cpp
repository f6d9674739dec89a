// The unit routines called from several threads at once: four threads,
// started together, each read their own connected C stream byte by byte
// with FGETC and ask FTELL after every byte, while a fifth connects and
// disconnects another stream again and again (each change publishes a new
// list of streams, which the readers look their units up in without a
// lock). The compiler's run-time is loaded first, as in a Fortran program,
// so that the first calls race to find its unit calls.
// Run under ThreadSanitizer by scripts/test.sh (it starts threads).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "dravport.h"

namespace {

constexpr int kThreads = 4;
constexpr std::int32_t kFirstUnit = 60;

// The bytes of thread i's file: its own length and byte values, so that a
// thread that read another's unit would see it.
std::string contents(int i) {
  std::string text;
  for (int k = 0; k < 200 + 37 * i; ++k) text.push_back(static_cast<char>((k * (i + 3)) & 0xFF));
  return text;
}

struct Outcome {
  std::string read;
  std::vector<std::int32_t> positions;
  std::int32_t end_status = 0;
};

}  // namespace

TEST(UnitsThreads, FourThreadsReadFourUnitsAtOnce) {
  // The compiler's run-time in the process, as in a Fortran program.
  ASSERT_NE(dlopen("libgfortran.so.5", RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();

  std::vector<std::FILE*> files;
  for (int i = 0; i < kThreads; ++i) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::string text = contents(i);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    std::rewind(f);
    ASSERT_EQ(dravport_connect_unit(kFirstUnit + i, f, "scratch"), 0);
    files.push_back(f);
  }

  std::FILE* other = std::tmpfile();
  ASSERT_NE(other, nullptr);
  std::vector<Outcome> outcomes(kThreads);
  std::atomic<bool> reading{true};
  std::barrier start(kThreads + 1);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      const std::int32_t unit = kFirstUnit + i;
      Outcome& o = outcomes[i];
      start.arrive_and_wait();
      char c = 0;
      std::int32_t status;
      while ((status = FGETC(&unit, &c, 1)) == 0) {
        o.read.push_back(c);
        o.positions.push_back(FTELL(&unit));
      }
      o.end_status = status;
    });
  }
  std::thread changer([&] {
    start.arrive_and_wait();
    while (reading.load()) {
      dravport_connect_unit(kFirstUnit + kThreads, other, "other");
      dravport_disconnect_unit(kFirstUnit + kThreads);
    }
  });
  for (auto& t : threads) t.join();
  reading = false;
  changer.join();
  std::fclose(other);

  for (int i = 0; i < kThreads; ++i) {
    SCOPED_TRACE("unit " + std::to_string(kFirstUnit + i));
    EXPECT_EQ(outcomes[i].read, contents(i));
    ASSERT_EQ(outcomes[i].positions.size(), outcomes[i].read.size());
    for (std::size_t k = 0; k < outcomes[i].positions.size(); ++k)
      ASSERT_EQ(outcomes[i].positions[k], static_cast<std::int32_t>(k + 1)) << "after byte " << k;
    EXPECT_EQ(outcomes[i].end_status, -1);  // end of file
    EXPECT_EQ(dravport_disconnect_unit(kFirstUnit + i), 0);
    std::fclose(files[i]);
  }
}
