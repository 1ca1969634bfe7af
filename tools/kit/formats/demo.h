// The demo installation: a program folder and a course-disc folder under one output folder; the
// kit's shared helpers (host files, little-endian numbers, code page 850) and the writers of its
// plain files: the start-up's files, the settings and the game text.
#pragma once

#include <string>
#include <vector>

#include "core/settings.h"
#include "core/types.h"

struct DEMO_TARGET {
  std::string program;  // the installation folder, where the game is started
  std::string disc;     // the course disc
  bool quick;           // smaller data, for tests
};
// A file of the installation: its name and bytes.
struct DEMO_FILE {
  std::string name, bytes;
};

// Writes bytes to a host file, creating its folders; false on failure.
bool DemoWriteFile(const std::string& path, const std::string& bytes);
// Writes bytes to a unique file beside path and renames it into place, so that runs in
// parallel never read half a file; false on failure.
bool DemoReplaceFile(const std::string& path, const std::string& bytes);
// A file name in folder that no other run or thread takes at the same time.
std::string DemoUniqueName(const std::string& folder, const std::string& stem);
bool DemoReadFile(const std::string& path, std::string* out);  // false when it cannot be read
bool DemoMakeFolder(const std::string& path);
// The files of a folder (not its sub-folders) also in another, made when missing: hard links
// where the file system allows, else copies; false on failure.
bool DemoMirrorFiles(const std::string& from, const std::string& to);
// Appends a little-endian number (a float as its bit pattern).
void DemoPut16(std::string* out, u32 value);
void DemoPut32(std::string* out, u32 value);
void DemoPutF32(std::string* out, f32 value);
// Maps the drives as the game sees the installation: C: the program folder (current, at its
// root), D: the disc as a CD-ROM drive; false when the folders cannot be made.
bool DemoMapDrives(const DEMO_TARGET& target);
// UTF-8 text in code page 850; false (with the reason) for a character that code page lacks.
bool DemoToCodePage850(const char* utf8, std::string* out, std::string* error);
// The byte the fonts draw as an infinity sign (unlimited mulligans) in place of code page 850's
// character there, which no game text may use.
extern const u8 DEMO_INFINITY_CODE;
// The Unicode character of a byte of code page 850.
u32 DemoCodePage850ToUnicode(u8 byte);
// Text in code page 850 as UTF-8.
std::string DemoCodePage850ToUtf8(const std::string& text);

// Each writes one part of the installation; false on failure.
bool DemoWriteStartupFiles(const DEMO_TARGET& target);
bool DemoWriteSettings(const DEMO_TARGET& target);
bool DemoWriteGameText(const DEMO_TARGET& target);
// The save folders and the players' files 1 to 4: a right-handed man and woman, a left-handed
// man and woman. Written by DemoWriteSettings after the system options, whose counter gives
// the players' ids.
enum : u16 { DEMO_PLAYER_COUNT = 4 };
bool DemoWritePlayers(const DEMO_TARGET& target);
const char* DemoPlayerName(u16 n);  // of player file n + 1
// "QCKSTART.SET", written by the program's own save after the players: course 1, stroke play
// over all 18 holes, players 1 and 2.
enum : u16 { DEMO_QUICKSTART_COURSE = 1, DEMO_QUICKSTART_PLAYERS = 2 };
bool DemoWriteQuickstart();
// The settings' mouse calibration: well beyond the limits the start-up accepts, made with the
// mouse the input layer reports (status -1), so that the calibration screen is not forced.
const MOUSE_SETTINGS& DemoMouseCalibration();

// Game text: the five languages in file order, and the number of lines every file has at least.
enum : u32 { DEMO_LANGUAGES = 5, DEMO_GAME_TEXT_LINES = 478 };
extern const char* const demo_language_codes[DEMO_LANGUAGES];
// The languages' names, which name the language folders.
extern const char* const demo_language_folders[DEMO_LANGUAGES];
// One text as it is stored: code page 850, at most 119 bytes, a line break ('\n' in the table)
// as the byte 0xBE, at most one of them, no other control character.
bool DemoEncodeGameText(const char* utf8, std::string* out, std::string* error);
// The whole "GOLFTXT" file of a language: one CR LF line per text id.
bool DemoBuildGameText(u32 language, std::string* bytes, std::string* error);
// The description of match type 0..2 in a language, in code page 850 ("" for another).
std::string DemoMatchDescription(u32 match_type, u32 language);
