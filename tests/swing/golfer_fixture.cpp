/*
 * Builds a small golfer's files in memory and brings him up through the program's own catalogue
 * and animation calls. SwindDataPath in the settings must name the SWINGS folder the files go to,
 * and they must be read first.
 */
#include "swing/golfer_fixture.h"
#include "course/provider.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/memory.h"
#include "gfx/draw.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/rle.h"
#include "tools/kit/golfer/swing.h"

namespace {
const i32 M = 65536;
}

std::vector<std::string> TestGolferSettings() {
  return {"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01"};
}

std::vector<std::pair<std::string, std::string>> TestGolferFiles() {
  const i16 w = 40, h = 60;
  std::vector<u16> solid(w * h, 0x2345);
  std::string code;
  // Sized for the longest code a 40-pixel row can take; RleEncodeRow's result says how many bytes
  // to keep.
  std::vector<u8> row(RleRowBytesMax(w));
  for (i16 y = 0; y < h; ++y)
    code.append(reinterpret_cast<char*>(row.data()), RleEncodeRow(row.data(), &solid[y * w], w));
  code.push_back(static_cast<char>(RLE_FRAME_END));
  DEMO_S16 film{w, h, 20, 59, {code, code}};
  return {{"SWINGS/MPLR0001/SWING.BIN", DemoEncodeOneSwingCatalogue()},
          {"SWINGS/MPLR0001/PT000.S16", DemoEncodeS16(film)}};
}

MEMHANDLE StandTestGolfer() {
  EXPECT_EQ(SwgLoadSwingInfo(1), 0);
  PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
    p.golfer_span = [](ANM_GOLFER_SPAN* out, u16) -> u16 {
      *out = {320, 400, 100};
      return 0;
    };
    p.is_left_handed = nullptr;
    p.ball_position = [](i32 out[3]) { out[0] = 0, out[1] = 0, out[2] = -10 * M; };
    p.stance_swing = nullptr;
  });
  EXPECT_EQ(AnmLoadSwing(0), 0);
  MEMHANDLE background = 0;
  void* p = nullptr;
  // Two bytes a pixel: 640 * 480 * 2 = 614400.
  EXPECT_EQ(MemAllocateMemory(640 * 480 * 2, &background, &p, MID_SWING, 0), 0);
  // Grabbed before frame 0 is drawn, so the background holds no golfer.
  ScrGrabRect(static_cast<u16*>(p), 0, 0, 640, 480);
  AnmSetBackgroundImage(background);
  EXPECT_EQ(AnmDrawFrame(0), 0);
  return background;
}
