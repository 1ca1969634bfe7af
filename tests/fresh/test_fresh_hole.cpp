// The first shots of a hole in a process that nothing but the program's own start-up has
// touched: a copy of the demo installation, started through the program's entry as a player
// starts it, the round set up on the main menu as the whole-round test does, the tee shot
// swung, the after-shot bar's continue clicked and the next shot swung. With the installation's
// system options (shadows and divots on) the golfer casts a shadow beside his feet and a
// fairway iron struck behind the ball leaves a divot. This program runs alone: no test's reset
// may run before it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/winmain.h"
#include "core/display.h"
#include "core/options.h"
#include "course/materials.h"
#include "course/scene/divot.h"
#include "game/game.h"
#include "game/player.h"
#include "tools/harness/round_driver.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/surface.h"
#include "swing/animation.h"
#include "swing/clubs.h"
#include "swing/mouse.h"

namespace {
const u16 kShots = 2;

struct EXIT_CALLED {
  int code;
};

// What the watch saw during the swings and flights.
struct SEEN {
  u32 last_present = 0;
  u32 shadow_frames[kShots] = {};  // swing frames with the shadow's pixels beside the feet
  u32 swing_frames[kShots] = {};
  u32 divot_frames[kShots] = {};  // frames with a divot scar drawn into the photo
};
SEEN seen;
ROUND_DRIVER driver;

struct RGB {
  i32 r, g, b;
};
RGB Colour(u16 pixel) {
  if (DspColourDepth == 15) return {(pixel >> 10) & 31, ((pixel >> 5) & 31) * 2, pixel & 31};
  return {(pixel >> 11) & 31, (pixel >> 5) & 63, pixel & 31};
}

// The photo's pixels under a rectangle of the screen, as the game screen's picture holds them.
std::vector<u16> PhotoPixels(i16 x, i16 y, i16 w, i16 h) {
  std::vector<u16> pixels(static_cast<size_t>(w) * h);
  const u16 screen = WinGetWinHandleFromWindowID(WID_GAMESCREEN);
  if (screen == 0 ||
      WinCopyBitmapRect(screen, x, y, w, h, reinterpret_cast<u8*>(pixels.data())) != 0)
    pixels.clear();
  return pixels;
}

// Pixels of the rectangle that the frame shows darker than the photo, in the photo's own hue.
u32 Darkened(i16 x, i16 y, i16 w, i16 h) {
  x = std::max<i16>(x, 0);
  y = std::max<i16>(y, 0);
  w = std::min<i16>(w, static_cast<i16>(640 - x));
  h = std::min<i16>(h, static_cast<i16>(480 - y));
  if (w <= 0 || h <= 0) return 0;
  const std::vector<u16> photo = PhotoPixels(x, y, w, h);
  const u16* frame = PltPresentedFrame();
  if (photo.empty() || frame == nullptr) return 0;
  u32 count = 0;
  for (i16 row = 0; row < h; ++row)
    for (i16 column = 0; column < w; ++column) {
      const RGB p = Colour(photo[static_cast<size_t>(row) * w + column]);
      const RGB f = Colour(frame[static_cast<size_t>(y + row) * 640 + x + column]);
      const i32 lit = p.r + p.g + p.b, shown = f.r + f.g + f.b;
      if (lit < 12 || f.r > p.r || f.g > p.g || f.b > p.b) continue;
      // A shadow keeps at least three quarters of the light, and takes some of it.
      if (shown * 4 >= lit * 3 && shown * 100 <= lit * 97) ++count;
    }
  return count;
}

// Pixels of the rectangle that the frame shows otherwise than the photo.
u32 Changed(i16 x0, i16 y0, i16 x1, i16 y1) {
  x0 = std::max<i16>(x0, 0);
  y0 = std::max<i16>(y0, 0);
  x1 = std::min<i16>(x1, 640);
  y1 = std::min<i16>(y1, 480);
  if (x1 <= x0 || y1 <= y0) return 0;
  const i16 w = static_cast<i16>(x1 - x0), h = static_cast<i16>(y1 - y0);
  const std::vector<u16> photo = PhotoPixels(x0, y0, w, h);
  const u16* frame = PltPresentedFrame();
  if (photo.empty() || frame == nullptr) return 0;
  u32 count = 0;
  for (i16 row = 0; row < h; ++row)
    for (i16 column = 0; column < w; ++column)
      count += photo[static_cast<size_t>(row) * w + column] !=
               frame[static_cast<size_t>(y0 + row) * 640 + x0 + column];
  return count;
}

// Once for each presented frame of a shot: the shadow beside the golfer's feet while he
// swings, a divot scar drawn after the club met the ground.
void Watch() {
  if (PltPresentCount() == seen.last_present || driver.shots.empty() ||
      driver.shots.size() > kShots)
    return;
  seen.last_present = PltPresentCount();
  const size_t shot = driver.shots.size() - 1;
  if (MouIsSwingActive() && !MouGetSwing()->struck) {
    u16 x, y, w, h;
    AnmGetScreenPos(&x, &y);
    AnmGetFrameSize(&w, &h);
    if (w == 0 || h == 0) return;
    ++seen.swing_frames[shot];
    // Beside the feet: the frame's lowest fifth and as far again below, a frame's width to
    // either side.
    const i16 top = static_cast<i16>(y + h * 4 / 5);
    if (Darkened(static_cast<i16>(x - w), top, static_cast<i16>(3 * w),
                 static_cast<i16>(h * 2 / 5)) >= 40)
      ++seen.shadow_frames[shot];
  }
  const DIV_EFFECT* scar = DivGetEffect(1);
  if (scar && scar->active && scar->visible && scar->type == 6 &&
      Changed(scar->x0, scar->y0, scar->x1, scar->y1) > 0)
    ++seen.divot_frames[shot];
}

void ThrowExit(int code) { throw EXIT_CALLED{code}; }

TEST(FreshProcessHole, TheFirstShotsOfHoleOnePlayAsAPlayerStartsTheProgram) {
  // The demo installation, copied, and the program started in its folder: the default drive
  // table makes it drive C: and the disc beside it drive D:.
  char pattern[] = "/tmp/verdant-fresh-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = std::filesystem::canonical(pattern).string();
  std::filesystem::copy(VERDANT_DEMO_DATA, root, std::filesystem::copy_options::recursive);
  ASSERT_EQ(chdir((root + "/verdant").c_str()), 0);
  unsetenv("VERDANT_DRIVES");
  setenv("VERDANT_LOCK_FILE", (root + "/instance.lock").c_str(), 1);
  // The virtual clock at a millisecond every 64 reads, as in the whole-round test, and a fixed
  // day: the run repeats.
  PltClockSetVirtual(0, 1);
  PltClockSetReadsPerStep(64);
  const PLT_LOCAL_TIME noon = {0, 0, 12, 15, 5, 1, 165, 1998};
  PltClockSetLocalTime(&noon);
  PltSetExitHook(ThrowExit);

  driver.players = 1;
  // A tee shot short of the green, onto the fairway that runs 92 to 108 m out.
  driver.first_swing_distance = 94 << 16;
  // From the fairway the player lets the button go early in the downswing, so that the club
  // takes turf before the ball.
  driver.releases = {-1, 2};
  driver.swing_limit = kShots;
  driver.watch = Watch;
  RoundDriverAttach(&driver);
  const char* args[] = {"verdant"};
  PltSetCommandLine(1, args);
  int status = -1;
  try {
    WinMain(nullptr, nullptr, PltGetCommandLine(), 0);
  } catch (const EXIT_CALLED& exit) {
    status = exit.code;
  }
  RoundDriverDetach();
  PltSetExitHook(nullptr);

  EXPECT_EQ(driver.failure, "");
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(std::filesystem::exists(root + "/verdant/error.txt"));
  EXPECT_EQ(OptGetOption(OPT_SHADOWS), 1) << "the installation's options";
  EXPECT_EQ(OptGetOption(OPT_DIVOTS), 1);
  ASSERT_EQ(driver.shots.size(), kShots) << "the tee shot, the continue, the next shot";
  std::string played;
  for (const ROUND_SHOT& shot : driver.shots) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "club %u from %.1f, %.1f (lie %04x) to %.1f, %.1f (lie %04x)\n", shot.club,
                  shot.from[0] / 65536.0, shot.from[2] / 65536.0, shot.lie, shot.rest[0] / 65536.0,
                  shot.rest[2] / 65536.0, shot.rest_lie);
    played += line;
  }
  SCOPED_TRACE(played);
  for (u16 n = 0; n < kShots; ++n) {
    const ROUND_SHOT& shot = driver.shots[n];
    SCOPED_TRACE("shot " + std::to_string(n + 1));
    EXPECT_EQ(shot.hole, 1);
    EXPECT_EQ(shot.mode, MOU_MODE_LIVE);
    EXPECT_TRUE(shot.struck);
    EXPECT_GT(shot.passes, 40u) << "the swing ran on the golfer window's reports";
    EXPECT_GT(seen.swing_frames[n], 10u);
    EXPECT_GT(seen.shadow_frames[n], seen.swing_frames[n] / 2)
        << "the golfer's shadow beside his feet while he swings";
  }
  // The tee shot flies; the second, an iron from the fairway struck behind the ball, leaves a
  // divot (and moves the ball a little).
  const ROUND_SHOT& tee = driver.shots[0];
  EXPECT_GT(std::hypot(tee.rest[0] - tee.from[0], tee.rest[2] - tee.from[2]) / 65536.0, 80.0);
  const ROUND_SHOT& second = driver.shots[1];
  EXPECT_EQ(PlrLieMaterial(second.lie), MAT_FAIRWAY);
  EXPECT_GE(second.club, CLB_1I);
  EXPECT_LE(second.club, CLB_SW);
  EXPECT_GT(seen.divot_frames[1], 0u) << "a divot scar drawn after the fairway iron";
  std::filesystem::remove_all(root);
}
}  // namespace
