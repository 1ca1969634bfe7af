// The game's start-up and shutdown, the class registration of every screen, and the game-flow
// state that the play screen, the panels and the floors below share.
#pragma once

#include "core/types.h"
#include "gfx/toolkit/window.h"

enum : u16 {
  GAM_ROOT_CHILD_SLOTS = 4,
  GAM_MATCH_PLAYERS = 4,
  GAM_PLAYER_RECORDED = 0,
  GAM_PLAYER_HUMAN = 1,
};

u16 GamIsPageFlipping();
u16 GamGetBytesPerPixel();

// 0, or the status of the step that failed (the game main treats it as fatal).
u16 GamInit();
// Once after a successful GamInit; otherwise nothing.
void GamShutdown();

// What the front end gives the start-up and shutdown. Unset: the current screen is stored for
// MnuGetCurrentScreen, no intro plays, and the lessons and the install screens register nothing.
struct GAM_SCREEN_HOOKS {
  void (*set_current_screen)(u16 screen);
  u16 (*build_intro)();  // builds the intro and plays it to its end: 0 or a toolkit error
  void (*register_lesson_classes)();
  void (*register_install_classes)();
};
void GamSetScreenHooks(const GAM_SCREEN_HOOKS* hooks);  // null: unset
// The procedure the start-up registers for a class of the front end's screens and panels:
// 1 when the class is one of theirs, 0 (nothing kept) otherwise. Null: the pending procedure.
u16 GamSetScreenClassProc(u16 class_id, WINPROC procedure);
void GamResetClassHooks();  // every screen class back to its pending procedure
// The procedure of a screen class while its own is not installed: the base procedure its own
// builds on (WinBitmapProc for the intro's class 58), else WinDefWindowProc.
WINPROC GamPendingClassProc(u16 class_id);

// The class registration, in its fixed order, with the nested routines at their place.
void GamRegisterClasses();
// One row of the registration: the class, its per-window data bytes and the procedure that
// GamRegisterClasses gives it now.
struct GAM_CLASS_ENTRY {
  u16 id, data_bytes;
  WINPROC procedure;
};
enum : u16 { GAM_CLASS_COUNT = 135, GAM_CLASSES_BEFORE_NESTED = 123 };
GAM_CLASS_ENTRY GamGetClassEntry(u16 row);

// The game-flow state.
u16 GamGetMatchPlayerKind(u16 i);
i16 GamGetMatchPlayerRound(u16 i);  // the recorded player's round, or the human's file number
void GamSetMatchPlayer(u16 i, u16 kind, i16 number);
u16 GamGetAfterShotMode();
u16 GamIsNextShotMode();             // after-shot mode 1 only
void GamSetAfterShotMode(u16 mode);  // also sets the announce flag
u16 GamGetAnnounceFlag();
void GamSetAnnounceFlag(u16 flag);
u16 GamIsSavedShotReplay();
void GamSetSavedShotReplay(u16 replay);
u16 GamIsOptionsBoxOpen();
void GamSetOptionsBoxOpen(u16 open);
u16 GamGetRightClickMode();
void GamSetRightClickMode(u16 mode);
u16 GamGetRightClickToggle();
void GamSetRightClickToggle(u16 toggle);
u16 GamIsAimDragging();
void GamSetAimDragging(u16 dragging);
void GamEndAimDragging();  // turns the cursor back on only when a drag was in progress
u16 GamGetAimMarkerX();
void GamSetAimMarkerX(u16 x);
// The length of extra swing clip n (after the catalogue's swings) x 13 into out; 0.
u16 GamGetExtraClipTime(u16 n, u16* out);

// Not started, the flow state of program start, the real services and no screen hooks.
void GamResetModule();
