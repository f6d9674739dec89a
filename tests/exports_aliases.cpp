// Loads the shared library and checks that every name of an alias group, and
// the Fortran-mangled name of every Fortran-callable name, is the same
// address as the group's entry point.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
  std::string name, entry, calls, symbol;
};

std::vector<Row> read_table() {
  std::ifstream in(EXPORT_TABLE);
  std::vector<Row> rows;
  std::map<std::string, std::string> symbol_of;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    Row r;
    std::string option;
    if (!(words >> r.name >> r.entry >> r.calls)) continue;
    r.symbol = r.name;
    while (words >> option)
      if (option.rfind("posix=", 0) == 0) r.symbol = option.substr(6);
    symbol_of[r.name] = r.symbol;
    rows.push_back(r);
  }
  for (Row& r : rows) r.entry = symbol_of.at(r.entry);
  return rows;
}

}  // namespace

TEST(Exports, AliasesAndMangledNamesShareTheEntryPoint) {
  void* lib = dlopen(LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto rows = read_table();
  ASSERT_FALSE(rows.empty());
  for (const Row& r : rows) {
    void* entry = dlsym(lib, r.entry.c_str());
    ASSERT_NE(entry, nullptr) << r.entry;
    EXPECT_EQ(dlsym(lib, r.symbol.c_str()), entry) << r.name;
    if (r.calls == "f") {
      std::string mangled;
      for (char c : r.name) mangled += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      mangled += '_';
      EXPECT_EQ(dlsym(lib, mangled.c_str()), entry) << mangled;
    }
  }
  dlclose(lib);
}
