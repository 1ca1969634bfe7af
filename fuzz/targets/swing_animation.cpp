// A swing animation as the golfer's film: loaded for a left-hander at full size, then for a
// right-hander at 150 % on a slope with the tilt on, and every frame drawn over a background.
// A film that loads must draw each of its frames or refuse one with its frame status.
#include <cstring>

#include "core/error.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/settings.h"
#include "course/provider.h"
#include "course/views.h"
#include "fuzz/harness.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "tools/kit/golfer/swing.h"

namespace {
ANM_GOLFER_SPAN fuzz_span;
u16 fuzz_left;

u16 Span(ANM_GOLFER_SPAN* out, u16) {
  *out = fuzz_span;
  return 0;
}
u16 Left() { return fuzz_left; }
// The golfer on a slope of 0.1 (the fuzzed file is the film, not the ground).
f64 Sloped(const i32* ball, i32* depth, const SWING_IDENTITY*, u16) {
  i32 camera[3];
  CamWorldToCamera(camera, ball, 0);
  *depth = camera[2];
  return 0.1;
}

void DrawAll() {
  u16 w = 0, h = 0;
  AnmGetFrameSize(&w, &h);
  if (w < 1 || w > 640 || h < 1 || h > 480) FuzzFault("a built frame outside the maps' size");
  for (u16 f = 0; f < 400; ++f) {
    const u16 status = AnmDrawFrame(f);
    if (status == EC_BAD_SPRITE_FRAME) break;
    if (status) FuzzFault("a frame drawn with an unexpected status");
  }
}

void Body(const u8*, size_t) {
  CfgSetDefaults();  // set 1 installed in C:\SWINGS\ (the file's folder)
  SwgLoadSwingInfo(1);
  u32 swing = SwgGetSwingCount();
  for (u32 s = 0; s < SwgGetSwingCount(); ++s) {
    char name[16] = "";
    SwgAppendSwingFileName(name, sizeof name, static_cast<u8>(s));
    if (std::strcmp(name, "PT000") == 0) swing = s;
  }
  if (swing == SwgGetSwingCount()) return;
  PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
    p.golfer_span = Span;
    p.is_left_handed = Left;
    p.ball_position = nullptr;
    p.stance_swing = nullptr;
  });
  MEMHANDLE background = 0;
  void* p = nullptr;
  MemAllocateMemory(640 * 480 * 2, &background, &p, MID_SWING, 0);
  AnmSetBackgroundImage(background);
  fuzz_span = {320, 400, 100};
  fuzz_left = 1;
  if (AnmLoadSwing(swing) == 0) DrawAll();
  fuzz_span = {100, 470, 150};
  fuzz_left = 0;
  AnmSetFeetPlacer(Sloped);
  OptSetOption(OPT_SLOPE_TILT, 1);
  if (AnmLoadSwing(swing) == 0) DrawAll();
  AnmFreeSwing();
  MemFreeMemory(&background);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string catalogue = DemoEncodeOneSwingCatalogue();
  FuzzPutFile("SWINGS/MPLR0001/SWING.BIN", catalogue.data(), catalogue.size());
  return FuzzInput(FUZZ_SCREEN, "SWINGS/MPLR0001/PT000.S16", data, size, Body);
}
