// The ADPCM encoder. It models the program's decoder exactly: its state moves only through the
// decoder's own step (adpcm_next_state), so the reconstruction it keeps is what the program
// will play.
#include <limits>

#include "audio/adpcm.h"
#include "tools/kit/sound/sound.h"

namespace {
// Codes the encoder chooses from: -7..+7 (never the code 8).
const i32 demo_min_code = -7, demo_max_code = 7;
// Samples looked at beyond the one being coded: each code is chosen for the least error over
// its own sample and the next one coded as well as it can be (the same as trying all 15 x 15
// pairs). Greedy choices drive the index up to 60, where the step is 0.
const u32 demo_ahead = 1;
// Opening samples the starting index is fitted on.
const u32 demo_fit_samples = 32;

i32 DemoSampleOf(u32 state) { return static_cast<i16>(state & 0xFFFF); }
u32 DemoIndexOf(u32 state) { return state >> 24; }

// Whether the code's delta from the state stays within 16 bits (the decoder would wrap).
bool DemoFits(u32 state, i32 code) {
  const i32 value = DemoSampleOf(state) + code * adpcm_step_table[DemoIndexOf(state)];
  return value >= -32768 && value <= 32767;
}

i64 DemoSquare(i64 x) { return x * x; }

// The smallest squared error one code can reach on target from the state (the code nearest the
// target's delta, limited to the codes that do not wrap).
i64 DemoBestLast(u32 state, i32 target) {
  const i32 value = DemoSampleOf(state), step = adpcm_step_table[DemoIndexOf(state)];
  if (step == 0) return DemoSquare(target - value);
  const i32 diff = target - value;
  i32 code = (diff >= 0 ? diff + step / 2 : diff - step / 2) / step;
  code = code < demo_min_code ? demo_min_code : code > demo_max_code ? demo_max_code : code;
  while (!DemoFits(state, code)) code += code > 0 ? -1 : 1;
  return DemoSquare(target - (value + code * step));
}

// The least squared error over target[0..ahead] from the state: every code for all but the
// last sample, the best one for the last.
i64 DemoLeastError(u32 state, const i32* target, u32 ahead, i32* chosen) {
  if (ahead == 0 && !chosen) return DemoBestLast(state, target[0]);
  i64 best = std::numeric_limits<i64>::max();
  for (i32 code = demo_min_code; code <= demo_max_code; ++code) {
    if (!DemoFits(state, code)) continue;
    const u32 next = adpcm_next_state(state, static_cast<u32>(code));
    i64 error = DemoSquare(target[0] - DemoSampleOf(next));
    if (ahead) error += DemoLeastError(next, target + 1, ahead - 1, nullptr);
    if (error < best) {
      best = error;
      if (chosen) *chosen = code;
    }
  }
  return best;
}

// Codes the targets from the state; the squared error of the reconstruction. Words and decoded
// samples go to out when given.
i64 DemoEncodeTargets(const std::vector<i32>& target, u32 state, DEMO_ADPCM* out) {
  i64 total = 0;
  u32 word = 0;
  for (u32 n = 0; n < target.size(); ++n) {
    const u32 left = static_cast<u32>(target.size()) - n - 1;
    i32 code = 0;
    DemoLeastError(state, &target[n], left < demo_ahead ? left : demo_ahead, &code);
    state = adpcm_next_state(state, static_cast<u32>(code));
    total += DemoSquare(target[n] - DemoSampleOf(state));
    if (!out) continue;
    word |= (static_cast<u32>(code) & 15) << (4 * (n % 8));
    out->decoded.push_back(static_cast<i16>(DemoSampleOf(state)));
    if (n % 8 == 7) out->words.push_back(word), word = 0;
  }
  return total;
}

std::vector<i32> DemoTargets(const i16* pcm, u32 count) {
  std::vector<i32> target(pcm, pcm + count);
  target.resize((count + 7) / 8 * 8, 0);  // silence to a whole word
  return target;
}
}  // namespace

DEMO_ADPCM DemoAdpcmEncodeFrom(const i16* pcm, u32 count, u32 state) {
  adpcm_build_table();
  // The decoder takes an index above 60 as 60.
  const u16 index =
      static_cast<u16>(DemoIndexOf(state) > ADPCM_MAX_INDEX ? ADPCM_MAX_INDEX : DemoIndexOf(state));
  DEMO_ADPCM out{static_cast<u16>(state & 0xFFFF), index, {}, {}};
  DemoEncodeTargets(DemoTargets(pcm, count), adpcm_state(out.sample, index), &out);
  return out;
}

DEMO_ADPCM DemoAdpcmEncode(const i16* pcm, u32 count) {
  adpcm_build_table();
  const u16 first = count ? static_cast<u16>(pcm[0]) : 0;
  const std::vector<i32> opening =
      DemoTargets(pcm, count < demo_fit_samples ? count : demo_fit_samples);
  u16 best_index = 0;
  i64 best = std::numeric_limits<i64>::max();
  for (u16 index = 0; index <= ADPCM_MAX_INDEX; ++index) {
    const i64 error = DemoEncodeTargets(opening, adpcm_state(first, index), nullptr);
    if (error < best) best = error, best_index = index;
  }
  return DemoAdpcmEncodeFrom(pcm, count, adpcm_state(first, best_index));
}
