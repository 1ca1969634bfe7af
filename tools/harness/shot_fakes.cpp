/*
 * Feeds scripted shots through the swing's player provider: its callbacks read club, lie and
 * stance from one file-wide record and append facts and counter steps to it, so a caller can
 * change the returned record between shots without reinstalling anything.
 */
#include "tools/harness/shot_fakes.h"

#include "course/areas.h"
#include "course/materials.h"
#include "course/provider.h"
#include "swing/clubs.h"
#include "swing/lie.h"
#include "swing/mouse.h"

namespace {
SHOT_FAKES fakes;
}  // namespace

SHOT_FAKES& InstallShotFakes() {
  fakes = SHOT_FAKES{CLB_7I, LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_FAIRWAY, false, 0, {}, 0};
  // The swing's player: nothing else of the player is given.
  PRV_PLAYER_PROVIDER player = *PrvPlayer();
  player.attribute = nullptr;
  player.is_recorded = player.is_left_handed = nullptr;
  player.club = [] { return fakes.club; };
  player.set_fact = [](i32 id, i32 value) { fakes.facts.push_back({static_cast<u16>(id), value}); };
  player.ball_lie = [] { return fakes.lie; };
  player.stance_word = [] {
    u16 stance = fakes.stance;
    if (!fakes.stance_given)
      MouDefaultStance(&stance, fakes.club, static_cast<u8>(MouEffectGround(fakes.lie)));
    return stance;
  };
  player.add_to_counter = [](u16 steps) { fakes.counted += steps; };
  PrvSetPlayerProvider(&player);
  MouSetScreenHooks(nullptr);
  MouSetShotHooks(nullptr);
  return fakes;
}

bool DemoLastShotFact(u16 id, i32* value) {
  // Searched from the newest end, since a fact set twice has two entries; value is left untouched
  // when the id was not set.
  for (auto it = fakes.facts.rbegin(); it != fakes.facts.rend(); ++it)
    if (it->first == id) {
      *value = it->second;
      return true;
    }
  return false;
}
