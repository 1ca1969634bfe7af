#include "core/cdrom.h"

#include <cstddef>
#include <cstdio>

#include "core/settings.h"
#include "course/pending.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "platform/dosfs.h"
#include "platform/msgbox.h"
#include "screens/pending.h"

namespace {
const u8 CDR_DRIVES = 26;
// The course named when no course is loaded.
const char CDR_DEFAULT_TITLE[] = "Harrowmere";
// The game texts of the request: the line above the course and the word before the disc.
const u16 CDR_TEXT_REQUEST = 348, CDR_TEXT_DISC = 349;

// Classes of the platform's drive kinds, PLT_DRIVE_NO_ROOT to PLT_DRIVE_UNKNOWN.
const i32 cdr_kind_classes[] = {CDR_OTHER, CDR_REMOVABLE, CDR_FIXED,  CDR_OTHER,
                                CDR_CDROM, CDR_OTHER,     CDR_UNKNOWN};

u8 cdr_classes[CDR_DRIVES];
u16 cdr_disc_state = 0;
u32 cdr_course_number = 0;

int CdrDriveIndex(char letter) {
  char up = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  return up >= 'A' && up <= 'Z' ? up - 'A' : -1;
}
}  // namespace

i32 CdrGetDriveType(char letter) {
  u32 kind = PltGetDriveKind(letter);
  return kind < sizeof cdr_kind_classes / sizeof cdr_kind_classes[0] ? cdr_kind_classes[kind]
                                                                      : CDR_UNKNOWN;
}

void CdrScanDrives() {
  char first = 0;
  for (u8 i = 0; i < CDR_DRIVES; ++i) {
    cdr_classes[i] = static_cast<u8>(CdrGetDriveType(static_cast<char>('A' + i)));
    if (cdr_classes[i] == CDR_CDROM && !first) first = static_cast<char>('A' + i);
  }
  int stored = CdrDriveIndex(CfgGetCdDriveLetter());
  char chosen =
      stored >= 0 && cdr_classes[stored] == CDR_CDROM ? static_cast<char>('A' + stored) : first;
  CfgSetCdDrive(chosen);
}

u16 CdrIsCdDrive(u8 index) { return index < CDR_DRIVES && cdr_classes[index] == CDR_CDROM ? 1 : 0; }

u8 CdrGetFirstCdDrive() {
  char current = PltGetCurrentDrive();
  u8 found = CDR_NO_CD_DRIVE;
  for (char letter = 'A'; letter <= 'Z' && found == CDR_NO_CD_DRIVE; ++letter) {
    if (!PltSetCurrentDrive(letter)) continue;
    if (CdrGetDriveType(PltGetCurrentDrive()) == CDR_CDROM) found = static_cast<u8>(letter);
  }
  PltSetCurrentDrive(current);
  return found;
}

u32 CdrGetClusterSize(char letter) {
  u32 cluster = 0, free = 0;
  return PltGetDiskSpace(letter, &cluster, &free) ? cluster : 0;
}

u32 CdrGetFreeBytes(char letter) {
  u32 cluster = 0, free = 0;
  return PltGetDiskSpace(letter, &cluster, &free) ? free : 0;
}

void CdrSetDiscState(u16 disc) { cdr_disc_state = disc; }
void CdrSetCourseNumber(u32 course) { cdr_course_number = course; }

namespace {
// The request's text, by the game texts given.
void CdrFormatRequest(char* text, size_t size, const char* first, const char* word) {
  const char* title = CrsGetCourseTitle(0);
  std::snprintf(text, size, "%s\n  %s %s %1u", first, title ? title : CDR_DEFAULT_TITLE, word,
                cdr_disc_state);
}
}  // namespace

u16 CdrPromptForCourseDisc() {
  char text[256];
  if (!WinIsStarted()) {
    // Before the toolkit's start (the start-up's own reads) a platform box asks, with texts
    // of its own: the game texts are the toolkit's.
    CdrFormatRequest(text, sizeof text, "Please insert the course disc:", "Disc");
    return PltMessageBox(text, "The Verdant", MBX_RETRYCANCEL | MBX_ICONEXCLAMATION) ==
                   MBX_IDRETRY
               ? 1
               : 0;
  }
  const u16 shown = ScrIsCursorShown(), cursor = ScrGetCursor();
  const u16 screen = MnuGetCurrentScreen();
  u16 parent = WIN_ROOT;
  if (screen && WinIsWindowIDInUse(screen)) parent = WinGetWinHandleFromWindowID(screen);
  CdrFormatRequest(text, sizeof text, WinGetTextByID(CDR_TEXT_REQUEST),
                   WinGetTextByID(CDR_TEXT_DISC));
  if (WinMessageBox(parent, 5, text, 0, 0) != 0) return 0;
  const u16 answer = WinRunModalLoop() == 1 ? 1 : 0;
  if (shown) {
    ScrSetCursor(cursor);
    ScrUpdate();
  }
  return answer;
}

void CdrStartHook() {}
void CdrStopHook() {}

void CdrResetModule() {
  for (u8& c : cdr_classes) c = 0;
  cdr_disc_state = 0;
  cdr_course_number = 0;
}
