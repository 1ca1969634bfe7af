// Stream files and the synthesiser of the installation's music and ambience. A piece is a
// score (key, tempo, chords, a melody drawn from the chord tones and the pentatonic scale) that
// a few instruments play: an FM electric piano or bell, a plucked string, a pad of detuned
// saws under a low-pass filter, a round bass and soft percussion of filtered noise; a small
// reverb finishes it. Every block of a stream is one bar (one phrase); the writer shapes the
// few samples either side of each block boundary so that the decoder's restart there neither
// clicks nor leaves a gap.
#include "tools/kit/sound/stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/adpcm.h"
#include "audio/stream.h"
#include "tools/kit/sound/sound.h"

namespace {
const double PI = 3.14159265358979323846;
const u32 MUSIC_RATE = 44100, AMBIENT_RATE = 22050;

// Deterministic noise and choices.
struct RANDOM {
  u32 state;
  u32 Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  double Unit() { return (Next() & 0xFFFFFF) / double(0x1000000); }  // 0..1
  double Noise() { return 2 * Unit() - 1; }
};

double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }
// A degree of the major scale above the key (any integer, 7 an octave).
int Degree(int key, int degree) {
  static const int steps[7] = {0, 2, 4, 5, 7, 9, 11};
  const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  return key + 12 * octave + steps[degree - 7 * octave];
}

using WAVE = std::vector<double>;

// Adds a note; samples past the end of the wave are dropped.
template <typename F>
void Add(WAVE* w, u32 rate, double start, double seconds, F sample) {
  const size_t first = static_cast<size_t>(start * rate);
  const size_t n = static_cast<size_t>(seconds * rate);
  for (size_t k = 0; k < n && first + k < w->size(); ++k)
    (*w)[first + k] += sample(k / double(rate));
}

// Two-operator FM: a 1:1 electric piano, or a bell at 1:3.5 with a longer ring.
void Fm(WAVE* w, u32 rate, double start, double seconds, double midi, double velocity, bool bell) {
  const double f = Hz(midi), ratio = bell ? 3.5 : 1.0, decay = bell ? 1.2 : 2.2;
  Add(w, rate, start, seconds + 0.8, [=](double t) {
    const double index = (bell ? 2.0 : 1.3) * std::exp(-t * 4);
    const double env = std::min(1.0, t / 0.004) * std::exp(-t * decay) *
                       (t > seconds ? std::exp(-(t - seconds) * 8) : 1.0);
    return velocity * env * std::sin(2 * PI * f * t + index * std::sin(2 * PI * f * ratio * t));
  });
}

// A plucked string (Karplus-Strong) with a soft pick.
void Pluck(WAVE* w, u32 rate, double start, double seconds, double midi, double velocity,
           RANDOM* random) {
  const size_t period = std::max<size_t>(2, static_cast<size_t>(rate / Hz(midi)));
  std::vector<double> line(period);
  double last = 0;
  for (double& v : line) v = last = 0.5 * last + 0.5 * random->Noise();
  size_t at = 0;
  Add(w, rate, start, seconds, [&](double t) {
    const double out = line[at];
    const size_t next = (at + 1) % period;
    line[at] = 0.996 * 0.5 * (line[at] + line[next]);
    at = next;
    return velocity * out * std::min(1.0, t / 0.002) * std::min(1.0, (seconds - t) / 0.05);
  });
}

// Three detuned saws under a two-pole low-pass, slow to rise and fall.
void Pad(WAVE* w, u32 rate, double start, double seconds, double midi, double velocity) {
  const double f = Hz(midi), cutoff = 1 - std::exp(-2 * PI * 900.0 / rate);
  double phase[3] = {0, 0.33, 0.67}, low1 = 0, low2 = 0;
  const double detune[3] = {0.996, 1.0, 1.004};
  Add(w, rate, start, seconds + 0.6, [&](double t) {
    double s = 0;
    for (int i = 0; i < 3; ++i) {
      phase[i] += f * detune[i] / rate;
      phase[i] -= std::floor(phase[i]);
      s += 2 * phase[i] - 1;
    }
    low1 += cutoff * (s / 3 - low1);
    low2 += cutoff * (low1 - low2);
    const double env = std::min(1.0, t / 0.35) * (t > seconds ? std::exp(-(t - seconds) * 6) : 1.0);
    return velocity * env * low2;
  });
}

// A round bass: a sine and a little of its octave.
void Bass(WAVE* w, u32 rate, double start, double seconds, double midi, double velocity) {
  const double f = Hz(midi);
  Add(w, rate, start, seconds, [=](double t) {
    const double env =
        std::min(1.0, t / 0.01) * std::exp(-t * 1.5) * std::min(1.0, (seconds - t) / 0.04);
    return velocity * env * (std::sin(2 * PI * f * t) + 0.25 * std::sin(4 * PI * f * t));
  });
}

// Percussion of filtered noise: a soft shaker (high-passed), or a low thump.
void Hit(WAVE* w, u32 rate, double start, double velocity, bool low, RANDOM* random) {
  double state = 0, previous = 0;
  const double a = low ? 1 - std::exp(-2 * PI * 180.0 / rate) : 0;
  Add(w, rate, start, low ? 0.25 : 0.08, [&](double t) {
    const double n = random->Noise();
    double s;
    if (low) {
      state += a * (n - state);
      s = 3 * state + 0.6 * std::sin(2 * PI * (90 - 120 * t) * t);
      return velocity * s * std::exp(-t * 18);
    }
    s = n - previous;
    previous = n;
    return velocity * 0.3 * s * std::exp(-t * 60);
  });
}

// Schroeder reverb: four combs into two all-passes, mixed under the dry sound.
void Reverb(WAVE* w, u32 rate, double mix) {
  const double comb_ms[4] = {29.7, 37.1, 41.1, 43.7}, allpass_ms[2] = {5.0, 1.7};
  std::vector<std::vector<double>> combs, passes;
  for (double ms : comb_ms) combs.emplace_back(static_cast<size_t>(ms * rate / 1000), 0.0);
  for (double ms : allpass_ms) passes.emplace_back(static_cast<size_t>(ms * rate / 1000), 0.0);
  std::vector<size_t> ci(4, 0), pi(2, 0);
  for (double& x : *w) {
    double wet = 0;
    for (int c = 0; c < 4; ++c) {
      double& slot = combs[c][ci[c]];
      const double y = slot;
      slot = x + 0.78 * y;
      ci[c] = (ci[c] + 1) % combs[c].size();
      wet += y;
    }
    wet /= 4;
    for (int p = 0; p < 2; ++p) {
      double& slot = passes[p][pi[p]];
      const double y = slot - 0.6 * wet;
      slot = wet + 0.6 * y;
      pi[p] = (pi[p] + 1) % passes[p].size();
      wet = y;
    }
    x += mix * wet;
  }
}

// A score: chords (scale degrees of their roots) a bar each, played by the chosen parts.
struct SCORE {
  int key;
  u32 bar_samples;               // a multiple of 8: one block
  int beats;                     // to the bar
  std::vector<int> chords;       // a bar each
  std::vector<double> dynamics;  // a bar each, 0..1 (empty: all 1)
  u32 melody_seed;
  bool arpeggio, melody, bell, percussion;
  int held_last;  // the last bars hold their chord
};

// The melody of a bar: chord tones on strong beats, pentatonic steps between.
void Melody(WAVE* w, u32 rate, const SCORE& s, int bar, double start, double beat, double dyn,
            RANDOM* random, int* last) {
  static const int pentatonic[5] = {0, 1, 2, 4, 5};
  const int root = s.chords[bar];
  for (int b = 0; b < s.beats; ++b) {
    const bool strong = b % 2 == 0;
    if (!strong && random->Unit() < 0.3) continue;  // a rest
    int degree;
    if (strong) {
      const int tones[3] = {root, root + 2, root + 4};
      degree = tones[random->Next() % 3];
      while (degree - *last > 3) degree -= 7;
      while (*last - degree > 3) degree += 7;
    } else {
      const int step = static_cast<int>(random->Next() % 3) - 1;
      int i = 0;
      while (i < 4 && pentatonic[i] < ((*last % 7) + 7) % 7) ++i;
      degree = *last - ((*last % 7) + 7) % 7 + pentatonic[std::clamp(i + step, 0, 4)];
    }
    degree = std::clamp(degree, 4, 13);
    *last = degree;
    const double length = (b == s.beats - 1 ? 1.0 : random->Unit() < 0.5 ? 1.0 : 0.5) * beat;
    Fm(w, rate, start + b * beat, length * 0.95, Degree(s.key + 12, degree), 0.28 * dyn, s.bell);
  }
}

WAVE Play(const SCORE& s, u32 bars, u32 rate) {
  WAVE w(size_t{bars} * s.bar_samples, 0.0);
  RANDOM random{s.melody_seed};
  const double bar_seconds = s.bar_samples / double(rate), beat = bar_seconds / s.beats;
  int last = 7;
  for (u32 bar = 0; bar < bars; ++bar) {
    const int root = s.chords[bar % s.chords.size()];
    const double start = bar * bar_seconds;
    const double dyn = s.dynamics.empty() ? 1.0 : s.dynamics[bar % s.dynamics.size()];
    const bool held = static_cast<int>(bar) >= static_cast<int>(s.chords.size()) - s.held_last;
    // The pad and the bass start just after the bar line and end before the next one.
    for (int i = 0; i < 3; ++i)
      Pad(&w, rate, start + 0.01, bar_seconds - 0.6, Degree(s.key, root + 2 * i), 0.16 * dyn);
    Bass(&w, rate, start + 0.01, held ? bar_seconds - 0.05 : beat * 2 - 0.05,
         Degree(s.key - 12, root), 0.35 * dyn);
    if (!held)
      Bass(&w, rate, start + 2 * beat, beat * 2 - 0.05, Degree(s.key - 12, root + 4), 0.3 * dyn);
    if (held) {
      for (int i = 0; i < 3; ++i)
        Fm(&w, rate, start + 0.01, bar_seconds * 0.8, Degree(s.key + 12, root + 2 * i), 0.2 * dyn,
           s.bell);
      continue;
    }
    if (s.arpeggio)
      for (int e = 0; e < 2 * s.beats; ++e) {
        const int tone = root + 2 * (e % 4 == 3 ? 1 : e % 4);
        Pluck(&w, rate, start + e * beat / 2 + 0.01, beat * 0.9, Degree(s.key + 12, tone),
              0.22 * dyn, &random);
      }
    if (s.melody)
      Melody(&w, rate, s, static_cast<int>(bar % s.chords.size()), start, beat, dyn, &random,
             &last);
    if (s.percussion)
      for (int b = 0; b < s.beats; ++b) {
        if (b % 2 == 0) Hit(&w, rate, start + b * beat + 0.01, 0.25 * dyn, true, &random);
        Hit(&w, rate, start + (b + 0.5) * beat, 0.2 * dyn, false, &random);
      }
  }
  return w;
}

// Scales a wave to an RMS level (dBFS) and keeps its peaks below -1.4 dBFS with a soft knee.
void Finish(WAVE* w, double rms_db) {
  double sum = 0;
  for (double v : *w) sum += v * v;
  const double rms = std::sqrt(sum / std::max<size_t>(1, w->size()));
  const double gain = rms > 0 ? std::pow(10.0, rms_db / 20) / rms : 0;
  for (double& v : *w) {
    const double x = v * gain, a = std::fabs(x);
    v = a < 0.6 ? x : std::copysign(0.6 + 0.25 * std::tanh((a - 0.6) / 0.25), x);
  }
}

DEMO_STREAM Stream(const char* file, u32 rate, WAVE w, u32 samples0, u32 count0, u32 samples1,
                   u32 count1, double rms_db) {
  w.resize(size_t{samples0} * count0 + size_t{samples1} * count1, 0.0);
  if (rate == MUSIC_RATE) Reverb(&w, rate, 0.35);
  Finish(&w, rms_db);
  DEMO_STREAM s{file, rate, samples0, count0, samples1, count1, {}};
  for (double v : w)
    s.pcm.push_back(static_cast<i16>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)));
  return s;
}

// The ambience: wind of low-passed noise swelling slowly, birdsong, distant rustles.
WAVE Ambience(u32 seconds_samples, u32 seed, double wind, double birds_per_second, bool rustle) {
  const u32 rate = AMBIENT_RATE;
  WAVE w(seconds_samples, 0.0);
  RANDOM random{seed};
  const double length = seconds_samples / double(rate);
  double low1 = 0, low2 = 0;
  for (size_t k = 0; k < w.size(); ++k) {
    const double t = k / double(rate);
    // Swells whose periods divide the length, so a loop has no seam in the wind.
    const double swell =
        0.6 + 0.25 * std::sin(2 * PI * t / length) + 0.15 * std::sin(2 * PI * 3 * t / length + 1);
    const double cutoff = 1 - std::exp(-2 * PI * (250 + 350 * swell) / rate);
    low1 += cutoff * (random.Noise() - low1);
    low2 += cutoff * (low1 - low2);
    w[k] = wind * swell * low2 * 4;
  }
  // Birds: groups of two to four rising chirps.
  for (double t = 0.5 + random.Unit(); t < length - 1.0;
       t += (0.5 + random.Unit()) / birds_per_second) {
    const double base = 2600 + 1200 * random.Unit();
    const int chirps = 2 + static_cast<int>(random.Next() % 3);
    for (int c = 0; c < chirps; ++c) {
      const double at = t + c * 0.13, level = 0.08 + 0.05 * random.Unit();
      double phase = 0;
      Add(&w, rate, at, 0.08, [&](double u) {
        phase += 2 * PI * base * (1 + 0.4 * u / 0.08) / rate;
        return level * std::sin(phase + 0.3 * std::sin(2 * PI * 30 * u)) * std::sin(PI * u / 0.08);
      });
    }
  }
  if (rustle)
    for (double t = 3 + 4 * random.Unit(); t < length - 1.0; t += 6 + 6 * random.Unit()) {
      double band = 0, prev = 0;
      Add(&w, rate, t, 0.6, [&](double u) {
        const double n = random.Noise();
        band += 0.3 * (n - prev - band);
        prev = n;
        return 0.12 * band * std::sin(PI * u / 0.6);
      });
    }
  return w;
}

// The decoder starts every block from silence at its smallest step, and the fastest it can
// climb is a run of the largest code, the step doubling at each sample: 7, 21, 49, 105, ...,
// full scale after about 12 samples. A block's opening samples are held within that climb, so
// the decoder follows them from its first sample; its end fades out just fast enough for the
// decoder to follow it down to the silence the next block starts from: a few samples, more
// for a loud slow sound, where the decoder's step is small. Under a millisecond either way,
// where a longer fade would be heard as a gap.
DEMO_ADPCM EncodeBlock(const i16* pcm, u32 samples) {
  std::vector<i16> shaped(pcm, pcm + samples);
  u32 state = 0;
  for (i16& v : shaped) {
    state = adpcm_next_state(state, 7);
    const i32 reach = static_cast<i16>(state & 0xFFFF);
    if (reach <= 0 || reach >= 32767) break;  // the climb has reached full scale
    v = static_cast<i16>(std::clamp<i32>(v, -reach, reach));
  }
  const u32 tail = std::min<u32>(samples, 32);
  i32 peak = 0;
  for (u32 k = samples - tail; k < samples; ++k) peak = std::max(peak, std::abs(i32{pcm[k]}));
  const u32 fades[] = {4, 6, 8, 12, 16};
  DEMO_ADPCM code;
  for (u32 fade : fades) {
    std::vector<i16> faded = shaped;
    for (u32 k = 0; k < fade && k < samples; ++k) {
      i16& v = faded[samples - 1 - k];
      v = static_cast<i16>(std::lround(v * (0.5 - 0.5 * std::cos(PI * (k + 0.5) / fade))));
    }
    code = DemoAdpcmEncodeFrom(faded.data(), samples, 0);
    if (samples == 0 || std::abs(i32{code.decoded.back()}) <= 8 + peak / 16) break;
  }
  return code;
}
}  // namespace

bool DemoBuildStream(const std::vector<i16>& pcm, u32 samples0, u32 count0, u32 samples1,
                     u32 count1, std::string* out) {
  if (samples0 % 8 || samples1 % 8 || count0 > 0xFFFF || count1 > 0xFFFF ||
      pcm.size() != u64{samples0} * count0 + u64{samples1} * count1)
    return false;
  AM4_HEADER header{STREAM_MAGIC, static_cast<u16>(count0), static_cast<u16>(count1),
                    4 + samples0 / 2, count1 ? 4 + samples1 / 2 : 0};
  const u64 file_bytes =
      STREAM_HEADER_BYTES + u64{count0} * header.size0 + u64{count1} * header.size1;
  if (!SndStreamHeaderValid(header, file_bytes)) return false;
  out->clear();
  DemoPut32(out, header.magic);
  DemoPut16(out, header.count0);
  DemoPut16(out, header.count1);
  DemoPut32(out, header.size0);
  DemoPut32(out, header.size1);
  adpcm_build_table();
  size_t at = 0;
  for (u32 block = 0; block < count0 + count1; ++block) {
    const u32 samples = block < count0 ? samples0 : samples1;
    const DEMO_ADPCM code = EncodeBlock(pcm.data() + at, samples);
    at += samples;
    DemoPut32(out, block);  // the lead word: the block's index in the file
    for (u32 word : code.words) DemoPut32(out, word);
  }
  return true;
}

bool DemoDecodeStream(const std::string& file, std::vector<std::vector<i16>>* blocks) {
  if (file.size() < STREAM_HEADER_BYTES) return false;
  const u8* bytes = reinterpret_cast<const u8*>(file.data());
  const AM4_HEADER h = SndReadStreamHeader(bytes);
  if (!SndStreamHeaderValid(h, file.size())) return false;
  adpcm_build_table();
  blocks->clear();
  size_t at = STREAM_HEADER_BYTES;
  for (u32 block = 0; block < u32{h.count0} + h.count1; ++block) {
    const u32 size = block < h.count0 ? h.size0 : h.size1, words = size / 4 - 1;
    std::vector<u32> data(words);
    std::memcpy(data.data(), bytes + at + 4, 4 * size_t{words});
    std::vector<i16> pcm(8 * size_t{words});
    const u32* source = data.data();
    adpcm_decode(&source, pcm.data(), 0, words);
    blocks->push_back(pcm);
    at += size;
  }
  return true;
}

std::vector<DEMO_STREAM> DemoMakeStreams(bool quick) {
  std::vector<DEMO_STREAM> out;
  const double music_db = -18;
  // Start-up: a warm pad in F under a slow plucked arpeggio, three bars looping.
  const SCORE startup{53, 126000, 4, {0, 5, 3}, {}, 11, true, false, false, false, 0};
  const u32 startup_bars = quick ? 1 : 3;
  out.push_back(Stream("SFX/4B.AM4", MUSIC_RATE, Play(startup, startup_bars, MUSIC_RATE), 126000,
                       startup_bars, 0, 0, music_db));
  // The sting: a brighter bell theme in G rising to its peak in the fifth bar (about 11.5 s)
  // and closing on a held chord at 20 s, then its reverb's tail.
  const SCORE sting{55,
                    110248,
                    4,
                    {0, 4, 5, 3, 0, 4, 3, 4, 0},
                    {0.45, 0.55, 0.7, 0.85, 1.0, 0.85, 0.75, 0.7, 0.65},
                    23,
                    false,
                    true,
                    true,
                    true,
                    1};
  if (quick)
    out.push_back(
        Stream("SFX/STING.AM4", MUSIC_RATE, Play(sting, 1, MUSIC_RATE), 110248, 1, 0, 0, music_db));
  else
    out.push_back(Stream("SFX/STING.AM4", MUSIC_RATE, Play(sting, 10, MUSIC_RATE), 110248, 9, 66152,
                         1, music_db));
  // The menus: a relaxed electric-piano tune in C, A A' B A over sixteen bars.
  SCORE menu{60,    105840, 4, {0, 5, 3, 4, 0, 5, 3, 4, 3, 4, 2, 5, 0, 5, 3, 4}, {}, 31, true, true,
             false, true,   0};
  const u32 menu_bars = quick ? 1 : 16;
  WAVE menu_wave = Play(menu, menu_bars, MUSIC_RATE);
  out.push_back(
      Stream("SFX/GLFMUSIC.AM4", MUSIC_RATE, menu_wave, 105840, menu_bars, 0, 0, music_db));
  // The music test: the first bar and a half of the menu tune.
  if (quick)
    out.push_back(Stream("SFX/TEST_MUS.AM4", MUSIC_RATE, menu_wave, 105840, 1, 0, 0, music_db));
  else
    out.push_back(Stream("SFX/TEST_MUS.AM4", MUSIC_RATE, menu_wave, 105840, 1, 52920, 1, music_db));
  // The leaderboard: bright bells in D over a driving beat, ending on the held tonic.
  const SCORE leader{62, 88200, 4, {0, 3, 4, 0, 5, 3, 4, 0, 0}, {}, 47, true, true, true, true, 1};
  if (quick)
    out.push_back(Stream("SFX/LEADER.AM4", MUSIC_RATE, Play(leader, 1, MUSIC_RATE), 88200, 1, 0, 0,
                         music_db));
  else
    out.push_back(Stream("SFX/LEADER.AM4", MUSIC_RATE, Play(leader, 10, MUSIC_RATE), 88200, 9,
                         66152, 1, music_db));
  // The ambience, in blocks of about 3 s.
  const u32 block = 66000, blocks = quick ? 1 : 8;
  out.push_back(Stream("SFX/AMB01.AM2", AMBIENT_RATE, Ambience(block * blocks, 5, 0.5, 0.3, true),
                       block, blocks, 0, 0, -27));
  out.push_back(Stream("SFX/AMB02.AM2", AMBIENT_RATE, Ambience(block * blocks, 9, 0.8, 0.1, false),
                       block, blocks, 0, 0, -26));
  if (quick)
    out.push_back(Stream("SFX/TEST_AMB.AM2", AMBIENT_RATE, Ambience(block, 13, 0.5, 0.5, true),
                         block, 1, 0, 0, -27));
  else
    out.push_back(Stream("SFX/TEST_AMB.AM2", AMBIENT_RATE,
                         Ambience(block + 11000, 13, 0.5, 0.5, true), block, 1, 11000, 1, -27));
  return out;
}

bool DemoWriteStreams(const DEMO_TARGET& target) {
  const std::string review =
      target.program.substr(0, target.program.find_last_of('/') + 1) + "stream_previews";
  if (!target.quick && !DemoMakeFolder(review)) return false;
  for (const DEMO_STREAM& s : DemoMakeStreams(target.quick)) {
    std::string file;
    if (!DemoBuildStream(s.pcm, s.samples0, s.count0, s.samples1, s.count1, &file) ||
        !DemoWriteFile(target.program + "/" + s.file, file))
      return false;
    if (target.quick) continue;
    std::vector<std::vector<i16>> blocks;
    if (!DemoDecodeStream(file, &blocks)) return false;
    std::vector<i16> all;
    for (const auto& b : blocks) all.insert(all.end(), b.begin(), b.end());
    const std::string name = std::string(s.file).substr(4);
    if (!DemoWriteFile(review + "/" + name + ".wav", DemoEncodeWav(all, s.rate))) return false;
  }
  return true;
}
