/*
 * Builds slider bars from child windows (two arrows, a track and an optional thumb) and holds the
 * pictures for them and for the radio looks. A slider's state lives in its SLIDER_INFO record,
 * which is copied out, changed and stored, after which WinPlaceSliderThumb derives the thumb's
 * place from the position. Arrow and track clicks become step commands to the slider; a drag moves
 * only the thumb, and the drop turns its place back into a position. One win_drag serves all
 * sliders. The art must be loaded before a slider is created, since the pictures' sizes decide its
 * layout.
 */
#include "gfx/toolkit/slider.h"

#include <cstdio>
#include <cstring>

#include "core/error.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/paths.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/record.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

namespace {
const size_t WIN_ART_NAME_SIZE = 13;  // 8.3 and its NUL

// The second index is the direction WinGetArrowDirection gives; for the tracks below it is 0 for
// horizontal and 1 for vertical.
BITMAP_INFO win_arrows[WIN_ART_STYLES][WIN_ARROW_DIRECTIONS];
IMAGE_DESC win_tracks[WIN_ART_STYLES][2];
BITMAP_INFO win_radio_looks[WIN_RADIO_LOOKS];

// The drag under way: the thumb (0 when none), the last pointer point and where along the
// thumb it was grabbed.
struct WIN_DRAG {
  u16 thumb;
  i16 last_x, last_y;
  i16 offset;
} win_drag{};

// The name's digits are put in place in its pattern.
void WinArtName(const char* pattern, size_t first_digit, u16 a, i32 b, char* name) {
  std::snprintf(name, WIN_ART_NAME_SIZE, "%s", pattern);
  // Indexes count from 0 and the names from 1, with room for a single digit each: style 1 and
  // direction 2 turn "SLBA00xX.QGB" into "SLBA0023.QGB". A negative b leaves the next character of
  // the pattern alone.
  name[first_digit] = static_cast<char>('1' + a);
  if (b >= 0) name[first_digit + 1] = static_cast<char>('1' + b);
}

// The entry is blanked afterwards, so a second call finds no pixels and frees nothing.
void WinFreeStrip(BITMAP_INFO* b) {
  if (b->pixels) MemFreeMemory(&b->pixels);
  *b = BITMAP_INFO{};
}
}  // namespace

u16 WinLoadControlArt() {
  if (u16 status = WinLoadSliderArt()) return status;
  return WinLoadRadioArt();
}

u16 WinLoadSliderArt() {
  // Blanked before loading, so that after a failure halfway the entries not reached have no pixels
  // and WinDrawStripFrame skips them.
  for (auto& style : win_arrows)
    for (BITMAP_INFO& b : style) b = BITMAP_INFO{};
  for (auto& style : win_tracks)
    for (IMAGE_DESC& d : style) d = IMAGE_DESC{};
  char name[WIN_ART_NAME_SIZE];
  for (u16 style = 0; style < WIN_ART_STYLES; ++style) {
    for (u16 direction = 0; direction < WIN_ARROW_DIRECTIONS; ++direction) {
      WinArrowStripName(style, direction, name);
      // The first failure ends the loading; pictures loaded until then stay in the tables for
      // WinFreeControlArt.
      if (u16 status = WinLoadStrip(name, &win_arrows[style][direction])) return status;
    }
    for (u16 vertical = 0; vertical < 2; ++vertical) {
      WinTrackTileName(style, vertical, name);
      if (u16 status = WinLoadPicture(name, &win_tracks[style][vertical])) return status;
    }
  }
  return 0;
}

u16 WinLoadRadioArt() {
  for (BITMAP_INFO& b : win_radio_looks) b = BITMAP_INFO{};
  char name[WIN_ART_NAME_SIZE];
  for (u16 look = 0; look < WIN_RADIO_LOOKS; ++look) {
    WinRadioLookName(look, name);
    if (u16 status = WinLoadStrip(name, &win_radio_looks[look])) return status;
  }
  return 0;
}

void WinFreeControlArt() {
  for (auto& style : win_arrows)
    for (BITMAP_INFO& b : style) WinFreeStrip(&b);
  for (auto& style : win_tracks)
    for (IMAGE_DESC& d : style) {
      ScrFreeImage(&d);
      d = IMAGE_DESC{};
    }
  for (BITMAP_INFO& b : win_radio_looks) WinFreeStrip(&b);
}

// An index out of range gives null, which WinDrawStripFrame accepts and draws as nothing.
const BITMAP_INFO* WinGetArrowStrip(u16 style, u16 direction) {
  return style < WIN_ART_STYLES && direction < WIN_ARROW_DIRECTIONS ? &win_arrows[style][direction]
                                                                    : nullptr;
}

const IMAGE_DESC* WinGetTrackTile(u16 style, u16 vertical) {
  return style < WIN_ART_STYLES && vertical < 2 ? &win_tracks[style][vertical] : nullptr;
}

const BITMAP_INFO* WinGetRadioLook(u16 look) {
  return look < WIN_RADIO_LOOKS ? &win_radio_looks[look] : nullptr;
}

void WinArrowStripName(u16 style, u16 direction, char* name) {
  WinArtName("SLBA00xX.QGB", 6, style, direction, name);
}

void WinTrackTileName(u16 style, u16 vertical, char* name) {
  WinArtName(vertical ? "SLBARRWx.TGA" : "SLBARCLx.TGA", 7, style, -1, name);
}

void WinRadioLookName(u16 look, char* name) { WinArtName("RADB00X1.QGB", 6, look, -1, name); }

void WinResetSliderModule() {
  win_drag = WIN_DRAG{};
  for (auto& style : win_arrows)
    for (BITMAP_INFO& b : style) b = BITMAP_INFO{};
  for (auto& style : win_tracks)
    for (IMAGE_DESC& d : style) d = IMAGE_DESC{};
  for (BITMAP_INFO& b : win_radio_looks) b = BITMAP_INFO{};
}

// The frames lie one below the other in the strip. A height of 96 with frames of 24 makes 4
// frames, and a request for frame 7 draws the last, frame 3.
void WinDrawStripFrame(const BITMAP_INFO* strip, u16 frame, i16 x, i16 y) {
  // The test for a zero frame height also guards the division that follows.
  if (!strip || !strip->pixels || !strip->frame_width || !strip->frame_height) return;
  const u32 frames = strip->height / strip->frame_height;
  if (frames == 0) return;
  if (frame >= frames) frame = static_cast<u16>(frames - 1);
  // A frame of 20 by 24 at 2 bytes per pixel takes 960 bytes; frame 3 then starts at byte 2880,
  // and the block must hold at least 3840 for it to be drawn.
  const u32 bytes = u32{strip->frame_width} * strip->frame_height * WinGetBytesPerPixel();
  void* p = nullptr;
  if (MemGetPointerFromID(strip->pixels, &p) != 0 ||
      MemGetSizeofMemoryBlock(strip->pixels) < (frame + 1) * bytes)
    return;
  ScrDrawImageKeyed(reinterpret_cast<const u16*>(static_cast<const u8*>(p) + frame * bytes), x, y,
                    static_cast<i16>(strip->frame_width), static_cast<i16>(strip->frame_height));
}

// Slider bars.
namespace {
const i16 WIN_SCREEN_W = 640, WIN_SCREEN_H = 480;
const u16 WIN_SMALL_STEP_PIXELS = 2, WIN_LARGE_STEP_PIXELS = 10;

i16 WinNarrow(i32 v) { return static_cast<i16>(v); }
// Differences of sizes can be negative when a part is larger than its room; they become 0 here
// instead of wrapping to a huge unsigned length.
u16 WinLength(i32 v) { return v > 0 ? static_cast<u16>(v) : u16{0}; }

// A copy: changes count only once WinStoreSlider has written them back, and a copy held while
// others store is out of date.
SLIDER_INFO WinSlider(u16 slider) {
  SLIDER_INFO s;
  WinReadControl(slider, MID_SLIDERBAR, &s);
  return s;
}
void WinStoreSlider(u16 slider, const SLIDER_INFO& s) { WinWriteControl(slider, MID_SLIDERBAR, s); }

SLIDER_ARROW WinArrow(u16 arrow) {
  SLIDER_ARROW a;
  WinReadControl(arrow, MID_SLDARROW, &a);
  return a;
}

struct WIN_RECT {
  i16 x, y;
  u16 w, h;
};
// Window 0, the value of a missing part, gives an empty rectangle.
WIN_RECT WinRectOf(u16 window) {
  WIN_RECT r{};
  if (window) WinGetRect(window, &r.x, &r.y, &r.w, &r.h);
  return r;
}

bool WinVertical(const SLIDER_INFO& s) { return (s.flags & SLD_VERTICAL) != 0; }

// The value table's entries (null, fatally, when there is none or it is too small).
u32* WinSliderTable(const SLIDER_INFO& s) {
  void* p = nullptr;
  // Each entry takes four bytes, so 5 steps need a block of at least 20.
  if (!s.table || MemGetSizeofMemoryBlock(s.table) < 4u * s.steps ||
      MemGetPointerFromID(s.table, &p) != 0) {
    ErrFatal(EC_BAD_WINDOW_HANDLE);
    return nullptr;
  }
  return static_cast<u32*>(p);
}
u32 WinTableEntry(const u32* table, u16 i) {
  // Copied out because the block may be aligned to only 2 bytes.
  u32 v;
  std::memcpy(&v, table + i, sizeof v);
  return v;
}

// A zero-filled table of steps entries into the record, the old one freed.
void WinNewSliderTable(SLIDER_INFO* s, u16 steps) {
  if (s->table) MemFreeMemory(&s->table);
  s->steps = steps;
  // A count of 0 makes a continuous slider: no table, and a position running from 0 to SLD_TOP.
  if (steps == 0) return;
  void* p = nullptr;
  if (u16 status = MemAllocateMemory(4u * steps, &s->table, &p, MID_WIN, 0)) ErrFatal(status);
}

u16 WinCreatePart(u16 slider, u16 class_id, u32 style, i16 x, i16 y, u16 w, u16 h) {
  u16 part = 0;
  if (u16 status =
          WinCreateWindow(&part, WinAllocWindowID(), class_id, style, x, y, w, h, slider, 0))
    ErrFatal(status);
  return part;
}

// With 5 steps, 50 percent gives 250 / 100 = 2, while 100 percent gives 5 and is held to the last
// index, 4. A continuous slider scales to SLD_TOP instead.
u16 WinPercentPosition(const SLIDER_INFO& s, u32 percent) {
  if (percent > 100) percent = 100;
  if (s.steps == 0) return static_cast<u16>(percent * SLD_TOP / 100);
  const u32 position = u32{s.steps} * percent / 100;
  return static_cast<u16>(position < s.steps ? position : s.steps - 1u);
}

// The thumb's press: the drag starts, the mouse confined to the strip the thumb can travel.
void WinStartDrag(u16 thumb, u32 point) {
  const u16 slider = WinGetParent(thumb);
  const SLIDER_INFO s = WinSlider(slider);
  const WIN_RECT t = WinRectOf(s.parts[SLD_PART_TRACK]), m = WinRectOf(thumb);
  win_drag.last_x = WinPointX(point);
  win_drag.last_y = WinPointY(point);
  ScrHideCursor();
  if (WinVertical(s)) {
    // The grab point within the thumb. Pressing at y 110 on a thumb at y 100 gives 10, and
    // WinFollowDrag subtracts it again, so the thumb does not jump to the pointer.
    win_drag.offset = WinNarrow(win_drag.last_y - m.y);
    // The limits are shifted by the grab point so that the thumb, not the pointer, stops at the
    // track's ends. A track at y 50 of height 100, a thumb of 20 and an offset of 10 confine the
    // mouse to y 60 to 140, which keeps the thumb's top within 50 to 130.
    InpSetMouseWindow(t.x, WinNarrow(t.y + win_drag.offset), WinNarrow(t.x + WinLength(t.w - 1)),
                      WinNarrow(t.y + WinLength(t.h - m.h) + win_drag.offset));
  } else {
    win_drag.offset = WinNarrow(win_drag.last_x - m.x);
    InpSetMouseWindow(WinNarrow(t.x + win_drag.offset), t.y,
                      WinNarrow(t.x + WinLength(t.w - m.w) + win_drag.offset),
                      WinNarrow(t.y + WinLength(t.h - 1)));
  }
  win_drag.thumb = thumb;
}

void WinFollowDrag(u16 thumb, u32 point) {
  const i16 x = WinPointX(point), y = WinPointY(point);
  // Held messages without movement are dropped here, sparing the move and the redraw.
  if (x == win_drag.last_x && y == win_drag.last_y) return;
  const u16 slider = WinGetParent(thumb);
  WIN_POINT at;
  // Only the coordinate along the slider is replaced below; the one across it stays as read here.
  WinGetPosition(thumb, &at);
  if (WinVertical(WinSlider(slider)))
    at.y = WinNarrow(y - win_drag.offset);
  else
    at.x = WinNarrow(x - win_drag.offset);
  // Moves the window alone: the slider's stored position keeps its old value until WinDrop.
  WinSendMessage(thumb, MSG_MOVE, 0, WinPackPoint(at.x, at.y));
  win_drag.last_x = x;
  win_drag.last_y = y;
  WinRedrawWindow(slider);
}

// The drop: the position from where the thumb lies along its travel (a track no longer than
// the thumb has no travel: the position stays), the cursor and the mouse given back.
void WinDrop(u16 thumb, u32 point) {
  const u16 slider = WinGetParent(thumb);
  const SLIDER_INFO s = WinSlider(slider);
  const WIN_RECT t = WinRectOf(s.parts[SLD_PART_TRACK]), m = WinRectOf(thumb);
  i32 along, travel;
  if (WinVertical(s)) {
    travel = t.h - m.h;
    // Vertical sliders count from the bottom. With the track at y 50 and 100 high, a thumb of 20
    // lying at y 70 is 100 - 20 - 20 = 60 along a travel of 80, which makes 75 percent.
    along = t.h - (m.y - t.y) - m.h;
  } else {
    travel = t.w - m.w;
    along = m.x - t.x;
  }
  if (travel > 0) {
    // Must precede the cast to unsigned, where a negative distance would become a huge percentage;
    // too large a one is cut to 100 in WinPercentPosition.
    if (along < 0) along = 0;
    // Besides storing the position this places the thumb again, so on a stepped slider it snaps
    // from where it was dropped to the place of its step.
    WinSetSliderPercent(slider, static_cast<u32>(along) * 100 / static_cast<u32>(travel));
  } else {
    WinPlaceSliderThumb(slider);
  }
  // The cursor was hidden during the drag; its point is set to that of the drop before it is shown
  // again.
  ScrSetCursorHotspot(WinPointX(point), WinPointY(point));
  ScrShowCursor();
  InpSetMouseWindow(0, 0, WIN_SCREEN_W, WIN_SCREEN_H);
  // Cleared before the message goes out, so that whoever handles it finds no drag under way.
  win_drag.thumb = 0;
  WinSendMessage(slider, MSG_COMMAND, CMD_SLIDER_DROPPED, 0);
}

void WinPaintArrow(u16 arrow, u16 wparam) {
  SLIDER_ARROW a;
  // WinFindRecord only looks, whereas reading a missing record is fatal; an arrow without its
  // record is simply not painted.
  if (!WinIsShown(arrow) || !WinFindRecord(arrow, 0, MID_SLDARROW)) return;
  WinReadControl(arrow, MID_SLDARROW, &a);
  const SLIDER_INFO s = WinSlider(WinGetParent(arrow));
  WIN_POINT at;
  WinGetPosition(arrow, &at);
  // The value WIN_PAINT_KEEP_DISPLAY_MODE lets the drawing use the write mode already set; the
  // mode is 0 after painting in either case.
  if (wparam != WIN_PAINT_KEEP_DISPLAY_MODE) ScrSetWriteToDisplay(0);
  WinDrawStripFrame(WinGetArrowStrip(WinSliderArtStyle(s.flags), WinGetArrowDirection(arrow)),
                    a.state, at.x, at.y);
  ScrSetWriteToDisplay(0);
}

// Whole tiles along the track; a remainder shorter than a tile stays undrawn.
void WinPaintTrack(u16 track, u16 wparam) {
  if (!WinIsShown(track)) return;
  const SLIDER_INFO s = WinSlider(WinGetParent(track));
  const bool vertical = WinVertical(s);
  const IMAGE_DESC* tile = WinGetTrackTile(WinSliderArtStyle(s.flags), vertical ? 1 : 0);
  const WIN_RECT t = WinRectOf(track);
  if (wparam != WIN_PAINT_KEEP_DISPLAY_MODE) ScrSetWriteToDisplay(0);
  const u16 step = vertical ? tile->height : tile->width;
  // A track of 100 with tiles of 16 gets 6 tiles, covering 96. A tile without size gives no tiles
  // rather than a division by zero.
  const u16 n = step ? static_cast<u16>((vertical ? t.h : t.w) / step) : 0;
  for (u16 i = 0; tile->pixels && i < n; ++i)
    ScrDrawImageHandleKeyed(tile->pixels, vertical ? t.x : WinNarrow(t.x + i * step),
                            vertical ? WinNarrow(t.y + i * step) : t.y,
                            static_cast<i16>(tile->width), static_cast<i16>(tile->height));
  ScrSetWriteToDisplay(0);
}
}  // namespace

u16 WinCreateSliderBar(u16 slider, u16 flags, u16 steps, u16 position) {
  SLIDER_INFO s = WinSlider(slider);
  const WIN_RECT r = WinRectOf(slider);
  s.flags = flags;
  // Stored ahead of the parts, because arrows and track read style and orientation from the
  // slider's record when they paint.
  WinStoreSlider(slider, s);
  const bool vertical = (flags & SLD_VERTICAL) != 0;
  if (vertical && r.w > r.h)
    ErrFatalF("The slider bar definition probably contradicts the creation");

  // Both arrows start without size or place; WinSetupSliderArrow takes the size from the strip and
  // then aligns them to the slider.
  const u16 first = WinCreatePart(slider, CLS_SLIDERARROW, WSTYLE_ENABLED, 0, 0, 0, 0);
  WinSetupSliderArrow(first, flags);
  const u16 second = WinCreatePart(slider, CLS_SLIDERARROW, WSTYLE_ENABLED, 0, 0, 0, 0);
  WinSetupSliderArrow(second, flags | SLD_SECOND_ARROW);
  // Measured only after the setup, as the track fills what the arrows leave.
  const WIN_RECT a = WinRectOf(first), b = WinRectOf(second);
  const IMAGE_DESC* tile = WinGetTrackTile(WinSliderArtStyle(flags), vertical ? 1 : 0);
  // In a vertical slider the second arrow is the upper one, so the track starts below it. A slider
  // at y 50 and 200 high with arrows of 20 gets a track at y 70, 160 long.
  const u16 track = vertical ? WinCreatePart(slider, CLS_SLIDERTRACK, 0, r.x, WinNarrow(r.y + b.h),
                                             tile->width, WinLength(r.h - b.h - a.h))
                             : WinCreatePart(slider, CLS_SLIDERTRACK, 0, WinNarrow(r.x + a.w), r.y,
                                             WinLength(r.w - a.w - b.w), tile->height);
  u16 thumb = 0;
  if (!(flags & SLD_NO_THUMB)) {
    // Only the coordinate across the slider is final here; the one along it is set by
    // WinPlaceSliderThumb.
    thumb = WinCreatePart(slider, CLS_SLIDERTHUMB, WSTYLE_ENABLED, vertical ? r.x : i16{0},
                          vertical ? i16{0} : r.y, 0, 0);
    char name[WIN_ART_NAME_SIZE];
    WinThumbName(flags, name);
    if (u16 status = WinSetBitmapFromFile(thumb, PTH_DEFAULT, name, 1)) ErrFatal(status);
  }

  // Read afresh after the windows are made, so that storing it cannot put back an older copy over
  // anything written to the record meanwhile.
  s = WinSlider(slider);
  s.parts[SLD_PART_FIRST_ARROW] = first;
  s.parts[SLD_PART_SECOND_ARROW] = second;
  s.parts[SLD_PART_TRACK] = track;
  s.parts[SLD_PART_THUMB] = thumb;
  s.position = position;
  WinNewSliderTable(&s, steps);
  WinStoreSlider(slider, s);
  // At least as thick as the first arrow.
  if (vertical && r.w < a.w) WinSetSize(slider, a.w, r.h);
  if (!vertical && r.h < a.h) WinSetSize(slider, r.w, a.h);
  // A stepped slider gets its thumb placed by the later calls that set its step count, value or
  // percentage.
  if (steps == 0) WinPlaceSliderThumb(slider);
  return 0;
}

void WinSetupSliderArrow(u16 arrow, u16 flags) {
  SLIDER_ARROW a = WinArrow(arrow);
  a.flags = flags;
  // Stored first because WinGetArrowDirection reads the flags back from the arrow's record.
  WinWriteControl(arrow, MID_SLDARROW, a);
  const u16 direction = WinGetArrowDirection(arrow);
  const BITMAP_INFO* strip = WinGetArrowStrip(WinSliderArtStyle(flags), direction);
  const u16 fw = strip->frame_width, fh = strip->frame_height;
  WinSetSize(arrow, fw, fh);
  const WIN_RECT r = WinRectOf(WinGetParent(arrow));
  // The slider's own corner suits the arrows at its left and top; those at the right and bottom
  // are moved to the far edge below. A slider at x 100 and 200 wide puts a right arrow of 16 at x
  // 284.
  WIN_POINT at{r.x, r.y};
  if (direction == WIN_ARROW_RIGHT) at.x = WinNarrow(r.x + r.w - fw);
  if (direction == WIN_ARROW_DOWN) at.y = WinNarrow(r.y + r.h - fh);
  WinSetPosition(arrow, &at);
}

u16 WinSetSliderStepCount(u16 slider, u16 steps, u16 position) {
  SLIDER_INFO s = WinSlider(slider);
  // A position at or beyond the new count would index past the table.
  if ((s.steps != 0 || steps != 0) && position >= steps) position = static_cast<u16>(steps - 1);
  s.position = position;
  // The values of the old table are lost with it; the caller fills the new one through the handle
  // from WinGetSliderSteps.
  WinNewSliderTable(&s, steps);
  WinStoreSlider(slider, s);
  WinPlaceSliderThumb(slider);
  return 0;
}

u16 WinGetSliderSteps(u16 slider, u16* steps, MEMHANDLE* table) {
  const SLIDER_INFO s = WinSlider(slider);
  // A continuous slider has no table to give, so asking for one is fatal and both results are 0.
  if (s.steps == 0) {
    ErrFatal(EC_BAD_WINDOW_HANDLE);
    *steps = 0;
    *table = 0;
    return EC_BAD_WINDOW_HANDLE;
  }
  *steps = s.steps;
  *table = s.table;
  return 0;
}

void WinSetSliderLimit(u16 slider, u32 value, u16 which) {
  SLIDER_INFO s = WinSlider(slider);
  // Limits belong to continuous sliders only; a stepped one takes its values from the table.
  if (s.steps != 0) {
    ErrFatal(EC_BAD_WINDOW_HANDLE);
    return;
  }
  (which == 0 ? s.min : s.max) = value;
  WinStoreSlider(slider, s);
}

u32 WinGetSliderValue(u16 slider) {
  const SLIDER_INFO s = WinSlider(slider);
  // Scales between the limits: halfway to SLD_TOP, with limits of 100 and 300, gives 200. The
  // multiplication comes first, since position / SLD_TOP alone would be 0 almost everywhere.
  if (s.steps == 0) return s.min + s.position * (s.max - s.min) / SLD_TOP;
  const u32* table = WinSliderTable(s);
  if (!table) return 0;
  // A position at or past the count reads the last entry.
  return WinTableEntry(table, s.position < s.steps ? s.position : static_cast<u16>(s.steps - 1));
}

void WinSetSliderValue(u16 slider, u32 value) {
  SLIDER_INFO s = WinSlider(slider);
  if (s.steps == 0) {
    // For a continuous slider the value is taken as a percentage, not as a figure between the
    // limits like the one WinGetSliderValue returns.
    s.position = WinPercentPosition(s, value);
  } else {
    const u32* table = WinSliderTable(s);
    if (!table) return;
    const i32 v = static_cast<i32>(value);
    // The table may rise or fall, and its two ends decide which; the search relies on the entries
    // between them keeping that order. The comparison is signed, so negative values sort below
    // zero.
    const bool upward = s.steps == 1 || static_cast<i32>(WinTableEntry(table, 0)) <
                                            static_cast<i32>(WinTableEntry(table, s.steps - 1));
    u16 i = 0;
    // Finds the first entry that reaches the value: in 10, 20, 30 the value 15 picks index 1. The
    // last entry is not tested, so 40 ends at index 2.
    for (; i + 1 < s.steps; ++i) {
      const i32 entry = static_cast<i32>(WinTableEntry(table, i));
      if (upward ? entry >= v : entry <= v) break;
    }
    s.position = i;
  }
  WinStoreSlider(slider, s);
  WinPlaceSliderThumb(slider);
}

void WinSetSliderPercent(u16 slider, u32 percent) {
  SLIDER_INFO s = WinSlider(slider);
  // A stepped slider without a usable table keeps its position.
  if (s.steps != 0 && !WinSliderTable(s)) return;
  s.position = WinPercentPosition(s, percent);
  WinStoreSlider(slider, s);
  WinPlaceSliderThumb(slider);
}

// Changes and stores the position only; moving the thumb is left to the caller. For a step code
// the result is 1 when the position changed and 0 when it did not.
u16 WinStepSlider(u16 slider, u16 code) {
  if (code < CMD_SLIDER_DEC || code > CMD_SLIDER_PAGEINC) return 1;
  SLIDER_INFO s = WinSlider(slider);
  const bool page = code == CMD_SLIDER_PAGEDEC || code == CMD_SLIDER_PAGEINC;
  const bool up = code == CMD_SLIDER_INC || code == CMD_SLIDER_PAGEINC;
  const u32 top = s.steps ? s.steps - 1u : u32{SLD_TOP};
  u32 step;
  if (s.steps) {
    // A page is a quarter of the steps but at least one: 10 steps give 2, and 3 steps give 0,
    // raised to 1.
    step = page ? s.steps / 4u : 1u;
    if (step == 0) step = 1;
  } else {
    const WIN_RECT t = WinRectOf(s.parts[SLD_PART_TRACK]);
    const u32 length = WinVertical(s) ? t.h : t.w;
    // Turns a distance in pixels into position units: on a track 100 long, a small step of 2
    // pixels is 2 percent of SLD_TOP. A track without length gives 0 and so no step.
    step =
        length ? (page ? WIN_LARGE_STEP_PIXELS : WIN_SMALL_STEP_PIXELS) * u32{SLD_TOP} / length : 0;
  }
  if (step == 0) return 0;
  const u32 p = s.position;
  u32 next;
  // Compared before adding or subtracting, so the unsigned position cannot run below 0 or over the
  // top. With 8 steps and a page of 2, position 6 goes to 7, the last index.
  if (up)
    next = p >= top ? p : (p + step > top ? top : p + step);
  else
    next = p >= step ? p - step : 0;
  if (next == p) return 0;
  s.position = static_cast<u16>(next);
  WinStoreSlider(slider, s);
  return 1;
}

// The inverse of the drop: it turns the stored position into a percentage and that into a place on
// the track. It has to follow each change of position for the thumb to agree with the record.
void WinPlaceSliderThumb(u16 slider) {
  const SLIDER_INFO s = WinSlider(slider);
  // Divided by the steps less one, so that the last step reaches the track's end: with 5 steps,
  // position 3 gives 75 and position 4 gives 100. A single step has no such divisor and counts as
  // 100.
  u32 percent;
  if (s.steps > 1)
    percent = u32{s.position} * 100 / (s.steps - 1u);
  else if (s.steps == 1)
    percent = 100;
  else
    percent = u32{s.position} * 100 / SLD_TOP;
  if (percent > 100) percent = 100;  // a stepped position past the table
  const u16 thumb = s.parts[SLD_PART_THUMB];
  if (!thumb) return;
  const WIN_RECT t = WinRectOf(s.parts[SLD_PART_TRACK]), m = WinRectOf(thumb);
  WIN_POINT at{m.x, m.y};
  if (WinVertical(s)) {
    const u32 travel = WinLength(t.h - m.h);
    // Measured from the bottom up: a track at y 50 with a travel of 80 puts 75 percent at 50 + 80
    // - 60 = 70.
    at.y = WinNarrow(t.y + travel - travel * percent / 100);
  } else {
    at.x = WinNarrow(t.x + WinLength(t.w - m.w) * percent / 100);
  }
  WinSendMessage(thumb, MSG_MOVE, 0, WinPackPoint(at.x, at.y));
}

// The bound keeps n within the parts; other numbers give 0, the same as a part that does not
// exist.
u16 WinGetSliderPart(u16 slider, u16 n) { return n < 4 ? WinSlider(slider).parts[n] : u16{0}; }
u16 WinIsSliderHorizontal(u16 slider) { return WinVertical(WinSlider(slider)) ? 0 : 1; }
u16 WinGetSliderStyle(u16 slider) { return WinSlider(slider).flags & SLD_STYLE_MASK; }
u16 WinIsSecondArrow(u16 arrow) { return (WinArrow(arrow).flags & SLD_SECOND_ARROW) ? 1 : 0; }

// The second arrow's direction is the first one's plus 1, so the two directions of an orientation
// must stay neighbours in their enumeration, and the arrow strips must be loaded in that order.
u16 WinGetArrowDirection(u16 arrow) {
  const u16 flags = WinArrow(arrow).flags;
  return static_cast<u16>(((flags & SLD_VERTICAL) ? WIN_ARROW_DOWN : WIN_ARROW_LEFT) +
                          ((flags & SLD_SECOND_ARROW) ? 1 : 0));
}

u16 WinGetSliderArrowState(u16 arrow) { return WinArrow(arrow).state; }

u16 WinIsPastSliderThumb(u16 slider, u32 point) {
  const SLIDER_INFO s = WinSlider(slider);
  if (!s.parts[SLD_PART_THUMB]) return 0;
  WIN_POINT at;
  WinGetPosition(s.parts[SLD_PART_THUMB], &at);
  // Up means more on a vertical slider, so a point above the thumb's top is past it; one on the
  // thumb itself is not. On a horizontal slider the thumb's left edge already counts as past.
  if (WinVertical(s)) return WinPointY(point) < at.y ? 1 : 0;
  return WinPointX(point) >= at.x ? 1 : 0;
}

u16 WinSliderArtStyle(u16 flags) {
  const u16 style = flags & SLD_STYLE_MASK;
  // Style bits beyond the loaded art fall back to the last style, which keeps the index within the
  // art tables.
  return style < WIN_ART_STYLES ? style : u16{WIN_ART_STYLES - 1};
}

void WinThumbName(u16 flags, char* name) {
  WinArtName((flags & SLD_VERTICAL) ? "SLDMKVTx.TGA" : "SLDMKHZx.TGA", 7, WinSliderArtStyle(flags),
             -1, name);
}

u16 WinGetDraggedThumb() { return win_drag.thumb; }

i16 WinSliderBarProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // The slider's own thumb while it is dragged.
  auto dragged = [window] {
    // The drag is tested first: a slider without a thumb has 0 as that part, which would otherwise
    // equal the 0 of no drag.
    return win_drag.thumb && win_drag.thumb == WinSlider(window).parts[SLD_PART_THUMB]
               ? win_drag.thumb
               : u16{0};
  };
  switch (message) {
    case MSG_CREATE: WinAllocControl<SLIDER_INFO>(window, MID_SLIDERBAR); return 0;
    case MSG_COMMAND:
      if (wparam >= CMD_SLIDER_DEC && wparam <= CMD_SLIDER_PAGEINC) {
        // A slider already at its end answers 0 and leaves the thumb where it is; 1 tells the
        // sender that the position moved.
        if (!WinStepSlider(window, wparam)) return 0;
        WinPlaceSliderThumb(window);
        return 1;
      }
      return 0;
    case MSG_LBUTTONHELD:
      // During a drag the slider passes on held and click messages that reach it instead of its
      // thumb, so the drag goes on and can end there too.
      if (u16 thumb = dragged()) return WinSliderThumbProc(thumb, message, wparam, lparam);
      return 1;
    case MSG_CLICK:
      if (u16 thumb = dragged()) return WinSliderThumbProc(thumb, message, wparam, lparam);
      // Without a drag, a click on the slider itself pages just like one on its track.
      return WinSliderTrackProc(WinSlider(window).parts[SLD_PART_TRACK], message, wparam, lparam);
    case MSG_ENABLE:
    case MSG_DISABLE:
    case MSG_HIDE:
    case MSG_SHOW: WinDefWindowProc(window, message, 0, lparam); return 1;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

i16 WinSliderArrowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CREATE:
      WinAllocControl<SLIDER_ARROW>(window, MID_SLDARROW);
      WinSendMessage(window, MSG_COMMAND, CMD_SETSTATE, SLD_ARROW_NORMAL);
      return 1;
    case MSG_PAINT: WinPaintArrow(window, wparam); return 0;
    case MSG_LBUTTONDOWN:
      WinSendMessage(window, MSG_COMMAND, CMD_SETSTATE, SLD_ARROW_PRESSED);
      WinRedrawWindow(window);
      // The press only changes the arrow's look and tells the slider; the step follows with
      // MSG_CLICK.
      return WinSendMessage(WinGetParent(window), MSG_COMMAND, CMD_TOGGLE_PRESSED, 0);
    case MSG_CLICK:
      WinSendMessage(window, MSG_COMMAND, CMD_SETSTATE, SLD_ARROW_NORMAL);
      WinRedrawWindow(window);
      // The second arrow, right or upper, raises the position and the first lowers it.
      return WinSendMessage(WinGetParent(window), MSG_COMMAND,
                            WinIsSecondArrow(window) ? CMD_SLIDER_INC : CMD_SLIDER_DEC, 0);
    case MSG_MOUSELEAVE:
      // Leaving the arrow takes back the pressed look without a step.
      WinSendMessage(window, MSG_COMMAND, CMD_SETSTATE, SLD_ARROW_NORMAL);
      WinRedrawWindow(window);
      return 1;
    case MSG_COMMAND:
      if (wparam == CMD_SETSTATE) {
        SLIDER_ARROW a = WinArrow(window);
        // A disabled arrow takes state 0 whatever state is asked for; the state is also the frame
        // WinPaintArrow draws.
        a.state = WinTestStyle(window, WSTYLE_ENABLED) ? static_cast<u16>(lparam) : u16{0};
        WinWriteControl(window, MID_SLDARROW, a);
      }
      return 0;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

i16 WinSliderTrackProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CREATE:
    // Answered here without reaching the default procedure, so this message does not enable a
    // track, which is created without the enabled bit.
    case MSG_ENABLE: return 1;
    case MSG_PAINT: WinPaintTrack(window, wparam); return 0;
    case MSG_CLICK: {
      const u16 slider = WinGetParent(window);
      // Without a thumb there is no place to compare the click with, so nothing pages.
      if (!WinSlider(slider).parts[SLD_PART_THUMB]) return 0;
      return WinSendMessage(
          slider, MSG_COMMAND,
          WinIsPastSliderThumb(slider, lparam) ? CMD_SLIDER_PAGEINC : CMD_SLIDER_PAGEDEC, 0);
    }
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

i16 WinSliderThumbProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const bool dragging = win_drag.thumb == window;
  switch (message) {
    case MSG_CREATE: return 0;
    case MSG_LBUTTONDOWN: WinStartDrag(window, lparam); return 0;
    case MSG_LBUTTONHELD:
      if (dragging) WinFollowDrag(window, lparam);
      return 0;
    case MSG_CLICK:
      if (dragging) WinDrop(window, lparam);
      return 0;
    case MSG_MOUSELEAVE:
      // Keeps the thumb the pointer window although the pointer has left it, so that the drag is
      // not cut off.
      if (dragging) WinSetPointerWindow(window);
      return 0;
    case MSG_DESTROY:
      // A handle left behind would make a later window given the same handle look as if it were
      // being dragged.
      if (dragging) win_drag.thumb = 0;
      return WinBitmapProc(window, message, wparam, lparam);
    default: return WinBitmapProc(window, message, wparam, lparam);
  }
}
