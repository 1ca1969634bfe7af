// The installation settings, "verdant.ini" in the program folder: the eight data folders, the
// handedness, the mouse calibration, the graphics and sound-card blocks, the languages, the
// install size and what has been installed. Read once at start-up over the defaults; every
// change of an installed set, of the CD drive or of the calibration writes the whole file again.
#pragma once

#include "core/paths.h"
#include "core/types.h"

// A stored path: at most CFG_PATH_MAX characters before its final backslash, then the NUL.
enum : u32 { CFG_PATH_SIZE = 120, CFG_PATH_MAX = CFG_PATH_SIZE - 2 };
// Buffers for CfgFormatSwings and CfgFormatCourses.
enum : u32 { CFG_LIST_SIZE = 256 };
// The longest swing-set list.
enum : u32 { CFG_SWING_SETS = 127 };
// A female swing set's code is its number plus this bit.
enum : u8 { CFG_FEMALE_SET = 0x80 };

// The graphics block, read by the screen layer.
struct GRAPHICS_MODE {
  u16 unused;  // not in the file; stays 0
  u16 vesa_mode;
  u16 flags;  // CFG_GFX_* below
  u16 vsync_port;
  u8 vsync_mask;
  u8 vsync_value;
};
enum : u16 {
  CFG_GFX_DEPTH = 7,  // depth code: 0 = 8, 1 = 15, 2 = 16, 3 = 24, 4 = 32 bits per pixel
  CFG_GFX_BGR = 8,
  CFG_GFX_SCREEN_FLIP = 16,
  CFG_GFX_UNIVBE = 32,
};
enum : u16 { CFG_DEPTH_8 = 0, CFG_DEPTH_15, CFG_DEPTH_16, CFG_DEPTH_24, CFG_DEPTH_32 };

// The mouse calibration: the largest raw motion per sample in each direction (the minima
// negative) and the mouse status at calibration time (-1: a mouse is present).
struct MOUSE_SETTINGS {
  i16 min_x, max_x, min_y, max_y;
  i32 mouse_type;
};

// Languages, by index.
enum : u16 { CFG_ENGLISH = 0, CFG_DEUTSCH, CFG_FRANCAIS, CFG_ESPANOL, CFG_ITALIANO, CFG_LANGUAGES };

// Takes the defaults, then reads the file over them: 1 when it gave a key, 0 when the defaults
// stand (no file, an empty one, or one without any key).
u16 CfgLoadSettings();
// Writes the whole file through a temporary one, so a write that fails leaves the old file as it
// was; the failure is named on standard error. 0, or the file layer's ERR_* code.
u16 CfgSaveSettings();
void CfgSetDefaults();
void CfgDefaultsHook();
void CfgSetProgramFolder(const char* text);
// The folder the settings were read from at start-up (without a trailing '\').
const char* CfgGetProgramFolder();

// Stored paths, each ending in '\' (PthGetPath adds the derived cases). An index of PTH_COUNT
// or more gives "" and is ignored by the setter, which also refuses a path too long to store.
const char* CfgGetPath(u16 index);
void CfgSetPath(u16 index, const char* text);
// The first character of the CD path; the setter makes it the letter's "VERDANT\" folder (a
// letter of 0 empties it) and saves.
char CfgGetCdDriveLetter();
void CfgSetCdDrive(char letter);

// Graphics.
GRAPHICS_MODE* CfgGetGraphicsSettings();
u16 CfgGetVesaMode();
void CfgSetVesaMode(u16 mode);
// Bits per pixel of the depth code (16 for a code above 4); the setter takes 8, 15, 16, 24 or 32
// and leaves the code for any other value.
u16 CfgGetBitDepth();
void CfgSetBitDepth(u16 bits);
// "RGB" or "BGR"; a text that starts with "RGB" in any case gives RGB order, any other BGR.
void CfgGetRGBOrderName(char* buffer);
void CfgParseRGBOrder(const char* text);
u16 CfgGetScreenFlip();
void CfgSetScreenFlip(u16 flag);
u16 CfgGetUniVBE();
void CfgSetUniVBE(u16 flag);

// Mouse calibration (not saved by the setter).
MOUSE_SETTINGS* CfgGetMouseSettings();
void CfgSetMouseSettings(const MOUSE_SETTINGS* block);

u32 CfgGetCDROMSpeed();
void CfgSetCDROMSpeed(u32 speed);

// Handedness: writes "RIGHTHANDED" or "LEFTHANDED" and returns 1 for right-handed. A text that
// starts with "LEFTHANDED" in any case gives left-handed, any other right-handed; the result
// becomes the players' default.
u16 CfgGetHandednessName(char* buffer);
void CfgParseHandedness(const char* text);
// The default handedness of new players that the players read: the last one parsed (1
// right-handed, 0 left-handed), 1 before any.
u8 CfgGetPlayerHandednessDefault();

// Languages: the game text's index and three-letter code, the commentary's code (4 bytes with
// the NUL), and the names of the course and lesson languages (folder names).
u16 CfgGetLanguage();
const char* CfgGetLanguageCode();
void CfgGetCommentaryLanguageCode(char* buffer);
const char* CfgGetCourseLanguage();
const char* CfgGetLessonLanguage();

// 0 Small, 1 Medium, 2 Large, 3 VeryLarge; another index is ignored.
void CfgSetInstallSize(u8 index);

// Installed sets; every setter saves.
u16 CfgIsDataInstalled();
void CfgSetDataInstalled();
void CfgClearDataInstalled();
u16 CfgIsLessonsInstalled();
void CfgSetLessonsInstalled();
void CfgClearLessonsInstalled();
// Courses 0 to 254.
u16 CfgIsCourseInstalled(u8 course);
void CfgSetCourseInstalled(u8 course);
void CfgClearCourseInstalled(u8 course);
// Swing-set codes: the set number, plus CFG_FEMALE_SET for a female set. A full list
// (CFG_SWING_SETS codes) takes no more.
u16 CfgIsSwingSetInstalled(u8 code);
void CfgAddSwingSet(u8 code);
void CfgRemoveSwingSet(u8 code);

// The lists as the file holds them: swing sets "M01,M02,F01", courses "01,02". The formatters
// write into CFG_LIST_SIZE bytes only the entries that fit the file's line, so that the list
// reads back whole.
void CfgParseSwings(const char* text);
void CfgParseCourses(const char* text);
void CfgFormatSwings(char* buffer);
void CfgFormatCourses(char* buffer);

// Back to the state at process start: every setting zero (for tests).
void CfgResetModule();
