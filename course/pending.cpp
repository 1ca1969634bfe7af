// Pending course services (see pending.h): no course data exist yet to build or clear.
#include "course/pending.h"

namespace {
VIEWPORT cam_viewports[CAM_VIEWS];
}  // namespace

void CamSetViewport(i16 width, i16 height, i16 x, i16 y, i16 view) {
  if (view < 0 || view >= CAM_VIEWS) return;
  VIEWPORT& v = cam_viewports[view];
  v.left = x;
  v.right = static_cast<i16>(x + width - 1);
  v.top = y;
  v.bottom = static_cast<i16>(y + height - 1);
  v.centre_x = static_cast<i16>(x + width / 2);
  v.centre_y = static_cast<i16>(y + height / 2);
}

const VIEWPORT* CamGetViewport(i16 view) {
  return view >= 0 && view < CAM_VIEWS ? &cam_viewports[view] : nullptr;
}

i16 CamPinScreenY(i16 view) {
  const VIEWPORT* v = CamGetViewport(view);
  return v ? v->centre_y : 0;
}

void CamPendingReset() {
  for (VIEWPORT& v : cam_viewports) v = VIEWPORT{};
}

void TerBuildSplineTable() {}
void CrsClearCourseData() {}
void CrsShutdown() {}
