/*
 * Compares dumped window trees with a hand-written golden file, line by line, and reports the
 * lines that differ. The golden text goes through Lines, Filled and Fitted and then through Lines
 * again, while the dumps are joined in the order of the windows and split the same way. Fields
 * that depend on a text's size are measured on a hidden probe window, so a golden file using them
 * needs a toolkit that can create windows.
 */
#include "screens/golden_tree.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "gfx/font.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "tools/harness/tree_dump.h"

namespace {
// Blank lines and lines with # in the first column are dropped, so the line numbers in a reported
// difference count only the lines kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

std::string Filled(std::string line, const std::map<std::string, std::string>& values) {
  // Each field is replaced until none is left, so a value must not contain its own {name}.
  for (const auto& [name, value] : values)
    for (size_t at; (at = line.find("{" + name + "}")) != std::string::npos;)
      line.replace(at, name.size() + 2, value);
  return line;
}

// The font, the text (a game-text id, or a literal in quotes) and the flags a line writes.
struct LINE_TEXT {
  u16 font = 0, flags = 0, id = 0;
  bool by_id = false;
  std::string literal;
};
bool TextOf(const std::string& line, LINE_TEXT* out) {
  // The flags are searched from the end, so that a literal containing " flags 0x" is not cut
  // short.
  const size_t font = line.find(" font "), flags = line.rfind(" flags 0x");
  if (font == std::string::npos || flags == std::string::npos || flags < font) return false;
  const size_t text = line.find(" text ", font);
  if (text == std::string::npos || text > flags) return false;
  out->font = static_cast<u16>(std::atoi(line.c_str() + font + 6));
  out->flags = static_cast<u16>(std::strtoul(line.c_str() + flags + 9, nullptr, 16));
  // The 6 skips " text ". In ` font 3 text "Go" flags 0x10` text is 7 and flags 17, so 4
  // characters from 13 on are taken: "Go" with its quotes.
  const std::string value = line.substr(text + 6, flags - text - 6);
  out->by_id = value.empty() || value[0] != '"';
  if (out->by_id)
    out->id = static_cast<u16>(std::atoi(value.c_str()));
  else
    out->literal = value.size() >= 2 ? value.substr(1, value.size() - 2) : "";
  return true;
}

// The size a text window of 0 x 0 takes for the line's text, and the text's own width.
bool Measured(const LINE_TEXT& t, u16* w, u16* h, u16* text_w) {
  u16 probe = 0;
  if (WinCreateWindow(&probe, WinAllocWindowID(), CLS_TEXT, WSTYLE_HIDDEN, 0, 0, 0, 0, WIN_ROOT, 0))
    return false;
  const u16 font = FntGetCurrentFont();
  FntSelectFont(t.font);
  const u16 status = t.by_id ? WinSetText(probe, t.id, t.flags)
                             : WinSetTextString(probe, t.literal.c_str(), t.flags);
  WinGetSize(probe, w, h);
  u16 th = 0;
  *text_w = 0;
  // The measuring call is not given the line's flags, so capitals are switched on around it to get
  // the width of the text as shown.
  FntSetCapitals(t.flags & TXT_CAPITALS ? 1 : 0);
  FntMeasureText(t.by_id ? WinGetTextByID(t.id) : t.literal.c_str(), text_w, &th);
  FntSetCapitals(0);
  FntSelectFont(font);
  WinDestroyWindow(&probe);
  return status == 0;
}

// {fit} and {end:N} replaced by what the line's text measures.
std::string Fitted(std::string line) {
  const size_t fit = line.find("{fit}"), end = line.find("{end:");
  if (fit == std::string::npos && end == std::string::npos) return line;
  LINE_TEXT t;
  u16 w = 0, h = 0, text_w = 0;
  // The suffix makes a line that cannot be measured show up in the difference.
  if (!TextOf(line, &t) || !Measured(t, &w, &h, &text_w)) return line + " (cannot measure)";
  if (end != std::string::npos) {
    const size_t close = line.find('}', end);
    // The 5 skips "{end:". With {end:300} and a text 42 wide, the field becomes 258.
    const int right = std::atoi(line.c_str() + end + 5);
    line.replace(end, close - end + 1, std::to_string(right - text_w));
  }
  // Searched anew, because replacing {end:N} may have moved it.
  if (const size_t at = line.find("{fit}"); at != std::string::npos)
    line.replace(at, 5, std::to_string(w) + "x" + std::to_string(h));
  return line;
}
}  // namespace

std::string GoldenTreeDifference(u16 window, const std::string& golden,
                                 const std::map<std::string, std::string>& values) {
  return GoldenTreeDifference(std::vector<u16>{window}, golden, values);
}

std::string GoldenTreeDifference(const std::vector<u16>& windows, const std::string& golden,
                                 const std::map<std::string, std::string>& values) {
  std::ifstream in(std::string(VERDANT_TEST_SOURCE) + "/screens/golden/" + golden);
  if (!in) return "no golden file " + golden;
  std::stringstream text;
  text << in.rdbuf();
  // Filled first: a line that is one field filled with nothing goes.
  std::string filled;
  // Fitted sees a filled line before it is split again, so a value of several lines is still one
  // line to it.
  for (const std::string& line : Lines(text.str())) filled += Fitted(Filled(line, values)) + "\n";
  const std::vector<std::string> want = Lines(filled);
  std::string dumped;
  for (u16 window : windows) dumped += DemoDumpWindowTree(window);
  const std::vector<std::string> got = Lines(dumped);
  std::string difference;
  // Lines are paired by position, so one extra line makes the later ones differ too.
  for (size_t n = 0; n < std::max(want.size(), got.size()); ++n) {
    const std::string w = n < want.size() ? want[n] : "(none)";
    const std::string g = n < got.size() ? got[n] : "(none)";
    if (w != g)
      difference += "line " + std::to_string(n + 1) + "\n  want " + w + "\n  got  " + g + "\n";
  }
  return difference;
}

std::string GoldenSubtree(u16 wid, u16 depth) {
  std::istringstream in(DemoDumpWindowTreeByID(wid));
  std::string line, out;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const size_t blank = line.find(' ');
    // A child at depth 1 moved to depth 3 gets 1 + 3 - 1 = 3, and its own child 4.
    out += std::to_string(std::stoi(line.substr(0, blank)) + depth - 1) + line.substr(blank) + "\n";
  }
  if (!out.empty()) out.pop_back();
  return out;
}
