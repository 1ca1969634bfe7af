#include "swing/animation.h"

namespace {
u16 anm_rebuild = 1;
}  // namespace

void AnmSetRebuildFlag(u16 flag) { anm_rebuild = flag; }
u16 AnmGetRebuildFlag() { return anm_rebuild; }

void AnmResetModule() { anm_rebuild = 1; }
