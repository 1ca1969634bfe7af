// The player's shot as the swing harness gives it: club, lie and stance, with the facts and the
// commentary's counter recorded.
#pragma once

#include <utility>
#include <vector>

#include "core/types.h"

struct SHOT_FAKES {
  u8 club;
  u16 lie;
  bool stance_given;  // false: the default stance of the club on the lie, with stance's chip bit
  u16 stance;
  std::vector<std::pair<u16, i32>> facts;
  u32 counted;
};
// Installs the player's and the shot's hooks over a fresh record: the 7 iron on the fairway.
SHOT_FAKES& InstallShotFakes();
// The last value given to a fact; false when none was.
bool DemoLastShotFact(u16 id, i32* value);
