// The install screens (see install.h).
#include "screens/install.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/soundhook.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "game/music.h"
#include "game/shot.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

namespace {
// Offers a button on each of three screens that copies a course, a golfer's swing set or the
// lessons from the disc to the program folder, or removes that copy. A table row per kind of item
// carries what differs, so one path serves all three: showing a button fixes its mode from the
// settings, a click puts the question, and the question's first button runs the work and shows the
// button afresh. The remembered course, swing set and modes link these steps. An install checks
// the disc, then the room, then copies, and records the item last.
enum : u16 {
  INS_FONT = 6,
  INS_BUTTON_FLAGS = 0x1210,
  INS_COLOUR_TEXT = 32,
  INS_COLOUR_PRESSED = 33,
  INS_BOX_TWO_BUTTONS = 2,
  INS_BOX_ONE_BUTTON = 3,
  INS_BEEP = 3,
  INS_MUSIC_FADE = 3,
  INS_SCREEN_COURSES = 1000,
  INS_SCREEN_PLAYER = 600,
  INS_SCREEN_LESSONS = 1200,
  INS_FIRST_COURSE = 1,
  INS_FIRST_DISC = 1,
};
// The first course's name, which the lessons' disc question gives.
const char INS_FIRST_COURSE_NAME[] = "Harrowmere";
// A question holds two game texts and a course title or a golfer's name.
const size_t INS_TEXT_BYTES = 4 * TXT_LINE_MAX;

// The values index both ins_modes and ins_items, so a new kind goes before INS_KINDS and needs an
// entry in each, in the same position.
enum INS_KIND : u16 { INS_COURSE, INS_SWINGS, INS_LESSONS, INS_KINDS };

// An item's folders: where it is copied from and to, and where the readers take it once
// installed (what a removal empties); the language folder inside each, or null.
struct INS_FOLDERS {
  std::string source, destination, installed;
  const char* language;
};

// What varies by item.
struct INS_ITEM {
  u16 wid, button_class, screen;
  i16 x, y;
  u16 install_yes, remove_yes;
  u16 (*is_installed)();
  void (*item_text)(char* out, size_t size);
  u16 (*install)();
  void (*remove)();
  u16 (*show)();
};

// Set when a button is made and read when it is clicked, so caption and action agree even if the
// settings change in between.
u16 ins_modes[INS_KINDS] = {INS_MODE_INSTALL, INS_MODE_INSTALL, INS_MODE_INSTALL};
u32 ins_course = 0;
u8 ins_swing_code = 0;

std::string InsProgramFolder() { return std::string(CfgGetProgramFolder()) + "\\"; }

// Source and destination hang the same course folder under two roots, so the copy keeps the disc's
// layout. The installed folder is asked of the course module instead, since a removal must empty
// the place that is read.
INS_FOLDERS InsCourseFolders(u32 course) {
  const std::string general = "GENERAL\\";
  char installed[CFG_PATH_SIZE + 16];
  CrsGeneralFolder(static_cast<i32>(course), installed, sizeof installed);
  return {CrsNumberFolder(std::string(PthGetPath(PTH_CD)) + "coursexx\\", course, true) + general,
          CrsNumberFolder(InsProgramFolder() + "coursexx\\", course, true) + general, installed,
          CfgGetCourseLanguage()};
}

// Builds the set's folder name from the code: the letter from bit 7, the number from bits 0-6 in
// four digits. Code 0x85 gives FPLR0005 and code 5 gives MPLR0005, each with a closing backslash.
INS_FOLDERS InsSwingFolders(u8 code) {
  char set[16];
  std::snprintf(set, sizeof set, "%cPLR%04u\\", code & 0x80 ? 'F' : 'M', code & 0x7Fu);
  return {std::string(PthGetPath(PTH_CD)) + "SWINGS\\" + set, InsProgramFolder() + "SWINGS\\" + set,
          std::string(PthGetPath(PTH_SWING_DATA)) + set, nullptr};
}

INS_FOLDERS InsLessonFolders() {
  return {std::string(PthGetPath(PTH_CD)) + "LESSONS\\", InsProgramFolder() + "LESSONS\\",
          PthGetPath(PTH_LESSONS), CfgGetLessonLanguage()};
}

// The folders a copy, a measure or a removal walks: the item's, then its language folder.
std::vector<std::string> InsFolderAndLanguage(const std::string& folder, const char* language) {
  // The language is appended directly, so the folder must already end in a backslash. The item's
  // own folder stays first, because InsCopyFolder treats index 0 as the one that must exist.
  std::vector<std::string> folders = {folder};
  if (language) folders.push_back(folder + language + "\\");
  return folders;
}

bool InsFolderExists(const std::string& folder) {
  std::string bare = folder;
  while (!bare.empty() && bare.back() == '\\') bare.pop_back();
  return !bare.empty() && FilAccess(bare.c_str(), 0) == 0;
}

// The names of the normal files of a folder that exists; none for a missing one. A search that
// the file layer moved to another drive is not this folder's.
bool InsListFiles(const std::string& folder, std::vector<std::string>* names) {
  // Cleared before any return, so a missing folder leaves no names behind from the folder listed
  // before it.
  names->clear();
  if (!InsFolderExists(folder)) return false;
  std::vector<char> pattern(folder.begin(), folder.end());
  for (char c : std::string("*.*")) pattern.push_back(c);
  pattern.push_back(0);
  FIL_FIND_RECORD record;
  u16 search = 0;
  // No match still returns true: the folder is there but holds no normal files, which a copy
  // accepts, unlike a missing folder.
  if (!FilFindFirst(pattern.data(), pattern.size(), FIL_FIND_FILES, &record, &search)) return true;
  if (pattern[0] != folder[0]) return true;
  // FilFindFirst has already filled the first record. The whole list is gathered before a caller
  // copies or deletes, so that work cannot disturb a running search.
  do names->push_back(record.name);
  while (FilFindNext(search, &record));
  return true;
}

// Paired with InsDone: the music is stopped and the hourglass shown until then, so a path that
// calls this must reach InsDone.
void InsBusy() {
  GamStopMusic(INS_MUSIC_FADE);
  ScrSetCursor(CUR_HOURGLASS);
  ScrUpdate();
}
void InsDone() {
  ScrSetCursor(CUR_ARROW);
  ScrUpdate();
  GamStartMusic(0);
}

// The room check on the program folder's drive, then the copy and its record.
u16 InsInstallFrom(const INS_FOLDERS& folders, u16 screen, void (*record)()) {
  // Measured before anything is stopped or written, so the no-space path leaves the music and the
  // disk alone. A missing source folder measures 0 and passes here; InsCopyFolder then reports it.
  const u32 needed = InsMeasureFolder(folders.source.c_str(), folders.language);
  if (needed == INS_UNMEASURABLE || CdrGetFreeBytes(CfgGetProgramFolder()[0]) < needed) {
    InsShowNoSpaceBox(screen);
    ScrSetCursor(CUR_ARROW);
    return 0;
  }
  InsBusy();
  const u16 failure =
      InsCopyFolder(folders.destination.c_str(), folders.source.c_str(), folders.language);
  // The record is made only after the whole copy succeeded, so the settings do not send the
  // readers to a partial item.
  if (failure)
    GamBeep(INS_BEEP);
  else
    record();
  InsDone();
  return failure ? 0 : 1;
}

void InsRemoveFrom(const INS_FOLDERS& folders, void (*clear)()) {
  // The caller worked the folders out before clear() changes the settings. clear() runs even when
  // the drive test rules the deletion out, so the item stops counting as installed either way.
  InsBusy();
  // The disc's own copy is never the one removed.
  if (CdrGetDriveType(folders.installed[0]) != CDR_CDROM)
    InsDeleteFolderFiles(folders.installed.c_str(), folders.language);
  clear();
  InsDone();
}

// The disc question over a screen: its first button (of the class given) tries again.
void InsAskForDisc(u16 screen, const char* title, u16 disc, u16 yes_class) {
  char text[INS_TEXT_BYTES];
  InsFormatDiscQuestion(text, sizeof text, title, disc);
  // The first button gets an install class, so its click runs InsAnswer and the whole install
  // again, with a fresh look for the disc. A box that cannot be opened is fatal.
  if (u16 status = WinMessageBox(WinGetWinHandleFromWindowID(screen), INS_BOX_TWO_BUTTONS, text,
                                 yes_class, 0))
    ErrFatal(status);
  ScrSetCursor(CUR_ARROW);
}

// Wording the question also moves ins_course to the current course, so the work that follows
// applies to that course and not to the one given when the button was made.
void InsCourseText(char* out, size_t size) {
  ins_course = CrsGetCurrentCourse();
  const char* title = CrsGetCourseTitle(0);
  std::snprintf(out, size, "%s %s", title ? title : "", WinGetTextByID(INS_TEXT_COURSE));
}
void InsSwingsText(char* out, size_t size) {
  char name[TXT_LINE_MAX + 1] = "";
  if (WinIsWindowIDInUse(INS_WID_GOLFER_NAME))
    WinGetText(WinGetWinHandleFromWindowID(INS_WID_GOLFER_NAME), name, sizeof name);
  std::snprintf(out, size, "%s %s", WinGetTextByID(INS_TEXT_SWINGS), name);
}
void InsLessonsText(char* out, size_t size) {
  std::snprintf(out, size, "%s", WinGetTextByID(INS_TEXT_LESSONS));
}

u16 InsCourseInstalled() { return CfgIsCourseInstalled(static_cast<u8>(ins_course)); }
u16 InsSwingsInstalled() { return CfgIsSwingSetInstalled(ins_swing_code); }
u16 InsShowCourse() { return InsShowCourseInstallButton(static_cast<u16>(ins_course)); }
u16 InsShowSwings() { return InsShowSwingsInstallButton(ins_swing_code); }

// Rows stand in INS_KIND order: the lookup is by index, so a swapped row would send one screen's
// button to another item's work.
const INS_ITEM ins_items[INS_KINDS] = {
    {INS_WID_COURSE, INS_CLS_COURSE, INS_SCREEN_COURSES, 51, 387, INS_CLS_COURSE_YES,
     INS_CLS_REMOVE_COURSE_YES, InsCourseInstalled, InsCourseText, InsInstallCourse,
     InsRemoveCourse, InsShowCourse},
    {INS_WID_SWINGS, INS_CLS_SWINGS, INS_SCREEN_PLAYER, 53, 414, INS_CLS_SWINGS_YES,
     INS_CLS_REMOVE_SWINGS_YES, InsSwingsInstalled, InsSwingsText, InsInstallSwings,
     InsRemoveSwings, InsShowSwings},
    {INS_WID_LESSONS, INS_CLS_LESSONS, INS_SCREEN_LESSONS, 57, 435, INS_CLS_LESSONS_YES,
     INS_CLS_REMOVE_LESSONS_YES, CfgIsLessonsInstalled, InsLessonsText, InsInstallLessons,
     InsRemoveLessons, InsShowLessonsInstallButton},
};

u16 InsShowButton(INS_KIND kind) {
  const INS_ITEM& item = ins_items[kind];
  // The old button goes first, since its wid is reused. The pointer record is reset because it
  // could otherwise still name the destroyed window.
  if (WinIsWindowIDInUse(item.wid)) {
    u16 old = WinGetWinHandleFromWindowID(item.wid);
    WinDestroyWindow(&old);
    WinResetPreviousPointerWindow();
  }
  // Tested after the old button is gone, so a failure here leaves no button and the mode
  // unchanged.
  if (!WinIsWindowIDInUse(item.screen)) return EC_BAD_WINDOW_HANDLE;
  const u16 installed = item.is_installed();
  ins_modes[kind] = installed ? INS_MODE_REMOVE : INS_MODE_INSTALL;
  const u16 font = FntGetCurrentFont();
  FntSelectFont(INS_FONT);
  u16 button = 0;
  u16 status = WinCreateWindow(&button, item.wid, item.button_class, WSTYLE_ENABLED, item.x,
                               item.y, 0, 0, WinGetWinHandleFromWindowID(item.screen), 0);
  if (!status)
    status = WinSetButtonText(button, installed ? INS_TEXT_REMOVE : INS_TEXT_INSTALL,
                              INS_BUTTON_FLAGS);
  if (!status) {
    WinSetTextColours(button, INS_COLOUR_TEXT, INS_COLOUR_PRESSED);
    WinSendMessage(button, MSG_COMMAND, CMD_REFRESH, 1);
  }
  FntSelectFont(font);
  return status;
}

// A button's click: the question over its screen, install or remove as its mode says.
i16 InsAsk(u16 window, u16 message, u16 wparam, u32 lparam, INS_KIND kind) {
  if (message != MSG_CLICK) return WinButtonProc(window, message, wparam, lparam);
  SndPoll();
  WinButtonProc(window, message, wparam, lparam);
  const INS_ITEM& item = ins_items[kind];
  char item_text[INS_TEXT_BYTES], text[INS_TEXT_BYTES];
  item.item_text(item_text, sizeof item_text);
  const bool install = ins_modes[kind] == INS_MODE_INSTALL;
  InsFormatQuestion(text, sizeof text, install ? INS_TEXT_ASK_INSTALL : INS_TEXT_ASK_REMOVE,
                    item_text);
  const u16 status = WinMessageBox(WinGetParent(window), INS_BOX_TWO_BUTTONS, text,
                                   install ? item.install_yes : item.remove_yes, 0);
  ScrSetCursor(CUR_ARROW);
  return static_cast<i16>(status);
}

// A question's first button: the box closed, the work, the button made again.
i16 InsAnswer(u16 window, u16 message, u16 wparam, u32 lparam, INS_KIND kind, bool install) {
  if (message != MSG_CLICK) return WinButtonProc(window, message, wparam, lparam);
  WinButtonProc(window, message, wparam, lparam);
  const INS_ITEM& item = ins_items[kind];
  WinRestoreChildren(WinGetWinHandleFromWindowID(item.screen));  // the box and this button go
  WinResetPreviousPointerWindow();
  WinRedrawAll();
  // A removal has no result and counts as done. After an install that returned 0 the button is not
  // made again, as a disc question or the no-space notice may be open on that screen.
  const bool done = install ? item.install() != 0 : (item.remove(), true);
  if (done)
    if (u16 status = item.show()) ErrFatal(status);
  WinRedrawAll();
  return 0;
}

i16 InsCourseButtonProc(u16 w, u16 m, u16 wp, u32 lp) { return InsAsk(w, m, wp, lp, INS_COURSE); }
i16 InsSwingsButtonProc(u16 w, u16 m, u16 wp, u32 lp) { return InsAsk(w, m, wp, lp, INS_SWINGS); }
i16 InsLessonsButtonProc(u16 w, u16 m, u16 wp, u32 lp) {
  return InsAsk(w, m, wp, lp, INS_LESSONS);
}
i16 InsInstallCourseYesProc(u16 w, u16 m, u16 wp, u32 lp) {
  return InsAnswer(w, m, wp, lp, INS_COURSE, true);
}
i16 InsInstallSwingsYesProc(u16 w, u16 m, u16 wp, u32 lp) {
  return InsAnswer(w, m, wp, lp, INS_SWINGS, true);
}
i16 InsInstallLessonsYesProc(u16 w, u16 m, u16 wp, u32 lp) {
  return InsAnswer(w, m, wp, lp, INS_LESSONS, true);
}
i16 InsRemoveCourseYesProc(u16 w, u16 m, u16 wp, u32 lp) {
  return InsAnswer(w, m, wp, lp, INS_COURSE, false);
}
i16 InsRemoveSwingsYesProc(u16 w, u16 m, u16 wp, u32 lp) {
  return InsAnswer(w, m, wp, lp, INS_SWINGS, false);
}
i16 InsRemoveLessonsYesProc(u16 w, u16 m, u16 wp, u32 lp) {
  return InsAnswer(w, m, wp, lp, INS_LESSONS, false);
}

void InsRecordCourse() { CfgSetCourseInstalled(static_cast<u8>(ins_course)); }
void InsClearCourse() { CfgClearCourseInstalled(static_cast<u8>(ins_course)); }
void InsRecordSwings() { CfgAddSwingSet(ins_swing_code); }
void InsClearSwings() { CfgRemoveSwingSet(ins_swing_code); }
}  // namespace

void InsRegisterClasses() {
  // The position gives the class: index 0 is 233, so index 5 becomes 238, the swings' install
  // answer. The plain WinButtonProc entries hold the places of 236, 240 and 244; leaving one out
  // would shift the classes after it.
  const WINPROC procedures[] = {
      InsCourseButtonProc,     InsSwingsButtonProc,      InsLessonsButtonProc,
      WinButtonProc,           InsInstallCourseYesProc,  InsInstallSwingsYesProc,
      InsInstallLessonsYesProc, WinButtonProc,           InsRemoveCourseYesProc,
      InsRemoveSwingsYesProc,  InsRemoveLessonsYesProc,  WinButtonProc};
  u16 class_id = INS_CLS_COURSE;
  for (WINPROC procedure : procedures) WinRegisterClass(class_id++, 4, procedure);
}

u16 InsShowCourseInstallButton(u16 course) {
  ins_course = course;
  return InsShowButton(INS_COURSE);
}
u16 InsShowSwingsInstallButton(u8 code) {
  ins_swing_code = code;
  return InsShowButton(INS_SWINGS);
}
u16 InsShowLessonsInstallButton() { return InsShowButton(INS_LESSONS); }

u16 InsGetButtonMode(u16 wid) {
  for (u16 kind = 0; kind < INS_KINDS; ++kind)
    if (ins_items[kind].wid == wid) return ins_modes[kind];
  return INS_MODE_INSTALL;
}
u32 InsGetCourse() { return ins_course; }
u8 InsGetSwingSet() { return ins_swing_code; }

void InsFormatQuestion(char* out, size_t size, u16 first_line, const char* item) {
  std::snprintf(out, size, "%s\n%s", WinGetTextByID(first_line), item);
}
void InsFormatDiscQuestion(char* out, size_t size, const char* title, u16 disc) {
  std::snprintf(out, size, "%s\n  %s %s %1u", WinGetTextByID(INS_TEXT_DISC_LINE), title,
                WinGetTextByID(INS_TEXT_DISC_WORD), static_cast<unsigned>(disc));
}

u16 InsInstallCourse() {
  if (!CdrSelectCourse(ins_course, 1)) {
    const char* title = CrsGetCourseTitle(0);
    InsAskForDisc(INS_SCREEN_COURSES, title ? title : "", CrsGetInfo(CRSINFO_DISC, 1, 0),
                  INS_CLS_COURSE_YES);
    return 0;
  }
  return InsInstallFrom(InsCourseFolders(ins_course), INS_SCREEN_COURSES, InsRecordCourse);
}

u16 InsInstallSwings() {
  // Any recognised course disc will do here: no particular course is selected, as the other two
  // installs do.
  if (CdrIdentifyCourseDisc() == EC_NO_VALID_CD) {
    CdrPromptForCourseDisc();
    ScrSetCursor(CUR_ARROW);
    return 0;
  }
  return InsInstallFrom(InsSwingFolders(ins_swing_code), INS_SCREEN_PLAYER, InsRecordSwings);
}

u16 InsInstallLessons() {
  // The lessons are looked for on the disc that holds course 1, so that course is selected and its
  // name goes in the question.
  if (!CdrSelectCourse(INS_FIRST_COURSE, 1)) {
    InsAskForDisc(INS_SCREEN_LESSONS, INS_FIRST_COURSE_NAME, INS_FIRST_DISC, INS_CLS_LESSONS_YES);
    return 0;
  }
  return InsInstallFrom(InsLessonFolders(), INS_SCREEN_LESSONS, CfgSetLessonsInstalled);
}

void InsRemoveCourse() { InsRemoveFrom(InsCourseFolders(ins_course), InsClearCourse); }
void InsRemoveSwings() { InsRemoveFrom(InsSwingFolders(ins_swing_code), InsClearSwings); }
void InsRemoveLessons() { InsRemoveFrom(InsLessonFolders(), CfgClearLessonsInstalled); }

void InsShowNoSpaceBox(u16 screen) {
  if (u16 status = WinMessageBox(WinGetWinHandleFromWindowID(screen), INS_BOX_ONE_BUTTON,
                                 WinGetTextByID(INS_TEXT_NO_SPACE), 0, 0))
    ErrFatal(status);
}

u16 InsCopyFolder(const char* destination, const char* source, const char* language) {
  const std::vector<std::string> from = InsFolderAndLanguage(source, language);
  const std::vector<std::string> to = InsFolderAndLanguage(destination, language);
  std::vector<std::string> written, names;
  u16 failure = ERR_OK;
  for (size_t i = 0; i < from.size() && !failure; ++i) {
    // The item's own folder must be there; a language it does not have copies nothing.
    if (!InsListFiles(from[i], &names) && i == 0) failure = ERR_FOPEN;
    // Folders are made only for a listing with files, so a language missing on the disc leaves no
    // empty folder.
    if (!names.empty()) InsMakePath(to[i].c_str());
    for (const std::string& name : names) {
      failure = InsCopyFile((from[i] + name).c_str(), (to[i] + name).c_str());
      if (failure) break;
      // Noted only after success: on a failure at the third of five files, the first two are
      // deleted below and the folders stay.
      written.push_back(to[i] + name);
    }
  }
  if (failure)
    for (const std::string& file : written) FilDelete(file.c_str());
  return failure;
}

void InsDeleteFolderFiles(const char* folder, const char* language) {
  const std::string named = folder;
  // Only a whole path: a relative one would name a folder of wherever the program stands.
  if (named.size() < 3 || named[1] != ':' || named[2] != '\\') return;
  std::vector<std::string> names;
  for (const std::string& f : InsFolderAndLanguage(named, language)) {
    InsListFiles(f, &names);
    for (const std::string& name : names) FilDelete((f + name).c_str());
  }
}

u32 InsMeasureFolder(const char* folder, const char* language) {
  // The cluster is that of the program folder's drive, not the disc's, since the files will take
  // room there. The 64-bit type keeps the sums below from wrapping.
  const u64 cluster = CdrGetClusterSize(CfgGetProgramFolder()[0]);
  if (cluster == 0) return INS_UNMEASURABLE;
  u64 total = 0;
  std::vector<std::string> names;
  for (const std::string& f : InsFolderAndLanguage(folder, language)) {
    InsListFiles(f, &names);
    for (const std::string& name : names) {
      std::string path = f + name;
      std::vector<char> buffer(path.begin(), path.end() + 1);
      u32 size = 0;
      if (FilSizeByName(buffer.data(), buffer.size(), &size) != 0) return INS_UNMEASURABLE;
      // With 4096-byte clusters a 5000-byte file counts as 8192, one of exactly 4096 also as 8192
      // and an empty one as 4096, so the estimate errs on the high side.
      total += (size + cluster) / cluster * cluster;
      if (total >= INS_UNMEASURABLE) return INS_UNMEASURABLE;
    }
  }
  return static_cast<u32>(total);
}

void InsMakePath(const char* path) {
  const std::string p = path;
  const size_t first = p.find('\\');
  if (first == std::string::npos) return;
  // The search starts after the drive's backslash, and a name is made only when a backslash closes
  // it, so C:\A\B makes A alone. Parents come first, as a folder cannot be made inside a missing
  // one.
  for (size_t at = p.find('\\', first + 1); at != std::string::npos; at = p.find('\\', at + 1))
    FilMakeDirectory(p.substr(0, at).c_str());
}

u16 InsCopyFile(const char* source, const char* destination) {
  return FilCopyWhole(source, destination);
}

void InsResetModule() {
  for (u16& mode : ins_modes) mode = INS_MODE_INSTALL;
  ins_course = 0;
  ins_swing_code = 0;
}
