// The reference's renderers: Markdown per family, a manual page per page.
#pragma once

#include <string>

#include "reference_check.h"

namespace refgen {

// The manual section of the library's pages.
constexpr const char* kManSection = "3f";

bool is_c_example(const std::string& example);
std::string render_md(const Index& ix, const Family& fam);
std::string render_man(const Index& ix, const Family& fam, const Page& page, const std::string& version);

}  // namespace refgen
