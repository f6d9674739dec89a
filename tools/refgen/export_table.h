// The export table: every exported name, the entry it stands on, whether
// Fortran calls it, and its family (the section it stands in).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace refgen {

struct Export {
  std::string name, entry, calls, family, symbol;  // symbol: the C name (posix=)
};

std::vector<Export> parse_exports(const std::string& text);
std::vector<Export> read_exports(const std::filesystem::path& p);

}  // namespace refgen
