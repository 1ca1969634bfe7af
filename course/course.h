// The current course and hole: the course file ("COURSES\COURSEnn.INF", scrambled) with its
// tee sets and 18 hole entries, the hole file ("HOLEnn.INF" in the course's "GENERAL\"
// folder) with the tee and pin positions, the folder rules, the installed-course list and
// the course description texts.
#pragma once

#include <cstddef>
#include <string>

#include "core/types.h"

enum : u16 { TEE_WOM = 0, TEE_MEN = 1, TEE_MDL = 2, TEE_CHM = 3, TEE_SPC = 4, TEE_COUNT = 5 };
enum : u16 { CRS_HOLES = 18, CRS_PIN = 5, CRS_POSITIONS = 6 };

// Per tee: bits 0-4 the stroke index, bits 5-6 the par - 3.
struct HOLE_ENTRY {
  u8 par_index[TEE_COUNT];
  u16 length[TEE_COUNT];  // metres
  i8 disc;
};

struct COURSE_INFO {
  u32 reserved;
  u32 course;
  u16 length[TEE_COUNT];
  u16 par[TEE_COUNT];
  f32 rating[TEE_COUNT];
  u16 slope[TEE_COUNT];
  HOLE_ENTRY holes[CRS_HOLES];
  char name[40];
  char second_title[24];
};

// The current hole: title, bearing and wind (radians), the positions of the women's, men's,
// medal and championship tees, the special position and the pin (16.16 metres), the photo
// numbering, two colours and the blocks of the photo database, the ground surface (".LND")
// and the area list (".BRD").
struct HOLE_INFO {
  char title[32];
  f32 bearing, wind;
  i32 positions[CRS_POSITIONS][3];
  u16 last_ordinary_photo, second_number, photo_count;
  u8 water_colour, fairway_colour;
  MEMHANDLE photo_database, ground_surface, area_list;
};

enum : u32 {
  CRSINFO_LENGTH = 0,
  CRSINFO_PAR = 1,
  CRSINFO_RATING = 2,
  CRSINFO_SLOPE = 3,
  CRSINFO_DISC = 4,
  CRSINFO_HOLE_PAR = 5,
  CRSINFO_STROKE_INDEX = 6,
  CRSINFO_HOLE_LENGTH = 7,
};

// What the course needs of the floors above it (a lesson, practice or a saved shot's replay is
// the play mode's); an unset entry answers 0 (every option 0, no players: nobody is set up for
// a hole and the current photo is 0) or does nothing (no video to close, no lesson's or saved
// shot's ball).
struct CRS_HOOKS {
  u16 (*game_option)(u16 option);
  void (*lesson_ball)(i32 out[3]);
  void (*saved_shot_position)(i32 out[3]);
  u16 (*setup_for_hole)(u16 hole);     // every player on the tee with a start photo: a status
  u16 (*copy_photo_number)(u16* out);  // the current player's photo: a status
  void (*close_video)();
};
void CrsSetHooks(const CRS_HOOKS* hooks);  // null: none

// The folder of a course's hole files (a negative course: the current one): the course data
// path when the course is installed, else the CD path and "coursexx\", its last three
// characters replaced by the course as "%02u\", then "GENERAL\".
void CrsGeneralFolder(i32 course, char* out, size_t out_size);

// Parses the course file into the course record (failures fatal): 0.
u16 CrsLoadCourseFile(u32 course);
void CrsSetCourseNumber(u32 course);
u32 CrsGetCurrentCourse();
// A hole above 18 is fatal; sets the disc state (1 for holes 0..9, 2 above) and the hole.
void CrsSetCurrentHole(u8 hole);
u8 CrsGetCurrentHole();
// Parses the hole file of the current course and hole (failures fatal): 0.
u16 CrsLoadHoleInfo();

// The lesson's ball during a lesson or practice, the saved shot's position during its
// replay, else the hole's position of that index.
void CrsGetTeePosition(i32 out[3], u16 tee);
void CrsGetPinPosition(i32 out[3]);
void CrsSetPinPosition(const i32 pin[3]);  // tests
// Tests: the hole's photo database (the hole then owns the block) and its last ordinary photo.
void CrsSetPhotoDatabase(MEMHANDLE database, u16 count, u16 last_ordinary_photo);
i32 CrsDistanceToPin(const i32 point[3]);  // 3D, never below 0 (held at the i32 limit)
// The point's height above the pin rounded down to a sixteenth of a metre.
i32 CrsHeightAbovePin(const i32 point[3]);
void CrsPinScreenPoint(i16 out[2]);           // the pin projected in view 0
MEMHANDLE CrsGetPhotoDatabase(u16 selector);  // the selector has no effect
f32 CrsGetWind();
void CrsGetHoleNumbers(u16* last_ordinary_photo, u16* second_number);
const HOLE_INFO* CrsHoleInfo();
const COURSE_INFO* CrsCourseInfo();

// A course value for a tee (0 for a tee above 4); the hole codes answer 0 for a hole outside
// 1..18, the course codes ignore the hole.
u16 CrsGetInfo(u32 code, u16 hole, u16 tee);
void CrsUpdateRatingAdjustment();
// Null when no course is set; non-zero: the name, 0: the second title.
const char* CrsGetCourseTitle(u16 which);

// The installed-course list: the numbers 1..99 whose course file is readable.
enum : u16 { CRS_HIGHEST_COURSE = 99 };
u16 CrsIsCourseReadable(u32 course);  // 0 outside 1..99
u16 CrsScanCourses();
u16 CrsCourseCount();
u16 CrsCourseNumberAt(u16 index);

// Shows a course's description ("COURSES\CRSLDRnn.<language>" in window 3010 for kind 0, else
// "COURSES\CRSDSCnn.<language>" in window 1034), read into a new block ended by a zero that the
// caller frees; a file that is missing or cannot be sized is fatal. 0, or the open or text
// error (the block then freed).
enum : u16 { CRS_LEADERBOARD_WINDOW = 3010, CRS_COURSE_SCREEN_WINDOW = 1034 };
u16 CrsShowDescription(u32 course, MEMHANDLE* text, u16 kind);

void CrsClearCourseData();

// The hole loader's side of the state (course/scene/loader.h): the current hole's record, the
// hooks, a folder name whose last three characters ("xx\\") become the course's two digits
// (and the backslash unless `slash` is false), the hole number 0 with the course and hole
// records cleared, and the installed-course list freed.
HOLE_INFO* CrsEditHoleInfo();
const CRS_HOOKS* CrsGetHooks();
std::string CrsNumberFolder(std::string folder, u32 course, bool slash);
void CrsForgetCourse();
void CrsFreeCourseList();

void CrsResetModule();  // tests
