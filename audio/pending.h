// Pending services of the sound system: the music and ambient stream, which never plays yet.
#pragma once

#include "core/types.h"

u16 SndPlayStream(const char* name, u16 kind, u16 loop, u16 flag);
void SndStopStream();
// The stream's services the sound layer installs for SndServiceStreams and
// SndRefreshStreamVolumes (core/soundhook.h): with no stream they do nothing.
void SndStreamRefill();
void SndStreamRefreshVolumes();
