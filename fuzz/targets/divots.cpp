// The course's divot and splash sprites "divot01.grp": loaded with both effects on, then each
// kind launched and drawn through a few frames.
#include "core/options.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/scene/divot.h"
#include "course/views.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8*, size_t) {
  // The root of C: is where the harness puts its files, so with this as the disc path the input is
  // found as course01/GENERAL/divot01.grp.
  PthSetPath(PTH_CD, "C:\\");
  CfgClearCourseInstalled(1);
  CrsSetCourseNumber(1);
  OptSetOption(OPT_DIVOTS, 1);
  OptSetOption(OPT_SPLASHES, 1);
  // Success is 1 here, not 0; a picture file that fails to load ends the run before anything is
  // launched.
  if (DivInit() != 1) return;
  CamSetViewport(640, 480, 0, 0, 0);
  const CAMERA_VIEW level{0, 0, 0, 0, 16384, 0, 16384, 640, 640};
  CamSetView(&level, 0);
  // Positions are 16.16 fixed point, so these lie 3 and 40 units from the camera at the origin,
  // along negative z.
  const i32 near[3] = {0, 0, -3 * 65536}, far[3] = {0, 0, -40 * 65536};
  OvlBeginShot();
  for (const i32* at : {near, far}) {
    for (i32 kind : {1, 2, 3, 5}) {
      DivLaunchSplash(kind, 100, at);
      for (u32 t = 0; t < 8; ++t) {
        // Time is set, not added: the eight steps run from 0 to 2100000.
        DivSetFrameTime(t * 300000);
        DivOverlayAddSprites();
        for (u16 slot = 0; slot < DIV_SLOTS; ++slot) {
          DIV_EFFECT* e = DivGetEffect(slot);
          // A slot may be idle or hold no image yet, and only a sprite with both is drawn.
          if (e->active && e->sprite.image) DivDrawEffect(&e->sprite);
        }
      }
      DivEndAll();
    }
  }
  OvlEndShot();
  DivStopAll();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_SCREEN, "course01/GENERAL/divot01.grp", data, size, Body);
}
