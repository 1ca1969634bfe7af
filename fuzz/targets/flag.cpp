// The flag's waving strip "FLAGTOP.QGB": loaded at the flag's start, placed for a pin in view and
// waved through its frames.
#include "course/scene/flag.h"
#include "course/course.h"
#include "course/views.h"
#include "fuzz/harness.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"

namespace {
void Body(const u8*, size_t) {
  if (FlgInit() != 0) return;
  // Class 28 must exist before the pole and top windows below are created with it.
  WinRegisterClass(28, 4, WinBitmapProc);
  u16 flag = 0, pole = 0, top = 0;
  // The flag window comes first because its handle is the parent of the other two.
  WinCreateWindow(&flag, WID_FLAG, CLS_FLAG, WSTYLE_HIDDEN, 320, 108, 0, 0, WIN_ROOT, 2);
  WinCreateWindow(&pole, WID_POLE, 28, WSTYLE_HIDDEN, 320, 108, 0, 0, flag, 0);
  WinCreateWindow(&top, WID_FLAGTIMER, 28, WSTYLE_HIDDEN, 320, 80, 0, 0, flag, 0);
  CamSetViewport(640, 480, 0, 0, 0);
  // The last argument picks the view: view 1 gets twice view 0's size each way, and both share one
  // camera.
  CamSetViewport(1280, 960, 0, 0, 1);
  const CAMERA_VIEW level{0, 0, 0, 0, 16384, 0, 16384, 640, 640};
  CamSetView(&level, 0);
  CamSetView(&level, 1);
  // In 16.16 units the pin stands 2 below the camera and 15 away along negative z.
  const i32 pin[3] = {0, -2 * 65536, -15 * 65536};
  CrsSetPinPosition(pin);
  FlgPlace();
  FlgShowIfVisible();
  for (int k = 0; k < 3; ++k) {
    FlgScaleFrame();
    // The paint message is sent straight to the flag, so each newly scaled frame is drawn without
    // waiting for a repaint.
    WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
  }
  FlgFree();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_TOOLKIT, "DATA/FLAGTOP.QGB", data, size, Body);
}
