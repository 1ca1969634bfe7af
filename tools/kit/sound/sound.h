// Sound for the demo installation: the ADPCM encoder every writer of sound shares, the
// sample-bank writer, the synthesised effects and their review files.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/formats/demo.h"

// ADPCM code of a sound, with the encoder's own reconstruction: the program's decoder gives
// exactly `decoded` for `words` from the starting state.
struct DEMO_ADPCM {
  u16 sample, index;  // starting state
  std::vector<u32> words;
  std::vector<i16> decoded;  // 8 x words samples
};
// Encodes from a given state (stream blocks start from 0). Each code is chosen looking one
// sample ahead; never the code 8, never one whose decoded sample would wrap past full scale. A
// count that is not a multiple of 8 is padded by encoding samples of silence.
DEMO_ADPCM DemoAdpcmEncodeFrom(const i16* pcm, u32 count, u32 state);
// The same from the starting state that suits the sound: the first sample, and the step index
// (0..60) that codes the opening samples best (bank entries and speech segments).
DEMO_ADPCM DemoAdpcmEncode(const i16* pcm, u32 count);

// The starting state (u16 sample value, u16 step index) and the words: the data of a bank
// entry, and a speech segment as the sound layer plays it.
std::string DemoEncodeSegment(const DEMO_ADPCM& code);

// A sample-bank file: a 20-byte head (our tag, the entry count at 12, 0 at 16) and one mono
// ADPCM entry per sample: number, size 4 + 4 x words, the rate, channels 1, packed 1, the
// starting state and the words.
struct DEMO_BANK_ENTRY {
  u32 number;  // 0..57
  u32 rate;
  DEMO_ADPCM code;
};
std::string DemoBuildBank(const std::vector<DEMO_BANK_ENTRY>& entries);
// Writes a bank's file for a rate of the program's bank table into the program folder's "SFX";
// false when the table has no file for it or it cannot be written.
bool DemoWriteBankFile(const std::string& program, u32 bank, u32 rate,
                       const std::vector<DEMO_BANK_ENTRY>& entries);

// The synthesised effects, 22050 Hz mono, each a recipe of noise bands, damped resonances,
// sweeps and envelopes, finished to start and end at silence with no DC offset; the same on
// every run.
enum : u32 { DEMO_EFFECT_RATE = 22050 };
struct DEMO_EFFECT {
  u32 number;        // sample number, the id of the effect that plays it
  const char* name;  // of that effect
  u32 bank;
  double seconds, peak_db;
  // Fills the wave (seconds long, silent) from a random seed; a and b are the recipe's two
  // settings (where the sound stands in its group, or which lie it is struck from).
  void (*recipe)(std::vector<double>* wave, u32 seed, double a, double b);
  double a, b;
};
extern const DEMO_EFFECT demo_effects[];
extern const u32 demo_effect_count;
// The effect made and encoded, its decoded peak at most its peak level.
DEMO_ADPCM DemoEncodeEffect(const DEMO_EFFECT& effect);

// The three banks of the installation in "SFX\" at 22050 Hz: PHYSICAL and AMBIENTS with the
// effects, COMMENTS empty (its slots are filled for each phrase). Without quick, also the
// review files beside the installation.
bool DemoWriteSounds(const DEMO_TARGET& target);
// The review files in a folder: a WAV preview of every effect as the program decodes it
// ("sound_previews/<number>_<name>.wav") and "sound_effects.png", a sheet of their
// spectrograms and waveforms labelled with number and name.
bool DemoWriteSoundReview(const std::string& folder, const std::vector<DEMO_ADPCM>& codes);
// A sheet of labelled sounds at 22050 Hz, three a row, each a spectrogram (0 to 11025 Hz
// upwards, its whole length across) over its waveform, as a PNG file.
struct DEMO_SHEET_SOUND {
  std::string label;
  std::vector<i16> samples;
};
bool DemoWriteSoundSheet(const std::string& path, const std::vector<DEMO_SHEET_SOUND>& sounds);

// The power spectrum (n / 2 + 1 bins, n a power of two) of count samples zero-padded to n,
// under a Hann window when window is set.
std::vector<double> DemoPowerSpectrum(const i16* samples, u32 count, u32 n, bool window);
// A 16-bit mono WAV file of the samples.
std::string DemoEncodeWav(const std::vector<i16>& samples, u32 rate);
