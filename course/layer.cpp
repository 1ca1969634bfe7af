/*
 * Runs the reset of each terrain module in turn, then passes null to the hook setter and the two
 * provider setters, so that callbacks installed for one test do not serve the next.
 */
#include "course/layer.h"

#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/occlusion.h"
#include "course/photodb.h"
#include "course/provider.h"
#include "course/shear.h"
#include "course/sky.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/zbuffer.h"

void TerResetLayer() {
  CamResetModule();
  TerResetModule();
  TerShearResetModule();
  ZbfResetModule();
  CrsResetModule();
  MatResetModule();
  OccResetModule();
  PhoDatabaseResetModule();
  CldResetModule();
  SolResetModule();
  // The hooks the floors above install.
  CldSetHooks(nullptr);
  PrvSetPlayerProvider(nullptr);
  PrvSetSceneProvider(nullptr);
}
