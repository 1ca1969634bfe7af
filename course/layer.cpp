#include "course/layer.h"

#include "course/pending.h"
#include "swing/pending.h"

void WldResetLayer() {
  CamPendingReset();
  ClbPendingSetPuttScale(nullptr, nullptr);
}
