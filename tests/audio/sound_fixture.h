// Sound tests: sound started on the virtual device under a virtual clock that moves only when
// the test moves it, over small banks of test tones, with the device's capture kept; helpers
// that read the capture.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/dsound.h"
#include "audio/effects.h"
#include "audio/sound.h"
#include "audio/voices.h"
#include "core/options.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "support.h"
#include "tools/kit/sound/sound.h"

namespace sound_test {
const f64 kPi = 3.14159265358979323846;

// A cosine of `count` samples at 22050 Hz.
inline std::vector<i16> Cosine(u32 count, f64 hz, f64 amplitude) {
  std::vector<i16> s(count);
  for (u32 k = 0; k < count; ++k)
    s[k] = static_cast<i16>(std::lround(amplitude * std::cos(2 * kPi * hz * k / 22050)));
  return s;
}
// A bank entry of that sound (0-35 go to PHYSICAL, 36-37 to AMBIENTS, 38-57 to COMMENTS).
inline DEMO_BANK_ENTRY Entry(u32 number, const std::vector<i16>& pcm) {
  return {number, 22050, DemoAdpcmEncode(pcm.data(), static_cast<u32>(pcm.size()))};
}
// A tone of `words` ADPCM words (8 samples each).
inline DEMO_BANK_ENTRY Tone(u32 number, u32 words, f64 hz = 441, f64 amplitude = 8000) {
  return Entry(number, Cosine(8 * words, hz, amplitude));
}
// A speech segment of a sound, as the layer plays it.
inline std::string Segment(const std::vector<i16>& pcm) {
  return DemoEncodeSegment(DemoAdpcmEncode(pcm.data(), static_cast<u32>(pcm.size())));
}

// One channel (0 left, 1 right) of the capture's frames [first, first + count).
inline std::vector<i16> Channel(u32 channel, size_t first, size_t count) {
  const std::vector<i16>& frames = PltAudioCaptured();
  std::vector<i16> out;
  for (size_t f = first; f < first + count && 2 * f + channel < frames.size(); ++f)
    out.push_back(frames[2 * f + channel]);
  return out;
}
inline size_t CapturedFrames() { return PltAudioCaptured().size() / 2; }

inline f64 Rms(const std::vector<i16>& s) {
  f64 sum = 0;
  for (i16 v : s) sum += static_cast<f64>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

// The first and one past the last frame of the capture that is not silent (0, 0 for none).
struct RUN {
  size_t first, end;
};
inline RUN Heard() {
  const std::vector<i16>& c = PltAudioCaptured();
  size_t first = 0, end = 0;
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i] != 0) {
      if (end == 0) first = i / 2;
      end = i / 2 + 1;
    }
  return {first, end};
}
// The longest run of silent frames between first and end.
inline size_t LongestGap(size_t first, size_t end) {
  const std::vector<i16>& c = PltAudioCaptured();
  size_t longest = 0, run = 0;
  for (size_t f = first; f < end; ++f) {
    run = c[2 * f] == 0 && c[2 * f + 1] == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}
// Sign changes, zeros skipped.
inline u32 Crossings(const std::vector<i16>& s) {
  u32 crossings = 0;
  int sign = 0;
  for (i16 v : s) {
    const int here = (v > 0) - (v < 0);
    if (here && sign && here != sign) ++crossings;
    if (here) sign = here;
  }
  return crossings;
}

class SoundTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    PltClockSetVirtual(0, 0);
  }
  // Starts sound over these entries (each in the bank its number belongs to).
  void Start(const std::vector<DEMO_BANK_ENTRY>& entries) {
    testing::internal::CaptureStdout();
    const u16 started = StartSound(entries);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(started, 1);
  }
  // The device that does not open, or refuses its cooperative level.
  static void DeviceFaults(bool no_device, bool no_cooperation) {
    PLT_AUDIO_FAULTS faults;
    faults.open = no_device;
    faults.cooperation = no_cooperation;
    PltAudioSetFaults(faults);
  }
  // Moves the clock on a millisecond at a time, polling the sound after each.
  static void Run(u32 ms) {
    for (u32 i = 0; i < ms; ++i) {
      PltClockAdvance(1);
      SndPoll();
    }
  }
  // The voice manager's voice that plays the effect last started on it, or -1.
  static i32 VoiceOf(i32 sfx, i32 handle = VOICE_NO_HANDLE) {
    for (i32 v = VOICE_COUNT - 1; v >= 0; --v) {
      const VOICE* voice = voice_get(static_cast<u32>(v));
      if (voice->effect == sfx && voice->handle == handle) return v;
    }
    return -1;
  }
  static const DS_VOICE& Driver(i32 voice) { return *dsound_voice(static_cast<u32>(voice)); }
  static PLT_AUDIO_BUFFER_INFO BufferInfo(u32 buffer) {
    PLT_AUDIO_BUFFER_INFO info{};
    EXPECT_EQ(PltAudioGetBufferInfo(buffer, &info), PLT_AUDIO_OK);
    return info;
  }
  static u32 Cursor(u32 buffer) {
    u32 play = 0, write = 0;
    EXPECT_EQ(PltAudioGetCursors(buffer, &play, &write), PLT_AUDIO_OK);
    return play;
  }
  // A phrase of these segments (kept by the fixture while it plays).
  const SPEECH_SEGMENT* Phrase(const std::vector<std::string>& segments) {
    phrase_bytes_ = segments;
    phrase_.clear();
    for (const std::string& s : phrase_bytes_)
      phrase_.push_back({-static_cast<i32>(s.size()), reinterpret_cast<const u8*>(s.data())});
    phrase_.push_back({0, nullptr});
    return phrase_.data();
  }

 private:
  std::vector<std::string> phrase_bytes_;
  std::vector<SPEECH_SEGMENT> phrase_;
};
}  // namespace sound_test
