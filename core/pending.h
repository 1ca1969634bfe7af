// Pending services of the core layer: what the start-up and shutdown need of files, paths,
// drives, settings, options, display, input and prefetch before those modules exist.
// Each does the least its interface promises; the module that replaces it removes it here.
#pragma once

#include "core/types.h"

// File layer: text streams in the current folder.
enum : u16 {
  FIL_READ = 1,
  FIL_WRITE = 2,
  FIL_READWRITE = 4,
  FIL_APPEND = 8,
  FIL_BINARY = 16,
  FIL_FATAL = 64,
};
struct FIL_STREAM;
u16 FilFOpen(FIL_STREAM** stream, const char* name, u16 flags);
char* FilFGets(char* buffer, i32 max, FIL_STREAM* stream);
u32 FilFRead(void* buffer, u32 item_size, u32 item_count, FIL_STREAM* stream);
u32 FilFWrite(const void* buffer, u32 item_size, u32 item_count, FIL_STREAM* stream);
void FilFClose(FIL_STREAM* stream);
void FilReportOpenFiles();

// Data paths.
enum : u16 {
  PTH_DEFAULT = 0,
  PTH_HARDDRIVE_DATA = 1,
  PTH_COURSE_DATA = 2,
  PTH_SWING_DATA = 3,
  PTH_PLAYERS = 4,
  PTH_LESSONS = 5,
  PTH_SOUND = 6,
  PTH_CD = 7,
};
const char* PthGetPath(u16 index);

// Drives and the course disc.
i32 CdrGetDriveType(char letter);
void CdrScanDrives();
u16 CdrIdentifyCourseDisc();
void CdrStartHook();
void CdrStopHook();

// Settings file.
u16 CfgLoadSettings();
void CfgGetCommentaryLanguageCode(char* buffer);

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

// Main window, display and input.
u32 PrtCreateMainWindow(void* instance);
void PrtDestroyMainWindow();
void PrtKillMainWindowTimer();
u32 DspInit(u32 full_screen, u32 reserved);
void DspRelease();
u16 InpMouseReset();
u16 InpRemoveMouse();
u32 InpInitDirectInput();
void InpReleaseDirectInput();
u16 InpInstallKeyboard();
void InpRemoveKeyboard();
u16 InpIsKeyboardInstalled();
void DspPendingSetInitResult(u32 result);  // tests
void InpPendingSetInitResult(u32 result);  // tests

// The display's vertical blank: one every 1/60 s of the platform clock. 1 on success.
u32 DspWaitVerticalBlank();

// The mouse's report-interval measurement: set up by the tick clock's start.
void InpStartReportInterval();
void InpPendingGetReportInterval(u32* lower, u32* upper, i32* previous1, i32* previous2);  // tests

// Back to the state at process start (for tests).
void CorePendingReset();
