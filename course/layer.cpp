#include "course/layer.h"

#include "course/pending.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/pending.h"
#include "swing/rle.h"

void WldResetLayer() {
  CamPendingReset();
  ClbPendingSetPuttScale(nullptr, nullptr);
  RleResetModule();
  SwgResetModule();
  AnmResetModule();
  PhyResetModule();
  // The hooks the floors above install.
  SwgSetAttributeHook(nullptr);
}
