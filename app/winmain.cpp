/*
 * Starts the process, turns away starts that cannot go on and ends the process with a status.
 * WinMain installs the hooks, reads the command line, and leaves early if another instance holds
 * the lock or the current folder is on a CD. After the system warnings it sets the screen values,
 * creates the window and runs SysGameMain through PrtRunGame. PrtExitProgram ends that path, and
 * SysInstallHooks also registers it for fatal errors; its status depends on the result PrtRunGame
 * kept.
 */
#include "app/winmain.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/system.h"
#include "audio/stream.h"
#include "core/cdrom.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/input.h"
#include "core/paths.h"
#include "core/port.h"
#include "platform/dosfs.h"
#include "platform/msgbox.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "swing/clubs.h"

u32 PrtWindowStyle = 0;
u16 PrtScreenWidth = 0;
u16 PrtScreenHeight = 0;
u16 PrtScreenBits = 0;

namespace {
const char PRT_PRODUCT_NAME[] = "The Verdant";
const u32 PRT_STYLE_POPUP = 0x80000000u;
const u32 PRT_STYLE_VISIBLE = 0x10000000u;
const u32 PRT_STYLE_SYSMENU = 0x00080000u;
const u32 PRT_CURRENT_FOLDER_SIZE = 257;
const u32 PRT_CD_TEXT_SIZE = 1024;

// SysGameMain's result: 1 when the display or input set-up failed.
u16 prt_game_result = 0;
}  // namespace

void PrtParseCommandLine() {
  const char* line = PltGetCommandLine();
  // The switch counts only at the very end of the line and after a space: "game -j" clears
  // SysCourseDataSwitch, "game -j x" does not.
  for (const char* p = line; *p; ++p)
    if (p[0] == ' ' && p[1] == '-' && (p[2] == 'j' || p[2] == 'J') && p[3] == 0)
      SysCourseDataSwitch = 0;
}

void PrtRefuseCdStart() {
  // Zero-filled and read to at most one byte short of its size, so the text ends in a null however
  // long the file is.
  char text[PRT_CD_TEXT_SIZE] = {};
  FIL_STREAM* stream = nullptr;
  char name[] = "cdinsert.txt";
  if (FilFOpen(&stream, name, FIL_READ) == 0) {
    FilFRead(text, 1, PRT_CD_TEXT_SIZE - 1, stream);
    PltMessageBox(text, PRT_PRODUCT_NAME, MBX_ICONEXCLAMATION | MBX_OK);
    FilFClose(stream);
  } else {
    PltMessageBox("The Verdant will not run directly from the CD", PRT_PRODUCT_NAME,
                  MBX_ICONEXCLAMATION | MBX_OK);
  }
}

u16 PrtRunGame() {
  prt_game_result = SysGameMain();
  return prt_game_result;
}

void PrtLaunchErrorViewer(const char* program) {
  char folder[PRT_CURRENT_FOLDER_SIZE];
  PltGetCurrentFolder(folder, sizeof folder);
  std::string host;
  // Without a host path for the current folder the viewer is not started.
  if (PltHostPath(folder, &host)) PltStartProgram(program, host.c_str());
}

void PrtExitProgram() {
  DspRelease();
  SndStopStream();
  PrtKillMainWindowTimer();
  InpReleaseDirectInput();
  // The text is written and its file closed before the viewer starts.
  if (ErrIsErrorPending()) {
    FIL_STREAM* stream = nullptr;
    char name[] = "error.txt";
    if (FilFOpen(&stream, name, FIL_WRITE) == 0) {
      const char* text = ErrGetKeptText();
      FilFWrite(text, 1, static_cast<u32>(std::strlen(text)), stream);
      FilFClose(stream);
    }
    PrtLaunchErrorViewer("error.exe");
  }
  PltExit(ErrIsErrorPending() || prt_game_result != 0 ? 1 : 0);
}

void PrtTraceHook(const char* text) { (void)text; }
void PrtTraceHook2() {}
void PrtTraceHook3() {}

int WinMain(void* instance, void* previous_instance, const char* command_line, int show) {
  (void)previous_instance;
  (void)command_line;  // the rule reads the whole line from the platform
  (void)show;

  SysInstallHooks();
  PrtParseCommandLine();

  if (PltTakeInstanceLock(PRT_PRODUCT_NAME) == PLT_LOCK_EXISTS) PltExit(0);

  char folder[PRT_CURRENT_FOLDER_SIZE];
  PltGetCurrentFolder(folder, sizeof folder);
  // The first character of the current folder serves as its drive letter.
  if (CdrGetDriveType(folder[0]) == CDR_CDROM) {
    PrtRefuseCdStart();
    PltExit(0);
  }

  if (ErrLoadWarnings() != 0) ErrWarning(0);

  u32 version = 0, platform = 0;
  SysGetDirectXVersion(&version, &platform);
  if (platform != 1) ErrWarning(1);
  // A version of 0 raises warnings 2 and 3 both, since 0 is also below 0x500.
  if (version == 0) ErrWarning(2);
  if (version < 0x500) ErrWarning(3);

  PrtFullScreen = 1;
  PrtWindowStyle = PRT_STYLE_POPUP | PRT_STYLE_VISIBLE | PRT_STYLE_SYSMENU;
  // There is no component runtime to initialise on this host.
  PhyInitClubTable();
  PrtScreenWidth = 640;
  PrtScreenHeight = 480;
  PrtScreenBits = 16;
  PrtCreateMainWindow(instance);
  PrtRunGame();
  // Does not return, which is why WinMain has no return statement.
  PrtExitProgram();
}

void PrtResetModule() {
  PrtFullScreen = 0;
  PrtWindowStyle = 0;
  PrtScreenWidth = PrtScreenHeight = PrtScreenBits = 0;
  prt_game_result = 0;
}
