// The reference sources: docs/reference/src/<family>.ref, one family of
// pages each.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fortran_source.h"

namespace refgen {

struct Field {
  std::string key, arg, text;  // "arg name: text" has key arg, arg name
  int line = 0;
};
struct Page {
  std::vector<std::string> names;  // documented names; the first names the page
  std::vector<Field> fields;
  std::vector<FForm> forms;
  std::vector<std::string> form_entries;
  std::string file;
  int line = 0;
  std::vector<const Field*> all(const std::string& key) const {
    std::vector<const Field*> v;
    for (const Field& f : fields)
      if (f.key == key) v.push_back(&f);
    return v;
  }
  std::string get(const std::string& key) const {
    for (const Field& f : fields)
      if (f.key == key) return f.text;
    return "";
  }
};
struct Family {
  std::string name, title, intro, file;
  std::vector<Page> pages;
};

Family read_family(const std::filesystem::path& p);

}  // namespace refgen
