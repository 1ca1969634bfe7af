// Pending course services (see pending.h).
#include "course/pending.h"

#include "course/views.h"
#include "gfx/image.h"

namespace {
DIV_PENDING_CALLS div_calls;
DIV_OVERLAY_FAKE div_overlay_fake;

void DivKeepPosition(const i32 position[3]) {
  for (int i = 0; i < 3; ++i) div_calls.position[i] = position[i];
}
}  // namespace

void CrsPendingReset() {
  div_calls = DIV_PENDING_CALLS{};
  div_overlay_fake = DIV_OVERLAY_FAKE{};
}

u16 DivInit() { return 0; }
void DivStopAll() {}

void DivLaunchDivot(f32 depth, u16 full, u16 unused, u16 club, f32 power, f32 direction,
                    const i32 position[3]) {
  (void)unused;
  ++div_calls.divots;
  div_calls.depth = depth;
  div_calls.full = full;
  div_calls.club = club;
  div_calls.power = power;
  div_calls.direction = direction;
  DivKeepPosition(position);
}

void DivLaunchSplash(i32 kind, i32 strength, const i32 position[3]) {
  ++div_calls.splashes;
  div_calls.kind = kind;
  div_calls.strength = strength;
  DivKeepPosition(position);
}

i32 DivSizeForClub(u16 club, f32 depth, u16 full) {
  if (club >= 18) return 0;
  f64 g = -depth < 0 ? 0 : -depth > 1 ? 1 : -depth;
  const i32 c = club;
  const i32 base = c <= 6 ? 60 - 30 * c / 6 : c <= 14 ? 30 + 40 * (c - 7) / 7 : 80 + 10 * (c - 15);
  if (!full) g /= 4;
  return static_cast<i32>(base * g);
}

const DIV_PENDING_CALLS* DivPendingCalls() { return &div_calls; }

void DivOverlayBeginShot() {
  if (div_overlay_fake.begin_shot) div_overlay_fake.begin_shot();
}
void DivOverlayEndShot() {
  if (div_overlay_fake.end_shot) div_overlay_fake.end_shot();
}
void DivOverlayAddSprites() {
  if (div_overlay_fake.add_sprites) div_overlay_fake.add_sprites();
}
void DivPendingSetOverlayClient(const DIV_OVERLAY_FAKE* fake) {
  div_overlay_fake = fake ? *fake : DIV_OVERLAY_FAKE{};
}
