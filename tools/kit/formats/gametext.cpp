// The game-text files "GOLFTXT.ENG", ".GER", ".FRE", ".SPA" and ".ITA" in the folder where the
// installation's settings make the program look for them, from the table in
// demo_gametext_table.inc.
#include <cstdio>
#include <cstring>

#include "core/paths.h"
#include "core/settings.h"
#include "platform/dosfs.h"
#include "tools/kit/formats/demo.h"

namespace {
// The id is the zero-based line of the text in the finished file, and the texts stand in the order
// of demo_language_codes.
struct DEMO_GAME_TEXT {
  u32 id;
  const char* use;
  const char* text[DEMO_LANGUAGES];
};

// The entries must be in strictly ascending order of id, which DemoBuildGameText checks. Gaps are
// allowed and become empty lines.
const DEMO_GAME_TEXT demo_game_texts[] = {
#include "gametext_table.inc"
};

// Kept as a char so that it compares equal to the bytes of a std::string even where char is
// signed.
const char DEMO_LINE_BREAK = static_cast<char>(0xBE);
}  // namespace

// In code page 850 this byte is U+00FD, so DemoEncodeGameText refuses a text with that letter.
const u8 DEMO_INFINITY_CODE = 0xEC;

const char* const demo_language_codes[DEMO_LANGUAGES] = {"ENG", "GER", "FRE", "SPA", "ITA"};
const char* const demo_language_folders[DEMO_LANGUAGES] = {"English", "Deutsch", "Francais",
                                                           "Espanol", "Italiano"};

bool DemoEncodeGameText(const char* utf8, std::string* out, std::string* error) {
  std::string text;
  // The checks below work on the stored bytes, so the conversion comes first; its reason for a
  // failure is passed on unchanged.
  if (!DemoToCodePage850(utf8, &text, error)) return false;
  out->clear();
  for (char c : text) {
    // A break is written as '\n' in the table. A 0xBE already present here comes from a yen sign,
    // which would be stored as the same byte as a break.
    if (c == DEMO_LINE_BREAK) {
      *error = "the byte 0xBE is kept for the line break";
      return false;
    }
    if (static_cast<u8>(c) == DEMO_INFINITY_CODE) {
      *error = "the byte 0xEC is the fonts' infinity sign";
      return false;
    }
    if (c == '\n') {
      // A converted 0xBE was refused above, so one found in out can only come from an earlier
      // '\n'.
      if (out->find(DEMO_LINE_BREAK) != std::string::npos) {
        *error = "a text holds at most one line break";
        return false;
      }
      c = DEMO_LINE_BREAK;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      *error = "a control character";
      return false;
    }
    *out += c;
  }
  // The length is taken after the conversion, so an accented letter of two UTF-8 bytes counts as
  // one.
  if (out->size() > TXT_LINE_MAX) {
    *error = "longer than 119 bytes: it would shift every later id";
    return false;
  }
  return true;
}

bool DemoBuildGameText(u32 language, std::string* bytes, std::string* error) {
  bytes->clear();
  if (language >= DEMO_LANGUAGES) return false;
  // The number of lines written so far, which is also the id that the next line will have.
  u32 line = 0;
  for (const DEMO_GAME_TEXT& t : demo_game_texts) {
    // This catches duplicates as well as a wrong order: after id 5, line is 6, so a second 5
    // fails.
    if (t.id < line) {
      *error = "text " + std::to_string(t.id) + " is out of order";
      return false;
    }
    for (; line < t.id; ++line) *bytes += "\r\n";
    std::string text;
    if (!DemoEncodeGameText(t.text[language], &text, error)) {
      *error =
          "text " + std::to_string(t.id) + " (" + demo_language_codes[language] + "): " + *error;
      return false;
    }
    *bytes += text + "\r\n";
    ++line;
  }
  // Pads the file to the minimum length; a table whose last id is 478 or more gives a longer file,
  // and nothing is added.
  for (; line < DEMO_GAME_TEXT_LINES; ++line) *bytes += "\r\n";
  return true;
}

namespace {
// The descriptions of the match types 0 (stroke play), 1 (match play) and 2 (Stableford) by
// language, read into a 212 x 72 panel in font 12: "MCHDSC01" to "MCHDSC03".
const char* const demo_match_descriptions[3][DEMO_LANGUAGES] = {
    {"Every stroke counts.\r\nThe lowest total over\r\nthe round wins.",
     "Jeder Schlag zählt.\r\nDie wenigsten Schläge\r\nder Runde gewinnen.",
     "Chaque coup compte.\r\nLe plus petit total\r\nde la partie gagne.",
     "Cada golpe cuenta.\r\nGana el total más bajo\r\nde la ronda.",
     "Ogni colpo conta.\r\nVince il totale più\r\nbasso del giro."},
    {"Two players, hole by hole.\r\nFewer strokes win the hole;\r\nmost holes won wins.",
     "Zwei Spieler, Loch für Loch.\r\nWeniger Schläge gewinnen\r\ndas Loch, die meisten Löcher\r\ndas Spiel.",
     "Deux joueurs, trou par trou.\r\nMoins de coups gagnent\r\nle trou; le plus de trous\r\ngagne le match.",
     "Dos jugadores, hoyo a hoyo.\r\nMenos golpes ganan el hoyo;\r\nmás hoyos, el partido.",
     "Due giocatori, buca per buca.\r\nMeno colpi vincono la buca;\r\npiù buche, l'incontro."},
    {"Points for each hole by\r\nthe strokes against par.\r\nThe most points win.",
     "Punkte für jedes Loch nach\r\nden Schlägen gegen Par.\r\nDie meisten Punkte siegen.",
     "Des points à chaque trou\r\nselon les coups et le par.\r\nLe plus de points gagne.",
     "Puntos en cada hoyo según\r\nlos golpes frente al par.\r\nGanan más puntos.",
     "Punti a ogni buca secondo\r\ni colpi rispetto al par.\r\nVincono più punti."},
};
}  // namespace

// These texts go through the plain code page conversion and not DemoEncodeGameText, which would
// refuse their carriage returns and second line breaks.
std::string DemoMatchDescription(u32 match_type, u32 language) {
  std::string bytes, error;
  if (match_type >= 3 || language >= DEMO_LANGUAGES ||
      !DemoToCodePage850(demo_match_descriptions[match_type][language], &bytes, &error))
    return {};
  return bytes;
}

bool DemoWriteGameText(const DEMO_TARGET& target) {
  // The folder the program reads them from, by the installation's settings.
  std::string folder;
  // The order matters: the drives must point at this installation before its settings are loaded,
  // and the default path is asked for only after that. PltHostPath then turns it into a host
  // folder.
  if (!DemoMapDrives(target)) return false;
  CfgLoadSettings();
  if (!PltHostPath(PthGetPath(PTH_DEFAULT), &folder)) return false;
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    std::string bytes, error;
    if (!DemoBuildGameText(language, &bytes, &error)) {
      std::fprintf(stderr, "verdant-data: game text %s\n", error.c_str());
      return false;
    }
    // Each language gets its text file and three descriptions, with the language code as
    // extension: match type 0 in English goes to "MCHDSC01.ENG". A failure stops the work and
    // leaves the files already written.
    if (!DemoWriteFile(folder + "/GOLFTXT." + demo_language_codes[language], bytes)) return false;
    for (u32 type = 0; type < 3; ++type)
      if (!DemoWriteFile(folder + "/MCHDSC0" + std::to_string(type + 1) + "." +
                             demo_language_codes[language],
                         DemoMatchDescription(type, language)))
        return false;
  }
  return true;
}
