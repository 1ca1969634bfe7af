#include "tools/harness/shot_fakes.h"

#include "course/areas.h"
#include "course/materials.h"
#include "swing/clubs.h"
#include "swing/lie.h"
#include "swing/mouse.h"

namespace {
SHOT_FAKES fakes;
}  // namespace

SHOT_FAKES& InstallShotFakes() {
  fakes = SHOT_FAKES{CLB_7I, LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_FAIRWAY, false, 0, {}, 0};
  MOU_PLAYER_HOOKS player{};
  player.club = [] { return fakes.club; };
  player.set_fact = [](u16 id, i32 value) { fakes.facts.push_back({id, value}); };
  MouSetPlayerHooks(&player);
  MOU_SHOT_HOOKS shot{};
  shot.ball_lie = [] { return fakes.lie; };
  shot.stance_word = [] {
    u16 stance = fakes.stance;
    if (!fakes.stance_given)
      MouDefaultStance(&stance, fakes.club, static_cast<u8>(MouEffectGround(fakes.lie)));
    return stance;
  };
  shot.add_to_counter = [](u16 steps) { fakes.counted += steps; };
  MouSetShotHooks(&shot);
  return fakes;
}

bool DemoLastShotFact(u16 id, i32* value) {
  for (auto it = fakes.facts.rbegin(); it != fakes.facts.rend(); ++it)
    if (it->first == id) {
      *value = it->second;
      return true;
    }
  return false;
}
