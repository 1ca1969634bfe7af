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
struct DEMO_GAME_TEXT {
  u32 id;
  const char* use;
  const char* text[DEMO_LANGUAGES];
};

const DEMO_GAME_TEXT demo_game_texts[] = {
#include "gametext_table.inc"
};

const char DEMO_LINE_BREAK = static_cast<char>(0xBE);
}  // namespace

const u8 DEMO_INFINITY_CODE = 0xEC;

const char* const demo_language_codes[DEMO_LANGUAGES] = {"ENG", "GER", "FRE", "SPA", "ITA"};
const char* const demo_language_folders[DEMO_LANGUAGES] = {"English", "Deutsch", "Francais",
                                                           "Espanol", "Italiano"};

bool DemoEncodeGameText(const char* utf8, std::string* out, std::string* error) {
  std::string text;
  if (!DemoToCodePage850(utf8, &text, error)) return false;
  out->clear();
  for (char c : text) {
    if (c == DEMO_LINE_BREAK) {
      *error = "the byte 0xBE is kept for the line break";
      return false;
    }
    if (static_cast<u8>(c) == DEMO_INFINITY_CODE) {
      *error = "the byte 0xEC is the fonts' infinity sign";
      return false;
    }
    if (c == '\n') {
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
  if (out->size() > TXT_LINE_MAX) {
    *error = "longer than 119 bytes: it would shift every later id";
    return false;
  }
  return true;
}

bool DemoBuildGameText(u32 language, std::string* bytes, std::string* error) {
  bytes->clear();
  if (language >= DEMO_LANGUAGES) return false;
  u32 line = 0;
  for (const DEMO_GAME_TEXT& t : demo_game_texts) {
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
  for (; line < DEMO_GAME_TEXT_LINES; ++line) *bytes += "\r\n";
  return true;
}

bool DemoWriteGameText(const DEMO_TARGET& target) {
  // The folder the program reads them from, by the installation's settings.
  std::string folder;
  if (!DemoMapDrives(target)) return false;
  CfgLoadSettings();
  if (!PltHostPath(PthGetPath(PTH_DEFAULT), &folder)) return false;
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    std::string bytes, error;
    if (!DemoBuildGameText(language, &bytes, &error)) {
      std::fprintf(stderr, "verdant-data: game text %s\n", error.c_str());
      return false;
    }
    if (!DemoWriteFile(folder + "/GOLFTXT." + demo_language_codes[language], bytes)) return false;
  }
  return true;
}
