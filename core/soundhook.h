// The sound system's services that the layers below it call: the keep-alive poll, the stream
// refill, whether sound is available and the volume refresh. The sound system installs its
// own when it starts; until then (and after it stops) each does what no sound system does.
#pragma once

#include "core/types.h"

struct SND_SERVICES {
  void (*poll)();
  void (*service_streams)();
  u16 (*is_available)();
  void (*refresh_stream_volumes)();
};
// The services to call; null (or a null member) for none.
void SndInstallServices(const SND_SERVICES* services);
// The services installed now (a test that watches the polls wraps them).
SND_SERVICES SndGetServices();

// Services pending sound work; harmless without a sound system.
void SndPoll();
// Refills the music and ambient stream.
void SndServiceStreams();
// 1 while the sound system runs; 0 without one.
u16 SndIsAvailable();
// Applies the volume levels of the system options to the playing streams.
void SndRefreshStreamVolumes();
