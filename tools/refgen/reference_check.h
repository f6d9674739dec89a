// The reference's checks against the export table, the header and the
// module; the index of those the checks and the renderers share.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "c_header.h"
#include "export_table.h"
#include "fortran_source.h"
#include "reference_source.h"

namespace refgen {

struct Index {
  std::vector<Export> exports;
  std::map<std::string, const Export*> by_name;
  std::map<std::string, CDecl> header;
  Module module;
  std::set<std::string> posix_sections;  // anchors of docs/posix.md
  std::map<std::string, std::pair<std::string, std::string>> page_of;  // name -> family, page
};

std::string anchor_of(const std::string& title);
// The names a page covers: its own, and the aliases of each from the table.
std::vector<std::string> page_names(const Index& ix, const Page& page);
// Collects each disagreement as a problem.
void check(const Index& ix, const std::vector<Family>& fams, const std::set<std::string>& pending);

}  // namespace refgen
