/*
 * Puts the swing layer back to its start state: the module resets run first, then the hooks
 * installed from outside are unset by passing null.
 */
#include "swing/layer.h"

#include "swing/altview.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clips.h"
#include "swing/clubs.h"
#include "swing/distances.h"
#include "swing/faults.h"
#include "swing/flight.h"
#include "swing/impact.h"
#include "swing/launch.h"
#include "swing/lie.h"
#include "swing/mouse.h"
#include "swing/objecthits.h"
#include "swing/record.h"
#include "swing/rle.h"
#include "swing/shot.h"
#include "swing/wind.h"

void SwgResetLayer() {
  AnmAltViewResetModule();
  ClbDistancesResetModule();
  RleResetModule();
  SwgResetModule();
  AnmResetModule();
  AnmPrefetchResetModule();
  PhyResetModule();
  ClbResetModule();
  PhyImpactResetModule();
  MouLieResetModule();
  MouLaunchResetModule();
  MouResetModule();
  MouRecordResetModule();
  MouFaultsResetModule();
  PhyShotResetModule();
  PhyFlightResetModule();
  WndResetModule();
  // The hooks the floors above install.
  SwgSetAttributeHook(nullptr);
  // PhyImpactResetModule keeps its hooks, so this call is what clears them.
  PhySetImpactHooks(nullptr);
  PhySetShotHooks(nullptr);
  MouSetShotHooks(nullptr);
  // MouLaunchResetModule keeps the player; null sends the strike's sound to SndPlayEffect again.
  MouSetEffectPlayer(nullptr);
  MouSetScreenHooks(nullptr);
  MouSetLessonHooks(nullptr);
  SolSetHooks(nullptr);
}
