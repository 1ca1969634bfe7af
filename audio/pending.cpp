// Pending sound services (see pending.h): no stream ever plays.
#include "audio/pending.h"

#include "core/error.h"

u16 SndPlayStream(const char* name, u16 kind, u16 loop, u16 flag) {
  (void)name;
  (void)kind;
  (void)loop;
  (void)flag;
  return EC_SOUND_NOT_INIT;
}
void SndStopStream() {}
void SndStreamRefill() {}
void SndStreamRefreshVolumes() {}
