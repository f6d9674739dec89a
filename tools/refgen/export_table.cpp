/*
 * Reads the export table: a "# ----" line opens a family named by its text before the colon, and
 * each other line of at least three words becomes an Export in that family.
 */
#include "export_table.h"

#include "text.h"

namespace refgen {

std::vector<Export> parse_exports(const std::string& text) {
  std::vector<Export> out;
  std::string family;
  for (const std::string& line : split_lines(text)) {
    if (line.rfind("# ----", 0) == 0) {
      std::string rest = trim(line.substr(6));
      family = rest.substr(0, rest.find(':'));
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> w = words(line);
    if (w.size() < 3) continue;
    // The C symbol is the exported name unless a posix= word gives another; the last such word
    // wins.
    Export e{w[0], w[1], w[2], family, w[0]};
    for (size_t i = 3; i < w.size(); ++i)
      if (w[i].rfind("posix=", 0) == 0) e.symbol = w[i].substr(6);
    out.push_back(e);
  }
  return out;
}

std::vector<Export> read_exports(const fs::path& p) { return parse_exports(read_file(p)); }

}  // namespace refgen
