/*
 * Classifies the drives, identifies the course disc, asks for a disc and keeps one turning with
 * timed reads. A scan fills the class table and settles the CD drive in the settings;
 * identification looks under the CD path and records the course number and disc state that the
 * default prompt then shows. Prompts, course title and disk space go through replaceable function
 * pointers. The keep-alive part holds one open stream and needs CdrKeepSpinning called repeatedly,
 * since it has no timer of its own.
 */
#include "core/cdrom.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/paths.h"
#include "core/settings.h"
#include "platform/crandom.h"
#include "platform/dosfs.h"
#include "platform/msgbox.h"

namespace {
const u8 CDR_DRIVES = 26;
// The course named when no course is loaded.
const char CDR_DEFAULT_TITLE[] = "Harrowmere";
CDR_DISK_SPACE cdr_disk_space = PltGetDiskSpace;

// Classes of the platform's drive kinds, PLT_DRIVE_NO_ROOT to PLT_DRIVE_UNKNOWN.
const i32 cdr_kind_classes[] = {CDR_OTHER, CDR_REMOVABLE, CDR_FIXED,  CDR_OTHER,
                                CDR_CDROM, CDR_OTHER,     CDR_UNKNOWN};

// Indexed from 0 for drive A; all zero until CdrScanDrives fills it.
u8 cdr_classes[CDR_DRIVES];
// 0 until a disc is identified, then 1 when the course folder holds HOLE01 and 2 when it does not.
u16 cdr_disc_state = 0;
u32 cdr_course_number = 0;
CDR_PROMPT cdr_prompt = nullptr;
CDR_DISC_PROMPT cdr_disc_prompt = nullptr;
CDR_COURSE_TITLE cdr_course_title = nullptr;
// A disc request raised for a later answer: nothing raises one, so it stays clear.
u16 cdr_pending = 0;
u32 cdr_pending_values[2] = {0, 0};

// Keep-alive reads: every CDR_SPIN_PERIOD ticks 1000 bytes at an offset that moves on by 16 KB
// and a random part up to 16 MB, then starts again.
const u32 CDR_SPIN_PATH_SIZE = 256;
const u32 CDR_SPIN_BYTES = 1000;
const u32 CDR_SPIN_STEP = 16384;
const u32 CDR_SPIN_WRAP = 16777216;
const u32 CDR_SPIN_PERIOD = static_cast<u32>(1000 * 1193.0465);
char cdr_spin_path[CDR_SPIN_PATH_SIZE];
PLT_STREAM* cdr_spin = nullptr;
u32 cdr_spin_offset = 0;
u32 cdr_spin_last = 0;

// The bytes read are thrown away, as the access itself is the purpose; a failed seek skips the
// read.
void CdrSpinRead(i64 offset) {
  char buffer[CDR_SPIN_BYTES];
  if (PltFSeek(cdr_spin, offset, 0) == 0) PltFRead(buffer, CDR_SPIN_BYTES, cdr_spin);
}

// Accepts either case, so 'd' and 'D' both give 3; anything but a letter, a zero character
// included, gives -1.
int CdrDriveIndex(char letter) {
  char up = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  return up >= 'A' && up <= 'Z' ? up - 'A' : -1;
}
}  // namespace

i32 CdrGetDriveType(char letter) {
  u32 kind = PltGetDriveKind(letter);
  // The bound check keeps a kind beyond the table from indexing past its end.
  return kind < sizeof cdr_kind_classes / sizeof cdr_kind_classes[0] ? cdr_kind_classes[kind]
                                                                     : CDR_UNKNOWN;
}

// Keeps the stored drive if it is still a CD drive, otherwise takes the first one found. With CD
// drives D and E, a stored E stays, while a stored C gives D. With no CD drive the letter stored
// is 0.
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

// Probes by making each drive current, so the caller's drive is noted first and restored at the
// end. Returns a letter, unlike CdrIsCdDrive, which takes an index from 0.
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

void CdrSetDiskSpaceSeam(CDR_DISK_SPACE seam) { cdr_disk_space = seam ? seam : PltGetDiskSpace; }

u32 CdrGetClusterSize(char letter) {
  u32 cluster = 0, free = 0;
  return cdr_disk_space(letter, &cluster, &free) ? cluster : 0;
}

u32 CdrGetFreeBytes(char letter) {
  u32 cluster = 0, free = 0;
  return cdr_disk_space(letter, &cluster, &free) ? free : 0;
}

// Returns 0 once a course folder is found; without one it returns the error and leaves the earlier
// number and state as they were.
u16 CdrIdentifyCourseDisc() {
  char pattern[CFG_PATH_SIZE + 16];
  std::snprintf(pattern, sizeof pattern, "%scourse*", PthGetPath(PTH_CD));
  FIL_FIND_RECORD record;
  u16 search;
  if (!FilFindFirst(pattern, FIL_FIND_FOLDERS, &record, &search)) return EC_NO_VALID_CD;
  const size_t length = std::strlen(record.name);
  // The last two characters are read as a decimal number: "course01" gives 1, and a name ending in
  // no digits gives 0.
  cdr_course_number =
      length >= 2 ? static_cast<u32>(std::strtoul(record.name + length - 2, nullptr, 10)) : 0;
  char hole[sizeof pattern + sizeof record.name + 8];
  std::snprintf(hole, sizeof hole, "%s%s\\HOLE01", PthGetPath(PTH_CD), record.name);
  cdr_disc_state = FilStatAnyDrive(hole) == 0 ? 1 : 2;
  CdrClearPendingRequest();
  return 0;
}

u16 CdrGetPendingRequest(u32* first, u32* second) {
  (void)first, (void)second;
  return 0;
}

void CdrClearPendingRequest() {
  cdr_pending = 0;
  cdr_pending_values[0] = cdr_pending_values[1] = 0;
}

u16 CdrGetDiscState() { return cdr_disc_state; }
u32 CdrGetCourseNumber() { return cdr_course_number; }

void CdrSetDiscState(u16 disc) { cdr_disc_state = disc; }
void CdrSetCourseNumber(u32 course) { cdr_course_number = course; }

void CdrFormatRequest(char* text, size_t size, const char* first, const char* word, u16 disc) {
  // The default title serves both when no hook is set and when the hook returns null.
  const char* title = cdr_course_title ? cdr_course_title(0) : nullptr;
  std::snprintf(text, size, "%s\n  %s %s %1u", first, title ? title : CDR_DEFAULT_TITLE, word,
                disc);
}

void CdrSetCourseTitleHook(CDR_COURSE_TITLE hook) { cdr_course_title = hook; }
void CdrSetPrompt(CDR_PROMPT prompt) { cdr_prompt = prompt; }
void CdrSetDiscPrompt(CDR_DISC_PROMPT prompt) { cdr_disc_prompt = prompt; }

u16 CdrPromptForDisc(u16 disc, u16 parent, u16 first_text) {
  return cdr_disc_prompt ? cdr_disc_prompt(disc, parent, first_text) : 0;
}

// A registered prompt replaces the message box entirely and its answer is passed on; otherwise 1
// means the player chose to retry.
u16 CdrPromptForCourseDisc() {
  CdrClearPendingRequest();
  if (cdr_prompt) return cdr_prompt();
  char text[256];
  CdrFormatRequest(text, sizeof text, "Please insert the course disc:", "Disc", cdr_disc_state);
  return PltMessageBox(text, "The Verdant", MBX_RETRYCANCEL | MBX_ICONEXCLAMATION) == MBX_IDRETRY
             ? 1
             : 0;
}

// Any earlier stream is closed first. A path too long for the buffer leaves nothing open, and a
// failed open leaves a null stream, which CdrKeepSpinning ignores.
void CdrSpinOpen(const char* path) {
  CdrSpinClose();
  if (std::strlen(path) >= CDR_SPIN_PATH_SIZE) return;
  std::snprintf(cdr_spin_path, sizeof cdr_spin_path, "%s", path);
  cdr_spin = PltFOpen(cdr_spin_path, "rb");
  CdrKeepSpinning(1);
}

void CdrKeepSpinning(u16 first) {
  if (!cdr_spin) return;
  const u32 now = TimGetTicks();
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 is
  // 512 ticks.
  if (first != 1 && now - cdr_spin_last <= CDR_SPIN_PERIOD) return;
  if (first == 1) {
    PltAccess(cdr_spin_path, 0);
    CdrSpinRead(2097152);
    CdrSpinRead(4194304);
  }
  const u32 at = cdr_spin_offset;
  // Moves on by 16384 to 32767 bytes; passing 16777216 returns the offset to 0. The read below
  // uses the offset from before the step.
  cdr_spin_offset += CDR_SPIN_STEP + (PltRand() & 0x3FFFu);
  if (cdr_spin_offset > CDR_SPIN_WRAP) cdr_spin_offset = 0;
  CdrSpinRead(at);
  cdr_spin_last = now;
}

// May be called with nothing open. The offset is kept, so the next file's reads carry on from
// there; CdrResetModule clears it.
void CdrSpinClose() {
  if (cdr_spin) PltFClose(cdr_spin);
  cdr_spin = nullptr;
  cdr_spin_path[0] = 0;
}

u32 CdrSpinOffset() { return cdr_spin_offset; }
void CdrSetSpinOffset(u32 offset) { cdr_spin_offset = offset; }

void CdrStartHook() {}
void CdrStopHook() {}

// The title and prompt hooks stay registered; the disk space function goes back to the platform's.
void CdrResetModule() {
  CdrSetDiskSpaceSeam(nullptr);
  for (u8& c : cdr_classes) c = 0;
  cdr_disc_state = 0;
  cdr_course_number = 0;
  CdrClearPendingRequest();
  CdrSpinClose();
  cdr_spin_offset = cdr_spin_last = 0;
}
