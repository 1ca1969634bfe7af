#include "fake_player.h"

#include "gfx/toolkit/feedback.h"
#include "swing/catalogue.h"
#include "swing/pending.h"

namespace {
u8 fake_club = 0;
u16 fake_attributes[32] = {};

u8 FakeClub() { return fake_club; }
u16 FakeAttribute(u16 attribute, u16) { return attribute < 32 ? fake_attributes[attribute] : 0; }
u16 FakeScratchOrBetter() { return static_cast<i16>(fake_attributes[8]) <= 0 ? 1 : 0; }
}  // namespace

void FakePlayerInstall() {
  fake_club = 0;
  for (u16& a : fake_attributes) a = 0;
  static const FBB_PROVIDER provider = {FakeClub, FakeAttribute, FakeScratchOrBetter, ClbPuttScale};
  WinSetFeedbackProvider(&provider);
  SwgSetAttributeHook(FakeAttribute);
}
void FakePlayerSetClub(u8 club) { fake_club = club; }
void FakePlayerSetAttribute(u16 attribute, u16 value) {
  if (attribute < 32) fake_attributes[attribute] = value;
}
