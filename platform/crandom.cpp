/*
 * Steps a 32-bit linear congruential state and returns bits 16 to 30 of it.
 */
#include "platform/crandom.h"

namespace {
u32 plt_rand_state = 1;
}  // namespace

u16 PltRand() {
  plt_rand_state = plt_rand_state * 1103515245u + 12345u;
  return static_cast<u16>((plt_rand_state >> 16) & 0x7FFF);
}

void PltSrand(u32 seed) { plt_rand_state = seed; }
void PltResetRand() { plt_rand_state = 1; }
