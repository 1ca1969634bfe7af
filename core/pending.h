// Pending services of the core layer: what the start-up and shutdown need of memory, the
// course disc, settings, options and prefetch before those modules exist.
// Each does the least its interface promises; the module that replaces it removes it here.
#pragma once

#include "core/types.h"

// Course disc: finds a course folder under the CD path and notes the course and the disc.
u16 CdrIdentifyCourseDisc();

// Settings file: the stored data paths and the settings the paths and drives read. No file is
// read yet: CfgLoadSettings takes the defaults (the program folder is the current folder; the
// CD path is "VERDANT\" on the first CD-ROM drive, or empty without one; the data set installed;
// English).
u16 CfgLoadSettings();
const char* CfgGetPath(u16 index);
void CfgSetPath(u16 index, const char* text);
u16 CfgIsDataInstalled();
void CfgSetDataInstalled();
void CfgClearDataInstalled();
const char* CfgGetLanguageCode();
void CfgGetCommentaryLanguageCode(char* buffer);
char CfgGetCdDriveLetter();
void CfgSetCdDrive(char letter);  // 0: the CD path becomes empty
void CfgPendingSetLanguage(u16 language);  // tests

// The graphics block of the settings: flags bits 0-2 the depth code (0 = 8, 1 = 15, 2 = 16,
// 3 = 24, 4 = 32 bits a pixel), bit 3 BGR order, bit 4 screen flip, bit 5 UniVBE. The
// defaults: depth code 2 (16 bits), everything else 0.
struct GRAPHICS_MODE {
  u16 reserved;
  u16 vesa_mode;
  u16 flags;
  u16 vsync_port;
  u8 vsync_mask;
  u8 vsync_value;
};
GRAPHICS_MODE* CfgGetGraphicsSettings();

// System options.
enum : u16 {
  OPT_PHOTO_GAMMA = 0,
  OPT_SLOPE_TILT,
  OPT_GREEN_GRID,
  OPT_PLAN_VIEW,
  OPT_SWING_FEEDBACK,
  OPT_REVERSE_VIEW,
  OPT_VIDEO,
  OPT_SHOT_ANALYSIS,
  OPT_SHADOWS,
  OPT_CLOUDS,
  OPT_HOLE_INTRO,
  OPT_IMPERIAL_UNITS,
  OPT_SWAP_MOUSE_BUTTONS,
  OPT_MASTER_VOLUME,
  OPT_EFFECTS_VOLUME,
  OPT_AMBIENT_VOLUME,
  OPT_MUSIC_VOLUME,
  OPT_SPEECH_VOLUME,
  OPT_SOUND,
  OPT_SOUND_EFFECTS,
  OPT_AMBIENT,
  OPT_MUSIC,
  OPT_COMMENTARY,
  OPT_DIVOTS,
  OPT_SPLASHES,
  OPT_COMMENT_FREQUENCY,
  OPT_RATE_LEVEL,
  OPT_COUNT
};
u16 OptLoadOptions();
u16 OptGetOption(u16 number);
void OptSetOption(u16 number, u16 value);

// Prefetch list.
void PreInit();
void PreShutdown();

// Back to the state at process start (for tests).
void CorePendingReset();
