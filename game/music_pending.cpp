// Pending music and ambient sound (see music_pending.h).
#include "game/music_pending.h"

#include "audio/stream.h"
#include "game/flow_pending.h"

void GamStartMusic(u16 which) { (void)which; }
void GamStopMusic(u16 fade_speed) {
  (void)fade_speed;
  // There is no flag and no fade here: each call stops the stream at once, whichever code started
  // it.
  SndStopStream();
}
void GamFadeOutMusic(u16 fade_speed) { (void)fade_speed; }
void GamStartAmbient() {}
void GamStopAmbient() { ++GamFlowPendingTally()->ambient_stops; }
