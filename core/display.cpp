/*
 * Builds the full-screen display through the platform layer and holds the handles of its two
 * surfaces for the rest of the program. DspInit goes step by step and sets the ready flag last, so
 * DspIsReady answers 1 only after every step succeeded. Drawing lands on the back surface,
 * DspBlitToPrimary copies changed rectangles across, and DspPresent then shows the result.
 */
#include "core/display.h"

#include "core/port.h"
#include "platform/surface.h"

u32 DspColourDepth = 16;
u16 DspColourKey = 0xF81F;

namespace {
const u32 DSP_MASK_RED_565 = 0xF800, DSP_MASK_GREEN_565 = 0x07E0, DSP_MASK_BLUE_565 = 0x001F;

u32 dsp_display = 0;  // the display object
u32 dsp_primary = 0;
u32 dsp_back = 0;
u32 dsp_ready = 0;
}  // namespace

u32 DspInit(u32 full_screen, u32 reserved) {
  (void)full_screen;  // always full screen; the platform may show it in a window
  (void)reserved;
  if (PltDisplayCreate() != PLT_SURFACE_OK) return 0;
  dsp_display = 1;
  if (PltDisplaySetCooperation(PrtMainWindow) != PLT_SURFACE_OK) return 0;
  if (PltDisplaySetMode(640, 480, 16) != PLT_SURFACE_OK) return 0;
  if (PltDisplayCreateSurface(PLT_SURFACE_PRIMARY, &dsp_primary) != PLT_SURFACE_OK) return 0;
  if (PltDisplayCreateSurface(PLT_SURFACE_BACK, &dsp_back) != PLT_SURFACE_OK) return 0;
  u32 red, green, blue;
  if (PltSurfaceGetMasks(dsp_primary, &red, &green, &blue) != PLT_SURFACE_OK) return 0;
  // Any layout other than 5-6-5 is taken as 5-5-5.
  bool layout_565 =
      red == DSP_MASK_RED_565 && green == DSP_MASK_GREEN_565 && blue == DSP_MASK_BLUE_565;
  // Magenta is full red plus full blue: 0xF800 + 0x001F = 0xF81F in 5-6-5, and 0x7C00 + 0x001F =
  // 0x7C1F in 5-5-5.
  DspColourDepth = layout_565 ? 16 : 15;
  DspColourKey = layout_565 ? 0xF81F : 0x7C1F;
  dsp_ready = 1;
  return 1;
}

u32 DspIsReady() { return dsp_ready; }

u32 DspWaitVerticalBlank() { return dsp_display && PltWaitVerticalBlank() ? 1 : 0; }

void DspRelease() {
  // A second call returns here, so nothing is released twice; the surfaces go before the display.
  if (dsp_ready != 1) return;
  dsp_ready = 0;
  PltSurfaceRelease(dsp_primary);
  dsp_primary = 0;
  PltSurfaceRelease(dsp_back);
  dsp_back = 0;
  PltDisplayRelease();
  dsp_display = 0;
}

u32 DspGetPrimarySurface() { return dsp_primary; }
u32 DspGetBackSurface() { return dsp_back; }

void DspRestoreSurfaces() {
  PltSurfaceRestore(dsp_primary);
  PltSurfaceRestore(dsp_back);
}

u32 DspBlitToPrimary(i16 left, i16 top, i16 right, i16 bottom) {
  return PltSurfaceBlit(dsp_primary, dsp_back, left, top, right, bottom) == PLT_SURFACE_OK ? 1 : 0;
}

void DspPresent() {
  if (dsp_primary) PltPresent();
}

void DspResetModule() {
  DspColourDepth = 16;
  DspColourKey = 0xF81F;
  dsp_display = dsp_primary = dsp_back = dsp_ready = 0;
}
