// Pending course services (see pending.h).
#include "course/pending.h"

#include "course/views.h"

namespace {
f64 ter_slope = 0;
OCC_MASK_FAKE occ_fake = nullptr;
}  // namespace

void CrsPendingReset() {
  ter_slope = 0;
  occ_fake = nullptr;
}

f64 TerPlaceGolferFeet(const i32 ball[3], i32* depth, const SWING_IDENTITY* identity,
                       u16 left_handed) {
  (void)identity, (void)left_handed;
  i32 camera[3];
  CamWorldToCamera(camera, ball, 0);
  *depth = camera[2];
  return ter_slope;
}
void TerPendingSetSlope(f64 slope) { ter_slope = slope; }
u16 ShdLoad(const char* name) {
  (void)name;
  return 0;
}
u16 ShdLoadChecked(const char* name) { return ShdLoad(name); }
void ShdFree() {}

u16 OccBuildMask(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view, u16 cache_kind) {
  return occ_fake ? occ_fake(mask, rectangle, depth, view, cache_kind) : 0;
}
void OccPendingSetMask(OCC_MASK_FAKE fake) { occ_fake = fake; }
