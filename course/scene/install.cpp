// The scene floor's services in the scene provider (see install.h).
#include "course/scene/install.h"

#include "course/provider.h"
#include "course/scene/divot.h"
#include "course/scene/flag.h"
#include "course/scene/photo.h"
#include "course/scene/placement.h"
#include "course/scene/shadow.h"

void ScnInstallHooks() {
  // The initializers are positional, so their order has to match the member order of
  // PRV_SCENE_PROVIDER. Static storage keeps the table valid after this function returns, whether
  // or not the provider copies it.
  static const PRV_SCENE_PROVIDER scene = {PhoGetCurrentKey, FlgIsShown,         FlgWaveSpeed,
                                           FlgScaleFrame,    DivLaunchDivot,     DivLaunchSplash,
                                           DivSizeForClub,   TerPlaceGolferFeet, ShdLoad,
                                           ShdLoadChecked,   ShdPrefetch,        ShdFree};
  PrvSetSceneProvider(&scene);
}
