// The golfer's still of a reverse view: loaded and scaled for the second photo (view 4), then
// loaded again for the inset (view 2) with its mask, for a right-hander, and painted. A still
// that loads is shown in a window of its scaled size.
#include <string>

#include "core/error.h"
#include "core/settings.h"
#include "course/scene/flag.h"
#include "course/views.h"
#include "fuzz/harness.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/altview.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "tools/kit/golfer/swing.h"

namespace {
void CheckWindow() {
  i16 x = 0, y = 0;
  u16 w = 0, h = 0;
  if (WinGetRectFromWindowID(WID_SWINGGOLFER, &x, &y, &w, &h) != 0 || w < 1 || h < 1)
    FuzzFault("a still loaded without its window");
}

void Body(const u8*, size_t) {
  CfgSetDefaults();  // set 1 installed in C:\SWINGS\ (the file's folder)
  SwgLoadSwingInfo(1);
  WinRegisterClass(ANM_CLS_ALTVIEWGOLFER, 4, WinBitmapProc);
  const u16 parent = FuzzWindow(CLS_DEFAULT, 640, 480);
  // Both cameras look along -z at the ball at the origin: view 4 from 11.4 m (100 %), the
  // inset from 30 m.
  const CAMERA_VIEW photo = {0, 98304, 750000, 0, 16384, 0, 16384, 600, 600};
  const CAMERA_VIEW inset = {0, 65536, 30 * 65536, 0, 16384, 0, 16384, 600, 600};
  CamSetViewport(640, 480, 0, 0, ANM_ALT_VIEW_PHOTO);
  CamSetView(&photo, ANM_ALT_VIEW_PHOTO);
  CamSetViewport(200, 300, 420, 20, ANM_ALT_VIEW_INSET);
  CamSetView(&inset, ANM_ALT_VIEW_INSET);
  const i32 ball[3] = {0, 0, 0};
  if (AnmLoadAltView(ball, 1, parent) == 0) {
    CheckWindow();
    AnmScaleAltView(ball, ANM_ALT_VIEW_PHOTO);
  }
  AnmCloseAltView();
  u16 video = 0;
  WinCreateWindow(&video, WID_VIDEO, CLS_DEFAULT, 0, 430, 30, 180, 280, parent, 0);
  if (AnmLoadAltView(ball, 2, parent) == 0) {
    CheckWindow();
    AnmBuildAltViewMask(2);
  }
  FuzzPaint();
  AnmCloseAltView();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string catalogue = DemoEncodeOneSwingCatalogue();
  FuzzPutFile("SWINGS/MPLR0001/SWING.BIN", catalogue.data(), catalogue.size());
  return FuzzInput(FUZZ_TOOLKIT, "SWINGS/MPLR0001/MIS000.S16", data, size, Body);
}
