/*
 * Plays scripted mouse swings through the swing and flight code over generated files and measures
 * the flights. The setup builds up in order, toolkit, swing, then test hole, as
 * DemoStartShotHarness chains it; after that shots can be played one after another. While a swing
 * runs, each paint of the golfer window takes one step from the shared feed and reports it to the
 * mouse, so painting drives the input. The callbacks capture nothing and reach the hand, dryness,
 * shot record and event list through file-wide variables.
 */
#include "tools/harness/shot_harness.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/display.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/port.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/materials.h"
#include "course/provider.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/viewtable.h"
#include "gfx/screen.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/crandom.h"
#include "platform/devices.h"
#include "platform/surface.h"
#include "swing/animation.h"
#include "swing/clubs.h"
#include "swing/flight.h"
#include "swing/impact.h"
#include "swing/lie.h"
#include "swing/mouse.h"
#include "swing/rle.h"
#include "swing/shot.h"
#include "tools/harness/process.h"
#include "tools/harness/shot_fakes.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/formats/scramble.h"
#include "tools/kit/golfer/swing.h"
#include "tools/kit/pictures/ball.h"
#include "tools/kit/pictures/front_end.h"
#include "tools/kit/pictures/game_screen.h"
#include "tools/kit/pictures/pictures.h"
#include "tools/kit/video/clip.h"

namespace {
// The platform's index of the button the harness's player swings with (the other one cancels).
const u32 demo_swing_button = 1;
// Null until DemoStartShotHole sets it; DemoPlayShot dereferences it, so the hole has to be
// started before a shot.
SHOT_FAKES* harness_fakes = nullptr;
u16 harness_left = 0;
u16 harness_dryness = 66;
// Set only during the playback in DemoPlayShot. While it is null the effect hook drops what it is
// told, so effects played during the swing and the simulation are not recorded.
std::vector<std::pair<u16, u8>>* harness_events = nullptr;

// Returning false lets a failing step store its message and end the caller in one expression;
// behind || it still leaves the whole condition false.
bool Fail(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

// Turns metres into 65536ths and walks the corners round the square. The green's x from 100 to 200
// becomes 6553600 to 13107200.
DEMO_AREA Square(const HARNESS_AREA& a, u8 material, u8 kind) {
  const i32 x0 = static_cast<i32>(a.min_x * DEMO_METRE);
  const i32 x1 = static_cast<i32>(a.max_x * DEMO_METRE);
  const i32 z0 = static_cast<i32>(a.min_z * DEMO_METRE);
  const i32 z1 = static_cast<i32>(a.max_z * DEMO_METRE);
  return {material, kind, {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, {}};
}

u16 TestSpan(ANM_GOLFER_SPAN* out, u16) {
  *out = {320, 300, 100};
  return 0;
}

void AddSteps(std::vector<DEMO_SWING_STEP>* steps, u32 count, DEMO_SWING_STEP step) {
  steps->insert(steps->end(), count, step);
}
}  // namespace

DEMO_SWING_FEED& DemoSwingFeed() {
  static DEMO_SWING_FEED feed;
  return feed;
}

// Outside an active swing this returns at once, so ordinary repaints use up no steps of the
// script.
void DemoFeedSwingPass() {
  if (!MouIsSwingActive()) return;
  DEMO_SWING_FEED& f = DemoSwingFeed();
  ++f.passes;
  // Runs before the front step is taken, so the callback can still change what this very pass
  // reports.
  if (f.each_pass) f.each_pass();
  const u32 now = PltClockMs();
  // Counted since DemoStartSwing renewed the feed, the 401st pass that finds no step left is the
  // first to press the key.
  if (f.steps.empty() && ++f.idle_passes > 400) PltKeyboardFeed(1, true);  // never hang: Escape
  if (!f.steps.empty()) {
    const DEMO_SWING_STEP s = f.steps.front();
    f.steps.pop_front();
    // Buttons are reported only when they differ from the last step, while motion is reported on
    // every step, even when it is 0, 0.
    if (s.held != f.held) PltMouseFeedButton(demo_swing_button, s.held, now);
    if (s.cancel != f.cancel) PltMouseFeedButton(1 - demo_swing_button, s.cancel, now);
    PltKeyboardFeed(1, s.escape);
    f.held = s.held;
    f.cancel = s.cancel;
    PltMouseFeedMotion(s.dx, s.dy, now);
  }
  // The motion above carries the time read before this advance; the reports are then closed at the
  // later time.
  PltClockAdvance(20);
  PltMouseCloseReports(PltClockMs());
}

// The paint message carries the frame number in lparam. The frame is drawn before the feed runs,
// so the step reported here takes effect after the frame it was painted with.
i16 DemoGolferProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_PAINT) {
    DemoSwingFeed().painted.push_back(lparam);
    AnmDrawFrameAtTime(static_cast<u16>(lparam), nullptr);
    DemoFeedSwingPass();
    return 1;
  }
  return WinDefWindowProc(window, message, wparam, lparam);
}

SWING_LINKAGE DemoTestLinkage() {
  SWING_LINKAGE k = DemoOneSwingLinkage();
  k.animation_tempo = 50;
  k.backswing_tempo = 50;
  return k;
}

bool DemoPutFile(const std::string& root, const std::string& name, const std::string& bytes) {
  return DemoWriteFile(root + "/" + name, bytes);
}

// The text is built, scrambled and written in turn, and the first failure ends the chain. Callers
// have to run ClbLoadGroundEffects afterwards for the new file to count.
bool DemoPutGroundEffects(const std::string& root, const DEMO_GROUND_EFFECTS* effects,
                          std::string* error) {
  std::string plain, scrambled;
  return DemoGroundEffectsText(effects ? *effects : DemoGroundEffects(), &plain, error) &&
         DemoScramble(plain, &scrambled, error) &&
         (DemoPutFile(root, "GROUNDFX.TXT", scrambled) || Fail(error, "cannot write GROUNDFX.TXT"));
}

bool DemoPutScreenData(const std::string& root) {
  const DEMO_TARGET target{root, root + "/cd", true};
  return DemoWritePalettes(target) && DemoWriteLogo(target) && DemoWriteCursors(target) &&
         DemoWriteFonts(target);
}

bool DemoPutIntroData(const std::string& root, std::string* error) {
  const DEMO_TARGET target{root, root + "/cd", true};
  if (!DemoWriteClips(target) || !DemoWriteIntroPictures(target)) {
    *error = "cannot write the intro's clip and pictures";
    return false;
  }
  return DemoWriteTitlePictures(
      target,
      DemoMakePicture(640, 480, demo_intro_ground[0], demo_intro_ground[1], demo_intro_ground[2]),
      error);
}

bool DemoPutToolkitData(const std::string& root, std::string* error) {
  const DEMO_TARGET target{root, root + "/cd", true};
  std::string text;
  // Types count from 0 but the file names from 1: type 0 goes to MCHDSC01.ENG and type 2 to
  // MCHDSC03.ENG.
  for (u32 type = 0; type < 3; ++type)
    if (!DemoPutFile(root, "DATA/MCHDSC0" + std::to_string(type + 1) + ".ENG",
                     DemoMatchDescription(type, 0)))
      return false;
  return DemoBuildGameText(0, &text, error) && DemoPutFile(root, "DATA/GOLFTXT.ENG", text) &&
         DemoPutFile(root, "DATA/BALL.B24", DemoEncodeBallSprite()) &&
         DemoPutFile(root, "DATA/GOLFBALL.TGA", DemoEncodeGolfBall()) &&
         DemoWriteToolkitArt(target) && DemoWriteFrontEndPictures(target) &&
         DemoWriteSetupScreenPictures(target) &&
         DemoWriteRoundScreenPictures(target) && DemoWriteGameScreenPictures(target) &&
         DemoWriteFlagPictures(target);
}

bool DemoStartToolkit(const std::string& root, u32 layout, std::string* error) {
  PltClockSetVirtual(0, 1);  // every read moves the clock on: loops see time pass
  if (PrtCreateMainWindow(nullptr) != 1) return Fail(error, "no main window");
  PltSetPixelLayout(layout);
  if (DspInit(1, 0) != 1 || InpInitDirectInput() != 1)
    return Fail(error, "no display or input devices");
  if (MemInit(8912896, 17301504) != 0) return Fail(error, "no memory");
  CfgLoadSettings();
  // Written before ScrInit and WinStartup, because these read the files as they start.
  if (!DemoPutScreenData(root) || !DemoPutToolkitData(root, error))
    return Fail(error, "cannot write the screen's and the toolkit's data");
  if (ScrInit() != 0) return Fail(error, "the screen layer does not start");
  ScrFlushDirtyRects();
  if (WinStartup() != 0) return Fail(error, "the toolkit does not start");
  WinCreateRootWindow(4);
  return true;
}

bool DemoPutSwingFilm(const std::string& root, int frames) {
  DEMO_S16 film{16, 40, 8, 38, {}};
  std::vector<u8> row(RleRowBytesMax(16));
  for (int f = 0; f < frames; ++f) {
    std::string code;
    // The colour repeats every 31 frames and is never 0: frame 0 gives 0x0020, frame 1 0x0861,
    // frame 30 0xF7BE, and frame 31 is 0x0020 again.
    const std::vector<u16> pixels(16, static_cast<u16>(0x0841 * (f % 31) + 0x20));
    for (int y = 0; y < 40; ++y) {
      // The buffer has room for the longest code of a row and is used again for each one, so only
      // its first n bytes belong to this row.
      const u32 n = RleEncodeRow(row.data(), pixels.data(), 16);
      code.append(reinterpret_cast<char*>(row.data()), n);
    }
    code.push_back(static_cast<char>(RLE_FRAME_END));
    film.frames.push_back(code);
  }
  return DemoPutFile(root, "SWINGS/MPLR0001/PT000.S16", DemoEncodeS16(film));
}

bool DemoStartSwing(const std::string& root, int frames, MEMHANDLE* photo, HOLE_INFO* hole,
                    std::string* error) {
  // A fresh feed drops the steps, button states, counters and each_pass callback of an earlier
  // run; a caller's own callback has to be set after this.
  DemoSwingFeed() = DEMO_SWING_FEED{};
  PhyInitClubTable();
  // The fairway's timing point early, so that a beginner's release comes within a script.
  DEMO_GROUND_EFFECTS effects = DemoGroundEffects();
  effects.grounds[GND_FAIRWAY].tc = "0.05";
  if (!DemoPutGroundEffects(root, &effects, error)) return false;
  ClbLoadGroundEffects();
  // DemoStartToolkit loaded the settings before this file was written, so they are loaded again
  // here. The path names the folder in which the catalogue and its film are written below.
  if (!DemoPutFile(root, "verdant.ini",
                   "[Directories]\r\nSwingDataPath=C:\\SWINGS\r\n[Installed]\r\nSwings=M01\r\n") ||
      CfgLoadSettings() != 1)
    return Fail(error, "cannot set up the settings");
  SWING_INFO info{};
  info.identity = {{'P', 'T'}, 0, 0, 0, 40, -12, 50, 0};
  info.club_mask = 0xFFFFFFFF;
  info.linkage = DemoTestLinkage();
  if (!DemoPutFile(root, "SWINGS/MPLR0001/SWING.BIN",
                   DemoEncodeSwingCatalogue(SWG_VERSION, 255, {info})) ||
      !DemoPutSwingFilm(root, frames) || SwgLoadSwingInfo(1) != 0)
    return Fail(error, "cannot load the swing catalogue");
  // The current provider is copied and only these callbacks are replaced; the others stay as they
  // were installed.
  PRV_PLAYER_PROVIDER player = *PrvPlayer();
  player.golfer_span = TestSpan;
  player.is_left_handed = nullptr;
  player.ball_position = nullptr;
  player.stance_swing = nullptr;
  PrvSetPlayerProvider(&player);
  if (AnmLoadSwing(0) != 0) return Fail(error, "cannot load the swing");
  void* p = nullptr;
  // 640 x 480 pixels of two bytes make 614400 bytes, filled below as 307200 words. The handle goes
  // to the caller, and the block has to last as long as the animation uses it as its background.
  if (MemAllocateMemory(640 * 480 * 2, photo, &p, MID_SWING, 0) != 0)
    return Fail(error, "no memory for the photo");
  std::fill_n(static_cast<u16*>(p), 640 * 480, 0x4208);
  AnmSetBackgroundImage(*photo);
  // The class comes before the window made from it. This window's paints are what advance the
  // script during a swing.
  WinRegisterClass(DEMO_GOLFER_CLASS, 0, DemoGolferProc);
  u16 window = 0;
  if (WinCreateWindow(&window, WID_GOLFERSPRITE, DEMO_GOLFER_CLASS, WSTYLE_ENABLED, 0, 0, 640, 400,
                      WIN_ROOT, 2) != 0)
    return Fail(error, "no golfer window");
  MouSetSwingActive(0);
  // The practice ground under the ball, where a struck ball flies.
  TerBuildSplineTable();
  for (const DEMO_FILE& f : DemoPracticeGroundFiles())
    if (!DemoPutFile(root, "DATA/" + f.name, f.bytes)) return Fail(error, "cannot write " + f.name);
  if (TerLoadGroundData(0, hole) != 1) return Fail(error, "the practice ground does not load");
  return true;
}

// The hook reads the value whenever it is asked, so a change needs no reinstalling. Call this
// after DemoStartShotHole, which puts 66 back.
void DemoSetShotDryness(u16 dryness) { harness_dryness = dryness; }

bool DemoStartShotHole(const std::string& root, const std::string& materials, HOLE_INFO* hole,
                       std::string* error) {
  harness_dryness = 66;
  // Flat ground at 0 m from x -512 to 512 m and z -1280 to 256 m.
  std::string land;
  if (!DemoEncodeLnd(
          {{-512 * DEMO_METRE, -1280 * DEMO_METRE, 4, 6, 24, 24}}, [](i32, i32) { return 0; },
          &land, error))
    return false;
  const u8 in_play = 0x80;
  const std::string areas = DemoEncodeAreaList(
      MAT_FAIRWAY, GND_REGION | in_play,
      {Square(DEMO_SHOT_GREEN, MAT_GREEN, GND_REGION | in_play),
       Square(DEMO_SHOT_BUNKER, 8, GND_REGION | in_play),
       Square(DEMO_SHOT_HEAVY_ROUGH, 7, GND_REGION | in_play),
       Square(DEMO_SHOT_WATER, MAT_FAIRWAY, 18), [] {
         DEMO_AREA out = Square(DEMO_SHOT_OUT_STRIP, MAT_FAIRWAY, GND_FLIGHT_END);
         const HARNESS_AREA& b = DEMO_SHOT_OUT_BOX;
         // The box is wider than the outline it goes with: the strip runs from z -330 to -290 m,
         // the box from -450 to 100 m, both over x -450 to 450 m.
         out.box = {static_cast<i32>(b.min_x * DEMO_METRE), static_cast<i32>(b.min_z * DEMO_METRE),
                    static_cast<i32>(b.max_x * DEMO_METRE), static_cast<i32>(b.max_z * DEMO_METRE)};
         return out;
       }()});
  for (const DEMO_FILE& f : DemoPracticeGroundFiles()) {
    // Only the land and the area list are swapped for the test hole's; the practice ground's other
    // files are written with their own bytes.
    const bool ground = f.name.find(".LND") != std::string::npos;
    const bool area_list = f.name.find(".BRD") != std::string::npos;
    if (!DemoPutFile(root, "DATA/" + f.name, ground ? land : area_list ? areas : f.bytes))
      return Fail(error, "cannot write " + f.name);
  }
  // The materials first: the ground loader installs the objects, whose silhouettes are named
  // by the bitmap names and read from the course disc's hole folder.
  if (!DemoPutFile(root, "course01/GENERAL/MATTER.TXT", materials))
    return Fail(error, "cannot write MATTER.TXT");
  PthSetPath(PTH_CD, "DISC\\");
  CrsSetCourseNumber(1);
  MatLoadMaterials();
  if (TerLoadGroundData(0, hole) != 1) return Fail(error, "the test hole does not load");
  // The ground effects of the installation.
  if (!DemoPutGroundEffects(root, nullptr, error)) return false;
  // Replaces the table loaded by DemoStartSwing, whose fairway timing point was moved to 0.05, so
  // shots on this hole are played with the unchanged effects.
  ClbLoadGroundEffects();
  CamSetViewport(640, 480, 0, 0, 0);

  harness_fakes = &InstallShotFakes();
  // Copied after InstallShotFakes has run, so its club, lie and fact callbacks are kept, while the
  // hand, the stance and the counter are overridden here.
  PRV_PLAYER_PROVIDER player = *PrvPlayer();
  player.attribute = [](u16 attribute) -> u16 {
    return attribute == 6 ? harness_left : attribute == 7 ? 2000 : 0;
  };
  // The default stance is worked out at each call from the record's present club and lie; the
  // record's own stance and stance_given play no part here.
  player.stance_word = [] {
    u16 stance = 0;
    const SHOT_FAKES& f = (*harness_fakes);
    MouDefaultStance(&stance, f.club, static_cast<u8>(MouEffectGround(f.lie)));
    return stance;
  };
  player.add_to_counter = nullptr;
  PrvSetPlayerProvider(&player);
  MOU_SHOT_HOOKS shot = {[](u16 option) -> u16 { return option == 10 ? harness_dryness : 0; }};
  MouSetShotHooks(&shot);
  PHY_SHOT_HOOKS hooks{};
  hooks.play_effect = [](u32 sfx, i32, i32 volume, i32) {
    if (harness_events) harness_events->push_back({static_cast<u16>(sfx), static_cast<u8>(volume)});
    return i32{1};
  };
  PhySetShotHooks(&hooks);
  return true;
}

bool DemoStartShotHarness(const std::string& scratch, const std::string& materials,
                          std::string* error) {
  std::error_code ec;
  // Deletes everything in the folder, so pass one that holds nothing else. Errors are ignored
  // here, as the folder may not exist yet; it is made before canonical, which needs an existing
  // path.
  std::filesystem::remove_all(scratch, ec);
  if (!DemoMakeFolder(scratch)) return Fail(error, "cannot make " + scratch);
  const std::string root = std::filesystem::canonical(scratch).string();
  DemoResetProcess(root.c_str());
  MEMHANDLE photo = 0;
  HOLE_INFO practice{}, hole{};
  return DemoStartToolkit(root, 0, error) &&
         DemoStartSwing(root, DemoTestLinkage().last_frame / 32 + 1, &photo, &practice, error) &&
         DemoStartShotHole(root, materials, &hole, error);
}

bool DemoPlaceShotObjects(const std::string& root, const std::string& description, HOLE_INFO* hole,
                          std::string* error) {
  DEMO_HOLE_OBJECTS objects;
  if (!DemoBuildHoleObjects(description, 0, &objects, error)) return false;
  for (const DEMO_FILE& f : objects.lists)
    if (!DemoPutFile(root, "DATA/" + f.name, f.bytes)) return Fail(error, "cannot write " + f.name);
  // The folder comes with backslashes, while the host paths here are joined with forward ones.
  std::string folder = SolHoleFolder();
  std::replace(folder.begin(), folder.end(), '\\', '/');
  for (const DEMO_FILE& f : objects.silhouettes)
    if (!DemoPutFile(root, folder + f.name, f.bytes)) return Fail(error, "cannot write " + f.name);
  // The old objects and ground blocks go before the loader fills the same hole record again. All
  // files are written by now, so a failed write returns with the old hole still loaded.
  SolFreeHole();
  MemFreeMemory(&hole->area_list);
  MemFreeMemory(&hole->ground_surface);
  if (TerLoadGroundData(0, hole) != 1) return Fail(error, "the hole does not load again");
  return true;
}

std::vector<DEMO_SWING_STEP> DemoSwingSteps(const SCRIPTED_SWING& swing, u16 left_handed) {
  std::vector<DEMO_SWING_STEP> steps;
  AddSteps(&steps, 8, {0, 0, true});
  const i32 depth = static_cast<i32>(std::lround(swing.target * 20));  // 2000 at 100 %
  // Rounded up, so no sample exceeds 50: a target of 51 gives depth 1020 and 21 samples. Each
  // sample is the difference of two running totals, here 48, 49, 48 and so on, so the sum is
  // exactly 1020. A target of 0 still gives one sample, without motion.
  const i32 samples = std::max(1, (depth + 49) / 50);  // at most 50 a sample, as a full swing
  for (i32 i = 0; i < samples; ++i)
    steps.push_back(
        {static_cast<i16>(-(depth * (i + 1) / samples - depth * i / samples)), 0, true});
  AddSteps(&steps, 4, {0, 0, true});
  // A release of 5 holds the button for samples 0 to 4 and lets go at sample 5; 0 lets go at the
  // first one.
  for (i32 i = 0; i < 80; ++i)
    steps.push_back({swing.forward, swing.side, swing.release < 0 || i < swing.release});
  // Only dx is mirrored; the side motion in dy stays as scripted.
  if (left_handed)  // a left-handed player's mouse moves the other way
    for (DEMO_SWING_STEP& step : steps) step.dx = static_cast<i16>(-step.dx);
  return steps;
}

bool DemoPlayShot(u8 club, u16 lie, const i32 start[3], const SCRIPTED_SWING& swing,
                  u16 left_handed, const i32* pin, SHOT_RESULT* out) {
  SHOT_FAKES& f = (*harness_fakes);
  f.club = club;
  f.lie = lie;
  // Emptied so that the search for fact 48 below cannot find an earlier shot's value.
  f.facts.clear();
  harness_left = left_handed;
  const i32 far_pin[3] = {start[0], start[1], start[2] - 700 * DEMO_METRE};
  CrsSetPinPosition(pin ? pin : far_pin);
  // View 0: a level camera 8 m behind the ball along the line of play (-z), 1.5 m up.
  const CAMERA_VIEW camera = {
      start[0], start[1] + 98304, start[2] + 8 * DEMO_METRE, 0, 16384, 0, 16384, 640, 640};
  CamSetView(&camera, 0);
  // The photo's objects, then the view's table: the flagstick at the pin, the trees turned to
  // the camera.
  SolSelectForCurrentPhoto();
  SolBuildViewObjectTable(0);
  // Both generators are seeded again for each shot, before anything of the shot draws on them, so
  // the result does not depend on how many shots came before.
  MthRandSeed(1234);
  PltSrand(1);  // the runtime generator's start seed: the record's seed and every lie offset
  PhyPreShotFacts(320);

  const std::vector<DEMO_SWING_STEP> steps = DemoSwingSteps(swing, left_handed);
  // Replaces any steps the previous swing left over.
  DemoSwingFeed().steps.assign(steps.begin(), steps.end());
  const i16 result = MouControlSwing(start, MOU_MODE_LIVE);
  MouSetSwingActive(0);
  *out = SHOT_RESULT{};
  // The caller's result has been cleared by now, so a cancelled swing leaves no old measurements
  // in it.
  if (result != MOU_SWING_DONE) return false;
  const BALL_STATE& b = *PhyGetBallState();
  SHOT_RESULT& r = *out;
  // Each call carries the simulation on until it reports the end; the limit of 2000 calls keeps
  // the loop finite.
  for (u32 i = 0; i < 2000 && !PhySimulateShot(0); ++i) {
  }
  r.motion = b.end_state;
  r.rest_lie = b.rest_lie;
  r.samples = b.sample_count;
  r.landings = b.landing_count;
  r.carry = b.carry / DEMO_METRE;
  r.landing_side = (b.landing[0] - start[0]) / static_cast<f64>(DEMO_METRE);
  r.rest_side = (b.rest[0] - start[0]) / static_cast<f64>(DEMO_METRE);
  r.rest = std::hypot(b.rest[0] - start[0], b.rest[2] - start[2]) / DEMO_METRE;
  r.landing_time = PhyGetLandingTimeMs() / 1000.0;
  // The latest entry wins; carry_fact stays 0 when the shot gave none.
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
    r.apex = std::max(r.apex, (ball[1] - start[1]) / static_cast<f64>(DEMO_METRE));
    // Measured from the ground under each sample, whereas apex is measured from the start's height
    // and, beginning at 0, cannot be negative.
    highest_above_ground = std::max(highest_above_ground, (ball[1] - ground[1]) / 65536.0);
  }
  // The list belongs to the caller's result, so the hook must not keep pointing at it after the
  // return.
  harness_events = nullptr;
  r.highest_above_start = highest_above_ground;
  const u16 land = b.first_landing_sample;
  // The descent is taken over the two samples before the first landing, so two must exist. With
  // land 10 they are samples 8 and 9, at entries 24 and 27 of the track; a drop of 1 m over 1 m of
  // travel gives 45 degrees.
  if (land >= 2 && land != PHY_NO_CONTACT) {
    const i32* a = &r.track[3 * (land - 2)];
    const i32* c = &r.track[3 * (land - 1)];
    r.descent = std::atan2(a[1] - c[1], std::hypot(c[0] - a[0], c[2] - a[2])) * 180 / M_PI;
  }
  return true;
}
