// The course and hole files: their grammar and failures, the course values, the current hole,
// the installed-course list, the course disc, and course 1 of the demo installation.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/playmode.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/scene/loader.h"
#include "course/scene/photo.h"
#include "course/views.h"
#include "gfx/image.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/toolkit_fixture.h"
#include "gfx/toolkit/window.h"
#include "support.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/formats/scramble.h"

namespace {
// One metre in the 16.16 fixed-point form used for positions and heights. Expected values written
// as `3 * M` are metres, while bare numbers such as 0x1FFF are fractions of a metre.
const i32 M = 65536;

// A failed scramble is reported with the encoder's own text but does not stop the test, so the
// caller then writes whatever `out` holds.
std::string Scrambled(const std::string& plain) {
  std::string out, error;
  EXPECT_TRUE(DemoScramble(plain, &out, &error)) << error;
  return out;
}

// The photo record is dropped here because most tests care only about the status, where 0 means
// loaded. Tests that look at the photo go through the current photo key or CrsReloadStartPhoto.
u16 LoadHole() {
  BITMAP_INFO photo{};
  return CrsLoadCurrentHole(&photo);
}

// Stands behind the game_option hook. It is at file level because the hook is a plain function
// pointer and cannot carry a test object with it.
u16 option_values[16];
u16 Option(u16 option) { return option < 16 ? option_values[option] : 0; }

class CourseTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    TerBuildSplineTable();
    CamSetViewport(640, 480, 0, 0, 0);
    // The array outlives each test, so wind options set by one test would otherwise still be in
    // force in the next.
    for (u16& v : option_values) v = 0;
  }
  // The materials file of the course folders the tests use, the CD path at "DISC\\".
  void WriteMaterials() {
    const std::string text = Scrambled(DemoMaterialsText({"TREE"}, DemoGroundMaterialNames(), 0));
    for (const char* folder : {"DISC/course01/", "DISC/course03/", "HD/course04/"})
      WriteFile(std::string(folder) + "GENERAL/MATTER.TXT", text);
    PthSetPath(PTH_CD, "DISC\\");
  }
  void WriteCourse(u32 number, const std::string& plain) {
    char name[32];
    std::snprintf(name, sizeof name, "COURSES/COURSE%02u.INF", number);
    WriteFile(name, Scrambled(plain));
  }
  // Hole 1 of course 1 on the disc: a ground sloping 1 cm a metre along x and the hole file.
  void WriteHole(const std::string& hole_file) {
    // The ground is 2 m high at the origin and also climbs 1 mm a metre along z, so x and z both
    // affect a height. At x = 100 m, z = 50 m it is 2 + 1 + 0.05 = 3.05 m.
    std::string ground, error;
    ASSERT_TRUE(DemoEncodeLnd(
        {{-400 * M, -400 * M, 100, 100, 19, 19}},
        [](i32 x, i32 z) { return 2 * M + x / 100 + z / 1000; }, &ground, &error))
        << error;
    for (DEMO_FILE f : DemoPracticeGroundFiles()) {
      // Characters 4 and 5 are the hole digits of names such as HOLE00.BRD, so the practice
      // ground's files become those of hole 1. Only the .LND file is swapped for the sloping
      // ground; the rest keep their bytes.
      f.name.replace(4, 2, "01");
      WriteFile("DISC/course01/GENERAL/" + f.name, f.name == "HOLE01.LND" ? ground : f.bytes);
    }
    WriteFile("DISC/course01/GENERAL/HOLE01.INF", hole_file);
    PthSetPath(PTH_CD, "DISC\\");
    // An installed course is read from the course data path, so the mark is cleared to make the
    // load use the disc folder written above. Only the course number is set, since no COURSE01.INF
    // is written here for a full course selection.
    CfgClearCourseInstalled(1);
    CrsSetCourseNumber(1);
    CrsSetCurrentHole(1);
  }
};

TEST_F(CourseTest, CourseFileGivesEveryValueWhateverItsLineEnds) {
  DEMO_COURSE course = DemoCourseOne();
  // The changed values are spread over different tees and holes so that a mixed-up index shows.
  // The arrays count holes from 0 and CrsGetInfo from 1: `holes[4]` is read back as hole 5, and
  // `yards[3]` through TEE_CHM.
  course.tees[1].yards = 400;
  course.tees[2].rating = 71.3f;
  course.holes[4].yards[3] = 400;
  course.holes[6].par[2] = 6;
  course.holes[6].stroke[2] = 17;
  course.holes[12].disc = -1;
  // The last entry is a run of mixed end characters, which has to count as a single line end;
  // otherwise the lines after it would be read out of step.
  for (const char* end : {"\r\n", "\n", "\r", "\r\r\n\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    // Without the reset, values left from the previous line-end style could satisfy the checks
    // below.
    CrsResetModule();
    WriteCourse(1, DemoCourseText(course, end));
    WriteMaterials();
    CrsSetCurrentCourse(1);
    EXPECT_EQ(CrsGetCurrentCourse(), 1u);
    EXPECT_STREQ(CrsGetCourseTitle(1), "Harrowmere Downs");
    EXPECT_STREQ(CrsGetCourseTitle(0), "Harrowmere");
    EXPECT_EQ(CrsGetInfo(CRSINFO_LENGTH, 0, TEE_MEN), 365);  // 400 yards, truncated
    EXPECT_EQ(CrsGetInfo(CRSINFO_PAR, 0, TEE_WOM), 72);
    // Ratings come back in hundredths, so 71.3 reads as 7130.
    EXPECT_EQ(CrsGetInfo(CRSINFO_RATING, 0, TEE_MDL), 7130);
    EXPECT_EQ(CrsGetInfo(CRSINFO_SLOPE, 7, TEE_CHM), 131);
    EXPECT_EQ(CrsGetInfo(CRSINFO_HOLE_LENGTH, 5, TEE_CHM), 365);
    EXPECT_EQ(CrsGetInfo(CRSINFO_HOLE_PAR, 7, TEE_MDL), 6);
    EXPECT_EQ(CrsGetInfo(CRSINFO_STROKE_INDEX, 7, TEE_MDL), 17);
    EXPECT_EQ(CrsGetInfo(CRSINFO_HOLE_PAR, 2, TEE_WOM), 3);
    EXPECT_EQ(CrsGetInfo(CRSINFO_DISC, 13, TEE_WOM), 0xFFFF);  // sign-extended
    EXPECT_EQ(CrsGetInfo(CRSINFO_DISC, 18, TEE_WOM), 2);
    // The hole codes need a hole 1..18, every code a tee 0..4; the tee slot 4 is not read.
    EXPECT_EQ(CrsGetInfo(CRSINFO_HOLE_PAR, 0, TEE_WOM), 0);
    EXPECT_EQ(CrsGetInfo(CRSINFO_HOLE_LENGTH, 19, TEE_WOM), 0);
    EXPECT_EQ(CrsGetInfo(CRSINFO_PAR, 1, 5), 0);
    EXPECT_EQ(CrsGetInfo(CRSINFO_PAR, 0, TEE_SPC), 0);
    EXPECT_EQ(CrsGetInfo(8, 1, TEE_WOM), 0);
    EXPECT_EQ(CrsGetInfo(8, 0, TEE_WOM), 0);
  }
}

TEST_F(CourseTest, RatingAdjustmentFollowsWindSpeedAndVariability) {
  DEMO_COURSE course = DemoCourseOne();
  course.tees[0].rating = 71.3f;
  WriteCourse(1, DemoCourseText(course));
  WriteMaterials();
  CrsSetCurrentCourse(1);
  // Static, so the table still exists after the test returns, whatever holds its address.
  static CRS_HOOKS hooks{};
  hooks.game_option = Option;
  CrsSetHooks(&hooks);
  const struct {
    u16 speed, variability, rating;
  } cases[] = {{60, 50, 7330}, {60, 67, 7430}, {60, 33, 7230}, {50, 90, 7130}, {0, 0, 7130}};
  // A wind speed of 60 adds 100, 200 or 300 hundredths for variabilities of 33, 50 and 67; a speed
  // of 50 adds nothing even at 90. The order of the rows matters too: 7330, 7430, then 7230 shows
  // that each update replaces the previous adjustment instead of adding to it.
  for (const auto& c : cases) {
    option_values[8] = c.speed;
    option_values[9] = c.variability;
    CrsUpdateRatingAdjustment();
    EXPECT_EQ(CrsGetInfo(CRSINFO_RATING, 0, TEE_WOM), c.rating) << c.speed << " " << c.variability;
  }
}

TEST_F(CourseTest, DamagedCourseFilesAreFatal) {
  const std::string good = DemoCourseText(DemoCourseOne());
  // The hole number in the message counts from 0: damage at the label HOLE2 is reported as hole 1,
  // at HOLE9 as hole 8 and at HOLE18 as hole 17.
  std::string wrong_number = good;
  wrong_number.replace(wrong_number.find("HOLE2:"), 6, "HOLE3:");
  std::string no_colon = good;
  no_colon.replace(no_colon.find("HOLE9:"), 6, "HOLE9 ");
  std::string cut = good.substr(0, good.find("HOLE18:"));
  // Takes off only the final "\r\n". All the numbers are still present, so this shows that the
  // last hole's line needs its end.
  std::string last_without_end = good.substr(0, good.size() - 2);
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {std::string(40, 'N') + "\r\nTitle\r\n" + good.substr(good.find("\r\n", 20) + 2),
       "Bad course file: COURSES\\COURSE01.INF"},
      {"Name\r\n" + std::string(20, 'T') + "\r\n", "Bad course file: COURSES\\COURSE01.INF"},
      {"Name without end", "Bad course file: COURSES\\COURSE01.INF"},
      {"Name\r\nTitle\r\n5400,72,x,113\r\n", "Bad course file: COURSES\\COURSE01.INF"},
      {wrong_number, "Unable to read hole 1 data from COURSES\\COURSE01.INF"},
      {no_colon, "Unable to read hole 8 data from COURSES\\COURSE01.INF"},
      {cut, "Unable to read hole 17 data from COURSES\\COURSE01.INF"},
      {last_without_end, "Unable to read hole 17 data from COURSES\\COURSE01.INF"},
  };
  for (const auto& c : cases) {
    WriteCourse(1, c.text);
    EXPECT_NE(FatalText([] { CrsLoadCourseFile(1); }).find(c.message), std::string::npos)
        << c.message;
  }
  // COURSE02.INF is never written: a missing file ends with the same message as a malformed one.
  EXPECT_NE(FatalText([] { CrsLoadCourseFile(2); }).find("Bad course file: COURSES\\COURSE02.INF"),
            std::string::npos);
  // The expected text is obtained by raising the error code itself, so this check does not depend
  // on the wording of the message.
  WriteFile("COURSES/COURSE03.INF", good);  // not scrambled
  EXPECT_EQ(FatalText([] { CrsLoadCourseFile(3); }), FatalText([] { ErrFatal(EC_NOT_ENCRYPTED); }));
}

TEST_F(CourseTest, HoleFileGivesPositionsOnTheGround) {
  DEMO_HOLE hole = DemoTestHole();
  hole.bearing = 90;
  hole.wind = 180;
  hole.last_ordinary_photo = 41;
  hole.second_number = 7;
  // Without an SPC line, the fifth position repeats the fourth. `source` below expresses this by
  // mapping slot 4 to file position 3 instead of 4.
  for (bool spc : {true, false}) {
    SCOPED_TRACE(spc);
    hole.has_spc = spc;
    WriteHole(Scrambled(DemoHoleText(hole)));
    ASSERT_EQ(LoadHole(), 0);
    const HOLE_INFO* info = CrsHoleInfo();
    EXPECT_STREQ(info->title, "Test hole");
    EXPECT_NEAR(info->bearing, 1.5707964f, 1e-6);
    EXPECT_NEAR(CrsGetWind(), 3.1415927f, 1e-6);
    EXPECT_EQ(info->water_colour, 3);
    EXPECT_EQ(info->fairway_colour, 5);
    u16 last = 0, second = 0;
    CrsGetHoleNumbers(&last, &second);
    EXPECT_EQ(last, 41);
    EXPECT_EQ(second, 7);
    const u16 source[CRS_POSITIONS] = {0, 1, 2, 3, static_cast<u16>(spc ? 4 : 3), 5};
    for (u16 i = 0; i < CRS_POSITIONS; ++i) {
      const i32* p = info->positions[i];
      // One unit of slack, 1/65536 m, covers the conversion from the file's decimal metres to
      // fixed point.
      EXPECT_NEAR(p[0], hole.positions[source[i]][0] * M, 1) << i;
      EXPECT_NEAR(p[2], hole.positions[source[i]][1] * M, 1) << i;
      // The file gives only x and z; the height has to be the ground's at that point.
      EXPECT_EQ(p[1], TerGroundHeight(p)) << i;
      // Guards the line above: if the ground had not loaded and every height were 0, the two sides
      // would agree without proving anything.
      EXPECT_NE(p[1], 0) << i;
    }
    i32 pin[3], tee[3];
    CrsGetPinPosition(pin);
    CrsGetTeePosition(tee, TEE_MDL);
    EXPECT_EQ(pin[2], info->positions[CRS_PIN][2]);
    EXPECT_EQ(tee[0], info->positions[TEE_MDL][0]);
  }
}

TEST_F(CourseTest, DamagedOrPlainHoleFilesAreFatal) {
  const std::string good = DemoHoleText(DemoTestHole());
  std::string no_men = good;
  // A wrong label is reported by the name of the tee that was expected, whereas a missing comma
  // within a line gives the general "Bad hole file" message.
  no_men.replace(no_men.find("MEN:"), 4, "XYZ:");
  std::string no_comma = good;
  no_comma.replace(no_comma.find(",", no_comma.find("CHM:")), 1, " ");
  std::string no_closing = good.substr(0, good.rfind("0,0"));
  const std::string name = "DISC\\course01\\GENERAL\\HOLE01.INF";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {no_men, "Unable to read MEN floats from " + name},
      {no_comma, "Bad hole file: " + name},
      {no_closing, "Bad hole file: " + name},
      {std::string(32, 'T') + good.substr(good.find("\r\n")), "Bad hole file: " + name},
      {"Title\r\nWIND: 3\r\n", "Bad hole file: " + name},
  };
  for (const auto& c : cases) {
    WriteHole(Scrambled(c.text));
    EXPECT_NE(FatalText([] { LoadHole(); }).find(c.message), std::string::npos) << c.message;
  }
  // A plain file is refused unless the course data is loose ("-j").
  WriteHole(good);
  EXPECT_NE(FatalText([] { LoadHole(); }).find("File (" + name + ") isn't encrypted!"),
            std::string::npos);
  // With the switch at 0 the same plain text loads, this time through the course data path, whose
  // "xx" stands for the course number. The hole therefore still comes from the folder course01.
  SysCourseDataSwitch = 0;
  WriteHole(good);
  PthSetPath(PTH_COURSE_DATA, "DISC\\coursexx\\");
  LoadHole();
  EXPECT_STREQ(CrsHoleInfo()->title, "Test hole");
  // The switch is a global, and other tests rely on plain files being refused.
  SysCourseDataSwitch = 1;
}

// The players' and video services the hole load calls, as a log.
std::string hook_log;
// The statuses that the two services below return; a test sets them to play a failure.
u16 setup_status = 0, photo_status = 0;
u16 SetupForHole(u16 hole) {
  hook_log += "setup " + std::to_string(hole) + ";";
  return setup_status;
}
// The number is written even when a failure status is returned, so a caller that ignored the
// status would go on to use photo 37.
u16 CopyPhotoNumber(u16* out) {
  hook_log += "photo;";
  *out = 37;
  return photo_status;
}
void CloseVideo() { hook_log += "video;"; }

TEST_F(CourseTest, HoleLoadSetsUpThePlayersAndMakesTheirPhotoCurrent) {
  static const CRS_HOOKS hooks = {nullptr,      nullptr,         nullptr,
                                  SetupForHole, CopyPhotoNumber, CloseVideo};
  CrsSetHooks(&hooks);
  hook_log.clear();
  setup_status = photo_status = 0;
  WriteHole(Scrambled(DemoHoleText(DemoTestHole())));
  // WriteHole always selects hole 1, so the change to hole 12 has to come after it. The hole file
  // and the ground files are then supplied again under the new number.
  CrsSetCurrentHole(12);
  WriteFile("DISC/course01/GENERAL/HOLE12.INF", ReadFile("DISC/course01/GENERAL/HOLE01.INF"));
  for (DEMO_FILE f : DemoPracticeGroundFiles()) {
    f.name.replace(4, 2, "12");
    WriteFile("DISC/course01/GENERAL/" + f.name, f.bytes);
  }
  ASSERT_EQ(LoadHole(), 0);
  // The log fixes the order: the players are set up before their photo number is asked for, and
  // the video is not closed by a load.
  EXPECT_EQ(hook_log, "setup 12;photo;");
  // The photo number fills the low bits, the hole starts at bit 16 and the course at bit 21. Photo
  // 37 of hole 12, course 1 gives 37 + 786432 + 2097152 = 2883621.
  const PHOTO_KEY key = 37 | 12 << 16 | 1 << 21;
  PHOTO_KEY current = 0;
  PhoGetCurrentKey(&current);
  EXPECT_EQ(current, key);

  // The start photo again: the record cleared first, the photo number's error returned.
  BITMAP_INFO photo;
  // Filled with a non-zero pattern so that the zero fields checked below can only come from the
  // reload clearing the record.
  std::memset(&photo, 0xAB, sizeof photo);
  photo_status = 5;
  // Starting from key 0 shows that the failed reload leaves the current photo alone.
  PhoSetCurrent(0);
  EXPECT_EQ(CrsReloadStartPhoto(&photo), 5);
  EXPECT_EQ(photo.pixels, 0u);
  EXPECT_EQ(photo.width, 0);
  PhoGetCurrentKey(&current);
  EXPECT_EQ(current, 0u);
  photo_status = 0;
  EXPECT_EQ(CrsReloadStartPhoto(&photo), 0);
  PhoGetCurrentKey(&current);
  EXPECT_EQ(current, key);
  EXPECT_EQ(CrsLoadPhotoWithoutGrid(&photo, 1234), 0);
  PhoGetCurrentKey(&current);
  EXPECT_EQ(current, 1234u | 12 << 16 | 1 << 21);

  hook_log.clear();
  CrsFreeHoleData();
  EXPECT_EQ(hook_log, "video;");
  // A refusal by the players' set-up is fatal, with the service's status used as the error code.
  setup_status = 54;
  const std::string refused = FatalText([] { LoadHole(); });
  EXPECT_EQ(refused, FatalText([] { ErrFatal(54); }));
}

TEST_F(CourseTest, TeeAndPinMeasures) {
  const i32 pin[3] = {3 * M, 10 * M, 4 * M};
  CrsSetPinPosition(pin);
  // The distance is exact, but `above` is rounded down to a multiple of 0x1000, a sixteenth of a
  // metre. A point 0x1FFF over the pin gives 0x1000, and a point one unit under it gives -0x1000,
  // not 0. The second row is a 3-4-5 triangle, hence 5 m.
  const struct {
    i32 point[3];
    i32 distance, above;
  } cases[] = {
      {{3 * M, 10 * M, 4 * M}, 0, 0},
      {{0, 10 * M, 0}, 5 * M, 0},
      {{3 * M, 10 * M + 0x1FFF, 4 * M}, 0x1FFF, 0x1000},
      {{3 * M, 10 * M - 1, 4 * M}, 1, -0x1000},  // rounded down
      {{3 * M, 10 * M - 0x1000, 4 * M}, 0x1000, -0x1000},
      {{3 * M, -10 * M, 4 * M}, 20 * M, -20 * M},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CrsDistanceToPin(c.point), c.distance) << c.point[1];
    EXPECT_EQ(CrsHeightAbovePin(c.point), c.above) << c.point[1];
  }
  // Each axis differs by 2^31, already one more than an i32 can hold, and the full distance is
  // about 1.7 times that. The result has to stop at INT32_MAX rather than wrap.
  const i32 far_pin[3] = {INT32_MIN, INT32_MIN, INT32_MIN}, origin[3] = {0, 0, 0};
  CrsSetPinPosition(far_pin);
  EXPECT_EQ(CrsDistanceToPin(origin), INT32_MAX);

  // The pin seen straight ahead from view 0 lies at the centre of the screen.
  CrsSetPinPosition(pin);
  // View 1 is aimed somewhere else on purpose: if the pin were projected through it, the point
  // would miss the centre of the 640 by 480 viewport.
  const i32 eye[3] = {3 * M, 12 * M, -60 * M}, elsewhere[3] = {100 * M, 0, 100 * M};
  CamLookAt(eye, pin, 1.0f, 0);
  CamLookAt(eye, elsewhere, 1.0f, 1);
  i16 screen[2];
  CrsPinScreenPoint(screen);
  EXPECT_NEAR(screen[0], 320, 1);
  EXPECT_NEAR(screen[1], 240, 1);

  // The tee during a lesson, a saved-shot replay and play.
  static i32 lesson_ball[3] = {1, 2, 3}, saved[3] = {4, 5, 6};
  static const CRS_HOOKS hooks = {
      nullptr,
      [](i32 out[3]) { std::memcpy(out, lesson_ball, sizeof lesson_ball); },
      [](i32 out[3]) { std::memcpy(out, saved, sizeof saved); },
      nullptr,
      nullptr,
      nullptr};
  CrsSetHooks(&hooks);
  const struct {
    u16 lesson, practice, replay;
    i32 x;
  } tees[] = {{1, 0, 1, 1}, {0, 1, 0, 1}, {0, 0, 1, 4}, {0, 0, 0, 3 * M}};
  for (const auto& t : tees) {
    PmdSetLesson(t.lesson);
    PmdSetPractice(t.practice);
    PmdSetReplay(t.replay);
    i32 out[3];
    // The pin's slot is asked for, so in ordinary play the answer is the pin set above, x = 3 m.
    // The other modes ignore the slot.
    CrsGetTeePosition(out, CRS_PIN);
    EXPECT_EQ(out[0], t.x) << t.lesson << t.practice << t.replay;
  }
}

// The parser stops at the end of the unscrambled text: every hole file cut short of its
// closing numbers is refused, and one cut just after them loads.
TEST_F(CourseTest, HoleFilesCutShortAreRefusedWithoutReadingPastTheirEnd) {
  const std::string good = DemoHoleText(DemoTestHole());
  // Points just past the closing "0,0". The longest refused text therefore ends in "0,", and the
  // one that loads has no line end after its last digit.
  const size_t whole = good.rfind("0,0") + 3;
  for (size_t n = 1; n <= whole; ++n) {
    WriteHole(Scrambled(good.substr(0, n)));
    if (n < whole) {
      const std::string text = FatalText([] { LoadHole(); });
      // Which message appears depends on where the cut falls, so either one counts as a refusal.
      EXPECT_TRUE(text.find("Bad hole file") != std::string::npos ||
                  text.find("floats from") != std::string::npos)
          << n << ": " << text;
    } else {
      EXPECT_EQ(LoadHole(), 0);
      EXPECT_STREQ(CrsHoleInfo()->title, "Test hole");
    }
  }
}

TEST_F(CourseTest, PracticeHolePutsThePinWithoutAHoleFile) {
  for (const DEMO_FILE& f : DemoPracticeGroundFiles()) WriteFile("DATA/" + f.name, f.bytes);
  // Hole 0 is the practice ground. Its files come from DATA, and the pin is placed 225 m from the
  // origin toward -z.
  CrsSetCurrentHole(0);
  CrsLoadPracticeHole();
  i32 pin[3];
  CrsGetPinPosition(pin);
  EXPECT_EQ(pin[0], 0);
  EXPECT_EQ(pin[1], 0);
  EXPECT_EQ(pin[2], -225 * M);
}

TEST_F(CourseTest, CurrentHoleSetsTheDiscAndRefusesHolesPastEighteen) {
  // Holes 9 and 10 lie on either side of the change from disc 1 to disc 2. No course file is
  // loaded here, so the disc follows from the hole number alone.
  CrsSetCurrentHole(10);
  EXPECT_EQ(CrsGetCurrentHole(), 10);
  EXPECT_EQ(CdrGetDiscState(), 2);
  CrsSetCurrentHole(9);
  EXPECT_EQ(CdrGetDiscState(), 1);
  EXPECT_NE(FatalText([] { CrsSetCurrentHole(19); }).find("Illegal Hole number (19)"),
            std::string::npos);
}

TEST_F(CourseTest, ScanListsTheReadableCourseFiles) {
  EXPECT_NE(CrsScanCourses(), 0);  // none: a zero-size allocation
  EXPECT_EQ(CrsCourseCount(), 0);
  EXPECT_EQ(CrsCourseNumberAt(0), 0);
  // Course 7 is written first, yet the list must come out in number order. The one-letter contents
  // show that the scan does not need a complete course file.
  WriteCourse(7, "x");
  WriteCourse(1, "x");
  ASSERT_EQ(CrsScanCourses(), 0);
  ASSERT_EQ(CrsCourseCount(), 2);
  EXPECT_EQ(CrsCourseNumberAt(0), 1);
  EXPECT_EQ(CrsCourseNumberAt(1), 7);
  // An index past the end gives 0, which is no course's number, just as it does for an empty list.
  EXPECT_EQ(CrsCourseNumberAt(2), 0);
  CrsShutdown();
  EXPECT_EQ(CrsCourseCount(), 0);
}

TEST_F(CourseTest, InstalledCourseMovesTheCourseDataPath) {
  WriteCourse(4, DemoCourseText(DemoCourseOne()));
  WriteMaterials();
  PthSetPath(PTH_COURSE_DATA, "HD\\coursexx\\");
  // The course is marked as installed before it is selected, and the "xx" of the path has become
  // "04" once the selection is done.
  CfgSetCourseInstalled(4);
  CrsSetCurrentCourse(4);
  EXPECT_STREQ(PthGetPath(PTH_COURSE_DATA), "HD\\course04\\");
  char folder[64];
  // Here -1 yields the folder of the current course.
  CrsGeneralFolder(-1, folder, sizeof folder);
  EXPECT_STREQ(folder, "HD\\course04\\GENERAL\\");
  CfgClearCourseInstalled(4);
}

TEST_F(CourseTest, CourseDiscNamesTheCourseAndTheDisc) {
  PthSetPath(PTH_CD, "DISC\\");
  // The empty file is there only to create its folder. Two courses are present, and the disc is
  // named after course 2 with its HOLE01 folder, giving disc 1.
  WriteFile("DISC/course02/HOLE01/x", "");
  WriteFile("DISC/course07/HOLE12/x", "");
  ASSERT_EQ(CdrIdentifyCourseDisc(), 0);
  EXPECT_EQ(CdrGetCourseNumber(), 2u);
  EXPECT_EQ(CdrGetDiscState(), 1);
  WriteMaterials();

  DEMO_COURSE course = DemoCourseOne();
  course.second_title = "Second";
  // `holes[11]` is hole 12, the hole selected below, so the disc number in the course file agrees
  // with the state of 2 expected later.
  course.holes[11].disc = 2;
  WriteCourse(3, DemoCourseText(course));
  EXPECT_EQ(CdrSelectCourse(3, 12), 0);  // no folder course03\HOLE12
  // A refused selection must change nothing: no course becomes current and the disc still counts
  // as course 2's.
  EXPECT_EQ(CrsGetCurrentCourse(), 0u);
  EXPECT_EQ(CdrGetCourseNumber(), 2u);
  char text[128];
  CdrFormatRequest(text, sizeof text, "Insert", "Disc", CdrGetDiscState());
  EXPECT_STREQ(text, "Insert\n  Harrowmere Disc 1");

  WriteFile("DISC/course03/HOLE12/x", "");
  ASSERT_EQ(CdrSelectCourse(3, 12), 1);
  EXPECT_EQ(CrsGetCurrentCourse(), 3u);
  EXPECT_EQ(CdrGetCourseNumber(), 3u);
  EXPECT_EQ(CdrGetDiscState(), 2);
  CdrFormatRequest(text, sizeof text, "Insert", "Disc", CdrGetDiscState());
  EXPECT_STREQ(text, "Insert\n  Second Disc 2");
  u32 a = 5, b = 6;
  // With no request pending the call returns 0 and leaves both outputs as they were, which the odd
  // starting values make visible.
  EXPECT_EQ(CdrGetPendingRequest(&a, &b), 0);
  EXPECT_EQ(a, 5u);
  EXPECT_EQ(b, 6u);
}

// Whatever course the data kit writes: its first course and hole load through the program's
// calls, every tee and the pin stand on the ground, and the pin is on a green in play.
TEST_F(CourseTest, DemoCourseOneLoadsThroughTheProgramsCalls) {
  DEMO_TARGET target{root_ + "/install", root_ + "/install", true};
  ASSERT_TRUE(DemoWriteCourse(target));
  // The program looks for course files under COURSES in the test's own folder, so the kit's file
  // is copied there, while the hole data is read in place through the CD path.
  WriteFile("COURSES/COURSE01.INF", ReadFile("install/COURSES/COURSE01.INF"));
  PthSetPath(PTH_CD, "install\\VERDANT\\");
  ASSERT_EQ(CrsScanCourses(), 0);
  ASSERT_EQ(CrsCourseNumberAt(0), 1);
  CrsSetCurrentCourse(CrsCourseNumberAt(0));
  CrsSetCurrentHole(1);
  ASSERT_EQ(LoadHole(), 0);
  for (u16 i = 0; i < CRS_POSITIONS; ++i) {
    i32 p[3];
    if (i == CRS_PIN)
      CrsGetPinPosition(p);
    else
      CrsGetTeePosition(p, i);
    EXPECT_EQ(p[1], TerGroundHeight(p)) << i;
  }
  i32 pin[3];
  CrsGetPinPosition(pin);
  // The low byte of a lie is the material, and LIE_IN_PLAY is a flag above it, so the two are
  // checked separately.
  const u16 lie = TerLieAt(pin, 0);
  EXPECT_EQ(lie & 0xFF, MAT_GREEN);
  EXPECT_EQ(lie & LIE_IN_PLAY, LIE_IN_PLAY);
  for (u16 hole = 1; hole <= CRS_HOLES; ++hole) {
    EXPECT_GE(CrsGetInfo(CRSINFO_HOLE_PAR, hole, TEE_MEN), 3) << hole;
    EXPECT_LE(CrsGetInfo(CRSINFO_HOLE_PAR, hole, TEE_MEN), 6) << hole;
  }
  EXPECT_GE(MatMaterialCount(), 19);  // the course's materials were read
}
}  // namespace

namespace {
// Kept apart from CourseTest because these checks need real windows, which the toolkit fixture
// supplies.
class CourseDescriptionTest : public toolkit_test::ToolkitTest {};

TEST_F(CourseDescriptionTest, DescriptionWithoutLineEndShowsWhole) {
  Make(CRS_LEADERBOARD_WINDOW, 0, 0, 288, 90, WIN_ROOT, WSTYLE_ENABLED, CLS_TEXT);
  Make(CRS_COURSE_SCREEN_WINDOW, 0, 100, 288, 90, WIN_ROOT, WSTYLE_ENABLED, CLS_TEXT);
  WriteFile("COURSES/CRSLDR01.ENG", "Seaside links");
  WriteFile("COURSES/CRSDSC01.ENG", "A course by the sea\r\n");
  MEMHANDLE leaderboard = 0, screen = 0;
  // The last argument picks both the file and the window: 0 shows CRSLDR in the leaderboard
  // window, 1 shows CRSDSC on the course screen. Both windows must exist before the calls.
  ASSERT_EQ(CrsShowDescription(1, &leaderboard, 0), 0);
  ASSERT_EQ(CrsShowDescription(1, &screen, 1), 0);
  char shown[64];
  WinGetText(WinGetWinHandleFromWindowID(CRS_LEADERBOARD_WINDOW), shown, sizeof shown);
  EXPECT_STREQ(shown, "Seaside links");
  WinGetText(WinGetWinHandleFromWindowID(CRS_COURSE_SCREEN_WINDOW), shown, sizeof shown);
  EXPECT_STREQ(shown, "A course by the sea\r\n");
  // "Seaside links" has 13 characters, so the block holds 14 bytes.
  EXPECT_EQ(MemGetSizeofMemoryBlock(leaderboard), 14u);  // the file and its zero
  // Course 2 has no description file, and that is fatal rather than an empty window.
  EXPECT_NE(FatalText([&] {
              CrsShowDescription(2, &leaderboard, 0);
            }).find("Problems using Course description file"),
            std::string::npos);
}
}  // namespace
