#include "course/layer.h"

#include "course/course.h"
#include "course/divot.h"
#include "course/flag.h"
#include "course/greengrid.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/occlusion.h"
#include "course/overlay.h"
#include "course/photo.h"
#include "course/photochoice.h"
#include "course/photodb.h"
#include "course/placement.h"
#include "course/plan.h"
#include "course/provider.h"
#include "course/shadow.h"
#include "course/shear.h"
#include "course/sky.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/viewtable.h"
#include "course/zbuffer.h"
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

void WldResetLayer() {
  CamResetModule();
  TerResetModule();
  TerShearResetModule();
  TerPlacementResetModule();
  ShdResetModule();
  ZbfResetModule();
  CrsResetModule();
  MatResetModule();
  DivResetModule();
  OccResetModule();
  PhoResetModule();
  PhoDatabaseResetModule();
  CldResetModule();
  PhoChoiceResetModule();
  SolResetModule();
  FlgResetModule();
  OvlResetModule();
  PlnResetModule();
  GrdResetModule();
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
  CldSetHooks(nullptr);
  PrvSetPlayerProvider(nullptr);
  PhySetImpactHooks(nullptr);
  PhySetShotHooks(nullptr);
  MouSetShotHooks(nullptr);
  MouSetEffectPlayer(nullptr);
  MouSetScreenHooks(nullptr);
  MouSetLessonHooks(nullptr);
  SolSetHooks(nullptr);
  SolSetViewHooks(nullptr);
  ShdSetHooks(nullptr);
  ShdSetFlagSource(nullptr);
  FlgSetHooks(nullptr);
  OvlSetHooks(nullptr);
  OvlSetClient(nullptr);
  DivSetHooks(nullptr);
  PlnSetHooks(nullptr);
  GrdSetRefreshHook(nullptr);
}
