#include "screens/golden_tree.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "gfx/font.h"
#include "gfx/toolkit/textbitmap.h"
#include "tools/harness/tree_dump.h"

namespace {
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

// The size a text window grows to around the line's own text in its font, with the margins of
// its flags: "{fit}".
std::string FittedSize(const std::string& line) {
  const size_t font_at = line.find(" font "), text_at = line.find(" text "),
               flags_at = line.find(" flags 0x");
  if (font_at == std::string::npos || text_at == std::string::npos || flags_at == std::string::npos)
    return "{fit without a text}";
  const u16 flags = static_cast<u16>(std::stoul(line.substr(flags_at + 9), nullptr, 16));
  const std::string field = line.substr(text_at + 6, flags_at - text_at - 6);
  const std::string shown = field[0] == '"' ? field.substr(1, field.size() - 2)
                                            : WinGetTextByID(static_cast<u16>(std::stoul(field)));
  const u16 font = FntGetCurrentFont();
  FntSelectFont(static_cast<u16>(std::stoul(line.substr(font_at + 6))));
  FntSetCapitals(flags & TXT_CAPITALS ? 1 : 0);
  u16 w = 0, h = 0;
  FntMeasureText(shown.c_str(), &w, &h);
  FntSetCapitals(0);
  FntSelectFont(font);
  u16 margin_w = 20, margin_h = 20;
  if (flags & TXT_TIGHT) {
    margin_h = 2;
    margin_w = flags & (TXT_LEFT | TXT_CENTRED | TXT_RIGHT) ? 2 : 12;
  }
  return std::to_string(w + margin_w) + "x" + std::to_string(h + margin_h);
}

std::string Filled(std::string line, const std::map<std::string, std::string>& values) {
  for (const auto& [name, value] : values)
    for (size_t at; (at = line.find("{" + name + "}")) != std::string::npos;)
      line.replace(at, name.size() + 2, value);
  if (const size_t at = line.find("{fit}"); at != std::string::npos)
    line.replace(at, 5, FittedSize(line));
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
    if (w != g)
      difference += "line " + std::to_string(n + 1) + "\n  want " + w + "\n  got  " + g + "\n";
  }
  return difference;
}
