// An extra clip of the putt loaded in the background: the reading and the building item
// through the prefetch list, for a right-hander at 130 % on a slope with the tilt on, then made
// the drawn animation and every frame drawn. A clip that builds must draw each of its frames or
// refuse one with its frame status.
#include <string>
#include <vector>

#include "core/error.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/prefetch.h"
#include "core/settings.h"
#include "course/provider.h"
#include "fuzz/harness.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clips.h"
#include "swing/rle.h"
#include "tools/kit/golfer/swing.h"

namespace {
u16 Span(ANM_GOLFER_SPAN* out, u16) {
  *out = {300, 420, 130};
  return 0;
}
f64 Sloped(const i32*, i32* depth, const SWING_IDENTITY*, u16) {
  *depth = -10 * 65536;
  return 0.1;
}

// Both items of the clip, each waited for and removed.
void LoadInBackground(u32 clip) {
  AnmPrefetchSwing(clip);
  u16 slot = AnmGetPrefetchSlot();
  PreWaitForItem(slot);
  PreRemoveItem(slot);
  AnmPrefetchSwingBuild(clip);
  slot = AnmGetPrefetchSlot();
  PreWaitForItem(slot);
  PreRemoveItem(slot);
}

void Body(const u8*, size_t) {
  CfgSetDefaults();  // set 1 installed in C:\SWINGS\ (the file's folder)
  SwgLoadSwingInfo(1);
  const u32 putt = 0;  // the catalogue's one swing, "PT000"
  PreInit();
  PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
    p.golfer_span = Span;
    p.is_left_handed = nullptr;
    p.ball_position = nullptr;
    p.stance_swing = nullptr;
  });
  AnmSetFeetPlacer(Sloped);
  OptSetOption(OPT_SLOPE_TILT, 1);
  if (AnmLoadSwing(putt) != 0) FuzzFault("the putt did not load");
  LoadInBackground(SwgGetSwingCount());  // the first clip, "B1"
  AnmRefreshGolferMatte();
  u16 w = 0, h = 0;
  AnmGetFrameSize(&w, &h);
  if (w < 1 || w > 640 || h < 1 || h > 480) FuzzFault("a built frame outside the maps' size");
  MEMHANDLE background = 0;
  void* p = nullptr;
  MemAllocateMemory(640 * 480 * 2, &background, &p, MID_SWING, 0);
  AnmSetBackgroundImage(background);
  for (u16 f = 0; f < 400; ++f) {
    const u16 status = AnmDrawFrame(f);
    if (status == EC_BAD_SPRITE_FRAME) break;
    if (status) FuzzFault("a frame drawn with an unexpected status");
  }
  AnmFreeSwing();
  MemFreeMemory(&background);
  PreShutdown();
}
}  // namespace

// A small putt of three frames that the clip is named after.
std::string Putt() {
  const i16 w = 40, h = 60;
  DEMO_S16 film{w, h, 10, 58, {}};
  std::vector<u16> row(w);
  std::vector<u8> code(RleRowBytesMax(w));
  for (int f = 0; f < 3; ++f) {
    std::string frame;
    for (i16 y = 0; y < h; ++y) {
      for (i16 x = 0; x < w; ++x)
        row[x] = (x + y + f) % 7 ? static_cast<u16>(0x0841 * ((x + f) % 31)) : 0xF81F;
      frame.append(reinterpret_cast<const char*>(code.data()),
                   RleEncodeRow(code.data(), row.data(), w));
    }
    frame.push_back(static_cast<char>(RLE_FRAME_END));
    film.frames.push_back(frame);
  }
  return DemoEncodeS16(film);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string catalogue = DemoEncodeOneSwingCatalogue(), putt = Putt();
  FuzzPutFile("SWINGS/MPLR0001/SWING.BIN", catalogue.data(), catalogue.size());
  FuzzPutFile("SWINGS/MPLR0001/PT000.S16", putt.data(), putt.size());
  return FuzzInput(FUZZ_SCREEN, "SWINGS/MPLR0001/PT000B1.S16", data, size, Body);
}
