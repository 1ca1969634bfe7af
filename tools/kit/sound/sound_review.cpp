// Review files of the effects: WAV previews and a sheet of spectrograms and waveforms, each
// labelled with its sample number and name, all made from the sound as the program decodes it.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

#include "platform/png.h"
#include "tools/kit/pictures/pictures.h"
#include "tools/kit/sound/sound.h"

namespace {
// Makes the effects audible and visible for a person checking them. DemoWriteSoundReview writes
// each decoded effect as a WAV file, collects the same samples with a label, and hands them to
// DemoWriteSoundSheet, which renders a font, lays out the tiles and saves one PNG. DemoTile draws
// each tile through DemoLabel and DemoPaint, taking every spectrogram column from
// DemoPowerSpectrum, which windows the samples and runs DemoFft. The sheet's pixels and glyphs
// live in one DEMO_SHEET, whose glyphs must be rendered before the first label is drawn.
const double demo_pi = 3.14159265358979323846;

// The sheet: three tiles a row, each a label, a spectrogram (0 to 11025 Hz upwards, the
// sound's whole length across) and the waveform under it.
const i32 demo_columns = 3, demo_tile_width = 360, demo_label_height = 18,
          demo_spectrum_height = 128, demo_wave_height = 48, demo_gap = 12;
// A power of two, as DemoFft needs. Half of it equals demo_spectrum_height, so each row shows one
// bin, 22050 / 256 or about 86 Hz high; change the two together.
const u32 demo_frame = 256;        // samples of each spectrogram column
const double demo_floor_db = -75;  // the darkest level, below the loudest a bin can be

// Radix-2 transform in place, unscaled; the length must be a power of two.
void DemoFft(std::vector<std::complex<double>>* x) {
  const size_t n = x->size();
  // Puts the samples in bit-reversed order, j being i with its bits mirrored: for n = 8, item 1
  // trades places with item 4. The test i < j swaps each pair once, not back again.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap((*x)[i], (*x)[j]);
  }
  // Joins transforms of half the length into ones of the full length, doubling until one spans the
  // whole array.
  for (size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> turn = std::polar(1.0, -2 * demo_pi / length);
    for (size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < length / 2; ++k, w *= turn) {
        const std::complex<double> a = (*x)[start + k], b = (*x)[start + k + length / 2] * w;
        (*x)[start + k] = a + b;
        (*x)[start + k + length / 2] = a - b;
      }
    }
  }
}

// Heat colours from black through blue, red and yellow to white, for t in 0..1.
void DemoHeat(double t, u8* rgb) {
  const double stops[][3] = {
      {0, 0, 0}, {20, 20, 140}, {200, 30, 60}, {250, 200, 40}, {255, 255, 255}};
  t = std::min(1.0, std::max(0.0, t)) * 4;
  // Held at 3 so that t = 1, scaled to 4, still has a stop above it and gives pure white. An input
  // of 0.6 becomes 2.4: 40% of the way from red to yellow.
  const int k = std::min(3, static_cast<int>(t));
  for (int c = 0; c < 3; ++c)
    rgb[c] = static_cast<u8>(stops[k][c] + (stops[k + 1][c] - stops[k][c]) * (t - k));
}

struct DEMO_SHEET {
  i32 width, height;
  std::vector<u8> rgb;
  std::vector<DEMO_GLYPH> glyphs;
};

void DemoPaint(DEMO_SHEET* s, i32 x, i32 y, const u8* rgb) {
  // Clips to the sheet, so callers may draw over an edge.
  if (x < 0 || y < 0 || x >= s->width || y >= s->height) return;
  std::copy(rgb, rgb + 3, &s->rgb[(static_cast<size_t>(y) * s->width + x) * 3]);
}

void DemoLabel(DEMO_SHEET* s, i32 x, i32 y, const std::string& text) {
  for (char c : text) {
    const auto g = std::find_if(s->glyphs.begin(), s->glyphs.end(),
                                [c](const DEMO_GLYPH& d) { return d.code == static_cast<u8>(c); });
    // A character without a glyph is left out and takes no width.
    if (g == s->glyphs.end()) continue;
    for (i32 gy = 0; gy < g->height; ++gy)
      for (i32 gx = 0; gx < g->width; ++gx) {
        // Times 17 spreads levels 0..15 over 0..255. Level 0 is not painted, which keeps the
        // background around the letters.
        const u8 v = static_cast<u8>(g->levels[gy * g->width + gx] * 17);
        if (v) {
          const u8 rgb[3] = {v, v, v};
          DemoPaint(s, x + g->lead + gx, y + g->top + gy, rgb);
        }
      }
    x += g->lead + g->width;
  }
}

void DemoTile(DEMO_SHEET* s, i32 x, i32 y, const DEMO_SHEET_SOUND& sound) {
  const std::vector<i16>& samples = sound.samples;
  char label[120];
  std::snprintf(label, sizeof label, "%s  %.2f s", sound.label.c_str(),
                samples.size() / static_cast<double>(DEMO_EFFECT_RATE));
  DemoLabel(s, x, y, label);
  y += demo_label_height;
  // The loudest a bin can be: a full-scale tone under the window.
  const double top = 20 * std::log10(32768.0 * demo_frame / 4);
  const u32 count = static_cast<u32>(samples.size());
  for (i32 column = 0; column < demo_tile_width; ++column) {
    // The frame is centred on the column's moment and cut short at either end of the sound;
    // DemoPowerSpectrum fits its window to the shortened length.
    const i64 centre = static_cast<i64>(column) * count / demo_tile_width;
    const i64 from = std::max<i64>(0, centre - demo_frame / 2);
    const u32 length = static_cast<u32>(std::min<i64>(demo_frame, count - from));
    const std::vector<double> power =
        DemoPowerSpectrum(samples.data() + from, length, demo_frame, true);
    for (i32 row = 0; row < demo_spectrum_height; ++row) {
      // Row 0 shows bin 128 (11025 Hz) and the last row bin 1, so the DC bin is not drawn. The
      // small addend keeps silence from taking the logarithm of zero.
      const double db = 10 * std::log10(power[demo_spectrum_height - row] + 1e-9) - top;
      u8 rgb[3];
      // A level equal to the top maps to 1 (white), 75 dB below it to 0 (black), and 37.5 dB below
      // to 0.5 (red).
      DemoHeat(1 - db / demo_floor_db, rgb);
      DemoPaint(s, x + column, y + row, rgb);
    }
    // The waveform: the range of the samples under this column.
    const i64 end =
        std::max<i64>(static_cast<i64>(column + 1) * count / demo_tile_width, centre + 1);
    // Starting from zero makes the bar reach the centre line even where all samples have one sign.
    i32 lo = 0, hi = 0;
    for (i64 n = centre; n < end && n < count; ++n)
      lo = std::min<i32>(lo, samples[n]), hi = std::max<i32>(hi, samples[n]);
    const i32 middle = y + demo_spectrum_height + demo_wave_height / 2;
    const u8 wave[3] = {120, 220, 120}, axis[3] = {70, 70, 70};
    DemoPaint(s, x + column, middle, axis);
    // Full scale is 24 pixels, so a high of 16384 rises 12 above the middle.
    for (i32 v = hi * (demo_wave_height / 2) / 32768; v >= lo * (demo_wave_height / 2) / 32768; --v)
      DemoPaint(s, x + column, middle - v, wave);
  }
}
}  // namespace

std::vector<double> DemoPowerSpectrum(const i16* samples, u32 count, u32 n, bool window) {
  std::vector<std::complex<double>> x(n);
  // Samples beyond n are ignored; missing ones stay zero from the vector's construction.
  count = std::min(count, n);
  for (u32 k = 0; k < count; ++k)
    x[k] = samples[k] *
           (window && count > 1 ? 0.5 - 0.5 * std::cos(2 * demo_pi * k / (count - 1)) : 1.0);
  DemoFft(&x);
  std::vector<double> power(n / 2 + 1);
  // Real input mirrors its upper bins, so n / 2 + 1 hold everything. These are squared magnitudes,
  // hence 10 and not 20 times the logarithm for decibels.
  for (u32 k = 0; k <= n / 2; ++k) power[k] = std::norm(x[k]);
  return power;
}

std::string DemoEncodeWav(const std::vector<i16>& samples, u32 rate) {
  const u32 bytes = 2 * static_cast<u32>(samples.size());
  std::string out = "RIFF";
  // The RIFF size leaves out the first 8 of the 44 header bytes: 22050 samples make 44100 data
  // bytes and a size of 44136.
  DemoPut32(&out, 36 + bytes);
  out += "WAVEfmt ";
  DemoPut32(&out, 16);
  DemoPut16(&out, 1);  // PCM
  DemoPut16(&out, 1);  // mono
  DemoPut32(&out, rate);
  DemoPut32(&out, 2 * rate);
  DemoPut16(&out, 2);
  DemoPut16(&out, 16);
  out += "data";
  DemoPut32(&out, bytes);
  for (i16 s : samples) DemoPut16(&out, static_cast<u16>(s));
  return out;
}

bool DemoWriteSoundSheet(const std::string& path, const std::vector<DEMO_SHEET_SOUND>& sounds) {
  const i32 count = static_cast<i32>(sounds.size());
  const i32 tile_height = demo_label_height + demo_spectrum_height + demo_wave_height;
  // Rounds up: 7 sounds need 3 rows.
  const i32 rows = (count + demo_columns - 1) / demo_columns;
  DEMO_SHEET sheet{demo_columns * (demo_tile_width + demo_gap) + demo_gap,
                   rows * (tile_height + demo_gap) + demo_gap,
                   {},
                   {}};
  sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 24);
  std::string error;
  if (!DemoRenderFont(demo_fonts[1], &sheet.glyphs, &error)) {
    std::fprintf(stderr, "verdant-data: the sound sheet's font: %s\n", error.c_str());
    return false;
  }
  for (i32 k = 0; k < count; ++k)
    DemoTile(&sheet, demo_gap + (k % demo_columns) * (demo_tile_width + demo_gap),
             demo_gap + (k / demo_columns) * (tile_height + demo_gap), sounds[k]);
  return PltWritePng(path.c_str(), sheet.width, sheet.height, sheet.rgb);
}

// The folder must end with a slash, and codes must follow the order of demo_effects, one for each
// effect, since both are read by the same index.
bool DemoWriteSoundReview(const std::string& folder, const std::vector<DEMO_ADPCM>& codes) {
  std::vector<DEMO_SHEET_SOUND> sounds;
  for (u32 k = 0; k < demo_effect_count; ++k) {
    char name[64];
    std::snprintf(name, sizeof name, "%02u_%s", static_cast<unsigned>(demo_effects[k].number),
                  demo_effects[k].name);
    if (!DemoWriteFile(folder + "sound_previews/" + name + ".wav",
                       DemoEncodeWav(codes[k].decoded, DEMO_EFFECT_RATE)))
      return false;
    std::snprintf(name, sizeof name, "%u %s", static_cast<unsigned>(demo_effects[k].number),
                  demo_effects[k].name);
    sounds.push_back({name, codes[k].decoded});
  }
  return DemoWriteSoundSheet(folder + "sound_effects.png", sounds);
}
