// Graphics tests run once in each pixel layout: the display set up in 5-6-5 or 5-5-5, the
// drawing set of that layout installed, and the demo palettes loaded.
#pragma once

#include <string>
#include <vector>

#include "core/display.h"
#include "core/memory.h"
#include "core/port.h"
#include "core/settings.h"
#include "gfx/screen.h"
#include "platform/surface.h"
#include "support.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

class LayoutTest : public StartupTest, public ::testing::WithParamInterface<u32> {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    PltSetPixelLayout(GetParam());
    ASSERT_EQ(DspInit(1, 0), 1u);
    ASSERT_EQ(DspColourDepth, GetParam());
    CfgLoadSettings();
    WriteScreenData();
    GRAPHICS_MODE mode;
    ScrApplyGraphicsMode(&mode, 0);
    ASSERT_EQ(ScrLoadPalettes(), 0);
    DemoMainPalette(main_);
    DemoShirtPalette(shirt_);
    ScrFlushDirtyRects();
  }

  bool Wide() const { return GetParam() == 16; }
  // A colour in the layout, each channel keeping its top bits.
  u16 Pack(u32 r, u32 g, u32 b) const {
    return Wide() ? static_cast<u16>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
                  : static_cast<u16>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
  }
  u16 MainColour(u8 index) const {
    return Pack(main_[index * 3], main_[index * 3 + 1], main_[index * 3 + 2]);
  }
  u16 ShirtColour(u8 index) const {
    return Pack(shirt_[index * 3], shirt_[index * 3 + 1], shirt_[index * 3 + 2]);
  }
  u16* Back() { return PltSurfacePixels(DspGetBackSurface()); }
  u16* Primary() { return PltSurfacePixels(DspGetPrimarySurface()); }
  u16 BackAt(i32 x, i32 y) { return Back()[y * 640 + x]; }
  void FillBack(u16 pixel) {
    for (i32 i = 0; i < 640 * 480; ++i) Back()[i] = pixel;
  }
  // The dirty list as text, for comparisons: "x,y,w,h;..."
  std::string DirtyList() {
    std::string text;
    for (u16 i = 0; i < ScrGetDirtyRectCount(); ++i) {
      const DIRTY_RECT& r = ScrGetDirtyRects()[i];
      text += std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
              std::to_string(r.h) + ";";
    }
    return text;
  }

  // A picture as the readers should give it: each stored colour in the layout.
  std::vector<u16> Expected(const DEMO_PICTURE& p) const {
    std::vector<u16> pixels;
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
      u8 bgr[3];
      DemoStoredColour(&p.rgba[i], bgr);
      pixels.push_back(Pack(bgr[2], bgr[1], bgr[0]));
    }
    return pixels;
  }
  template <class T = u16>
  static std::vector<T> Block(MEMHANDLE handle, size_t count) {
    void* p = nullptr;
    if (MemGetPointerFromID(handle, &p) != 0) return {};
    return std::vector<T>(static_cast<T*>(p), static_cast<T*>(p) + count);
  }
  // A picture with every kind of pixel: varied colours, runs along and across rows, a
  // transparent corner and levels of alpha.
  static DEMO_PICTURE TestPicture(u16 w, u16 h) {
    DEMO_PICTURE p = DemoMakePicture(w, h, 0, 0, 0);
    for (i32 y = 0; y < h; ++y)
      for (i32 x = 0; x < w; ++x) {
        if (y >= h / 2 && y < h / 2 + 3)  // whole rows of one colour
          DemoSetPixel(&p, x, y, 30, 200, 90, 255);
        else if (x < 3 && y < 3)  // transparent
          DemoSetPixel(&p, x, y, 0, 0, 0, 0);
        else
          DemoSetPixel(&p, x, y, static_cast<u8>(x * 7), static_cast<u8>(y * 11),
                       static_cast<u8>((x * y) & 0xFF),
                       static_cast<u8>(x * 255 / (w > 1 ? w - 1 : 1)));
      }
    return p;
  }

  u8 main_[768];
  u8 shirt_[768];
};

inline std::string LayoutName(const ::testing::TestParamInfo<u32>& info) {
  return info.param == 16 ? "565" : "555";
}

#define INSTANTIATE_LAYOUTS(fixture) \
  INSTANTIATE_TEST_SUITE_P(Layouts, fixture, ::testing::Values(16u, 15u), LayoutName)
