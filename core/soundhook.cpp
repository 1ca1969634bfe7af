/*
 * Keeps a copy of one table of sound callbacks and forwards each call through it; a null callback
 * makes the call do nothing, or answer 0 where a result is due.
 */
#include "core/soundhook.h"

namespace {
SND_SERVICES snd_services = {};
}  // namespace

void SndInstallServices(const SND_SERVICES* services) {
  snd_services = services ? *services : SND_SERVICES{};
}
SND_SERVICES SndGetServices() { return snd_services; }

void SndPoll() {
  if (snd_services.poll) snd_services.poll();
}

void SndServiceStreams() {
  if (snd_services.service_streams) snd_services.service_streams();
}

u16 SndIsAvailable() { return snd_services.is_available ? snd_services.is_available() : 0; }

void SndRefreshStreamVolumes() {
  if (snd_services.refresh_stream_volumes) snd_services.refresh_stream_volumes();
}
