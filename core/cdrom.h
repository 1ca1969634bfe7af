// Drives: the class of each drive letter, the drive scan that finds the CD-ROM drives and
// points the CD path at one of them, drive sizes, and the course-disc request of the file
// layer's CD retry.
#pragma once

#include "core/types.h"

// Drive classes.
enum : i32 {
  CDR_REMOVABLE = 0,
  CDR_FIXED = 1,
  CDR_CDROM = 2,
  CDR_OTHER = 3,  // remote, RAM disk, or no root folder
  CDR_UNKNOWN = 127,
};
enum : u8 { CDR_NO_CD_DRIVE = 255 };

// The class of a drive (the letter is upper-cased; letters outside A-Z have no root).
i32 CdrGetDriveType(char letter);
// Classifies every drive, then sets the CD path to the CD drive: the stored one when it is
// still a CD-ROM drive, else the first; with none the CD path becomes empty.
void CdrScanDrives();
// 1 when the scan classified the drive (0 = A .. 25 = Z) as CD-ROM; 0 for any drive until then.
u16 CdrIsCdDrive(u8 index);
// The first CD-ROM drive's letter, found by making each drive current in turn (the current
// drive is restored); CDR_NO_CD_DRIVE when there is none.
u8 CdrGetFirstCdDrive();
// Bytes per cluster and free bytes of a drive; 0 when it cannot be queried.
u32 CdrGetClusterSize(char letter);
u32 CdrGetFreeBytes(char letter);
// Test seam: what answers both queries (the platform's drive query when null; the reset puts
// it back).
typedef bool (*CDR_DISK_SPACE)(char letter, u32* cluster_size, u32* free_bytes);
void CdrSetDiskSpaceSeam(CDR_DISK_SPACE seam);

// Finds the first "course*" folder under the CD path: its last two digits give the CD course,
// and the disc is 1 when it holds HOLE01, else 2; clears any pending request. 0, or
// EC_NO_VALID_CD when there is no such folder.
u16 CdrIdentifyCourseDisc();
// Nothing raises a pending disc request: the query answers 0 and leaves its outputs alone.
u16 CdrGetPendingRequest(u32* first, u32* second);
void CdrClearPendingRequest();
u16 CdrGetDiscState();
u32 CdrGetCourseNumber();

// The course disc in use (1 front nine, 2 back nine) and the course found on it, shown by the
// disc request.
void CdrSetDiscState(u16 disc);
void CdrSetCourseNumber(u32 course);
// Asks for the course disc; 1 when the user asks to try again, 0 when the user gives up. The
// prompt installed asks (the window toolkit installs its message box while it runs); without
// one, a platform box asks with texts of its own.
u16 CdrPromptForCourseDisc();
typedef u16 (*CDR_PROMPT)();
void CdrSetPrompt(CDR_PROMPT prompt);  // null: the platform box
// The request's text: the first line, then the course's title, the word and the disc.
void CdrFormatRequest(char* text, size_t size, const char* first, const char* word, u16 disc);
// Opens the request for a disc over a parent window, the first button captioned by a game
// text, and returns at once with the box's status; the screen handles the answer. The prompt
// installed opens it (the window toolkit installs its box while it runs); without one nothing
// opens (0).
u16 CdrPromptForDisc(u16 disc, u16 parent, u16 first_text);
typedef u16 (*CDR_DISC_PROMPT)(u16 disc, u16 parent, u16 first_text);
void CdrSetDiscPrompt(CDR_DISC_PROMPT prompt);  // null: none
// The current course's title lines (installed by the course files); unset, or giving null,
// the request names the default course.
typedef const char* (*CDR_COURSE_TITLE)(u16 which);
void CdrSetCourseTitleHook(CDR_COURSE_TITLE hook);

// Keep-alive reads that keep the disc spinning: the file opens straight on the platform's file
// system (not counted, never retried; a path of 256 characters or more opens nothing) and is
// read at once; then a read whenever more than a second has passed (always with first = 1).
// Without an open file every call does nothing.
void CdrSpinOpen(const char* path);
void CdrKeepSpinning(u16 first);
void CdrSpinClose();
u32 CdrSpinOffset();                // tests: the next read's offset
void CdrSetSpinOffset(u32 offset);  // tests

// Called at start-up and in the last shutdown stage; nothing to do.
void CdrStartHook();
void CdrStopHook();

// Back to the state at process start (for tests).
void CdrResetModule();
