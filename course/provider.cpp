#include "course/provider.h"

namespace {
PRV_PLAYER_PROVIDER prv_player{};
}  // namespace

void PrvSetPlayerProvider(const PRV_PLAYER_PROVIDER* provider) {
  prv_player = provider ? *provider : PRV_PLAYER_PROVIDER{};
}
const PRV_PLAYER_PROVIDER* PrvPlayer() { return &prv_player; }

void PrvBallPosition(i32 out[3]) {
  if (prv_player.ball_position)
    prv_player.ball_position(out);
  else
    out[0] = out[1] = out[2] = 0;
}
u8 PrvClub() { return prv_player.club ? prv_player.club() : 0; }
u16 PrvIsLeftHanded() { return prv_player.is_left_handed ? prv_player.is_left_handed() : 0; }
u16 PrvIsRecorded() { return prv_player.is_recorded ? prv_player.is_recorded() : 0; }
u8 PrvStanceSwing() { return prv_player.stance_swing ? prv_player.stance_swing() : 0; }
void PrvSetFact(i32 id, i32 value) {
  if (prv_player.set_fact) prv_player.set_fact(id, value);
}
void PrvAddToCounter(u16 steps) {
  if (prv_player.add_to_counter) prv_player.add_to_counter(steps);
}
