#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/platform.h"

namespace {
const u32 PLT_AUDIO_DEFAULT_RATE = 44100;
const u32 PLT_AUDIO_DEFAULT_LEAD_MS = 50;
// A late SDL device: more than a lead late, the buffers move on 1/100 faster than the device
// plays (a sixth of a semitone higher) until it is within half a lead again; more than four
// leads late, they jump ahead to the platform clock.
const u32 PLT_AUDIO_CATCH_UP = 100;
const u32 PLT_AUDIO_FAR_BEHIND_LEADS = 4;
const u32 PLT_AUDIO_MIN_BUFFER_RATE = 100;
const u32 PLT_AUDIO_MAX_BUFFER_RATE = 100000;
const u32 PLT_AUDIO_MAX_BUFFER_BYTES = 16u << 20;
const i32 PLT_AUDIO_SILENT = -10000;
const u32 PLT_AUDIO_CHUNK = 1024;      // frames mixed at a time
const u32 PLT_AUDIO_GAIN_ONE = 65536;  // gains in 16.16 fixed point

struct PLT_AUDIO_BUFFER {
  std::vector<i16> samples;
  u32 frequency = 0;
  i32 volume = 0;
  i32 pan = 0;
  u64 position = 0;  // in samples, 32.32 fixed point
  bool playing = false;
  bool looping = false;
  bool locked = false;
  PLT_AUDIO_LOCK lock = {};
};

struct PLT_AUDIO_DEVICE {
  u32 kind = 0;  // PLT_AUDIO_DEVICE_*, 0 closed
  u32 rate = 0;
  u32 lead = 0;  // frames
  SDL_AudioDeviceID sdl = 0;
  u64 mixed = 0;             // frames mixed (or passed unheard) since the open: the mix position
  u32 last_ms = 0;           // platform clock at the last pump (at the open before the first)
  u64 elapsed_ms = 0;        // platform milliseconds since the open
  u64 last_queued = 0;       // SDL backend: frames queued just after the last pump
  bool catching_up = false;  // SDL backend: the buffers move on faster than the device plays
  u64 fast_frames = 0;       // frames mixed so: the buffers moved 1/PLT_AUDIO_CATCH_UP more
  PLT_AUDIO_PRIMARY primary = {};
  std::string capture_file;
};

PLT_AUDIO_DEVICE plt_audio;
std::map<u32, PLT_AUDIO_BUFFER> plt_audio_buffers;
u32 plt_audio_last_handle = 0;
PLT_AUDIO_FAULTS plt_audio_faults;
bool plt_audio_keep_capture = false;
std::vector<i16> plt_audio_capture;
bool plt_audio_exit_registered = false;

// A whole-number setting within [low, high], else the default.
u32 PltAudioSetting(const char* name, u32 fallback, u32 low, u32 high) {
  const char* setting = std::getenv(name);
  if (!setting || !*setting) return fallback;
  errno = 0;
  char* end = nullptr;
  unsigned long value = std::strtoul(setting, &end, 10);
  if (errno != 0 || *end != 0 || value < low || value > high) {
    std::fprintf(stderr, "The Verdant: %s=%s is not used (%u..%u).\n", name, setting, low, high);
    return fallback;
  }
  return static_cast<u32>(value);
}

u32 PltAudioChosenKind() {
  const char* setting = std::getenv("VERDANT_AUDIO");
  if (setting && std::string_view(setting) == "sdl") return PLT_AUDIO_DEVICE_SDL;
  if (setting && std::string_view(setting) == "virtual") return PLT_AUDIO_DEVICE_VIRTUAL;
  if (setting && *setting)
    std::fprintf(stderr, "The Verdant: VERDANT_AUDIO=%s is not used (sdl or virtual).\n", setting);
  return PltIsHeadless() || PltClockIsVirtual() ? PLT_AUDIO_DEVICE_VIRTUAL : PLT_AUDIO_DEVICE_SDL;
}

bool PltAudioOpenSdl() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C must still end the program
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "The Verdant: no sound (%s).\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want = {};
  want.freq = static_cast<int>(plt_audio.rate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  // SDL takes 10 ms off its queue at a time: the lead is several of those.
  want.samples = static_cast<u16>(plt_audio.rate / 100);
  want.callback = nullptr;  // the program queues its audio itself
  SDL_AudioSpec have;
  plt_audio.sdl = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!plt_audio.sdl) {
    std::fprintf(stderr, "The Verdant: no sound device (%s).\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(plt_audio.sdl, 0);
  return true;
}

PLT_AUDIO_BUFFER* PltAudioBuffer(u32 buffer) {
  if (!plt_audio.kind) return nullptr;
  auto found = plt_audio_buffers.find(buffer);
  return found == plt_audio_buffers.end() ? nullptr : &found->second;
}

u64 PltAudioEnd(const PLT_AUDIO_BUFFER& b) { return static_cast<u64>(b.samples.size()) << 32; }

u64 PltAudioStep(const PLT_AUDIO_BUFFER& b) {
  return (static_cast<u64>(b.frequency) << 32) / plt_audio.rate;
}

// A gain in 16.16 for an attenuation in hundredths of a decibel.
i64 PltAudioGain(i32 attenuation) {
  if (attenuation >= 0) return PLT_AUDIO_GAIN_ONE;
  if (attenuation <= PLT_AUDIO_SILENT) return 0;
  return std::lround(std::pow(10.0, attenuation / 2000.0) * PLT_AUDIO_GAIN_ONE);
}

// Moves a playing buffer's position on by `distance`, stopping or wrapping at its end.
void PltAudioMove(PLT_AUDIO_BUFFER* b, u64 distance) {
  u64 end = PltAudioEnd(*b);
  b->position += distance;
  if (b->position < end) return;
  if (b->looping) {
    b->position %= end;
  } else {
    b->position = end;
    b->playing = false;
  }
}

// Every playing buffer moves on through `frames` frames that nobody hears.
void PltAudioSkip(u64 frames) {
  // In pieces, so that frames x step stays far inside 64 bits.
  const u64 piece = 1u << 24;
  for (auto& [handle, b] : plt_audio_buffers) {
    (void)handle;
    u64 step = PltAudioStep(b);
    for (u64 left = frames; left && b.playing; left -= std::min(left, piece))
      PltAudioMove(&b, std::min(left, piece) * step);
  }
}

// Mixes `frames` (at most one chunk) frames of every playing buffer into `out`, left and
// right interleaved: linear interpolation between neighbouring samples, the gains of the
// volume and (with a stereo primary) the pan, summed and saturated.
void PltAudioMix(u32 frames, i16* out) {
  static i32 sum[2 * PLT_AUDIO_CHUNK];
  std::fill(sum, sum + 2 * frames, 0);
  bool stereo = plt_audio.primary.channels == 2;
  for (auto& [handle, b] : plt_audio_buffers) {
    (void)handle;
    if (!b.playing) continue;
    i64 left = PltAudioGain(stereo ? b.volume - std::max(b.pan, 0) : b.volume);
    i64 right = PltAudioGain(stereo ? b.volume + std::min(b.pan, 0) : b.volume);
    u64 step = PltAudioStep(b);
    if (plt_audio.catching_up) step += step / PLT_AUDIO_CATCH_UP;
    const i16* s = b.samples.data();
    u64 count = b.samples.size();
    for (u32 f = 0; f < frames && b.playing; ++f) {
      u64 i = b.position >> 32;
      i64 here = s[i];
      i64 next = i + 1 < count ? s[i + 1] : b.looping ? s[0] : here;
      i64 value = here + (((next - here) * static_cast<i64>(b.position & 0xFFFFFFFFu)) >> 32);
      sum[2 * f] += static_cast<i32>((value * left + 32768) >> 16);
      sum[2 * f + 1] += static_cast<i32>((value * right + 32768) >> 16);
      PltAudioMove(&b, step);
    }
  }
  for (u32 i = 0; i < 2 * frames; ++i) out[i] = static_cast<i16>(std::clamp(sum[i], -32768, 32767));
}

// The mix moves on by `frames`: heard frames are mixed (when anything takes them) and
// queued on the SDL backend; unheard ones only move the buffers on.
void PltAudioRender(u64 frames, bool heard) {
  plt_audio.mixed += frames;
  bool keep = plt_audio_keep_capture;
  if (!heard || (!keep && plt_audio.kind == PLT_AUDIO_DEVICE_VIRTUAL)) {
    PltAudioSkip(frames);
    if (keep) plt_audio_capture.resize(plt_audio_capture.size() + 2 * frames, 0);
    return;
  }
  static i16 out[2 * PLT_AUDIO_CHUNK];
  while (frames) {
    u32 n = static_cast<u32>(std::min<u64>(frames, PLT_AUDIO_CHUNK));
    PltAudioMix(n, out);
    if (plt_audio.catching_up) plt_audio.fast_frames += n;
    if (plt_audio.sdl) SDL_QueueAudio(plt_audio.sdl, out, n * 4);
    if (keep) plt_audio_capture.insert(plt_audio_capture.end(), out, out + 2 * n);
    frames -= n;
  }
}

// Brings the mix up to the device clock (and the SDL queue up to a lead beyond it); the
// device clock.
u64 PltAudioSync() {
  if (!plt_audio.kind) return 0;
  u32 now = PltClockMs();
  i32 since = static_cast<i32>(now - plt_audio.last_ms);
  plt_audio.last_ms = now;
  if (since < 0) since = 0;  // a test set the virtual clock back
  plt_audio.elapsed_ms += static_cast<u32>(since);
  u64 platform = plt_audio.elapsed_ms * plt_audio.rate / 1000;  // the platform clock in frames
  if (plt_audio.kind == PLT_AUDIO_DEVICE_VIRTUAL) {
    if (platform > plt_audio.mixed) PltAudioRender(platform - plt_audio.mixed, true);
    return platform;
  }
  u64 queued = SDL_GetQueuedAudioSize(plt_audio.sdl) / 4;
  if (queued == 0) {
    // The queue ran dry since the last pump: the device went on playing silence for the
    // time it lay empty, and the buffers go on through that time unheard.
    u64 passed = static_cast<u64>(since) * plt_audio.rate / 1000;
    if (passed > plt_audio.last_queued) PltAudioRender(passed - plt_audio.last_queued, false);
  }
  // What the device has played: the frames handed to SDL less those still queued, and what
  // the buffers gained while the mix ran fast.
  const u64 lead = plt_audio.lead;
  u64 clock = plt_audio.mixed - queued + plt_audio.fast_frames / PLT_AUDIO_CATCH_UP;
  if (clock + PLT_AUDIO_FAR_BEHIND_LEADS * lead < platform) {
    // SDL fell far behind the platform clock (its thread or the device was held up for
    // long): the buffers jump ahead to the platform clock, unheard, behind what is queued.
    PltAudioRender(platform - clock, false);
    clock = platform;
  }
  // A device less late than that plays on through everything queued, nothing skipped, while
  // the mix catches up with the platform clock.
  if (clock + lead < platform) plt_audio.catching_up = true;
  if (clock + lead / 2 >= platform) plt_audio.catching_up = false;
  if (queued < lead) {
    PltAudioRender(lead - queued, true);
    queued = lead;
  }
  plt_audio.last_queued = queued;
  return clock;
}

// The buffer, after bringing the mix up to the device clock; null when there is none.
PLT_AUDIO_BUFFER* PltAudioSyncedBuffer(u32 buffer) {
  PltAudioSync();
  return PltAudioBuffer(buffer);
}

void PltAudioCloseAtExit() {
  // SDL may have been shut down before: then its device is gone already.
  if (plt_audio.sdl && !SDL_WasInit(SDL_INIT_AUDIO)) plt_audio.sdl = 0;
  PltAudioClose();
}

void PltPutU16(std::vector<u8>* out, u32 v) {
  out->push_back(static_cast<u8>(v & 0xFF));
  out->push_back(static_cast<u8>((v >> 8) & 0xFF));
}
void PltPutU32(std::vector<u8>* out, u32 v) {
  PltPutU16(out, v & 0xFFFF);
  PltPutU16(out, v >> 16);
}
void PltPutText(std::vector<u8>* out, const char* text) {
  for (; *text; ++text) out->push_back(static_cast<u8>(*text));
}
}  // namespace

u32 PltAudioOpen() {
  if (plt_audio.kind) return PLT_AUDIO_ERR_ALREADY_OPEN;
  if (plt_audio_faults.open) return PLT_AUDIO_ERR_NO_DRIVER;
  u32 kind = PltAudioChosenKind();
  plt_audio = PLT_AUDIO_DEVICE{};
  plt_audio.rate = PltAudioSetting("VERDANT_AUDIO_RATE", PLT_AUDIO_DEFAULT_RATE, 8000, 192000);
  if (kind == PLT_AUDIO_DEVICE_SDL) {
    u32 lead_ms = PltAudioSetting("VERDANT_AUDIO_LEAD", PLT_AUDIO_DEFAULT_LEAD_MS, 20, 5000);
    plt_audio.lead = static_cast<u32>(static_cast<u64>(lead_ms) * plt_audio.rate / 1000);
    if (!PltAudioOpenSdl()) {
      plt_audio = PLT_AUDIO_DEVICE{};
      return PLT_AUDIO_ERR_NO_DRIVER;
    }
  }
  if (const char* file = std::getenv("VERDANT_AUDIO_CAPTURE"); file && *file) {
    plt_audio.capture_file = file;
    plt_audio_keep_capture = true;
  }
  plt_audio.kind = kind;
  plt_audio.primary = {plt_audio.rate, 1, 16, false};
  plt_audio.last_ms = PltClockMs();
  plt_audio_capture.clear();
  if (!plt_audio_exit_registered) std::atexit(PltAudioCloseAtExit);
  plt_audio_exit_registered = true;
  return PLT_AUDIO_OK;
}

void PltAudioClose() {
  if (!plt_audio.kind) return;
  plt_audio_buffers.clear();
  if (plt_audio.sdl) {
    SDL_CloseAudioDevice(plt_audio.sdl);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (!plt_audio.capture_file.empty() && !PltAudioWriteCapture(plt_audio.capture_file.c_str()))
    std::fprintf(stderr, "The Verdant: the sound capture %s could not be written.\n",
                 plt_audio.capture_file.c_str());
  plt_audio = PLT_AUDIO_DEVICE{};
}

bool PltAudioIsOpen() { return plt_audio.kind != 0; }
u32 PltAudioDeviceKind() { return plt_audio.kind; }
u32 PltAudioDeviceRate() { return plt_audio.rate; }
u32 PltAudioLeadFrames() { return plt_audio.lead; }

u32 PltAudioSetCooperation(u32 window) {
  (void)window;
  if (!plt_audio.kind) return PLT_AUDIO_ERR_INVALID_CALL;
  return plt_audio_faults.cooperation ? PLT_AUDIO_ERR_UNDETERMINED : PLT_AUDIO_OK;
}

u32 PltAudioSetPrimaryFormat(u32 rate, u32 channels, u32 bits) {
  if (!plt_audio.kind) return PLT_AUDIO_ERR_INVALID_CALL;
  if (rate < PLT_AUDIO_MIN_BUFFER_RATE || rate > PLT_AUDIO_MAX_BUFFER_RATE ||
      (channels != 1 && channels != 2) || (bits != 8 && bits != 16))
    return PLT_AUDIO_ERR_BAD_FORMAT;
  for (const PLT_AUDIO_FORMAT& refused : plt_audio_faults.refused_primaries)
    if (refused.bits == bits && (refused.rate == 0 || refused.rate == rate))
      return PLT_AUDIO_ERR_BAD_FORMAT;
  PltAudioSync();  // the mix so far keeps the pan rule it was mixed with
  plt_audio.primary.rate = rate;
  plt_audio.primary.channels = channels;
  plt_audio.primary.bits = bits;
  return PLT_AUDIO_OK;
}

u32 PltAudioPlayPrimary() {
  if (!plt_audio.kind) return PLT_AUDIO_ERR_INVALID_CALL;
  plt_audio.primary.playing = true;
  return PLT_AUDIO_OK;
}

PLT_AUDIO_PRIMARY PltAudioGetPrimary() { return plt_audio.primary; }

u32 PltAudioCreateBuffer(u32 bytes, u32 rate, u32* buffer) {
  *buffer = 0;
  if (!plt_audio.kind) return PLT_AUDIO_ERR_INVALID_CALL;
  if (bytes == 0 || bytes % 2 || bytes > PLT_AUDIO_MAX_BUFFER_BYTES ||
      rate < PLT_AUDIO_MIN_BUFFER_RATE || rate > PLT_AUDIO_MAX_BUFFER_RATE)
    return PLT_AUDIO_ERR_BAD_FORMAT;
  if (plt_audio_faults.failed_creations) {
    --plt_audio_faults.failed_creations;
    return PLT_AUDIO_ERR_OUT_OF_MEMORY;
  }
  PLT_AUDIO_BUFFER b;
  b.samples.assign(bytes / 2, 0);
  b.frequency = rate;
  *buffer = ++plt_audio_last_handle;
  plt_audio_buffers.emplace(*buffer, std::move(b));
  return PLT_AUDIO_OK;
}

u32 PltAudioRelease(u32 buffer) {
  if (!PltAudioSyncedBuffer(buffer)) return PLT_AUDIO_ERR_INVALID_PARAM;
  plt_audio_buffers.erase(buffer);
  return PLT_AUDIO_OK;
}

u32 PltAudioBufferCount() { return static_cast<u32>(plt_audio_buffers.size()); }

u32 PltAudioLock(u32 buffer, u32 offset, u32 bytes, PLT_AUDIO_LOCK* lock) {
  *lock = {};
  PLT_AUDIO_BUFFER* b = PltAudioBuffer(buffer);
  if (!b) return PLT_AUDIO_ERR_INVALID_PARAM;
  u32 size = static_cast<u32>(b->samples.size() * 2);
  if (bytes == 0 || bytes > size || offset >= size) return PLT_AUDIO_ERR_INVALID_PARAM;
  if (b->locked) return PLT_AUDIO_ERR_INVALID_CALL;
  if (plt_audio_faults.lock_error) return plt_audio_faults.lock_error;
  u8* memory = reinterpret_cast<u8*>(b->samples.data());
  lock->first = memory + offset;
  lock->first_bytes = std::min(bytes, size - offset);
  if (lock->first_bytes < bytes) {
    lock->second = memory;
    lock->second_bytes = bytes - lock->first_bytes;
  }
  b->locked = true;
  b->lock = *lock;
  return PLT_AUDIO_OK;
}

u32 PltAudioUnlock(u32 buffer, const PLT_AUDIO_LOCK* lock) {
  PLT_AUDIO_BUFFER* b = PltAudioBuffer(buffer);
  if (!b) return PLT_AUDIO_ERR_INVALID_PARAM;
  if (!b->locked || lock->first != b->lock.first || lock->second != b->lock.second ||
      lock->first_bytes != b->lock.first_bytes || lock->second_bytes != b->lock.second_bytes)
    return PLT_AUDIO_ERR_INVALID_CALL;
  b->locked = false;
  return PLT_AUDIO_OK;
}

u32 PltAudioSetPosition(u32 buffer, u32 offset) {
  PLT_AUDIO_BUFFER* b = PltAudioSyncedBuffer(buffer);
  if (!b || offset % 2 || offset >= b->samples.size() * 2) return PLT_AUDIO_ERR_INVALID_PARAM;
  b->position = static_cast<u64>(offset / 2) << 32;
  return PLT_AUDIO_OK;
}

u32 PltAudioPlay(u32 buffer, bool looping) {
  PLT_AUDIO_BUFFER* b = PltAudioSyncedBuffer(buffer);
  if (!b) return PLT_AUDIO_ERR_INVALID_PARAM;
  if (plt_audio_faults.play_error) return plt_audio_faults.play_error;
  b->looping = looping;
  b->playing = true;
  PltAudioMove(b, 0);  // a looping buffer left at its end goes on from its start
  return PLT_AUDIO_OK;
}

u32 PltAudioStop(u32 buffer) {
  PLT_AUDIO_BUFFER* b = PltAudioSyncedBuffer(buffer);
  if (!b) return PLT_AUDIO_ERR_INVALID_PARAM;
  b->playing = false;
  return PLT_AUDIO_OK;
}

u32 PltAudioGetStatus(u32 buffer, u32* status) {
  *status = 0;
  PLT_AUDIO_BUFFER* b = PltAudioSyncedBuffer(buffer);
  if (!b) return PLT_AUDIO_ERR_INVALID_PARAM;
  if (b->playing) *status = PLT_AUDIO_STATUS_PLAYING;
  if (b->playing && b->looping) *status |= PLT_AUDIO_STATUS_LOOPING;
  return PLT_AUDIO_OK;
}

u32 PltAudioGetCursors(u32 buffer, u32* play, u32* write) {
  *play = *write = 0;
  PLT_AUDIO_BUFFER* b = PltAudioSyncedBuffer(buffer);
  if (!b) return PLT_AUDIO_ERR_INVALID_PARAM;
  *play = *write = static_cast<u32>(b->position >> 32) * 2;
  return PLT_AUDIO_OK;
}

u32 PltAudioSetVolume(u32 buffer, i32 volume) {
  PLT_AUDIO_BUFFER* b = PltAudioSyncedBuffer(buffer);
  if (!b) return PLT_AUDIO_ERR_INVALID_PARAM;
  b->volume = std::clamp(volume, PLT_AUDIO_SILENT, 0);
  return PLT_AUDIO_OK;
}

u32 PltAudioSetPan(u32 buffer, i32 pan) {
  PLT_AUDIO_BUFFER* b = PltAudioSyncedBuffer(buffer);
  if (!b) return PLT_AUDIO_ERR_INVALID_PARAM;
  b->pan = std::clamp(pan, PLT_AUDIO_SILENT, -PLT_AUDIO_SILENT);
  return PLT_AUDIO_OK;
}

u32 PltAudioSetFrequency(u32 buffer, u32 frequency) {
  PLT_AUDIO_BUFFER* b = PltAudioSyncedBuffer(buffer);
  if (!b || frequency < PLT_AUDIO_MIN_BUFFER_RATE || frequency > PLT_AUDIO_MAX_BUFFER_RATE)
    return PLT_AUDIO_ERR_INVALID_PARAM;
  b->frequency = frequency;
  return PLT_AUDIO_OK;
}

u32 PltAudioGetBufferInfo(u32 buffer, PLT_AUDIO_BUFFER_INFO* info) {
  *info = {};
  PLT_AUDIO_BUFFER* b = PltAudioBuffer(buffer);
  if (!b) return PLT_AUDIO_ERR_INVALID_PARAM;
  *info = {static_cast<u32>(b->samples.size() * 2), b->frequency, b->volume, b->pan};
  return PLT_AUDIO_OK;
}

void PltAudioPump() { PltAudioSync(); }

u64 PltAudioDeviceClock() { return PltAudioSync(); }

void PltAudioKeepCapture(bool keep) { plt_audio_keep_capture = keep; }

const std::vector<i16>& PltAudioCaptured() { return plt_audio_capture; }

bool PltAudioWriteCapture(const char* path) {
  u32 rate = plt_audio.rate ? plt_audio.rate : PLT_AUDIO_DEFAULT_RATE;
  u32 data = static_cast<u32>(std::min<size_t>(plt_audio_capture.size() * 2, 0x7FFFFFF0u));
  std::vector<u8> wave;
  wave.reserve(44 + data);
  PltPutText(&wave, "RIFF");
  PltPutU32(&wave, 36 + data);
  PltPutText(&wave, "WAVEfmt ");
  PltPutU32(&wave, 16);  // format block size
  PltPutU16(&wave, 1);   // PCM
  PltPutU16(&wave, 2);   // channels
  PltPutU32(&wave, rate);
  PltPutU32(&wave, rate * 4);  // bytes a second
  PltPutU16(&wave, 4);         // bytes a frame
  PltPutU16(&wave, 16);        // bits a sample
  PltPutText(&wave, "data");
  PltPutU32(&wave, data);
  for (u32 i = 0; i < data / 2; ++i) PltPutU16(&wave, static_cast<u16>(plt_audio_capture[i]));
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool written = std::fwrite(wave.data(), 1, wave.size(), f) == wave.size();
  return (std::fclose(f) == 0) && written;
}

void PltAudioSetFaults(const PLT_AUDIO_FAULTS& faults) { plt_audio_faults = faults; }

void PltResetAudio() {
  PltAudioClose();
  plt_audio_faults = PLT_AUDIO_FAULTS{};
  plt_audio_keep_capture = false;
  plt_audio_capture.clear();
  plt_audio_capture.shrink_to_fit();
}
