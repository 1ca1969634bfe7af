// The demo installation: a program folder and a course-disc folder under one output folder.
#pragma once

#include <string>

#include "core/types.h"

struct DEMO_TARGET {
  std::string program;  // the installation folder, where the game is started
  std::string disc;     // the course disc
  bool quick;           // smaller data, for tests
};

// Writes bytes to a host file, creating its folders; false on failure.
bool DemoWriteFile(const std::string& path, const std::string& bytes);
bool DemoMakeFolder(const std::string& path);
// Maps the drives as the game sees the installation: C: the program folder (current, at its
// root), D: the disc as a CD-ROM drive; false when the folders cannot be made.
bool DemoMapDrives(const DEMO_TARGET& target);
// UTF-8 text in code page 850; false (with the reason) for a character that code page lacks.
bool DemoToCodePage850(const char* utf8, std::string* out, std::string* error);

// Each writes one part of the installation; false on failure.
bool DemoWriteStartupFiles(const DEMO_TARGET& target);
bool DemoWriteSettings(const DEMO_TARGET& target);
bool DemoWriteGameText(const DEMO_TARGET& target);

// Game text: the five languages in file order, and the number of lines every file has at least.
enum : u32 { DEMO_LANGUAGES = 5, DEMO_GAME_TEXT_LINES = 478 };
extern const char* const demo_language_codes[DEMO_LANGUAGES];
// One text as it is stored: code page 850, at most 119 bytes, a line break ('\n' in the table)
// as the byte 0xBE, at most one of them, no other control character.
bool DemoEncodeGameText(const char* utf8, std::string* out, std::string* error);
// The whole "GOLFTXT" file of a language: one CR LF line per text id.
bool DemoBuildGameText(u32 language, std::string* bytes, std::string* error);
