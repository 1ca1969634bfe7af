/*
 * Returns the scene modules to their start state in two passes: each module's own reset, then null
 * for the hooks, flag source and client set from above, which a module reset such as
 * OvlResetModule leaves alone.
 */
#include "course/scene/layer.h"

#include "course/scene/ballview.h"
#include "course/scene/divot.h"
#include "course/scene/flag.h"
#include "course/scene/greengrid.h"
#include "course/scene/overlay.h"
#include "course/scene/photo.h"
#include "course/scene/photochoice.h"
#include "course/scene/placement.h"
#include "course/scene/plan.h"
#include "course/scene/shadow.h"

void ScnResetLayer() {
  TerPlacementResetModule();
  ShdResetModule();
  DivResetModule();
  PhoResetModule();
  PhoChoiceResetModule();
  FlgResetModule();
  OvlResetModule();
  GamBallViewResetModule();
  PlnResetModule();
  GrdResetModule();
  // The hooks the floors above install.
  ShdSetHooks(nullptr);
  ShdSetFlagSource(nullptr);
  FlgSetHooks(nullptr);
  OvlSetHooks(nullptr);
  // Null brings back the divot and splash client.
  OvlSetClient(nullptr);
  DivSetHooks(nullptr);
  PlnSetHooks(nullptr);
  GrdSetRefreshHook(nullptr);
}
