// The sound device and the sound buffers the program plays through it, mixed in software.
//
// The device is opened at one fixed output format: stereo signed 16-bit at the device rate
// (VERDANT_AUDIO_RATE, 44100 Hz by default). Buffers hold 16-bit mono samples (host byte
// order) at a rate of their own and are resampled to the device rate as they are mixed.
//
// Two devices: the SDL backend plays through SDL's audio (SDL_AUDIODRIVER is honoured) by
// queueing mixed audio a lead (VERDANT_AUDIO_LEAD, 50 ms by default) ahead of what is heard;
// the virtual device uses no SDL, renders into memory, and its clock is the platform clock.
// Headless runs and runs on the virtual clock use the virtual device, the others the SDL
// backend; VERDANT_AUDIO=sdl|virtual overrides the choice.
//
// Everything runs on the program's thread: mixing happens only inside the calls below (the
// pump, and every call that plays, stops, changes or asks about a buffer, which first bring
// the mix up to the device clock), never in a callback.
#pragma once

#include <vector>

#include "platform/types.h"

// Results: 0, or the error value of the failed step: the numbers the sound layer's warning box
// shows.
enum : u32 {
  PLT_AUDIO_OK = 0,
  PLT_AUDIO_ERR_INVALID_CALL = 0x88780032,   // not in this state (no device, not locked)
  PLT_AUDIO_ERR_BAD_FORMAT = 0x88780064,     // size, rate, channels or bits refused
  PLT_AUDIO_ERR_NO_DRIVER = 0x88780078,      // no device could be opened
  PLT_AUDIO_ERR_ALREADY_OPEN = 0x88780082,   // the device is open already
  PLT_AUDIO_ERR_INVALID_PARAM = 0x80070057,  // no such buffer, or a range outside it
  PLT_AUDIO_ERR_OUT_OF_MEMORY = 0x8007000E,  // a buffer could not be made
  PLT_AUDIO_ERR_UNDETERMINED = 0x80004005,
};

enum : u32 { PLT_AUDIO_DEVICE_VIRTUAL = 1, PLT_AUDIO_DEVICE_SDL = 2 };

// Opens the device chosen by the settings (read at every open). The SDL backend fails with
// PLT_AUDIO_ERR_NO_DRIVER when SDL has no device to open.
u32 PltAudioOpen();
// Releases every buffer and closes the device. With VERDANT_AUDIO_CAPTURE set the capture
// is written to that WAV file now (also at process exit while the device is open).
void PltAudioClose();
bool PltAudioIsOpen();
// PLT_AUDIO_DEVICE_*, 0 when closed.
u32 PltAudioDeviceKind();
u32 PltAudioDeviceRate();
// Frames the SDL backend queues ahead of the device clock; 0 on the virtual device.
u32 PltAudioLeadFrames();

// Exclusive use of the device for the window: nothing to do, it succeeds.
u32 PltAudioSetCooperation(u32 window);

// The primary format (rate 100..100000 Hz, 1 or 2 channels, 8 or 16 bits) is recorded and
// changes nothing but whether pan is heard: with one channel every buffer goes to both
// device channels alike; with two the pan rule applies. Mono 16-bit at the device rate, not
// playing, after the open.
u32 PltAudioSetPrimaryFormat(u32 rate, u32 channels, u32 bits);
// Records that the primary plays (looping).
u32 PltAudioPlayPrimary();
struct PLT_AUDIO_PRIMARY {
  u32 rate, channels, bits;
  bool playing;
};
PLT_AUDIO_PRIMARY PltAudioGetPrimary();

// Buffers. A new buffer holds `bytes` (even, 2 .. 16 MB) of silence and plays at `rate`
// (100..100000 Hz), from offset 0, at full volume and centred; *buffer is its handle (0 on
// failure). Handles are never reused.
u32 PltAudioCreateBuffer(u32 bytes, u32 rate, u32* buffer);
u32 PltAudioRelease(u32 buffer);
// Live buffers (tests).
u32 PltAudioBufferCount();

// A lock gives the buffer's memory from `offset` on: one region, or two when the range runs
// past the end (the second from offset 0); their sizes sum to `bytes`. Refused for a range
// larger than the buffer, an offset not below its size, or a buffer locked already. The
// mixer goes on reading the memory as it stands.
struct PLT_AUDIO_LOCK {
  u8* first;
  u32 first_bytes;
  u8* second;  // null when the range fits
  u32 second_bytes;
};
u32 PltAudioLock(u32 buffer, u32 offset, u32 bytes, PLT_AUDIO_LOCK* lock);
// Takes back the regions of the buffer's lock (refused for others).
u32 PltAudioUnlock(u32 buffer, const PLT_AUDIO_LOCK* lock);

// The byte the mixer reads next: even, below the size.
u32 PltAudioSetPosition(u32 buffer, u32 offset);
// Plays from the current position, once or looping. Played once, a buffer stops by itself
// at its end, where its play cursor then stays. Stop keeps the position.
u32 PltAudioPlay(u32 buffer, bool looping);
u32 PltAudioStop(u32 buffer);
enum : u32 { PLT_AUDIO_STATUS_PLAYING = 1, PLT_AUDIO_STATUS_LOOPING = 2 };
u32 PltAudioGetStatus(u32 buffer, u32* status);
// The play cursor is the byte the mixer reads next (on the SDL backend at most one lead
// ahead of what is heard); the write cursor, the first byte that may still change, is the
// same byte. Both are even.
u32 PltAudioGetCursors(u32 buffer, u32* play, u32* write);

// Volume in hundredths of a decibel, clamped to -10000..0: gain 10^(volume / 2000); 0 passes
// samples unchanged, -10000 is silence.
u32 PltAudioSetVolume(u32 buffer, i32 volume);
// Pan, clamped to -10000..10000: a positive pan takes pan / 100 dB off the left channel, a
// negative one -pan / 100 dB off the right.
u32 PltAudioSetPan(u32 buffer, i32 pan);
// The playback rate, 100..100000 Hz: the play cursor moves 2 x frequency bytes a second.
u32 PltAudioSetFrequency(u32 buffer, u32 frequency);
struct PLT_AUDIO_BUFFER_INFO {
  u32 bytes;
  u32 frequency;
  i32 volume;
  i32 pan;
};
u32 PltAudioGetBufferInfo(u32 buffer, PLT_AUDIO_BUFFER_INFO* info);

// Mixes up to the device clock plus the lead and queues it; the sound poll runs it.
void PltAudioPump();
// Frames since the open, after bringing the mix up to it. Virtual device: the platform
// clock's milliseconds since the open x rate / 1000. SDL backend: the frames handed to SDL
// less those still queued, plus the frames the queue lay empty while nobody pumped (measured
// on the platform clock), through which every playing buffer moved on unheard, plus what the
// buffers gained on the device while the mix ran fast. When SDL falls more than a lead behind
// the platform clock all the same (its thread held up), what is queued plays on, nothing
// skipped, and the mix runs a hundredth fast (the buffers move on faster than the device
// plays) until the device is within half a lead again; only more than four leads behind do
// the buffers jump ahead to the platform clock unheard. So the two clocks stay within four
// leads.
u64 PltAudioDeviceClock();

// The capture: every frame mixed while it is kept (left and right interleaved), silence for
// frames nobody heard. Kept when a test asks or VERDANT_AUDIO_CAPTURE names a file; without
// it nothing is kept. Emptied at the open.
void PltAudioKeepCapture(bool keep);
const std::vector<i16>& PltAudioCaptured();
// Writes the capture as a 16-bit stereo WAV file at the device rate (host path).
bool PltAudioWriteCapture(const char* path);

// Tests: make steps fail (PltAudioSetFaults({}) lets every step succeed again).
struct PLT_AUDIO_FORMAT {
  u32 bits;
  u32 rate;  // 0: every rate
};
struct PLT_AUDIO_FAULTS {
  bool open = false;         // the device does not open
  bool cooperation = false;  // the cooperative level is refused
  u32 failed_creations = 0;  // so many of the next buffer creations fail
  u32 lock_error = 0;        // every lock fails with this value (0: none)
  u32 play_error = 0;        // every play fails with this value (0: none)
  std::vector<PLT_AUDIO_FORMAT> refused_primaries;
};
void PltAudioSetFaults(const PLT_AUDIO_FAULTS& faults);

// Back to the state at process start (for tests): closed, no faults, no capture kept.
void PltResetAudio();
