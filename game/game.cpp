// Game start-up, shutdown and the game-flow state (see game.h).
#include "game/game.h"

#include <cstdio>

#include "core/memory.h"
#include "core/playmode.h"
#include "core/seam.h"
#include "core/settings.h"
#include "core/soundhook.h"
#include "course/scene/ballview.h"
#include "course/scene/flag.h"
#include "course/scene/photo.h"
#include "course/scene/placement.h"
#include "course/scene/plan.h"
#include "course/sky.h"
#include "game/halloffame.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/savedrounds.h"
#include "game/shotfiles.h"
#include "game/shotfiles.h"
#include "game/startup_seam.h"
#include "gfx/screen.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "swing/animation.h"
#include "swing/catalogue.h"

namespace {
const u32 GAM_CDROM_SPEED = 10;
const u16 GAM_CLIP_TIME_SCALE = 13;

// Filled by position: the order here must stay that of the struct's members.
const GAM_STARTUP_SERVICES gam_real_services = {
    WinRegisterClass,  ScrIsPageFlipping, SvrCreateSaveFolders, FlgInit,     BspLoadBallSprite,
    MemAllocateMemory, MemFreeMemory,     PhoForgetImage,       PhoFreeCache};

struct GAM_MATCH_PLAYER {
  u16 kind;
  i16 number;
};

// Starts as a copy of the real services, so GamInit works without any call to
// GamSetStartupServices.
GAM_STARTUP_SERVICES gam_services = gam_real_services;
GAM_SCREEN_HOOKS gam_screen_hooks{};

u16 gam_started = 0, gam_shut_down = 0;
u16 gam_page_flipping = 0, gam_bytes_per_pixel = 0;
GAM_MATCH_PLAYER gam_match_players[GAM_MATCH_PLAYERS];
u16 gam_after_shot_mode = 0, gam_announce = 1;
u16 gam_options_box_open = 0, gam_right_click_mode = 0, gam_right_click_toggle = 0;
u16 gam_aim_dragging = 0, gam_aim_marker_x = 0;

// The stream service of the steps that mark it, with the poll between every step.
void GamServiceStreams() {
  SndServiceStreams();
  SndPoll();
}

void GamCallIfSet(void (*hook)()) {
  if (hook) hook();
}
}  // namespace

void GamRegisterClasses() {
  for (u16 row = 0; row < GAM_CLASS_COUNT; ++row) {
    // The nested registrations run once, just before row 123: rows 0 to 122 come ahead of them and
    // the last 12 rows, 123 to 134, after them.
    if (row == GAM_CLASSES_BEFORE_NESTED) {
      GamCallIfSet(gam_screen_hooks.register_lesson_classes);
      HofRegisterClasses();
      GamCallIfSet(gam_screen_hooks.register_install_classes);
      PlnRegisterClass();
    }
    const GAM_CLASS_ENTRY entry = GamGetClassEntry(row);
    gam_services.register_class(entry.id, entry.data_bytes, entry.procedure);
  }
}

u16 GamIsPageFlipping() { return gam_page_flipping; }
u16 GamGetBytesPerPixel() { return gam_bytes_per_pixel; }

void GamSetStartupServices(const GAM_STARTUP_SERVICES* services) {
  gam_services = SemWithReal(services, gam_real_services);
}
void GamSetScreenHooks(const GAM_SCREEN_HOOKS* hooks) {
  // The table is copied, so the caller's need not outlive the call; null empties every hook.
  gam_screen_hooks = hooks ? *hooks : GAM_SCREEN_HOOKS{};
}

// Every step that gives a status ends the start-up at once when it is not 0. Since gam_started is
// set only at the very end, a GamShutdown after a failed start frees nothing.
u16 GamInit() {
  if (u16 status = WinStartup()) return status;
  SndPoll();
  WinCreateRootWindow(GAM_ROOT_CHILD_SLOTS);
  SndPoll();
  GamRegisterClasses();
  SndPoll();
  gam_page_flipping = gam_services.is_page_flipping();
  // Asked only while it is 0; a value already known stays until GamResetModule clears it.
  if (gam_bytes_per_pixel == 0) gam_bytes_per_pixel = ScrGetBytesPerPixel();
  SndPoll();
  if (u16 status = gam_services.create_save_folders()) return status;
  SndPoll();
  if (u16 status = gam_services.flag_init()) return status;
  GamServiceStreams();
  if (gam_screen_hooks.build_intro)
    if (u16 status = gam_screen_hooks.build_intro()) return status;
  GamServiceStreams();
  PhoInitCache();
  GamServiceStreams();
  CfgSetCDROMSpeed(GAM_CDROM_SPEED);
  std::fflush(nullptr);
  GamServiceStreams();
  if (u16 status = gam_services.load_ball_sprite()) return status;
  SndPoll();
  // Takes the page flipping answer stored above, so it must stay behind that step.
  GamAllocateBallBlocks(gam_page_flipping, gam_services.allocate);
  SndPoll();
  CldInit();
  SndPoll();
  SvrDeleteTempFiles();
  GamServiceStreams();
  gam_started = 1;
  return 0;
}

void GamShutdown() {
  // Stands before the guard below: the current screen is cleared even when there is nothing to
  // shut down.
  if (gam_screen_hooks.set_current_screen)
    gam_screen_hooks.set_current_screen(0);
  else
    MnuSetCurrentScreen(0);
  // GamInit leaves gam_shut_down alone, so the rest runs once until GamResetModule clears the
  // flag.
  if (gam_shut_down || !gam_started) return;
  GamFreeBallBlocks(gam_services.free);
  PlrShutdown();
  SvrFreeRoundIndex();
  FlgFree();
  CldFree();
  // The game screen's picture belongs to its window: the cache must not free it as well.
  MEMHANDLE screen_pixels = 0;
  // The handle has to be read here, while the window still exists: destroying the root takes the
  // game screen with it. It stays 0 without a game screen or without a picture in it.
  if (WinIsWindowIDInUse(WID_GAMESCREEN)) {
    const u16 screen = WinGetWinHandleFromWindowID(WID_GAMESCREEN);
    if (WinGetDataHandle(screen)) WinGetBitmapPixels(screen, &screen_pixels);
  }
  u16 root = WIN_ROOT;
  WinDestroyWindow(&root);
  // Must come before free_cache, which would otherwise free the window's picture a second time.
  gam_services.forget_image(screen_pixels);
  gam_services.free_cache();
  gam_shut_down = 1;
  gam_started = 0;
}

// An index of 4 or more gives 0, the same value as GAM_PLAYER_RECORDED, so the caller has to keep
// to the four slots.
u16 GamGetMatchPlayerKind(u16 i) { return i < GAM_MATCH_PLAYERS ? gam_match_players[i].kind : 0; }
i16 GamGetMatchPlayerRound(u16 i) {
  return i < GAM_MATCH_PLAYERS ? gam_match_players[i].number : i16{0};
}
void GamSetMatchPlayer(u16 i, u16 kind, i16 number) {
  if (i < GAM_MATCH_PLAYERS) gam_match_players[i] = {kind, number};
}
u16 GamGetAfterShotMode() { return gam_after_shot_mode; }
u16 GamIsNextShotMode() { return gam_after_shot_mode == 1; }
void GamSetAfterShotMode(u16 mode) {
  gam_after_shot_mode = mode;
  gam_announce = 1;
}
u16 GamGetAnnounceFlag() { return gam_announce; }
void GamSetAnnounceFlag(u16 flag) { gam_announce = flag; }
// This flag is kept in the play mode module, not here, which is why GamResetModule clears it
// through PmdSetReplay.
u16 GamIsSavedShotReplay() { return PmdGet()->replay; }
void GamSetSavedShotReplay(u16 replay) { PmdSetReplay(replay); }
u16 GamIsOptionsBoxOpen() { return gam_options_box_open; }
void GamSetOptionsBoxOpen(u16 open) { gam_options_box_open = open; }
u16 GamGetRightClickMode() { return gam_right_click_mode; }
void GamSetRightClickMode(u16 mode) { gam_right_click_mode = mode; }
u16 GamGetRightClickToggle() { return gam_right_click_toggle; }
void GamSetRightClickToggle(u16 toggle) { gam_right_click_toggle = toggle; }
u16 GamIsAimDragging() { return gam_aim_dragging; }
void GamSetAimDragging(u16 dragging) { gam_aim_dragging = dragging; }
void GamEndAimDragging() {
  const u16 was_dragging = gam_aim_dragging;
  gam_aim_dragging = 0;
  if (was_dragging) ScrShowCursor();
}
u16 GamGetAimMarkerX() { return gam_aim_marker_x; }
void GamSetAimMarkerX(u16 x) { gam_aim_marker_x = x; }

// Extra clips are numbered on from the catalogue: with 40 swings, n = 2 reads clip 42. A duration
// of 100 gives 1300. The product is cut to 16 bits, so durations up to 5041 (65533) fit.
u16 GamGetExtraClipTime(u16 n, u16* out) {
  *out = static_cast<u16>(AnmReadClipDuration(u32{SwgGetSwingCount()} + n) * GAM_CLIP_TIME_SCALE);
  return 0;
}

// Only sets variables: nothing allocated by GamInit is released here, that is GamShutdown's work
// and has to come first.
void GamResetModule() {
  gam_started = gam_shut_down = 0;
  gam_page_flipping = gam_bytes_per_pixel = 0;
  for (GAM_MATCH_PLAYER& player : gam_match_players) player = {};
  gam_after_shot_mode = 0;
  gam_announce = 1;
  PmdSetReplay(0);
  gam_options_box_open = 0;
  gam_right_click_mode = gam_right_click_toggle = 0;
  gam_aim_dragging = gam_aim_marker_x = 0;
  gam_services = gam_real_services;
  gam_screen_hooks = {};
  GamResetClassHooks();
}
