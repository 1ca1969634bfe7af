#include "video/layer.h"

#include "video/clip.h"
#include "video/huffman.h"
#include "video/named.h"

void VidResetLayer() {
  HufResetModule();
  VidResetModule();
  VidResetNamedModule();
  // The hooks the floors above install.
  VidSetScreenHooks(nullptr);
}
