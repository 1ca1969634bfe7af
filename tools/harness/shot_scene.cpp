// The demo hole on the pending game screen (see shot_scene.h).
#include "tools/harness/shot_scene.h"

#include "core/display.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/port.h"
#include "core/prefetch.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/flag.h"
#include "course/scene/loader.h"
#include "game/game.h"
#include "game/player.h"
#include "game/shotview.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/gamescreen.h"
#include "swing/animation.h"
#include "swing/clubs.h"
#include "swing/impact.h"
#include "swing/shot.h"
#include "tools/kit/formats/demo.h"

namespace {
// The photo now shown on the game screen; 0 before the scene starts and after it stops.
MEMHANDLE demo_scene_photo = 0;
const u16 DEMO_MEN_TEE = 1;

// The course's view of the current player's photo: photo 1 while there is no player.
u16 DemoScenePhotoNumber(u16* out) {
  *out = PlrGetPhotoNumber() ? PlrGetPhotoNumber() : 1;
  return 0;
}
}  // namespace

bool DemoStartShotScene(const std::string& installation, std::string* error) {
  // The drives are mapped first, since the settings and everything after them are read through
  // them.
  if (!DemoMapDrives({installation + "/verdant", installation + "/cd", true})) {
    *error = "the installation's drives cannot be mapped";
    return false;
  }
  CfgLoadSettings();
  if (PrtCreateMainWindow(nullptr) != 1 || DspInit(1, 0) != 1 || MemInit(17301504, 33554432) != 0 ||
      ScrInit() != 0 || GamInit() != 0) {
    *error = "the program does not start on the installation";
    return false;
  }
  PreInit();
  TerBuildSplineTable();
  // Static, so the address handed to CrsSetHooks stays valid after this function returns.
  static CRS_HOOKS hooks{};
  hooks.copy_photo_number = DemoScenePhotoNumber;
  CrsSetHooks(&hooks);
  PthSetPath(PTH_CD, "D:\\VERDANT\\");
  CrsSetCurrentCourse(1);
  CrsSetCurrentHole(1);
  BITMAP_INFO photo{};
  // The game screen is built before the hole is loaded, because its window has to exist to receive
  // the photo.
  if (PnlBuildGameScreen() != 0 || CrsLoadCurrentHole(&photo) != 0 || !photo.pixels ||
      WinSetBitmapInfo(WinGetWinHandleFromWindowID(WID_GAMESCREEN), &photo) != 0) {
    *error = "hole 1 does not load on the game screen";
    return false;
  }
  demo_scene_photo = photo.pixels;
  WinSendMessageByID(WID_GAMESCREEN, MSG_SHOW, 0, 0);
  WinSendMessageByID(WID_GOLFERSPRITE, MSG_HIDE, 0, 0);  // no golfer loaded yet
  DemoRedrawShotScene();
  return true;
}

// Window, stored handle and animation background all move to the same photo. On failure the stored
// handle and the background stay as they were.
bool DemoShowPlayerPhoto() {
  BITMAP_INFO photo{};
  if (CrsReloadStartPhoto(&photo) != 0 || !photo.pixels ||
      WinSetBitmapInfo(WinGetWinHandleFromWindowID(WID_GAMESCREEN), &photo) != 0)
    return false;
  demo_scene_photo = photo.pixels;
  AnmSetBackgroundImage(photo.pixels);
  DemoRedrawShotScene();
  return true;
}

void DemoRedrawShotScene() {
  // The flag is placed and shown before the redraw, so that the update which follows includes it
  // at its new place.
  FlgPlace();
  FlgShowIfVisible();
  WinRedrawAll();
  ScrUpdate();
}

MEMHANDLE DemoShotScenePhoto() { return demo_scene_photo; }

void DemoLaunchSceneDrive() {
  i32 tee[3];
  CrsGetTeePosition(tee, DEMO_MEN_TEE);
  // Launches from the tee without any swing, so the club table and ball start must be set before
  // the impact.
  PhyInitClubTable();
  PhySetBallStart(tee);
  PhyClubBallImpact(CLB_1W, 71.0 / 72, 0, 0, 0, 0);
  PhyAdjustLaunch(1.0, 0);
  PhySetInPlay(1);
  // The whole flight is computed here; the restart below then sets playback to its beginning.
  while (!PhySimulateShot(0)) {
  }
  PhyRestartPlayback();
}

void DemoStopShotScene() {
  GamShutdown();
  PreShutdown();
  // Cleared so that DemoShotScenePhoto does not return a handle from the closed scene.
  demo_scene_photo = 0;
}
