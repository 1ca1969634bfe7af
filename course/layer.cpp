#include "course/layer.h"

#include "course/ground.h"
#include "course/pending.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "swing/pending.h"

void WldResetLayer() {
  CamResetModule();
  TerResetModule();
  ZbfResetModule();
  CrsPendingReset();
  SolPendingReset();
  ClbPendingSetPuttScale(nullptr, nullptr);
}
