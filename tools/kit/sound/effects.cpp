// The effect sounds, synthesised: swishes of band noise swept up and down, impacts of damped
// resonances with clicks and noise tails, crackle textures for sand, turf and leaves, water
// noise with bubbles, and birdsong of frequency-modulated chirps. No recorded sound.
#include <algorithm>
#include <cmath>

#include "tools/kit/sound/sound.h"

namespace {
const double demo_pi = 3.14159265358979323846;
const double demo_rate = DEMO_EFFECT_RATE;

typedef std::vector<double> DEMO_WAVE;

// A small random generator of our own (xorshift), so every run makes the same sounds.
struct DEMO_RANDOM {
  u32 state;
};
DEMO_RANDOM DemoRandom(u32 seed) { return DEMO_RANDOM{seed * 2654435761u + 0x9E3779B9u}; }
// Uniform in -1..1.
double DemoNoise(DEMO_RANDOM* r) {
  r->state ^= r->state << 13;
  r->state ^= r->state >> 17;
  r->state ^= r->state << 5;
  return (r->state >> 8) / 8388608.0 - 1.0;
}
// Uniform in lo..hi.
double DemoBetween(DEMO_RANDOM* r, double lo, double hi) {
  return lo + (hi - lo) * (DemoNoise(r) + 1) / 2;
}

// Second-order filters (low-pass, high-pass, band-pass of unit peak gain).
enum DEMO_FILTER_KIND { DEMO_LOW_PASS, DEMO_HIGH_PASS, DEMO_BAND_PASS };
struct DEMO_BIQUAD {
  double b0, b1, b2, a1, a2;
  double x1, x2, y1, y2;
};
void DemoTune(DEMO_BIQUAD* f, DEMO_FILTER_KIND kind, double hz, double q) {
  const double w = 2 * demo_pi * std::min(hz, 0.45 * demo_rate) / demo_rate;
  const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  switch (kind) {
    case DEMO_LOW_PASS: f->b0 = f->b2 = (1 - c) / 2 / a0, f->b1 = (1 - c) / a0; break;
    case DEMO_HIGH_PASS: f->b0 = f->b2 = (1 + c) / 2 / a0, f->b1 = -(1 + c) / a0; break;
    case DEMO_BAND_PASS: f->b0 = alpha / a0, f->b1 = 0, f->b2 = -alpha / a0; break;
  }
  f->a1 = -2 * c / a0;
  f->a2 = (1 - alpha) / a0;
}
double DemoStep(DEMO_BIQUAD* f, double x) {
  const double y = f->b0 * x + f->b1 * f->x1 + f->b2 * f->x2 - f->a1 * f->y1 - f->a2 * f->y2;
  f->x2 = f->x1, f->x1 = x, f->y2 = f->y1, f->y1 = y;
  return y;
}
void DemoFilter(DEMO_WAVE* w, DEMO_FILTER_KIND kind, double hz, double q = 0.7071) {
  DEMO_BIQUAD f{};
  DemoTune(&f, kind, hz, q);
  for (double& x : *w) x = DemoStep(&f, x);
}
// Keeps lo..hi with two poles on each side.
void DemoBand(DEMO_WAVE* w, double lo, double hi) {
  DemoFilter(w, DEMO_HIGH_PASS, lo);
  DemoFilter(w, DEMO_LOW_PASS, hi);
}

size_t DemoAt(const DEMO_WAVE& w, double seconds) {
  return std::min(w.size(), static_cast<size_t>(std::max(0.0, seconds) * demo_rate));
}

// A damped resonance struck at `at`: its frequency glides from `from` to `to` with the time
// constant `glide`, its level decays with the time constant `decay`. One the rate cannot carry
// is left out.
void DemoAddGlide(DEMO_WAVE* w, double at, double from, double to, double glide, double decay,
                  double level) {
  if (std::max(from, to) >= 0.45 * demo_rate) return;
  double phase = 0;
  for (size_t n = DemoAt(*w, at); n < w->size(); ++n) {
    const double t = n / demo_rate - at;
    const double hz = to + (from - to) * std::exp(-t / glide);
    (*w)[n] += level * std::exp(-t / decay) * std::sin(phase);
    phase += 2 * demo_pi * hz / demo_rate;
  }
}
void DemoAddMode(DEMO_WAVE* w, double at, double hz, double decay, double level) {
  DemoAddGlide(w, at, hz, hz, 1, decay, level);
}

// A burst of noise in the band lo..hi from `at`, rising over `attack` and decaying with `decay`.
void DemoAddBurst(DEMO_WAVE* w, DEMO_RANDOM* r, double at, double attack, double decay, double lo,
                  double hi, double level) {
  DEMO_WAVE burst(w->size(), 0.0);
  for (size_t n = DemoAt(*w, at); n < w->size(); ++n) {
    const double t = n / demo_rate - at;
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    burst[n] = DemoNoise(r) * rise * std::exp(-t / decay);
  }
  DemoBand(&burst, lo, hi);
  for (size_t n = 0; n < w->size(); ++n) (*w)[n] += level * burst[n];
}
// A click: a very short burst of bright noise.
void DemoAddClick(DEMO_WAVE* w, DEMO_RANDOM* r, double at, double decay, double level) {
  DemoAddBurst(w, r, at, 0, decay, 2000, 10000, level);
}

// Crackles: tiny grains of noise at random times between from and to, `per_second` of them on
// average, their level shaped by an envelope of attack and decay, all in the band lo..hi.
void DemoAddCrackles(DEMO_WAVE* w, DEMO_RANDOM* r, double from, double to, double per_second,
                     double attack, double decay, double lo, double hi, double level) {
  DEMO_WAVE grains(w->size(), 0.0);
  const size_t end = DemoAt(*w, to);
  for (size_t n = DemoAt(*w, from); n < end; ++n) {
    if ((DemoNoise(r) + 1) / 2 >= per_second / demo_rate) continue;
    const double t = n / demo_rate - from;
    const double envelope = std::min(1.0, t / attack) * std::exp(-t / decay);
    const double size = envelope * DemoBetween(r, 0.2, 1.0);
    const double grain = DemoBetween(r, 0.0002, 0.0009);
    for (size_t k = n; k < grains.size() && k < n + static_cast<size_t>(6 * grain * demo_rate); ++k)
      grains[k] +=
          size * DemoNoise(r) * std::exp(-static_cast<double>(k - n) / (grain * demo_rate));
  }
  DemoBand(&grains, lo, hi);
  for (size_t n = 0; n < w->size(); ++n) (*w)[n] += level * grains[n];
}

// A swell that rises from 0, peaks at `peak` (0..1 of the length) and falls back to 0; sharper
// for a larger sharpness.
double DemoSwell(double u, double peak, double sharpness) {
  if (u <= 0 || u >= 1) return 0;
  const double a = peak * sharpness, b = (1 - peak) * sharpness;
  return std::pow(u / peak, a) * std::pow((1 - u) / (1 - peak), b);
}

// Swish: noise in a band swept up and down with the swing, peaking at 60 % of the length.
// a: 0 the fastest, loudest and brightest .. 1 the softest; b: 0 a wood, 1 an iron (thinner
// and higher).
void DemoSwish(DEMO_WAVE* w, u32 seed, double a, double b) {
  DEMO_RANDOM r = DemoRandom(seed);
  const double lo = b ? 800 : 400, hi = (b ? 2500 : 1800) * (1 - 0.3 * a);
  const double q = b ? 2.5 : 1.4, sharpness = 9 - 4 * a;
  // Two band-passes in a row for steeper sides, and a faint band an octave up for the air.
  DEMO_BIQUAD body[2] = {}, air{};
  for (size_t n = 0; n < w->size(); ++n) {
    const double swell = DemoSwell(static_cast<double>(n) / w->size(), 0.6, sharpness);
    const double centre = lo + (hi - lo) * swell;
    for (DEMO_BIQUAD& f : body) DemoTune(&f, DEMO_BAND_PASS, centre, q);
    DemoTune(&air, DEMO_BAND_PASS, 2 * centre, q);
    const double x = DemoNoise(&r);
    (*w)[n] = swell * (DemoStep(&body[1], DemoStep(&body[0], x)) + 0.12 * DemoStep(&air, x));
  }
}

// Bounce: a low body that dies fast, dropping a little in pitch, with a soft click.
// a: 0 the hardest and brightest .. 1 the softest.
void DemoBounce(DEMO_WAVE* w, u32 seed, double a, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  const double body = 165 - 65 * a;
  DemoAddGlide(w, 0, 1.4 * body, body, 0.012, 0.03, 1.0);
  DemoAddMode(w, 0, 2.3 * body, 0.012, 0.3);
  DemoAddBurst(w, &r, 0, 0.001, 0.012, 40, 450, 0.8);
  DemoAddClick(w, &r, 0, 0.0006, 0.25 * (1 - 0.7 * a));
}

// Strike from a path: a sharp click and a short metallic scrape.
void DemoStrikePath(DEMO_WAVE* w, u32 seed, double, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  DemoAddClick(w, &r, 0, 0.0007, 1.0);
  DemoAddMode(w, 0, 3200, 0.003, 0.4);
  DemoAddCrackles(w, &r, 0.004, 0.09, 6000, 0.004, 0.025, 2500, 6500, 0.9);
  for (double hz : {2710.0, 4130.0, 5870.0}) DemoAddMode(w, 0.004, hz, 0.025, 0.1);
}

// Putt: a short, clean "tock". a: 0 the firm one .. 1 the soft one.
void DemoPutt(DEMO_WAVE* w, u32 seed, double a, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  const double hz = 1650 - 250 * a;
  DemoAddMode(w, 0, hz, 0.007, 1.0);
  DemoAddMode(w, 0, 2.7 * hz, 0.003, 0.2);
  DemoAddClick(w, &r, 0, 0.0003, 0.25);
}

// Sand: a gritty spray of crackles over a dull thump. a: 0 heavier and deeper .. 1 lighter.
void DemoSand(DEMO_WAVE* w, u32 seed, double a, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  const double length = w->size() / demo_rate;
  DemoAddCrackles(w, &r, 0.002, length, 4000 - 1500 * a, 0.006, length / 3.5, 700 + 900 * a,
                  4500 + 2500 * a, 1.4);
  DemoAddBurst(w, &r, 0, 0.003, 0.05, 250, 1800 + 1200 * a, 0.45);
  DemoAddGlide(w, 0, 120, 70, 0.02, 0.03, 0.55 - 0.3 * a);
}

// The clubface: a crisp metallic click of an iron.
void DemoIronClick(DEMO_WAVE* w, DEMO_RANDOM* r) {
  DemoAddClick(w, r, 0, 0.0005, 1.0);
  DemoAddMode(w, 0, 2500, 0.006, 0.45);
  DemoAddMode(w, 0, 3900, 0.004, 0.3);
  DemoAddMode(w, 0, 5700, 0.003, 0.2);
}

// Grass and turf torn by the club: crackles and noise in a band that darkens with the lie,
// lasting `length` seconds. lie: 0 fairway or tee .. 1 heavy rough.
void DemoTurf(DEMO_WAVE* w, DEMO_RANDOM* r, double lie, double length, double level) {
  const double hi = 5500 - 2800 * lie;
  DemoAddCrackles(w, r, 0.003, 0.003 + length, 3500, 0.008, length / 3, 600, hi, 1.2 * level);
  DemoAddBurst(w, r, 0.003, 0.008, length / 3, 300, hi, level);
}

// Iron from a lie: the click with a tear of turf. a: 0 fairway .. 1 rough (longer, duller).
void DemoIronStrike(DEMO_WAVE* w, u32 seed, double a, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  DemoIronClick(w, &r);
  DemoTurf(w, &r, a, w->size() / demo_rate - 0.01, 0.25 + 0.35 * a);
}

// Wood from a lie: a hollow "thock" with a sharp click and the lie's grass. a: 0 tee,
// 1/3 fairway, 2/3 light rough, 1 rough; b: 1 a hard strike, 0 a softer one.
void DemoWoodStrike(DEMO_WAVE* w, u32 seed, double a, double b) {
  DEMO_RANDOM r = DemoRandom(seed);
  const double body = 950 + 250 * b + 150 * (1 - a);
  DemoAddMode(w, 0, body, 0.014, 1.0);
  DemoAddMode(w, 0, 1.55 * body, 0.008, 0.4);
  DemoAddMode(w, 0, 2.4 * body, 0.004, 0.2);
  DemoAddClick(w, &r, 0, 0.0004, 0.8);
  if (a > 0) DemoTurf(w, &r, a, w->size() / demo_rate - 0.01, 0.1 + 0.45 * a);
}

// A hollow knock of a plastic cup or a hard shell.
void DemoKnock(DEMO_WAVE* w, DEMO_RANDOM* r, double at, double hz, double level) {
  DemoAddMode(w, at, hz, 0.009, level);
  DemoAddMode(w, at, 2.2 * hz, 0.005, 0.4 * level);
  DemoAddClick(w, r, at, 0.0003, 0.3 * level);
}

// The ball into the cup: three knocks falling in level, then a soft low thud.
void DemoCup(DEMO_WAVE* w, u32 seed, double, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  DemoKnock(w, &r, 0, 1050, 1.0);
  DemoKnock(w, &r, 0.042, 1050, 0.55);
  DemoKnock(w, &r, 0.08, 1050, 0.3);
  DemoAddGlide(w, 0.125, 180, 120, 0.01, 0.035, 0.35);
  DemoAddBurst(w, &r, 0.125, 0.002, 0.015, 40, 500, 0.3);
}

// Metal: a bright ping of inharmonic partials that rings on, with a slow beat.
void DemoMetal(DEMO_WAVE* w, u32 seed, double, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  const double ratio[] = {1, 2.32, 4.25, 6.63, 9.38}, decay[] = {0.2, 0.16, 0.11, 0.07, 0.05};
  const double level[] = {1, 0.6, 0.4, 0.25, 0.15};
  for (int k = 0; k < 5; ++k) DemoAddMode(w, 0, 1850 * ratio[k], decay[k], level[k]);
  DemoAddMode(w, 0, 1850 * 1.004, 0.2, 0.5);
  DemoAddClick(w, &r, 0, 0.0003, 0.5);
}

// Stone: a hard click with a short gritty tail.
void DemoStone(DEMO_WAVE* w, u32 seed, double, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  DemoAddBurst(w, &r, 0, 0, 0.0005, 1500, 10000, 1.0);
  for (double hz : {3300.0, 5100.0, 7400.0}) DemoAddMode(w, 0, hz, 0.002, 0.35);
  DemoAddCrackles(w, &r, 0.003, 0.14, 2500, 0.003, 0.035, 2000, 7000, 1.0);
}

// Plastic: a hollow knock with a rattle of small knocks closing in.
void DemoPlastic(DEMO_WAVE* w, u32 seed, double, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  DemoAddMode(w, 0, 760, 0.016, 1.0);
  DemoAddMode(w, 0, 1720, 0.007, 0.4);
  DemoAddMode(w, 0, 2900, 0.003, 0.2);
  DemoAddClick(w, &r, 0, 0.0003, 0.3);
  double at = 0.045, gap = 0.03, level = 0.35;
  for (int k = 0; k < 6; ++k, at += gap, gap *= 0.72, level *= 0.75) {
    DemoAddMode(w, at, 2300, 0.003, level);
    DemoAddMode(w, at, 3400, 0.002, 0.6 * level);
  }
}

// Foliage: leaves rustling, clusters of short crackles between 2 and 8 kHz. a: 0 the louder,
// denser one .. 1 the lighter one.
void DemoFoliage(DEMO_WAVE* w, u32 seed, double a, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  const double length = w->size() / demo_rate;
  const int clusters = static_cast<int>(16 - 7 * a);
  for (int k = 0; k < clusters; ++k) {
    const double at = DemoBetween(&r, 0, 0.8 * length), size = std::exp(-at / (length / 2.5));
    DemoAddCrackles(w, &r, at, at + DemoBetween(&r, 0.02, 0.06), 2500 - 1000 * a, 0.002, 0.03, 2000,
                    8000, size);
  }
  DemoBand(w, 2200, 8000);  // keep the rustle clear of the low band
}

// Splash: a burst of water noise with bubbles, over a low plunk. a: 0 the large one .. 1 the
// small one.
void DemoSplash(DEMO_WAVE* w, u32 seed, double a, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  const double length = w->size() / demo_rate;
  DemoAddBurst(w, &r, 0, 0.004, 0.12 - 0.06 * a, 300, 6000, 1.0);
  DemoAddBurst(w, &r, 0.01, 0.02, 0.25 - 0.12 * a, 2000, 6000, 0.3);
  DemoAddGlide(w, 0, 220, 90, 0.03, 0.05, 0.4);
  const int bubbles = static_cast<int>(30 - 18 * a);
  for (int k = 0; k < bubbles; ++k) {
    const double at = DemoBetween(&r, 0.02, 0.7 * length), hz = DemoBetween(&r, 400, 1500);
    // A bubble rises in pitch as it rings.
    DemoAddGlide(w, at, hz, 1.35 * hz, 0.02, DemoBetween(&r, 0.012, 0.035),
                 DemoBetween(&r, 0.12, 0.3) * std::exp(-at / (0.5 * length)));
  }
}

// A tree trunk: a resonant knock with a soft click.
void DemoTrunk(DEMO_WAVE* w, u32 seed, double, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  DemoAddMode(w, 0, 420, 0.03, 1.0);
  DemoAddMode(w, 0, 610, 0.018, 0.5);
  DemoAddMode(w, 0, 290, 0.04, 0.4);
  DemoAddBurst(w, &r, 0, 0.0005, 0.008, 60, 800, 0.3);
  DemoAddClick(w, &r, 0, 0.0003, 0.15);
}

// One chirp of birdsong: a tone gliding from `from` to `to` with a vibrato, swelling in and out.
void DemoChirp(DEMO_WAVE* w, double at, double length, double from, double to, double vibrato,
               double level) {
  double phase = 0;
  const size_t start = DemoAt(*w, at), end = DemoAt(*w, at + length);
  for (size_t n = start; n < end; ++n) {
    const double u = static_cast<double>(n - start) / (end - start), t = n / demo_rate - at;
    const double hz = from + (to - from) * u + vibrato * std::sin(2 * demo_pi * 40 * t);
    const double swell = std::sin(demo_pi * u);
    (*w)[n] += level * swell * swell * (std::sin(phase) + 0.12 * std::sin(2 * phase));
    phase += 2 * demo_pi * hz / demo_rate;
  }
}

// Ambient birdsong: a short phrase of chirps, each motif a little different. a: the song (0
// a trill, slurs and chips; 1 a call and answer of rising whistles).
void DemoBirds(DEMO_WAVE* w, u32 seed, double a, double) {
  DEMO_RANDOM r = DemoRandom(seed);
  double at = 0.05;
  if (a == 0) {
    for (int k = 0; k < 5; ++k, at += 0.08)
      DemoChirp(w, at, 0.055, 2800, 4200, 150, 1.0 - 0.08 * k);
    at += 0.2;
    for (int k = 0; k < 2; ++k, at += 0.2) DemoChirp(w, at, 0.14, 5000, 3000, 250, 0.8);
    at += 0.1;
    for (int k = 0; k < 3; ++k, at += 0.09)
      DemoChirp(w, at, 0.04, DemoBetween(&r, 4300, 4700), 4500, 300, 0.6);
  } else {
    for (int phrase = 0; phrase < 2; ++phrase) {
      for (int k = 0; k < 3; ++k, at += 0.1)
        DemoChirp(w, at, 0.07, DemoBetween(&r, 2400, 2700), DemoBetween(&r, 3600, 4000), 120,
                  1.0 - 0.4 * phrase);
      at += 0.25;
    }
  }
}

// Starts and ends at silence: a short fade in, a fade out of a fifth of the length (at most
// 80 ms), a high-pass against any rumble, and the mean taken out under a window so that the
// ends stay at 0. Scaled to a peak of 1.
void DemoFinish(DEMO_WAVE* w) {
  DemoFilter(w, DEMO_HIGH_PASS, 25);
  const size_t n = w->size(), in = DemoAt(*w, 0.0015), out = std::min(DemoAt(*w, 0.08), n / 5);
  for (size_t k = 0; k < in; ++k) (*w)[k] *= 0.5 - 0.5 * std::cos(demo_pi * k / in);
  for (size_t k = 0; k < out; ++k) (*w)[n - 1 - k] *= 0.5 - 0.5 * std::cos(demo_pi * k / out);
  double sum = 0, weights = 0;
  for (size_t k = 0; k < n; ++k) sum += (*w)[k], weights += std::sin(demo_pi * k / (n - 1));
  for (size_t k = 0; k < n; ++k) (*w)[k] -= sum / weights * std::sin(demo_pi * k / (n - 1));
  double peak = 0;
  for (double x : *w) peak = std::max(peak, std::fabs(x));
  if (peak > 0)
    for (double& x : *w) x /= peak;
}

std::vector<i16> DemoToPcm(const DEMO_WAVE& w, double level) {
  std::vector<i16> pcm(w.size());
  for (size_t n = 0; n < w.size(); ++n) pcm[n] = static_cast<i16>(std::lround(w[n] * level));
  return pcm;
}
}  // namespace

// Levels: the loudest impacts at -1 dBFS; swishes below the strikes, putts well below a drive,
// foliage and birdsong quiet.
const DEMO_EFFECT demo_effects[] = {
    {0, "SWISH_WOOD_1", 0, 0.36, -6, DemoSwish, 0, 0},
    {1, "SWISH_WOOD_2", 0, 0.39, -8.25, DemoSwish, 0.25, 0},
    {2, "SWISH_WOOD_3", 0, 0.42, -10.5, DemoSwish, 0.5, 0},
    {3, "SWISH_WOOD_4", 0, 0.45, -12.75, DemoSwish, 0.75, 0},
    {4, "SWISH_WOOD_5", 0, 0.48, -15, DemoSwish, 1, 0},
    {5, "SWISH_IRON_1", 0, 0.26, -7.5, DemoSwish, 0, 1},
    {6, "SWISH_IRON_2", 0, 0.28, -9.75, DemoSwish, 0.33, 1},
    {7, "SWISH_IRON_3", 0, 0.31, -12, DemoSwish, 0.67, 1},
    {8, "SWISH_IRON_4", 0, 0.34, -14.25, DemoSwish, 1, 1},
    {9, "BOUNCE_HARD", 0, 0.09, -1, DemoBounce, 0, 0},
    {10, "BOUNCE_MEDIUM", 0, 0.11, -5, DemoBounce, 0.5, 0},
    {11, "BOUNCE_SOFT", 0, 0.13, -9, DemoBounce, 1, 0},
    {12, "STRIKE_PATH", 0, 0.1, -2, DemoStrikePath, 0, 0},
    {13, "PUTT_FIRM", 0, 0.06, -10, DemoPutt, 0, 0},
    {14, "PUTT_SOFT", 0, 0.05, -15, DemoPutt, 1, 0},
    {16, "STRIKE_SAND_LOW", 0, 0.36, -3, DemoSand, 0, 0},
    {17, "STRIKE_SAND", 0, 0.29, -4.5, DemoSand, 1, 0},
    {18, "STRIKE_ROUGH_IRON", 0, 0.27, -3, DemoIronStrike, 1, 0},
    {19, "STRIKE_LIGHT_IRON", 0, 0.19, -2.5, DemoIronStrike, 0.5, 0},
    {20, "STRIKE_TURF_IRON", 0, 0.12, -1.5, DemoIronStrike, 0, 0},
    {21, "STRIKE_ROUGH_WOOD_HARD", 0, 0.26, -2.5, DemoWoodStrike, 1, 1},
    {22, "STRIKE_ROUGH_WOOD", 0, 0.24, -4, DemoWoodStrike, 1, 0},
    {23, "STRIKE_LIGHT_WOOD_HARD", 0, 0.2, -2, DemoWoodStrike, 0.67, 1},
    {24, "STRIKE_LIGHT_WOOD", 0, 0.18, -3.5, DemoWoodStrike, 0.67, 0},
    {25, "STRIKE_FAIRWAY_WOOD", 0, 0.14, -1.5, DemoWoodStrike, 0.33, 1},
    {26, "STRIKE_TEE_WOOD", 0, 0.12, -1, DemoWoodStrike, 0, 1},
    {27, "SPARE_27_CUP", 0, 0.3, -4, DemoCup, 0, 0},
    {28, "HIT_METAL", 0, 0.8, -1, DemoMetal, 0, 0},
    {29, "HIT_STONE", 0, 0.15, -1, DemoStone, 0, 0},
    {30, "HIT_PLASTIC", 0, 0.2, -3, DemoPlastic, 0, 0},
    {31, "HIT_FOLIAGE_HARD", 0, 0.6, -12, DemoFoliage, 0, 0},
    {32, "HIT_FOLIAGE_SOFT", 0, 0.45, -17, DemoFoliage, 1, 0},
    {33, "SPLASH", 0, 0.9, -3, DemoSplash, 0, 0},
    {34, "SPLASH_SMALL", 0, 0.4, -8, DemoSplash, 1, 0},
    {35, "HIT_WOOD", 0, 0.15, -2, DemoTrunk, 0, 0},
    {36, "AMBIENT_1", 1, 1.6, -14, DemoBirds, 0, 0},
    {37, "AMBIENT_2", 1, 1.3, -14, DemoBirds, 1, 0},
};
const u32 demo_effect_count = sizeof demo_effects / sizeof demo_effects[0];

DEMO_ADPCM DemoEncodeEffect(const DEMO_EFFECT& effect) {
  DEMO_WAVE wave(static_cast<size_t>(std::lround(effect.seconds * demo_rate)), 0.0);
  effect.recipe(&wave, effect.number + 1, effect.a, effect.b);
  DemoFinish(&wave);
  // The code can overshoot a transient by part of a step: scale down until the decoded peak is
  // within the level too.
  const double limit = std::floor(32767 * std::pow(10, effect.peak_db / 20));
  double level = limit;
  for (;;) {
    const std::vector<i16> pcm = DemoToPcm(wave, level);
    DEMO_ADPCM code = DemoAdpcmEncode(pcm.data(), static_cast<u32>(pcm.size()));
    i32 peak = 0;
    for (i16 s : code.decoded) peak = std::max(peak, std::abs(static_cast<i32>(s)));
    if (peak <= limit) return code;
    level *= 0.999 * limit / peak;
  }
}
