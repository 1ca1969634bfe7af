// The course and hole files, the current course and hole, and the installed-course list.
#include "course/course.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/playmode.h"
#include "core/scramble.h"
#include "core/settings.h"
#include "course/ground.h"
#include "course/solids.h"
#include "course/views.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

namespace {
// The last three characters are a place holder: CrsNumberFolder writes the two digits of the
// course and the backslash over them.
const char CRS_DISC_COURSE_FOLDER[] = "coursexx\\";
const char CRS_GENERAL_FOLDER[] = "GENERAL\\";
const char CRS_COURSES_FOLDER[] = "COURSES\\";
const f64 CRS_YARD = 0.9144;
const f32 CRS_DEGREE = 3.1415927f / 180.0f;
enum : u16 { CRS_OPTION_WIND_SPEED = 8, CRS_OPTION_WIND_VARIABILITY = 9 };

COURSE_INFO crs_course;
HOLE_INFO crs_hole;
u8 crs_hole_number = 0;
MEMHANDLE crs_list = 0;
u16 crs_list_count = 0;
u16 crs_rating_adjustment = 0;
CRS_HOOKS crs_hooks{};

u16 CrsOption(u16 option) { return crs_hooks.game_option ? crs_hooks.game_option(option) : 0; }

void CrsFatalUnlessZero(u16 rc) {
  if (rc != 0) ErrFatal(rc);
}

// Loads a whole file and unscrambles it: false when it could not be loaded; else the text
// (the file as it is when it is not a valid scrambled file) and the unscrambling status.
bool CrsLoadText(char* name, size_t name_size, u16 flags, std::string* text, u16* status) {
  MEMHANDLE block = 0;
  text->clear();
  if (!FilLoadWhole(name, name_size, &block, flags)) return false;
  u32 size = FilLastLoadSize();
  *status = EncDecryptBlock(&block, &size);
  void* data = nullptr;
  MemGetPointerFromID(block, &data);
  const u32 held = MemGetSizeofMemoryBlock(block);
  // The copy is bounded by both the reported size and the size of the block, so too large a size
  // cannot read past the block. The block can then be freed.
  if (data) text->assign(static_cast<const char*>(data), size < held ? size : held);
  MemFreeMemory(&block);
  return true;
}

// A cursor over the unscrambled text: every read stops at its end.
struct CRS_TEXT {
  // Held by reference, so the string must outlive the cursor; a second cursor on the same string
  // can look ahead without moving the first.
  const std::string& s;
  size_t at;
};

bool CrsIsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The text up to the next line end, at most max - 1 characters, into out; false without a
// line end or when it is longer.
bool CrsReadLine(CRS_TEXT* t, char* out, size_t max) {
  const size_t end = t->s.find_first_of("\r\n", t->at);
  // One byte is kept for the closing zero: max 40 takes 39 characters. The cursor stops on the
  // line end, so CrsSkipLineEnds must run before the next line is read.
  if (end == std::string::npos || end - t->at >= max) return false;
  std::memcpy(out, t->s.data() + t->at, end - t->at);
  out[end - t->at] = 0;
  t->at = end;
  return true;
}

void CrsSkipLineEnds(CRS_TEXT* t) {
  while (t->at < t->s.size() && CrsIsLineEnd(t->s[t->at])) ++t->at;
}

void CrsSkipSpace(CRS_TEXT* t) {
  // Line ends count as space here, so a number may stand on a later line; this is how one tee line
  // follows another.
  while (t->at < t->s.size() &&
         (t->s[t->at] == ' ' || t->s[t->at] == '\t' || CrsIsLineEnd(t->s[t->at])))
    ++t->at;
}

// A decimal number (sign, digits, an optional fraction), whatever the locale.
bool CrsReadNumber(CRS_TEXT* t, f64* value, bool integer) {
  CrsSkipSpace(t);
  size_t i = t->at;
  const std::string& s = t->s;
  f64 sign = 1;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) sign = s[i++] == '-' ? -1 : 1;
  f64 v = 0;
  size_t digits = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) v = v * 10 + (s[i] - '0');
  // An integer read stops at the point, so "12.5" gives 12 and the caller's test for a comma or
  // line end then fails on the point.
  if (!integer && i < s.size() && s[i] == '.') {
    f64 scale = 0.1;
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits, scale /= 10)
      v += (s[i] - '0') * scale;
  }
  // A sign or point without digits is refused, with the value untouched and the cursor past the
  // leading space only.
  if (digits == 0) return false;
  *value = sign * v;
  t->at = i;
  return true;
}

bool CrsReadInt(CRS_TEXT* t, i32* value) {
  f64 v;
  if (!CrsReadNumber(t, &v, true) || v > 2147483647.0 || v < -2147483648.0) return false;
  *value = static_cast<i32>(v);
  return true;
}

bool CrsExpect(CRS_TEXT* t, char c) {
  if (t->at >= t->s.size() || t->s[t->at] != c) return false;
  ++t->at;
  return true;
}

// Spaces and tabs, then a line end (left unread).
bool CrsExpectLineEnd(CRS_TEXT* t) {
  while (t->at < t->s.size() && (t->s[t->at] == ' ' || t->s[t->at] == '\t')) ++t->at;
  return t->at < t->s.size() && CrsIsLineEnd(t->s[t->at]);
}

// The fraction is cut off: 400 yards are 365.76 m and give 365.
u16 CrsYardsToMetres(i32 yards) { return static_cast<u16>(static_cast<i32>(yards * CRS_YARD)); }

// A tee line: length (yards), par, rating, slope.
bool CrsReadTeeLine(CRS_TEXT* t, u16 tee) {
  i32 length, par, slope;
  f64 rating;
  if (!CrsReadInt(t, &length) || !CrsExpect(t, ',') || !CrsReadInt(t, &par) || !CrsExpect(t, ',') ||
      !CrsReadNumber(t, &rating, false) || !CrsExpect(t, ',') || !CrsReadInt(t, &slope))
    return false;
  crs_course.length[tee] = CrsYardsToMetres(length);
  crs_course.par[tee] = static_cast<u16>(par);
  crs_course.rating[tee] = static_cast<f32>(rating);
  crs_course.slope[tee] = static_cast<u16>(slope);
  return true;
}

// "HOLE", its number, ':', four groups of par, stroke index and length each with its comma,
// the disc and a line end.
bool CrsReadHoleLine(CRS_TEXT* t, u16 index) {
  const size_t found = t->s.find("HOLE", t->at);
  if (found == std::string::npos) return false;
  t->at = found + 4;
  i32 number;
  // Numbers must run 1, 2, 3 in step with index, so a file with a hole missing or out of order is
  // refused.
  if (!CrsReadInt(t, &number) || number != index + 1 || !CrsExpect(t, ':')) return false;
  HOLE_ENTRY& entry = crs_course.holes[index];
  for (u16 tee = TEE_WOM; tee <= TEE_CHM; ++tee) {
    i32 par, stroke, length;
    if (!CrsReadInt(t, &par) || !CrsExpect(t, ',') || !CrsReadInt(t, &stroke) ||
        !CrsExpect(t, ',') || !CrsReadInt(t, &length) || !CrsExpect(t, ','))
      return false;
    // Par and stroke index share a byte: par less 3 in bits 5-6, the index in bits 0-4. Par 4 with
    // index 13 gives 1 << 5 | 13 = 45, which CrsGetInfo splits again; pars outside 3..6 do not
    // survive the packing.
    entry.par_index[tee] = static_cast<u8>((((par - 3) & 3) << 5) | (stroke & 31));
    entry.length[tee] = CrsYardsToMetres(length);
  }
  i32 disc;
  if (!CrsReadInt(t, &disc) || !CrsExpectLineEnd(t)) return false;
  entry.disc = static_cast<i8>(disc);
  return true;
}

// A key from the current place, then its value and a line end.
bool CrsFindKey(CRS_TEXT* t, const char* key) {
  // The search only runs forward, so keys must be asked for in the order of the file; when one is
  // absent the cursor stays where it was.
  const size_t found = t->s.find(key, t->at);
  if (found == std::string::npos) return false;
  t->at = found + std::strlen(key);
  return true;
}

bool CrsReadKeyValue(CRS_TEXT* t, const char* key, f64* value, bool integer) {
  return CrsFindKey(t, key) && CrsReadNumber(t, value, integer) && CrsExpectLineEnd(t);
}

// "x,z" in metres: the position in 16.16 with the ground height at it.
bool CrsReadPosition(CRS_TEXT* t, i32 out[3]) {
  f64 x, z;
  if (!CrsReadNumber(t, &x, false) || !CrsExpect(t, ',') || !CrsReadNumber(t, &z, false) ||
      !CrsExpectLineEnd(t))
    return false;
  const f32 fx = static_cast<f32>(x), fz = static_cast<f32>(z);
  out[0] = MthFloatToFixed(&fx);
  out[2] = MthFloatToFixed(&fz);
  out[1] = 0;
  // The height is that of the ground in memory now, so the hole's ground must be loaded before its
  // positions are read.
  out[1] = TerGroundHeight(out);
  return true;
}

}  // namespace

std::string CrsNumberFolder(std::string folder, u32 course, bool slash) {
  char digits[16];
  std::snprintf(digits, sizeof digits, slash ? "%02u\\" : "%02u", course % 100);
  // Course 7 turns "coursexx\" into "course07\", or into "course07" without the slash. A name
  // shorter than three characters is replaced whole.
  folder.replace(folder.size() < 3 ? 0 : folder.size() - 3, 3, digits);
  return folder;
}

void CrsSetHooks(const CRS_HOOKS* hooks) { crs_hooks = hooks ? *hooks : CRS_HOOKS{}; }

void CrsGeneralFolder(i32 course, char* out, size_t out_size) {
  // A negative course means the current one.
  const u32 number = course < 0 ? crs_course.course : static_cast<u32>(course);
  // The number goes over the last three characters of either path, so the course data path must
  // end in a place holder of its own, like the disc folder.
  const std::string folder =
      CrsNumberFolder(CfgIsCourseInstalled(static_cast<u8>(number))
                          ? std::string(PthGetPath(PTH_COURSE_DATA))
                          : std::string(PthGetPath(PTH_CD)) + CRS_DISC_COURSE_FOLDER,
                      number, true);
  std::snprintf(out, out_size, "%s%s", folder.c_str(), CRS_GENERAL_FOLDER);
}

u16 CrsLoadCourseFile(u32 course) {
  char name[64];
  std::snprintf(name, sizeof name, "%sCOURSE%02u.INF", CRS_COURSES_FOLDER, course);
  std::string text;
  u16 rc = 0;
  if (!CrsLoadText(name, sizeof name, 0, &text, &rc)) ErrFatalF("Bad course file: %s", name);
  // Any unscrambling status but 0 is fatal here, while CrsLoadHoleInfo lets it pass when
  // SysCourseDataSwitch is 0.
  CrsFatalUnlessZero(rc);
  CRS_TEXT t{text, 0};
  // The argument only picks the file; the current number is set by CrsSetCourseNumber and has to
  // survive the clearing.
  const u32 number = crs_course.course;
  crs_course = COURSE_INFO{};
  crs_course.course = number;
  if (!CrsReadLine(&t, crs_course.name, 40)) ErrFatalF("Bad course file: %s", name);
  CrsSkipLineEnds(&t);
  if (!CrsReadLine(&t, crs_course.second_title, 20)) ErrFatalF("Bad course file: %s", name);
  for (u16 tee = TEE_WOM; tee <= TEE_CHM; ++tee)
    if (!CrsReadTeeLine(&t, tee)) ErrFatalF("Bad course file: %s", name);
  SolFreeHole();
  for (u16 h = 0; h < CRS_HOLES; ++h)
    if (!CrsReadHoleLine(&t, h)) ErrFatalF("Unable to read hole %d data from %s\n", h, name);
  return 0;
}

void CrsSetCourseNumber(u32 course) { crs_course.course = course; }
u32 CrsGetCurrentCourse() { return crs_course.course; }

void CrsSetCurrentHole(u8 hole) {
  if (hole > CRS_HOLES) ErrFatalF("Illegal Hole number (%d) in CrsSetCurrentHole()", hole);
  // Holes up to 9 give disc state 1 and holes from 10 give 2: 9 / 10 + 1 = 1, 10 / 10 + 1 = 2.
  // Hole 0 passes the test above.
  CdrSetDiscState(static_cast<u16>(hole / 10 + 1));
  crs_hole_number = hole;
}

u8 CrsGetCurrentHole() { return crs_hole_number; }

u16 CrsLoadHoleInfo() {
  char folder[CFG_PATH_SIZE + 32];
  // Course and hole number must be set before this, as both go into the path.
  CrsGeneralFolder(-1, folder, sizeof folder);
  char name[CFG_PATH_SIZE + 64];
  std::snprintf(name, sizeof name, "%sHOLE%02u.INF", folder, crs_hole_number);
  std::string text;
  u16 rc = 0;
  CrsLoadText(name, sizeof name, FIL_FATAL, &text, &rc);
  if (rc != 0 && SysCourseDataSwitch != 0) ErrFatalF("File (%s) isn't encrypted!\n", name);
  CRS_TEXT t{text, 0};
  if (!CrsReadLine(&t, crs_hole.title, 32)) ErrFatalF("Bad hole file: %s", name);
  f64 bearing, wind, water, fairway;
  if (!CrsReadKeyValue(&t, "BEARING:", &bearing, false) ||
      !CrsReadKeyValue(&t, "WIND:", &wind, false) ||
      !CrsReadKeyValue(&t, "WATERCOL:", &water, true) ||
      !CrsReadKeyValue(&t, "FWAYCOL:", &fairway, true))
    ErrFatalF("Bad hole file: %s", name);
  crs_hole.bearing = static_cast<f32>(bearing) * CRS_DEGREE;
  crs_hole.wind = static_cast<f32>(wind) * CRS_DEGREE;
  crs_hole.water_colour = static_cast<u8>(static_cast<i32>(water));
  crs_hole.fairway_colour = static_cast<u8>(static_cast<i32>(fairway));
  // The order of this table must match the order of the file, since each search starts where the
  // last one ended.
  const struct {
    const char* key;
    const char* word;
    u16 slot;
  } keys[] = {{"PIN:", "PIN", CRS_PIN},
              {"CHM:", "CHM", TEE_CHM},
              {"MDL:", "MDL", TEE_MDL},
              {"MEN:", "MEN", TEE_MEN},
              {"WOM:", "WOM", TEE_WOM}};
  for (const auto& k : keys) {
    if (!CrsFindKey(&t, k.key)) ErrFatalF("Unable to read %s floats from %s\n", k.word, name);
    if (!CrsReadPosition(&t, crs_hole.positions[k.slot])) ErrFatalF("Bad hole file: %s", name);
  }
  // SPC is optional, so a second cursor looks for it: when it is absent, t still stands after WOM
  // for the two closing numbers, and the slot takes the CHM position.
  CRS_TEXT spc{text, t.at};
  if (CrsFindKey(&spc, "SPC:")) {
    if (!CrsReadPosition(&spc, crs_hole.positions[TEE_SPC])) ErrFatalF("Bad hole file: %s", name);
    t.at = spc.at;
  } else {
    std::memcpy(crs_hole.positions[TEE_SPC], crs_hole.positions[TEE_CHM],
                sizeof crs_hole.positions[TEE_SPC]);
  }
  i32 last, second;
  if (!CrsReadInt(&t, &last) || !CrsExpect(&t, ',') || !CrsReadInt(&t, &second))
    ErrFatalF("Bad hole file: %s", name);
  crs_hole.last_ordinary_photo = static_cast<u16>(last);
  crs_hole.second_number = static_cast<u16>(second);
  return 0;
}

void CrsGetTeePosition(i32 out[3], u16 tee) {
  const PLAY_MODE* mode = PmdGet();
  // Lessons and practice come before a replay, and a hook that is not set lets the next case
  // decide. In the end the tee's own position is copied, with TEE_WOM for a number out of range.
  if ((mode->lesson || mode->practice) && crs_hooks.lesson_ball) return crs_hooks.lesson_ball(out);
  if (mode->replay && crs_hooks.saved_shot_position) return crs_hooks.saved_shot_position(out);
  std::memcpy(out, crs_hole.positions[tee < CRS_POSITIONS ? tee : u16{TEE_WOM}],
              sizeof crs_hole.positions[0]);
}

void CrsGetPinPosition(i32 out[3]) {
  std::memcpy(out, crs_hole.positions[CRS_PIN], sizeof crs_hole.positions[CRS_PIN]);
}

void CrsSetPinPosition(const i32 pin[3]) {
  std::memcpy(crs_hole.positions[CRS_PIN], pin, sizeof crs_hole.positions[CRS_PIN]);
}

void CrsSetPhotoDatabase(MEMHANDLE database, u16 count, u16 last_ordinary_photo) {
  // Takes over the handle: the block held before is freed, so the new handle must not be the same
  // one.
  MemFreeMemory(&crs_hole.photo_database);
  crs_hole.photo_database = database;
  crs_hole.photo_count = count;
  crs_hole.last_ordinary_photo = last_ordinary_photo;
}

i32 CrsDistanceToPin(const i32 point[3]) {
  return MthDistance3D(point, crs_hole.positions[CRS_PIN]);
}

i32 CrsHeightAbovePin(const i32 point[3]) {
  // Subtracted unsigned so that it wraps instead of overflowing. Clearing the low 12 bits rounds
  // down to a sixteenth of a metre: 101580 (1.55 m) becomes 98304 (1.5 m), and -1 becomes -4096.
  const u32 above = static_cast<u32>(point[1]) - static_cast<u32>(crs_hole.positions[CRS_PIN][1]);
  return static_cast<i32>(above & ~0xFFFu);
}

void CrsPinScreenPoint(i16 out[2]) { CamProjectPoint(crs_hole.positions[CRS_PIN], out, 0); }

MEMHANDLE CrsGetPhotoDatabase(u16 selector) {
  (void)selector;
  return crs_hole.photo_database;
}

f32 CrsGetWind() { return crs_hole.wind; }

void CrsGetHoleNumbers(u16* last_ordinary_photo, u16* second_number) {
  *last_ordinary_photo = crs_hole.last_ordinary_photo;
  *second_number = crs_hole.second_number;
}

const HOLE_INFO* CrsHoleInfo() { return &crs_hole; }
const COURSE_INFO* CrsCourseInfo() { return &crs_course; }

u16 CrsGetInfo(u32 code, u16 hole, u16 tee) {
  if (tee >= TEE_COUNT) return 0;
  // The entry pointer is null for codes outside this range, so each case that reads it must have
  // its code between these two.
  const bool hole_code = code >= CRSINFO_DISC && code <= CRSINFO_HOLE_LENGTH;
  if (hole_code && (hole < 1 || hole > CRS_HOLES)) return 0;
  const HOLE_ENTRY* entry = hole_code ? &crs_course.holes[hole - 1] : nullptr;
  switch (code) {
    case CRSINFO_LENGTH: return crs_course.length[tee];
    case CRSINFO_PAR: return crs_course.par[tee];
    case CRSINFO_RATING:
      // In hundredths: a rating of 72.5 with an adjustment of 300 gives 7550.
      return static_cast<u16>(static_cast<i32>(crs_course.rating[tee] * 100.0f) +
                              crs_rating_adjustment);
    case CRSINFO_SLOPE: return crs_course.slope[tee];
    case CRSINFO_DISC: return static_cast<u16>(static_cast<i16>(entry->disc));
    case CRSINFO_HOLE_PAR: return static_cast<u16>(((entry->par_index[tee] >> 5) & 3) + 3);
    case CRSINFO_STROKE_INDEX: return entry->par_index[tee] & 31;
    case CRSINFO_HOLE_LENGTH: return entry->length[tee];
    default: return 0;
  }
}

void CrsUpdateRatingAdjustment() {
  // Starts from 0 on each call, so repeated calls do not add up. Wind speed 60 with variability 70
  // gives 100 + 200 = 300, three whole points of rating; a speed of 50 or less gives none.
  crs_rating_adjustment = 0;
  if (CrsOption(CRS_OPTION_WIND_SPEED) <= 50) return;
  crs_rating_adjustment = 100;
  const u16 variability = CrsOption(CRS_OPTION_WIND_VARIABILITY);
  if (variability > 66)
    crs_rating_adjustment += 200;
  else if (variability > 33)
    crs_rating_adjustment += 100;
}

const char* CrsGetCourseTitle(u16 which) {
  // Course number 0 means no course is set. Otherwise a nonzero selector gives the first line of
  // the course file, 0 the second.
  if (crs_course.course == 0) return nullptr;
  return which ? crs_course.name : crs_course.second_title;
}

u16 CrsIsCourseReadable(u32 course) {
  if (course < 1 || course > CRS_HIGHEST_COURSE) return 0;
  char name[64];
  std::snprintf(name, sizeof name, "%sCOURSE%02u.INF", CRS_COURSES_FOLDER,
                static_cast<unsigned>(course));
  return FilAccess(name, 4) == 0 ? 1 : 0;
}

u16 CrsScanCourses() {
  // The old list goes first, so a failed allocation leaves an empty list and CrsCourseNumberAt
  // answers 0.
  MemFreeMemory(&crs_list);
  crs_list_count = 0;
  auto readable = [](u16 course) { return CrsIsCourseReadable(course) != 0; };
  u16 count = 0;
  // The first pass sizes the block, the second fills it in rising course order.
  for (u16 c = 1; c <= CRS_HIGHEST_COURSE; ++c) count += readable(c) ? 1 : 0;
  void* data = nullptr;
  const u16 rc = MemAllocateMemory(count * 2u, &crs_list, &data, MID_COURSE, 0);
  if (rc != 0) return rc;
  u16* list = static_cast<u16*>(data);
  for (u16 c = 1; c <= CRS_HIGHEST_COURSE; ++c)
    if (readable(c)) list[crs_list_count++] = c;
  return 0;
}

u16 CrsCourseCount() { return crs_list_count; }

u16 CrsCourseNumberAt(u16 index) {
  void* data = nullptr;
  // 0 is free to mean failure, because the scan starts at course 1.
  if (index >= crs_list_count || MemGetPointerFromID(crs_list, &data) != 0 || !data) return 0;
  return static_cast<const u16*>(data)[index];
}

u16 CrsShowDescription(u32 course, MEMHANDLE* text, u16 kind) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%s%s%02u.%s", "", CRS_COURSES_FOLDER,
                kind == 0 ? "CRSLDR" : "CRSDSC", course, CfgGetLanguageCode());
  u32 size = 0;
  if (FilStatAnyDrive(name) != 0 || FilSizeByName(name, &size) != 0)
    ErrFatalF("Problems using Course description file\n");
  i16 file = -1;
  const u16 rc = FilOpen(&file, name, FIL_READ | FIL_BINARY);
  if (rc != 0) return rc;
  void* data = nullptr;
  // One byte more than the file's size leaves room for the closing zero. After success the block
  // stays allocated under the caller's handle, and the caller has to free it.
  if (MemAllocateMemory(size + 1, text, &data, MID_COURSE, 0) != 0) {
    FilClose(file);
    ErrFatalF("Problems using Course description file\n");
  }
  const i32 got = FilRead(file, data, size);
  FilClose(file);
  // The text ends with a zero whatever the file holds.
  static_cast<char*>(data)[got > 0 ? static_cast<u32>(got) : 0] = 0;
  const u16 window = WinGetWinHandleFromWindowID(kind == 0 ? u16{CRS_LEADERBOARD_WINDOW}
                                                           : u16{CRS_COURSE_SCREEN_WINDOW});
  const u16 shown = WinSetTextString(window, static_cast<const char*>(data), 0x800);
  // When the text is not shown the block is released here, so the caller has nothing to free.
  if (shown != 0) MemFreeMemory(text);
  return shown;
}

void CrsClearCourseData() {
  crs_course = COURSE_INFO{};
  crs_hole = HOLE_INFO{};
}

HOLE_INFO* CrsEditHoleInfo() { return &crs_hole; }
const CRS_HOOKS* CrsGetHooks() { return &crs_hooks; }

void CrsForgetCourse() {
  // The installed-course list and the hooks stay; CrsResetModule clears those as well.
  crs_hole_number = 0;
  CrsClearCourseData();
}

void CrsFreeCourseList() {
  MemFreeMemory(&crs_list);
  crs_list_count = 0;
}

void CrsResetModule() {
  // Handles are set to 0 without being freed here; CrsFreeCourseList is what releases the list.
  crs_course = COURSE_INFO{};
  crs_hole = HOLE_INFO{};
  crs_hole_number = 0;
  crs_list = 0;
  crs_list_count = 0;
  crs_rating_adjustment = 0;
  crs_hooks = CRS_HOOKS{};
}
