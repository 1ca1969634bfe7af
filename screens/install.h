// The install screens: the buttons on the course selection, the player creation screen and the
// lessons menu that copy a course, a golfer's swing set or the lessons from the course disc into
// the program folder, or remove the copy again, each asking first, and the settings that record
// what is installed (the readers then take the item from the program folder).
//
// Every path is built whole from a folder and a file name: the work never changes the current
// drive or folder. A copy goes file by file through a temporary beside its target; the first
// file that fails undoes what the install wrote, so an item is recorded installed only when
// every file of it was copied. A removal deletes the files of the folder the readers name for
// the item (and of its language folder), only when that folder exists; the folders stay.
#pragma once

#include <cstddef>

#include "core/types.h"

enum : u16 {
  INS_WID_COURSE = 1013,
  INS_WID_SWINGS = 709,
  INS_WID_LESSONS = 1220,
  INS_WID_GOLFER_NAME = 684,  // the golfer's name on the player creation screen
  // The buttons' classes, then the first buttons of their questions (install, then remove).
  INS_CLS_COURSE = 233,
  INS_CLS_SWINGS = 234,
  INS_CLS_LESSONS = 235,
  INS_CLS_DATA = 236,  // no screen makes its button: a plain push button
  INS_CLS_COURSE_YES = 237,
  INS_CLS_SWINGS_YES = 238,
  INS_CLS_LESSONS_YES = 239,
  INS_CLS_DATA_YES = 240,
  INS_CLS_REMOVE_COURSE_YES = 241,
  INS_CLS_REMOVE_SWINGS_YES = 242,
  INS_CLS_REMOVE_LESSONS_YES = 243,
  INS_CLS_REMOVE_DATA_YES = 244,
  // Texts: the captions, the questions' first lines, the items, the no-space notice.
  INS_TEXT_INSTALL = 394,
  INS_TEXT_REMOVE = 395,
  INS_TEXT_ASK_REMOVE = 402,
  INS_TEXT_ASK_INSTALL = 403,
  INS_TEXT_LESSONS = 404,
  INS_TEXT_SWINGS = 405,
  INS_TEXT_COURSE = 406,
  INS_TEXT_NO_SPACE = 407,
  INS_TEXT_DISC_LINE = 348,
  INS_TEXT_DISC_WORD = 349,
  // A button's mode.
  INS_MODE_REMOVE = 0,
  INS_MODE_INSTALL = 1,
};
// The measure of a folder whose size cannot be known: the space check then fails.
enum : u32 { INS_UNMEASURABLE = 0x7FFFFFFF };

// Classes 233 to 244, four data bytes each.
void InsRegisterClasses();

// The buttons, each first destroying one of its wid: a push button on its screen's top window
// (1000, 600, 1200) in font 6, captioned 394 (install) when the settings do not mark the item
// installed, else 395 (remove). 0, or the toolkit's status (EC_BAD_WINDOW_HANDLE without the
// screen).
u16 InsShowCourseInstallButton(u16 course);
u16 InsShowSwingsInstallButton(u8 code);  // bits 0-6 the set, bit 7 a female golfer's
u16 InsShowLessonsInstallButton();
// Tests: a button's mode (by its wid), the course and the swing set remembered.
u16 InsGetButtonMode(u16 wid);
u32 InsGetCourse();
u8 InsGetSwingSet();

// The questions' texts: "%s\n%s" of the first line and the item; the disc question's "%s\n  %s
// %s %1u" of text 348, the course's title, text 349 and the disc. Cut to the buffer's size.
void InsFormatQuestion(char* out, size_t size, u16 first_line, const char* item);
void InsFormatDiscQuestion(char* out, size_t size, const char* title, u16 disc);

// The work of the questions' first buttons: 1 when the item was copied and recorded; 0 when the
// disc or the free space is missing (a question or notice is then open) or a file could not be
// copied (a beep; nothing of the install is left, nothing recorded).
u16 InsInstallCourse();
u16 InsInstallSwings();
u16 InsInstallLessons();
void InsRemoveCourse();
void InsRemoveSwings();
void InsRemoveLessons();
// The no-space notice (text 407) in a one-button box over the screen (a wid).
void InsShowNoSpaceBox(u16 screen);

// The folders (ending in '\'; language: a folder name, or null for none).
// Copies the normal files of the source and of its language folder (no other folder) into the
// destination and its language folder, making them: 0, or the ERR_* code of the first failure
// (ERR_FOPEN when the source folder is missing), after deleting every file it wrote.
u16 InsCopyFolder(const char* destination, const char* source, const char* language);
// Deletes the normal files of the folder and of its language folder; a folder that is missing,
// or not named from a drive's root, deletes nothing.
void InsDeleteFolderFiles(const char* folder, const char* language);
// The room the files of the folder and its language folder take on the program folder's drive:
// one cluster more than each file's whole clusters. INS_UNMEASURABLE when a size cannot be read,
// the drive gives no cluster size, or the sum would reach it.
u32 InsMeasureFolder(const char* folder, const char* language);
// Makes each folder of the path after the drive ("C:\A\B\" makes A, then A\B); errors ignored.
void InsMakePath(const char* path);
// One file (FilCopyWhole): 0 or its ERR_* code.
u16 InsCopyFile(const char* source, const char* destination);

void InsResetModule();  // tests: every mode install, no course or swing set remembered
