// The course selection (see courseselect.h).
#include "screens/courseselect.h"

#include <cstdio>

#include "core/memory.h"
#include "course/course.h"
#include "game/distance.h"
#include "gfx/font.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "screens/framework.h"
#include "screens/install.h"
#include "screens/setupwindows.h"

namespace {
enum : u16 {
  MNU_CLS_COURSESELECT = 186,
  MNU_CLS_COURSE_ROW = 63,
  MNU_CLS_COURSE_NAV = 64,
  MNU_CLS_PICTURE = 28,
  MNU_PROGRAM_FOLDER = 9,  // the path index of the program's own folder
  MNU_VALUE_FLAGS = 0x801,
  MNU_ROW_FONT = 8,
  MNU_ROW_WIDTH = 150,
  MNU_ROW_HEIGHT = 18,
  MNU_DESCRIPTION_MODE = 1,  // the course screen's description, not the leaderboard's
  MNU_LENGTH_STYLE = 24,
  MNU_SCREEN_SLOTS = 20,
};
const i16 MNU_LIST_X = 73, MNU_LIST_Y = 126;
const u8 MNU_ROW_COLOUR = 48, MNU_ROW_BACKGROUND = 6;

// A fact's label (a game text) and its value window, on one row.
constexpr MNU_WINDOW_ROW MnuFactLabel(u16 text, i16 y) {
  // The label spans x 467 to 540, where the value window of the same row begins. It takes the next
  // free id because nothing here fills it in later.
  return {MNU_NEXT_FREE, CLS_TEXT, MNU_STYLE_SHOWN, 467, y, 73, 17, 0, MNU_ROW_TEXT, 6, text,
          nullptr, 0x1801, 32, 52, MNU_ON_TOP};
}
constexpr MNU_WINDOW_ROW MnuFactValue(u16 wid, i16 y) {
  // The value needs a fixed id, by which MnuShowCourseInfo finds the window to fill.
  return {wid, CLS_TEXT, MNU_STYLE_SHOWN, 540, y, 39, 17, 0, MNU_ROW_LITERAL, 6, 0, "", 0x801, 32,
          53, MNU_ON_TOP};
}
// These are built before the list, because MnuBuildCourseList ends by filling the picture, logo,
// fact and description windows made here.
const MNU_WINDOW_ROW mnu_course_windows[] = {
    {1024, CLS_TEXT, MNU_STYLE_SHOWN, 73, 100, 0, 0, 0, MNU_ROW_TEXT, 8, 194, nullptr, 0x1800, 32,
     31, MNU_ON_TOP},
    {MNU_WID_COURSE_PICTURE, MNU_CLS_PICTURE, MNU_STYLE_SHOWN, 265, 106, 0, 0, 0, MNU_ROW_PLAIN,
     0, 0, nullptr, 0, 0, 0, MNU_ON_TOP},
    {MNU_WID_COURSE_LOGO, MNU_CLS_PICTURE, MNU_STYLE_SHOWN, 460, 105, 0, 0, 0, MNU_ROW_PLAIN, 0,
     0, nullptr, 0, 0, 0, MNU_ON_TOP},
    MnuFactLabel(168, 182),
    MnuFactValue(MNU_WID_COURSE_PAR, 182),
    MnuFactLabel(192, 200),
    MnuFactValue(MNU_WID_COURSE_RATING, 200),
    MnuFactLabel(384, 218),
    MnuFactValue(MNU_WID_COURSE_SLOPE, 218),
    MnuFactLabel(193, 236),
    MnuFactValue(MNU_WID_COURSE_LENGTH, 236),
    {MNU_WID_COURSE_DESCRIPTION, CLS_TEXT, MNU_STYLE_SHOWN, 270, 264, 288, 90, 0,
     MNU_ROW_LITERAL, 12, 0, "", 0x800, 20, 6, MNU_ON_TOP},
};
const MNU_WINDOW_ROW mnu_course_buttons[] = {
    {MNU_WID_COURSE_BACK, MNU_CLS_COURSE_NAV, MNU_STYLE_ACTIVE, 382, 389, 0, 0, 0, MNU_ROW_NAV, 6,
     187, nullptr, 0x1208, 32, 47, MNU_ON_TOP},
    {MNU_WID_COURSE_NEXT, MNU_CLS_COURSE_NAV, MNU_STYLE_ACTIVE, 492, 389, 0, 0, 0, MNU_ROW_NAV, 6,
     186, nullptr, 0x1210, 32, 47, MNU_ON_TOP},
};

// The group and one row per installed course, titled with its second title line, the first
// selected.
u16 MnuBuildCourseList(u16 top) {
  // Must be at least 1: the code after the loop takes the first course without a check, and
  // MnuBuildCourseSelect skips the call when there is none.
  const u16 count = CrsCourseCount();
  u16 group = 0;
  if (u16 status = WinCreateWindow(&group, MNU_WID_COURSE_LIST, CLS_GROUP, MNU_STYLE_ACTIVE,
                                   MNU_LIST_X, MNU_LIST_Y, MNU_ROW_WIDTH,
                                   static_cast<u16>(MNU_COURSE_ROW_PITCH * count), top, count))
    return status;
  for (u16 n = 0; n < count; ++n) {
    u16 row = 0;
    // Rows are placed from the same origin as the group, not by offsets within it: row 3 gets
    // window 1063 at y 126 + 3 * 20 = 186. At 18 high on a pitch of 20, two pixels stay free
    // between rows.
    if (u16 status = WinCreateWindow(&row, static_cast<u16>(MNU_WID_FIRST_COURSE_ROW + n),
                                     MNU_CLS_COURSE_ROW, MNU_STYLE_ACTIVE, MNU_LIST_X,
                                     static_cast<i16>(MNU_LIST_Y + MNU_COURSE_ROW_PITCH * n),
                                     MNU_ROW_WIDTH, MNU_ROW_HEIGHT, group, 0))
      return status;
    const u32 course = CrsCourseNumberAt(n);
    // The title is read from the current course, so every course is loaded and made current in
    // turn.
    if (u16 status = CrsLoadCourseFile(course)) return status;
    CrsSetCourseNumber(course);
    FntSelectFont(MNU_ROW_FONT);
    if (u16 status = WinSetTextString(row, CrsGetCourseTitle(0), MNU_VALUE_FLAGS)) return status;
    WinSetTextColours(row, MNU_ROW_COLOUR, MNU_ROW_BACKGROUND);
    WinSetFont(row, MNU_ROW_FONT);
  }
  MnuSend(MNU_WID_FIRST_COURSE_ROW, MSG_SELECT);
  // The loop leaves the last course current. The first is loaded again so that the current course
  // matches the selected row, since the facts shown next come from the current course.
  const u32 first = CrsCourseNumberAt(0);
  if (u16 status = CrsLoadCourseFile(first)) return status;
  CrsSetCourseNumber(first);
  return MnuShowCourseInfo(first);
}

u16 MnuSetPicture(u16 wid, const char* stem, u32 course) {
  char name[32];
  // Course 7 with the stem COURSE gives COURSES\COURSE07.TGA. Both stems in use have six letters,
  // so even a ten-digit number makes 28 characters and fits the 32 bytes with its terminator.
  std::snprintf(name, sizeof name, "%s%s%02u.TGA", "COURSES\\", stem, static_cast<unsigned>(course));
  return WinSetBitmapFromFile(WinGetWinHandleFromWindowID(wid), MNU_PROGRAM_FOLDER, name, 0);
}
}  // namespace

u16 MnuBuildCourseSelect() {
  u16 top = 0;
  if (u16 status = MnuBuildTopWindow(&top, MNU_WID_COURSESELECT, MNU_CLS_COURSESELECT,
                                     MNU_STYLE_HIDDEN, "CRSSEL.TGA", MNU_SCREEN_SLOTS))
    return status;
  if (u16 status = MnuBuildMenuBar(top, 1014, 1016, 1017, 190, 434)) return status;
  if (u16 status = MnuBuildWindowRows(top, mnu_course_windows)) return status;
  if (CrsCourseCount() > 0)
    if (u16 status = MnuBuildCourseList(top)) return status;
  if (u16 status = MnuBuildWindowRows(top, mnu_course_buttons)) return status;
  if (CrsCourseCount() > 0) InsShowCourseInstallButton(static_cast<u16>(CrsCourseNumberAt(0)));
  FntSelectFont(0);
  return 0;
}

// The number picks only the pictures and the description; the facts come from whichever course is
// current, so the caller must load that course and make it current first, as MnuBuildCourseList
// does.
u16 MnuShowCourseInfo(u32 course) {
  if (u16 status = MnuSetPicture(MNU_WID_COURSE_PICTURE, "COURSE", course)) return status;
  if (u16 status = MnuSetPicture(MNU_WID_COURSE_LOGO, "CSLOGO", course)) return status;
  char text[GAM_DISTANCE_TEXT_BYTES];
  std::snprintf(text, sizeof text, "%02u", CrsGetInfo(CRSINFO_PAR, 0, MNU_FACTS_TEES));
  if (u16 status = MnuSetLiteral(MNU_WID_COURSE_PAR, text, MNU_VALUE_FLAGS)) return status;
  const unsigned rating = CrsGetInfo(CRSINFO_RATING, 0, MNU_FACTS_TEES);
  // The rating comes in hundredths: 7205 splits into 72 and 5, and the two-digit remainder makes
  // it read 72.05, not 72.5.
  std::snprintf(text, sizeof text, "%-u.%02u", rating / 100, rating % 100);
  if (u16 status = MnuSetLiteral(MNU_WID_COURSE_RATING, text, MNU_VALUE_FLAGS)) return status;
  std::snprintf(text, sizeof text, "%3u", CrsGetInfo(CRSINFO_SLOPE, 0, MNU_FACTS_TEES));
  if (u16 status = MnuSetLiteral(MNU_WID_COURSE_SLOPE, text, MNU_VALUE_FLAGS)) return status;
  // Moves the whole length into the upper 16 bits for GamFormatDistance: 7000 becomes 458752000.
  // The length must stay below 32768 to fit a signed 32-bit value.
  const i32 length = static_cast<i32>(CrsGetInfo(CRSINFO_LENGTH, 0, MNU_FACTS_TEES)) << 16;
  GamFormatDistance(text, length, MNU_LENGTH_STYLE);
  if (u16 status = MnuSetLiteral(MNU_WID_COURSE_LENGTH, text, MNU_VALUE_FLAGS)) return status;
  MEMHANDLE block = 0;
  // The status is held until the block is freed, so a failed description does not skip the
  // release.
  const u16 status = CrsShowDescription(course, &block, MNU_DESCRIPTION_MODE);
  MemFreeMemory(&block);
  return status;
}
