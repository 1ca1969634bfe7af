#include "screens/golden_tree.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "tools/harness/tree_dump.h"

namespace {
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

std::string Filled(std::string line, const std::map<std::string, std::string>& values) {
  for (const auto& [name, value] : values)
    for (size_t at; (at = line.find("{" + name + "}")) != std::string::npos;)
      line.replace(at, name.size() + 2, value);
  return line;
}
}  // namespace

std::string GoldenTreeDifference(u16 window, const std::string& golden,
                                 const std::map<std::string, std::string>& values) {
  std::ifstream in(std::string(VERDANT_TEST_SOURCE) + "/screens/golden/" + golden);
  if (!in) return "no golden file " + golden;
  std::stringstream text;
  text << in.rdbuf();
  // Filled first: a line that is one field filled with nothing goes.
  std::string filled;
  for (const std::string& line : Lines(text.str())) filled += Filled(line, values) + "\n";
  const std::vector<std::string> want = Lines(filled);
  const std::vector<std::string> got = Lines(DemoDumpWindowTree(window));
  std::string difference;
  for (size_t n = 0; n < std::max(want.size(), got.size()); ++n) {
    const std::string w = n < want.size() ? want[n] : "(none)";
    const std::string g = n < got.size() ? got[n] : "(none)";
    if (w != g) difference += "line " + std::to_string(n + 1) + "\n  want " + w + "\n  got  " + g + "\n";
  }
  return difference;
}
