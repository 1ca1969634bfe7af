// Pending services of the course world, until those modules exist.
#pragma once

#include "core/types.h"

// Tests: the divots and splashes forgotten.
void CrsPendingReset();

// Divots and splashes: none yet, so nothing is loaded for a course (0: effects off) and
// nothing is stopped or drawn; the last divot and splash launched are kept for tests. The
// divot's size follows the club and the depth of the strike.
u16 DivInit();
void DivStopAll();
struct DIV_PENDING_CALLS {
  u32 divots, splashes;
  f32 depth, power, direction;  // the last divot's
  u16 full, club;
  i32 kind, strength;  // the last splash's
  i32 position[3];     // of the last of either
};
void DivLaunchDivot(f32 depth, u16 full, u16 unused, u16 club, f32 power, f32 direction,
                    const i32 position[3]);
void DivLaunchSplash(i32 kind, i32 strength, const i32 position[3]);
i32 DivSizeForClub(u16 club, f32 depth, u16 full);
const DIV_PENDING_CALLS* DivPendingCalls();
// The effects as the overlays' client: nothing to allocate, free or add yet; tests put their
// own client in place (null: none).
void DivOverlayBeginShot();
void DivOverlayEndShot();
void DivOverlayAddSprites();
struct DIV_OVERLAY_FAKE {
  void (*begin_shot)();
  void (*end_shot)();
  void (*add_sprites)();
};
void DivPendingSetOverlayClient(const DIV_OVERLAY_FAKE* fake);
