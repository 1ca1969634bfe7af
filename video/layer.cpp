#include "video/layer.h"

#include "video/clip.h"
#include "video/huffman.h"
#include "video/named.h"
#include "video/presentation.h"

void VidResetLayer() {
  HufResetModule();
  VidResetModule();
  VidResetNamedModule();
  QcbResetModule();
  // The hooks the floors above install.
  VidSetScreenHooks(nullptr);
  QcbSetHooks(nullptr);
}
