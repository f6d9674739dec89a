// refgen's text helpers: files, case, white space, lists, and the
// problems a check collects.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace refgen {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p);
std::string lower(std::string s);
std::string upper(std::string s);
std::string trim(const std::string& s);
std::vector<std::string> split_lines(const std::string& s);
std::vector<std::string> words(const std::string& s);
bool is_ident_char(char c);
// Splits at separators that are not inside parentheses or brackets.
std::vector<std::string> split_top(const std::string& s, char sep = ',');
// Runs of white space as one blank, none at either end.
std::string squeeze(const std::string& s);
// C comments replaced by a blank (a line comment keeps its line's end).
std::string strip_c_comments(const std::string& s);

// The problems found so far, each "where: what".
std::vector<std::string>& problems();
void error(const std::string& where, const std::string& what);

}  // namespace refgen
