// Starting several threads at the same moment, for the tests of the
// routines called from several threads at once.
#pragma once

#include <barrier>
#include <thread>
#include <vector>

namespace testing_support {

// Runs body(i) in n threads at once, each started at the same barrier, and
// waits for all of them.
template <class Body>
void together(int n, Body body) {
  std::barrier start(n);
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      body(i);
    });
  for (auto& t : threads) t.join();
}

}  // namespace testing_support
