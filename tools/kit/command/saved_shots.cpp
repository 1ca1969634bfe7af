// The installation's saved shots (see saved_shots.h).
#include "tools/kit/command/saved_shots.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/input.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/photo.h"
#include "course/scene/photochoice.h"
#include "game/game.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/scoring.h"
#include "game/shot.h"
#include "game/shotrecords.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "swing/animation.h"
#include "swing/clubs.h"
#include "swing/impact.h"
#include "swing/mouse.h"
#include "swing/shot.h"
#include "tools/harness/process.h"
#include "tools/harness/scene_swing_feed.h"
#include "tools/harness/shot_scene.h"

namespace {
namespace fs = std::filesystem;
const f64 DEMO_PUTT_LENGTH = 4 * 65536.0;  // the putt's length, 4 m
// The putt: its backswing bisected between the least that strikes and a full one.
const f64 DEMO_PUTT_LEAST_TARGET = 16;
const u16 DEMO_PUTT_STEPS = 10;

bool ReadBytes(const fs::path& path, std::string* out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  out->resize(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  return static_cast<bool>(in.read(&(*out)[0], static_cast<std::streamsize>(out->size())));
}

std::string ShotName(u32 n) {
  char name[16];
  std::snprintf(name, sizeof name, "SHOT%04u.REC", n);
  return name;
}

// Player file n in a new slot, made current with its swings.
bool SelectPlayer(u16 number) {
  PlrClearAllSlots(1);
  PLAYER_SLOT slot{};
  if (PlrLoadFileIntoSlot(&slot, number) != 0) return false;
  slot.in_use = 1;
  u16 index = PLR_FIRST_FREE;
  return PlrAddSlot(&slot, &index) == 0 && PlrSelect(index, 1) == 0;
}

// The ball at a point of hole 1 with its lie and the photo that shows it, the golfer loaded,
// aimed as the game aims a player coming to the ball or at the pin.
bool PlaceBall(const i32 at[3], u16 lie, u16 photo, u8 club, bool at_pin = false) {
  PlrSetBallPosition(at);
  PlrSetBallLie(lie);
  PlrSetPhotoNumber(photo);
  PlrSetClub(club);
  if (!DemoShowPlayerPhoto()) return false;
  i16 pin[2];
  CrsPinScreenPoint(pin);
  GamSetAimMarkerX(at_pin ? static_cast<u16>(pin[0]) : PhoDefaultAimX());
  u16 swing = 0;
  PlrUpdateStanceAndAim(club, &swing);
  return AnmLoadSwing(swing) == 0;
}

// One scripted swing from where the ball is: true when it rested.
bool Swing(f64 target, i32 rest[3], u16* rest_lie) {
  SCRIPTED_SWING swing;
  swing.target = target;
  GameSwingFeedPlan(swing);
  i32 position[3];
  PlrGetBallPosition(position);
  if (PerformSwing(position, MOU_MODE_LIVE) != GAM_SWING_RESTED) return false;
  PhyGetRestPosition(rest);
  *rest_lie = PhyGetRestLie();
  return true;
}

// The three shots played and saved into the installation's drive C:.
bool PlayShots(std::string* error) {
  i32 tee[3];
  if (!SelectPlayer(1) || PlrSetupForHole(1) != 0) return (*error = "no demo player 1"), false;
  PlrGetBallPosition(tee);
  const u16 tee_lie = PlrGetBallLie(), tee_photo = PlrGetPhotoNumber();
  i32 rest[3];
  u16 lie = 0;
  if (!PlaceBall(tee, tee_lie, tee_photo, CLB_1W) || !Swing(65, rest, &lie))
    return (*error = "the drive did not rest"), false;
  ShrSaveShotToSaved();

  // The approach: the first iron and backswing from the tee that stops the ball on the green;
  // on a longer hole none does, then the first club, from the sand wedge up, and backswing from
  // the drive's rest (when it lies in play off the green), aimed at the pin.
  if (!SelectPlayer(2) || PlrSetupForHole(1) != 0) return (*error = "no demo player 2"), false;
  const auto on_green = [](u16 l) {
    return (l & LIE_IN_PLAY) && PlrLieMaterial(l) == PLR_MAT_GREEN;
  };
  i32 drive[3] = {rest[0], rest[1], rest[2]};
  const u16 drive_lie = lie;
  bool reached = false;
  for (u8 club = CLB_5I; club <= CLB_SW && !reached; ++club)
    for (f64 target = 100; target >= 60 && !reached; target -= 10) {
      if (!PlaceBall(tee, tee_lie, tee_photo, club)) return (*error = "no tee photo"), false;
      reached = Swing(target, rest, &lie) && on_green(lie);
    }
  u16 drive_photo = 0;
  if (!reached && (drive_lie & LIE_IN_PLAY) && !on_green(drive_lie) &&
      PhoChoosePhoto(drive, &drive_photo, PHO_MODE_GOLFER, PlrLieMaterial(drive_lie)) == 0)
    for (u8 k = 0; k <= CLB_SW - CLB_1W && !reached; ++k)
      for (f64 target = 100; target >= 60 && !reached; target -= 10) {
        if (!PlaceBall(drive, drive_lie, drive_photo, static_cast<u8>(CLB_SW - k), true))
          return (*error = "no photo of the drive's rest"), false;
        reached = Swing(target, rest, &lie) && on_green(lie);
      }
  if (!reached) return (*error = "no approach stopped on the green"), false;
  ShrSaveShotToSaved();

  // The putt: straight up the green's slope to the pin from 4 m below it (if the
  // spot has no photo, from round the pin by quarter turns), aimed at the pin. The backswing
  // is bisected on the roll along the line: short of the pin, a longer one; past it, shorter.
  if (!SelectPlayer(4) || PlrSetupForHole(1) != 0) return (*error = "no demo player 4"), false;
  i32 pin[3], sx = 0, sz = 0;
  CrsGetPinPosition(pin);
  TerGroundSlope(pin, &sx, &sz);
  const f64 down = sx == 0 && sz == 0
                       ? std::atan2(static_cast<f64>(rest[2] - pin[2]), rest[0] - pin[0])
                       : std::atan2(static_cast<f64>(-sz), -sx);
  const f64 length = DEMO_PUTT_LENGTH;
  for (u16 turn = 0; turn < 4; ++turn) {
    const f64 angle = down + turn * 1.5707963267948966;
    i32 spot[3] = {pin[0] + static_cast<i32>(std::lround(std::cos(angle) * length)), 0,
                   pin[2] + static_cast<i32>(std::lround(std::sin(angle) * length))};
    spot[1] = TerGroundHeight(spot);
    const u16 spot_lie = TerLieAt(spot, 0);
    u16 photo = 0;
    if (PlrLieMaterial(spot_lie) != PLR_MAT_GREEN ||
        PhoChoosePhoto(spot, &photo, PHO_MODE_GOLFER, PLR_MAT_GREEN) != 0)
      continue;
    f64 shorter = DEMO_PUTT_LEAST_TARGET, longer = 100, target = DEMO_PUTT_LEAST_TARGET;
    for (u16 step = 0; step < DEMO_PUTT_STEPS; ++step) {
      if (!PlaceBall(spot, spot_lie, photo, CLB_PUTT, true))
        return (*error = "no putt photo"), false;
      if (!Swing(target, rest, &lie)) break;
      if (PlrLieGround(lie) == PLR_GND_HOLED) {
        ShrSaveShotToSaved();
        return true;
      }
      const f64 along = ((rest[0] - spot[0]) * static_cast<f64>(pin[0] - spot[0]) +
                         (rest[2] - spot[2]) * static_cast<f64>(pin[2] - spot[2])) /
                        length;
      (along < length ? shorter : longer) = target;
      if (longer <= DEMO_PUTT_LEAST_TARGET) break;  // the least backswing already runs past
      target = (shorter + longer) / 2;
    }
  }
  return (*error = "no putt was holed"), false;
}
}  // namespace

// FNV-1a's step over eight bytes at a time, each step folding the high half down (every step is
// one to one, so a change of one word always changes the key), over the files in name order.
std::string DemoPlayKey(const DEMO_TARGET& target) {
  u64 hash = 14695981039346656037ull;
  auto add = [&hash](const std::string& bytes) {
    for (size_t at = 0; at < bytes.size(); at += 8) {
      u64 word = 0;
      std::memcpy(&word, bytes.data() + at, std::min<size_t>(8, bytes.size() - at));
      hash = (hash ^ word) * 1099511628211ull;
      hash ^= hash >> 32;
    }
    hash = (hash ^ bytes.size()) * 1099511628211ull;
  };
  std::vector<fs::path> files;
  for (const std::string& folder : {target.program, target.disc})
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::string bytes;
  for (const fs::path& f : files) {
    add(f.lexically_relative(fs::path(target.program).parent_path()).generic_string());
    if (ReadBytes(f, &bytes)) add(bytes);
  }
  if (ReadBytes("/proc/self/exe", &bytes)) add(bytes);
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
  return key;
}

std::string DemoPlayCacheFolder(const DEMO_TARGET& target, const char* kind) {
  const char* cache_root = std::getenv("VERDANT_PHOTO_CACHE");
  if (!cache_root || !*cache_root) return "";
  return (fs::path(cache_root) / kind / DemoPlayKey(target)).string();
}

bool DemoWriteSavedShots(const DEMO_TARGET& target) {
  const fs::path shots = fs::path(target.program) / "SAVED" / "SHOTS";
  std::error_code ec;
  // The shots of an earlier run go: the numbers start from 1 and the key sees none of them.
  for (u32 n = 1; n <= DEMO_SAVED_SHOTS; ++n) fs::remove(shots / ShotName(n), ec);
  const auto began = std::chrono::steady_clock::now();
  const auto seconds = [&began] {
    return std::chrono::duration<f64>(std::chrono::steady_clock::now() - began).count();
  };
  const fs::path cache = DemoPlayCacheFolder(target, "saved-shots");
  fs::create_directories(shots, ec);
  if (!cache.empty() && fs::is_regular_file(cache / ShotName(DEMO_SAVED_SHOTS))) {
    for (u32 n = 1; n <= DEMO_SAVED_SHOTS; ++n)
      fs::copy_file(cache / ShotName(n), shots / ShotName(n), fs::copy_options::overwrite_existing,
                    ec);
    if (!ec) {
      std::printf("Saved shots: %u from the cache in %.1f s\n", DEMO_SAVED_SHOTS, seconds());
      return true;
    }
  }

  const std::string installation = fs::path(target.program).parent_path().string();
  // A fresh process on a scratch drive C: of its own; the scene maps the installation's.
  const fs::path scratch = fs::path(installation) / "saved-shots-scratch";
  fs::remove_all(scratch, ec);
  fs::create_directories(scratch, ec);
  DemoResetProcess(scratch.string().c_str());
  PltClockSetVirtual(1000, 1);
  PltClockSetReadsPerStep(64);
  const u32 clock = DEMO_SAVED_SHOT_CLOCK;
  PltClockSetWallClock(&clock);
  std::string error;
  bool played = DemoStartShotScene(installation, &error);
  if (played) {
    GameSwingFeedInstall();
    played = InpInitDirectInput() == 1;
    PhyInitClubTable();
    ClbLoadGroundEffects();
    ClbStartup();
    WinSendMessageByID(WID_GOLFERSPRITE, MSG_SHOW, 0, 0);
    played = played && PlayShots(&error);
    InpReleaseDirectInput();
    AnmFreeSwing();
    DemoStopShotScene();
  }
  PltReleaseInstanceLock();
  fs::remove_all(scratch, ec);
  if (!played) {
    // As with the course's limits: the quick build fails, the full build warns and goes on
    // with the shots that were saved.
    std::fprintf(stderr, "%s: saved shots: %s\n", target.quick ? "error" : "warning",
                 error.c_str());
    return !target.quick;
  }
  if (!cache.empty()) {
    fs::create_directories(cache, ec);
    for (u32 n = 1; n <= DEMO_SAVED_SHOTS; ++n)
      fs::copy_file(shots / ShotName(n), cache / ShotName(n), fs::copy_options::overwrite_existing,
                    ec);
  }
  std::printf("Saved shots: %u played in %.1f s\n", DEMO_SAVED_SHOTS, seconds());
  return true;
}
