// The quick installation's divot and splash sprites, loaded with the course and drawn into its
// photos through the overlays: a sand splash in the bunker, a divot flying over the fairway with
// its scar, a rough spray and a water splash in the pond, each frame dumped with a close-up.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/options.h"
#include "course/areas.h"
#include "course/scene/divot.h"
#include "course/scene/loader.h"
#include "course/scene/overlay.h"
#include "course/scene/photo.h"
#include "gfx/screen.h"
#include "photo_fixture.h"
#include "platform/png.h"
#include "platform/surface.h"
#include "swing/clubs.h"

namespace {
const i32 M = 65536;

class InstalledDivotTest : public PhotoTest {
 protected:
  void SetUp() override {
    PhotoTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MapQuickInstallation());
    OptSetOption(OPT_GREEN_GRID, 0);
    OptSetOption(OPT_DIVOTS, 1);
    OptSetOption(OPT_SPLASHES, 1);
    PhyInitClubTable();
    BITMAP_INFO photo{};
    ASSERT_NO_FATAL_FAILURE(LoadInstalledHoleOne(true, &photo));
  }
  void TearDown() override {
    OvlEndShot();
    DivStopAll();
    CrsFreeHoleData();
    PhotoTest::TearDown();
  }
  // Of every photo's ground in its lower half (a 16-pixel grid), the point inside ground of a
  // kind (the pixels 12 to either side and 8 above and below on it too) nearest to that many
  // metres in front of its camera: the photo made current with its views, its picture shown,
  // and the point at the ground's height. False when no photo shows that kind.
  static bool ShowPhotoOf(bool (*kind)(u16 code), f64 metres, i32 point[3]) {
    u16 best = 0;
    f64 best_miss = 1e9;
    for (u16 i = 0; i < PhoDatabaseCount(); ++i) {
      PHOTO_RECORD r;
      PhoGetRecord(i, &r);
      CamSetView(&r.camera, 0);
      for (i16 y = 248; y < 470; y += 16)
        for (i16 x = 104; x < 540; x += 16) {
          auto of_kind = [kind](i16 px, i16 py, i32 ground[3]) {
            const i16 pixel[2] = {px, py};
            return CamScreenToGround(pixel, ground, 0) && kind(TerLieAt(ground, 0) >> 8 & 0x7F);
          };
          i32 ground[3], around[3];
          if (!of_kind(x, y, ground) || !of_kind(static_cast<i16>(x - 12), y, around) ||
              !of_kind(static_cast<i16>(x + 12), y, around) ||
              !of_kind(x, static_cast<i16>(y - 8), around) ||
              !of_kind(x, static_cast<i16>(y + 8), around))
            continue;
          i16 screen[2];
          CamProjectPoint(ground, screen, 0);
          const f64 miss = std::fabs(-CamLastDepth() / f64{M} - metres);
          if (miss < best_miss) {
            best_miss = miss;
            best = r.photo;
            std::copy_n(ground, 3, point);
          }
        }
    }
    if (!best) return false;
    point[1] = TerGroundHeight(point);
    const PHOTO_KEY key = PhoMakeKey(best, 1, 1);
    MEMHANDLE image = 0;
    if (PhoMakeCurrent(&key, &image, 1) != 0 || !image) return false;
    PhoSetCurrent(key);
    PhoSetViewsFromPhoto(key);
    void* p = nullptr;
    MemGetPointerFromID(image, &p);
    std::copy_n(static_cast<const u16*>(p), 640 * 480, PltSurfacePixels(DspGetBackSurface()));
    ScrAddDirtyRect(0, 0, 640, 480);
    ScrUpdate();
    return true;
  }
  // The frame shown after composing at the shot time, dumped whole and as a close-up (4 x) of
  // 160 x 100 pixels around the effect in the slot; the effect's pixels that changed.
  u32 Dump(const std::string& name, u32 shot_time, u16 slot) {
    DivSetFrameTime(shot_time);
    const std::vector<u16> before(Back(), Back() + 640 * 480);
    OvlComposeFrame(0, shot_time);
    const std::string layout = Wide() ? "565" : "555";
    EXPECT_TRUE(PltDumpFrame(("divot_" + name + "_" + layout + ".png").c_str()));
    const DIV_EFFECT* e = DivGetEffect(slot);
    const i32 cx = std::clamp((e->x0 + e->x1) / 2 - 80, 0, 480);
    const i32 cy = std::clamp((e->y0 + e->y1) / 2 - 50, 0, 380);
    std::vector<u8> rgb(640 * 400 * 3);
    u32 changed = 0;
    for (i32 y = 0; y < 400; ++y)
      for (i32 x = 0; x < 640; ++x) {
        const i32 sx = cx + x / 4, sy = cy + y / 4;
        const u16 p = Primary()[sy * 640 + sx];
        const u8 r = Wide() ? (p >> 11) << 3 : (p >> 10 & 31) << 3;
        const u8 g = Wide() ? (p >> 5 & 63) << 2 : (p >> 5 & 31) << 3;
        const u8 b = (p & 31) << 3;
        u8* o = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
        o[0] = r;
        o[1] = g;
        o[2] = b;
      }
    for (i32 y = e->y0; y < e->y1; ++y)
      for (i32 x = e->x0; x < e->x1; ++x)
        if (x >= 0 && y >= 0 && x < 640 && y < 480)
          changed += Primary()[y * 640 + x] != before[static_cast<size_t>(y) * 640 + x];
    EXPECT_TRUE(
        PltWritePng(("divot_" + name + "_" + layout + "_close.png").c_str(), 640, 400, rgb));
    return changed;
  }
};

bool Sand(u16 code) { return code >= GND_GOOD_SAND && code <= GND_PLUGGED_SAND; }
bool Water(u16 code) { return code == 18 || code == 21; }
bool Fairway(u16 code) { return code == GND_FAIRWAY; }
bool Rough(u16 code) { return code >= GND_LIGHT_ROUGH && code <= GND_HEAVY_ROUGH; }

// Each effect some frames in, over the photo that sees its ground nearest to a distance: the
// sand splash near its height, the divot in its flight with the scar behind it, the rough
// spray, the water splash in the pond; each changes pixels of its rectangle.
TEST_P(InstalledDivotTest, TheEffectsShowInTheCoursePhotos) {
  ASSERT_EQ(DivDivotsOn(), 1) << "the installation's divot01.grp";
  ASSERT_EQ(DivSplashesOn(), 1);
  const struct {
    const char* name;
    bool (*kind)(u16 code);
    f64 metres;
    void (*launch)(const i32 at[3]);
    u16 slot;
    u32 frames, changed;
  } scenes[] = {
      {"sand", Sand, 15, [](const i32 at[3]) { DivLaunchSplash(2, 60, at); }, 0, 6, 20},
      {"divot", Fairway, 6,
       [](const i32 at[3]) { DivLaunchDivot(-1, 1, 0, CLB_7I, 0.9f, 0.3f, at); }, 0, 6, 3},
      {"rough", Rough, 10, [](const i32 at[3]) { DivLaunchSplash(3, 100, at); }, 0, 4, 10},
      {"water", Water, 20, [](const i32 at[3]) { DivLaunchSplash(1, 100, at); }, 2, 5, 40},
  };
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.name);
    i32 at[3];
    ASSERT_TRUE(ShowPhotoOf(scene.kind, scene.metres, at));
    OvlBeginShot();
    scene.launch(at);
    const DIV_EFFECT* e = DivGetEffect(scene.slot);
    ASSERT_TRUE(e->active);
    const u32 ticks = static_cast<u32>(e->ticks_per_frame);
    for (u32 frame = 0; frame < scene.frames; ++frame) DivSetFrameTime(frame * ticks);
    EXPECT_GT(Dump(scene.name, scene.frames * ticks, scene.slot), scene.changed);
    OvlEndShot();
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, InstalledDivotTest, testing::Values(15u, 16u));
}  // namespace
