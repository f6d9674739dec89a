// The processes whose parent is the calling process, read from /proc.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// How many processes have this process as their parent: all of them, or
// only those that have ended and not been waited for (zombies).
inline int child_processes(bool zombies_only) {
  int count = 0;
  DIR* d = ::opendir("/proc");
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    int ppid;
    rest >> state >> ppid;
    if (ppid == ::getpid() && (!zombies_only || state == 'Z')) ++count;
  }
  ::closedir(d);
  return count;
}

}  // namespace testing_support
