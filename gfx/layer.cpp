#include "gfx/layer.h"

#include "gfx/font.h"
#include "gfx/jpeg.h"
#include "gfx/screen.h"

void GfxResetLayer() {
  ScrResetModule();
  FntResetModule();
  JpgResetModule();
  // The hooks the floors above install.
  ScrSetHooks(nullptr);
  JpgSetSourceNameHook(nullptr);
}
