/*
 * Serves a club, 32 attributes and a putting scale from static values to the feedback bar's
 * provider and the swing catalogue's attribute hook. The setters change those values in place, so
 * the next hook call sees them without a new install. Install comes first, because it resets what
 * the setters stored.
 */
#include "fake_player.h"

#include <cstring>

#include "gfx/toolkit/feedback.h"
#include "swing/catalogue.h"
#include "swing/distances.h"

namespace {
u8 fake_club = 0;
u16 fake_attributes[32] = {};

u8 FakeClub() { return fake_club; }
u16 FakeAttribute(u16 attribute, u16) { return attribute < 32 ? fake_attributes[attribute] : 0; }
// Attribute 8 is read as signed: 0xFFFF counts as -1 and gives 1, as 0 does, while 5 gives 0.
u16 FakeScratchOrBetter() { return static_cast<i16>(fake_attributes[8]) <= 0 ? 1 : 0; }

bool fake_scale_given = false;
f32 fake_scale_step = 0;
u16 fake_scale_positions[19];
void FakePuttScale(f32* step, u16 out[19]) {
  if (!fake_scale_given) return ClbPuttScale(step, out);
  *step = fake_scale_step;
  std::memcpy(out, fake_scale_positions, sizeof fake_scale_positions);
}
}  // namespace

void FakePlayerInstall() {
  fake_club = 0;
  for (u16& a : fake_attributes) a = 0;
  fake_scale_given = false;
  static const FBB_PROVIDER provider = {FakeClub, FakeAttribute, FakeScratchOrBetter,
                                        FakePuttScale};
  WinSetFeedbackProvider(&provider);
  SwgSetAttributeHook(FakeAttribute);
}
void FakePlayerSetClub(u8 club) { fake_club = club; }
void FakePlayerSetAttribute(u16 attribute, u16 value) {
  if (attribute < 32) fake_attributes[attribute] = value;
}
void FakePlayerSetPuttScale(const f32* step, const u16* positions) {
  fake_scale_given = step && positions;
  if (!fake_scale_given) return;
  fake_scale_step = *step;
  std::memcpy(fake_scale_positions, positions, sizeof fake_scale_positions);
}
