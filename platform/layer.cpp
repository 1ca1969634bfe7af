/*
 * Calls the reset functions of the platform modules one after another, so that what one test left
 * behind does not reach the next; it holds no state itself.
 */
#include "platform/layer.h"

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/crandom.h"
#include "platform/devices.h"
#include "platform/dosfs.h"
#include "platform/msgbox.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "platform/sysinfo.h"
#include "platform/window.h"

void PltResetLayer() {
  PltResetWindow();
  PltResetDisplay();
  PltResetDevices();
  PltMsgBoxReset();
  PltResetSystemVersion();
  PltResetPhysicalMemory();
  PltResetAudio();
  PltClockReset();
  PltResetDrives();
  PltResetScript();
  PltResetRand();
}
