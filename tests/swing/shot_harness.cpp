#include "shot_harness.h"

#include <algorithm>
#include <cmath>

#include "core/paths.h"
#include "course/course.h"
#include "course/materials.h"
#include "course/views.h"
#include "platform/crandom.h"
#include "shot_fakes.h"
#include "swing/flight.h"
#include "swing/solids.h"
#include "swing/viewtable.h"
#include "tools/course_builder.h"
#include "tools/demo_objects.h"
#include "tools/demo_scramble.h"

namespace swing_test {
namespace {
SHOT_FAKES* harness_fakes = nullptr;
u16 harness_left = 0;
u16 harness_dryness = 66;
std::vector<std::pair<u16, u8>>* harness_events = nullptr;

DEMO_AREA Square(const HARNESS_AREA& a, u8 material, u8 kind) {
  const i32 x0 = static_cast<i32>(a.min_x * kMetre), x1 = static_cast<i32>(a.max_x * kMetre);
  const i32 z0 = static_cast<i32>(a.min_z * kMetre), z1 = static_cast<i32>(a.max_z * kMetre);
  return {material, kind, {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, {}};
}
}  // namespace

void SetHarnessDryness(u16 dryness) { harness_dryness = dryness; }

void ShotHarnessTest::SetUp() {
  SwingTest::SetUp();
  harness_dryness = 66;
  // Flat ground at 0 m from x -512 to 512 m and z -1280 to 256 m.
  std::string land, error;
  ASSERT_TRUE(DemoEncodeLnd(
      {{-512 * kMetre, -1280 * kMetre, 4, 6, 24, 24}}, [](i32, i32) { return 0; }, &land, &error))
      << error;
  const u8 in_play = 0x80;
  const std::string areas = DemoEncodeAreaList(
      MAT_FAIRWAY, GND_REGION | in_play,
      {Square(kGreen, MAT_GREEN, GND_REGION | in_play), Square(kBunker, 8, GND_REGION | in_play),
       Square(kHeavyRough, 7, GND_REGION | in_play), Square(kWater, MAT_FAIRWAY, 18), [] {
         DEMO_AREA out = Square(kOutStrip, MAT_FAIRWAY, GND_FLIGHT_END);
         out.box = {
             static_cast<i32>(kOutBox.min_x * kMetre), static_cast<i32>(kOutBox.min_z * kMetre),
             static_cast<i32>(kOutBox.max_x * kMetre), static_cast<i32>(kOutBox.max_z * kMetre)};
         return out;
       }()});
  for (const DEMO_FILE& f : DemoPracticeGroundFiles()) {
    const bool ground = f.name.find(".LND") != std::string::npos;
    const bool area_list = f.name.find(".BRD") != std::string::npos;
    WriteFile("DATA/" + f.name, ground ? land : area_list ? areas : f.bytes);
  }
  // The materials first: the ground loader installs the objects, whose silhouettes are named
  // by the bitmap names and read from the course disc's hole folder.
  std::string scrambled;
  ASSERT_TRUE(DemoScramble(CbMaterialsText(), &scrambled, &error)) << error;
  WriteFile("course01/GENERAL/MATTER.TXT", scrambled);
  PthSetPath(PTH_CD, "DISC\\");
  CrsSetCourseNumber(1);
  MatLoadMaterials();
  ASSERT_EQ(TerLoadGroundData(0, &hole_info_), 1);
  // The ground effects of the installation.
  WriteGroundEffects();
  ClbLoadGroundEffects();
  CamSetViewport(640, 480, 0, 0, 0);

  harness_fakes = &InstallShotFakes();
  MOU_PLAYER_HOOKS player{};
  player.club = [] { return (*harness_fakes).club; };
  player.set_fact = [](u16 id, i32 value) { (*harness_fakes).facts.push_back({id, value}); };
  player.attribute = [](u16 attribute) -> u16 {
    return attribute == 6 ? harness_left : attribute == 7 ? 2000 : 0;
  };
  MouSetPlayerHooks(&player);
  MOU_SHOT_HOOKS shot{};
  shot.ball_lie = [] { return (*harness_fakes).lie; };
  shot.stance_word = [] {
    u16 stance = 0;
    const SHOT_FAKES& f = (*harness_fakes);
    MouDefaultStance(&stance, f.club, static_cast<u8>(MouEffectGround(f.lie)));
    return stance;
  };
  shot.game_option = [](u16 option) -> u16 { return option == 10 ? harness_dryness : 0; };
  MouSetShotHooks(&shot);
  PHY_SHOT_HOOKS hooks{};
  hooks.play_effect = [](u32 sfx, i32, i32 volume, i32) {
    if (harness_events) harness_events->push_back({static_cast<u16>(sfx), static_cast<u8>(volume)});
    return i32{1};
  };
  PhySetShotHooks(&hooks);
}

void ShotHarnessTest::PlaceObjects(const std::string& description) {
  DEMO_HOLE_OBJECTS objects;
  std::string error;
  ASSERT_TRUE(DemoBuildHoleObjects(description, 0, &objects, &error)) << error;
  for (const DEMO_FILE& f : objects.lists) WriteFile("DATA/" + f.name, f.bytes);
  std::string folder = SolHoleFolder();
  std::replace(folder.begin(), folder.end(), '\\', '/');
  for (const DEMO_FILE& f : objects.silhouettes) WriteFile(folder + f.name, f.bytes);
  SolFreeHole();
  MemFreeMemory(&hole_info_.area_list);
  MemFreeMemory(&hole_info_.ground_surface);
  ASSERT_EQ(TerLoadGroundData(0, &hole_info_), 1);
}

SHOT_RESULT ShotHarnessTest::Play(u8 club, u16 lie, const i32 start[3], const SCRIPTED_SWING& swing,
                                  u16 left_handed, const i32* pin) {
  SHOT_FAKES& f = (*harness_fakes);
  f.club = club;
  f.lie = lie;
  f.facts.clear();
  harness_left = left_handed;
  const i32 far_pin[3] = {start[0], start[1], start[2] - 700 * kMetre};
  CrsSetPinPosition(pin ? pin : far_pin);
  // View 0: a level camera 8 m behind the ball along the line of play (-z), 1.5 m up.
  const CAMERA_VIEW camera = {
      start[0], start[1] + 98304, start[2] + 8 * kMetre, 0, 16384, 0, 16384, 640, 640};
  CamSetView(&camera, 0);
  // The photo's objects, then the view's table: the flagstick at the pin, the trees turned to
  // the camera.
  SolSelectForCurrentPhoto();
  SolBuildViewObjectTable(0);
  MthRandSeed(1234);
  PltSrand(1);  // the runtime generator's start seed: the record's seed and every lie offset
  PhyPreShotFacts(320);

  std::vector<STEP> steps;
  Add(&steps, 8, {0, 0, true});
  const i32 depth = static_cast<i32>(std::lround(swing.target * 20));  // 2000 at 100 %
  const i32 samples = std::max(1, (depth + 49) / 50);  // at most 50 a sample, as a full swing
  for (i32 i = 0; i < samples; ++i)
    steps.push_back(
        {static_cast<i16>(-(depth * (i + 1) / samples - depth * i / samples)), 0, true});
  Add(&steps, 4, {0, 0, true});
  for (i32 i = 0; i < 80; ++i)
    steps.push_back({swing.forward, swing.side, swing.release < 0 || i < swing.release});
  if (left_handed)  // a left-handed player's mouse moves the other way
    for (STEP& step : steps) step.dx = static_cast<i16>(-step.dx);
  Script(steps);
  const i16 result = MouControlSwing(start, MOU_MODE_LIVE);
  MouSetSwingActive(0);
  EXPECT_EQ(result, MOU_SWING_DONE);
  if (result != MOU_SWING_DONE) return SHOT_RESULT{};
  const BALL_STATE& b = *PhyGetBallState();
  SHOT_RESULT r{};
  for (u32 i = 0; i < 2000 && !PhySimulateShot(0); ++i) {
  }
  r.motion = b.end_state;
  r.rest_lie = b.rest_lie;
  r.samples = b.sample_count;
  r.landings = b.landing_count;
  r.carry = b.carry / kMetre;
  r.landing_side = (b.landing[0] - start[0]) / static_cast<f64>(kMetre);
  r.rest_side = (b.rest[0] - start[0]) / static_cast<f64>(kMetre);
  r.rest = std::hypot(b.rest[0] - start[0], b.rest[2] - start[2]) / kMetre;
  r.landing_time = PhyGetLandingTimeMs() / 1000.0;
  for (auto it = f.facts.rbegin(); it != f.facts.rend(); ++it)
    if (it->first == 48) {
      r.carry_fact = it->second;
      break;
    }
  harness_events = &r.events;
  PhyRestartPlayback();
  f64 highest_above_ground = -1e9;
  for (u16 n = 0; n < b.sample_count; ++n) {
    i32 ball[3], ground[3];
    PhyFireSampleEvents(1, ball, ground, 1);
    r.track.insert(r.track.end(), ball, ball + 3);
    r.apex = std::max(r.apex, (ball[1] - start[1]) / static_cast<f64>(kMetre));
    highest_above_ground = std::max(highest_above_ground, (ball[1] - ground[1]) / 65536.0);
  }
  harness_events = nullptr;
  r.highest_above_start = highest_above_ground;
  const u16 land = b.first_landing_sample;
  if (land >= 2 && land != PHY_NO_CONTACT) {
    const i32* a = &r.track[3 * (land - 2)];
    const i32* c = &r.track[3 * (land - 1)];
    r.descent = std::atan2(a[1] - c[1], std::hypot(c[0] - a[0], c[2] - a[2])) * 180 / M_PI;
  }
  return r;
}

}  // namespace swing_test
