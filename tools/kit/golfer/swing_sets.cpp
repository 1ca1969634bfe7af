// The swing sets of the demo installation: each golfer's films made into "SWING.BIN", its
// animations, clips, stills and shade files, checked through the program's own readers, with
// "golfers.ini" and, for review, a contact sheet of each set as a right-handed player sees it
// and a dump of its full swing over a course photo.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/display.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/settings.h"
#include "course/provider.h"
#include "course/scene/shadow.h"
#include "course/views.h"
#include "platform/png.h"
#include "swing/animation.h"
#include "swing/clubs.h"
#include "swing/meter.h"
#include "swing/rle.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/golfer/swing.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const i16 DEMO_TEMPO = 50;
const u16 DEMO_TINT_DIVISOR = 255;
// The golfer's reach beside the ball at 100 %, as the placement of the sprite assumes it.
const i32 DEMO_SPAN_BALL_SIDE = 20, DEMO_SPAN_BODY_SIDE = 180;
// Swing and clip numbers stay below this ("none" to the animation).
const u32 DEMO_SWING_NUMBERS = 26;
const i16 DEMO_MAX_WIDTH = 640, DEMO_MAX_HEIGHT = 480;
// The photo scale the course kit gives its cameras.
const f64 DEMO_PHOTO_SCALE = 764;
const f64 DEMO_FILM_PIXELS_PER_METRE = 83;
// The largest scale the program builds a film at, and the slope its shear must find room for.
const u16 DEMO_LARGEST_SCALE = 150;
const f64 DEMO_STEEPEST_SLOPE = 0.3;
const char* const DEMO_CLIP_PARTS[DEMO_CLIPS] = {"B1", "G1", "G2"};
const char* const DEMO_STILL_PREFIX[2] = {"MIS", "PTS"};
const char* const DEMO_GOLFER_NAMES[3] = {"Alastair Reid", "Duncan Moray", "Fiona Lennox"};

std::string demo_checked_file;

// The frame (x 32) where the film's progress reaches p, between the frames it lies between.
i16 DemoFrameAt(const std::vector<DEMO_SWING_FRAME>& frames, f64 p) {
  for (size_t f = 0; f + 1 < frames.size(); ++f) {
    const f64 a = frames[f].progress, b = frames[f + 1].progress;
    if (p >= a && p <= b && b > a)
      return static_cast<i16>(std::lround((static_cast<f64>(f) + (p - a) / (b - a)) * 32));
  }
  return 0;
}

// The depth of backswing at which the club's meter shows the percent.
f64 DemoDepthForMeter(u8 club, f64 percent) {
  f64 lo = 0, hi = 1, ease = 0;
  for (int i = 0; i < 60; ++i) {
    const f64 mid = (lo + hi) / 2;
    (MouMeterBackswingPercent(club, mid, &ease) < percent ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

i16 DemoPhaseEnd(const std::vector<DEMO_SWING_FRAME>& frames, f64 progress) {
  for (size_t f = 0; f < frames.size(); ++f)
    if (frames[f].progress == progress) return static_cast<i16>(f * 32);
  return -1;
}

std::string DemoEncodeFrame(const DEMO_SWING& swing, const DEMO_SWING_FRAME& frame) {
  std::vector<u8> row(RleRowBytesMax(swing.width));
  std::string code;
  for (i32 y = 0; y < swing.height; ++y) {
    const size_t at = static_cast<size_t>(y) * swing.width;
    const u32 n = RleEncodeTintedRow(row.data(), &frame.pixels[at], &frame.shirt[at], swing.width);
    code.append(reinterpret_cast<const char*>(row.data()), n);
  }
  u8 end;
  RleWriteEnd(&end);
  return code + static_cast<char>(end);
}

u32 DemoRead32(const u8* p) {
  return static_cast<u32>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<u32>(p[3]) << 24;
}

bool DemoFail(std::string* error, const std::string& text) {
  *error = demo_checked_file + ": " + text;
  return false;
}

// The frames of one animation, read whole: count frames (any count when 0) with the time
// stamps 0 to count - 1 and the duration count, each decoding within its size, all within the
// golfer's span beside the ball when span is set. Its header into *header; a fault is named in
// error.
bool DemoCheckAnimation(const std::string& name, u32 frames, bool span, S16_HEADER* header,
                        std::string* error) {
  demo_checked_file = name;
  std::vector<char> path(name.begin(), name.end() + 1);
  i16 file = -1;
  if (FilOpen(&file, path.data(), path.size(), FIL_READ) != 0) return DemoFail(error, "missing");
  S16_HEADER& h = *header;
  RleReadHeader(file, &h);
  const i32 length = FilLength(file);
  const u32 count = h.frame_count;
  std::vector<u8> code, index(static_cast<size_t>(count) * S16_FRAME_ENTRY_SIZE);
  bool ok = count > 0 && (frames == 0 || count == frames) && h.duration == count && h.width > 0 &&
            h.width <= DEMO_MAX_WIDTH && h.height > 0 && h.height <= DEMO_MAX_HEIGHT &&
            h.index_offset >= S16_HEADER_SIZE && length >= 0 &&
            static_cast<u32>(length) == h.index_offset + index.size();
  if (ok) {
    code.resize(h.index_offset - S16_HEADER_SIZE);
    FilSeek(file, S16_HEADER_SIZE, 0);
    ok = FilRead(file, code.data(), static_cast<u32>(code.size())) ==
             static_cast<i32>(code.size()) &&
         FilRead(file, index.data(), static_cast<u32>(index.size())) ==
             static_cast<i32>(index.size());
  }
  FilClose(file);
  if (!ok) return DemoFail(error, "its header does not match its linkage and its length");

  std::vector<u16> pixels(static_cast<size_t>(h.width) * h.height);
  u32 start = S16_HEADER_SIZE;
  for (u32 f = 0; f < count; ++f) {
    const u8* entry = &index[f * S16_FRAME_ENTRY_SIZE];
    const u32 end = DemoRead32(entry);
    const u16 stamp = static_cast<u16>(entry[4] | entry[5] << 8);
    const std::string frame = "frame " + std::to_string(f);
    if (stamp != f) return DemoFail(error, frame + " has the time stamp " + std::to_string(stamp));
    if (end <= start || end > h.index_offset)
      return DemoFail(error, frame + " lies outside the frames");
    std::fill(pixels.begin(), pixels.end(), DspColourKey);
    u32 used = 0;
    const u8* first = code.data() + (start - S16_HEADER_SIZE);
    if (RleDecodeSprite(pixels.data(), h.width, h.height, h.width, first, first + (end - start),
                        &used) ||
        used + 1 != end - start)
      return DemoFail(error, frame + " does not decode within its size");
    for (i32 y = 0; y < h.height; ++y)
      for (i32 x = 0; x < h.width; ++x) {
        const u16 p = pixels[static_cast<size_t>(y) * h.width + x];
        if (p == DspColourKey) continue;
        if (DemoIsKeyInEitherLayout(p))
          return DemoFail(error, frame + " has a pixel of the colour key");
        if (span && (x < h.ball_x - DEMO_SPAN_BALL_SIDE || x > h.ball_x + DEMO_SPAN_BODY_SIDE))
          return DemoFail(
              error, frame + " reaches outside the golfer's span at column " + std::to_string(x));
      }
    start = end;
  }
  if (start != h.index_offset) return DemoFail(error, "its frames do not end at the index");
  return true;
}

u16 DemoRead16(const std::vector<u8>& b, u32 at) {
  return static_cast<u16>(b[at] | b[at + 1] << 8);
}

// The head of a shade file: the version, a map per frame, its index and data within the file.
bool DemoCheckShade(const std::string& name, u32 frames, std::string* error) {
  demo_checked_file = name;
  std::vector<char> path(name.begin(), name.end() + 1);
  i16 file = -1;
  if (FilOpen(&file, path.data(), path.size(), FIL_READ) != 0) return DemoFail(error, "missing");
  const i32 length = FilLength(file);
  std::vector<u8> bytes(static_cast<size_t>(std::max(length, 0)));
  const bool read = FilRead(file, bytes.data(), static_cast<u32>(bytes.size())) == length;
  FilClose(file);
  if (!read || bytes.size() < GOL_SHADE_HEAD) return DemoFail(error, "shorter than its head");
  const u32 index = DemoRead32(&bytes[32]), data = DemoRead32(&bytes[42]);
  if (DemoRead16(bytes, 4) != GOL_SHADE_VERSION) return DemoFail(error, "not of version 0x105");
  if (DemoRead16(bytes, 22) != frames)
    return DemoFail(error, "its frame count is not its film's " + std::to_string(frames));
  if (data != bytes.size() - GOL_SHADE_HEAD || index < GOL_SHADE_HEAD ||
      index + u64{frames} * S16_FRAME_ENTRY_SIZE != bytes.size())
    return DemoFail(error, "its index and data do not fill it");
  std::vector<u8> map(SHD_MAP_BYTES);
  for (u32 f = 0; f < frames; ++f) {
    const u32 at = DemoRead32(&bytes[index + f * S16_FRAME_ENTRY_SIZE]);
    if (at < GOL_SHADE_HEAD || at >= index ||
        !ShdDecodeFrame(bytes.data(), static_cast<u32>(bytes.size()), f, 0, map.data()))
      return DemoFail(error, "map " + std::to_string(f) + " lies outside the data");
  }
  // The program's readers, whole and head-only, with the shadows on.
  const u16 shadows = OptGetOption(OPT_SHADOWS);
  OptSetOption(OPT_SHADOWS, 1);
  const bool loaded = ShdLoad(name.c_str()) && ShdLoadChecked(name.c_str());
  ShdFree();
  OptSetOption(OPT_SHADOWS, shadows);
  return loaded || DemoFail(error, "the shadow's readers refuse it");
}

// The player the checker builds the films for: the ball at (320, 400) at the largest scale.
u16 DemoCheckSpan(ANM_GOLFER_SPAN* out, u16) {
  *out = {320, 400, DEMO_LARGEST_SCALE};
  return 0;
}
u16 DemoCheckLeftHanded() { return 1; }
// No ground under the checked film: the golfer stands level at 10 m.
f64 DemoCheckFeet(const i32*, i32* depth, const SWING_IDENTITY*, u16) {
  *depth = -10 * 65536;
  return 0;
}

// The program builds the film at the largest scale on a 5-5-5 display, where every frame is
// re-encoded (a tinted pixel taking two bytes) within its estimate of the size; the frame,
// with a shear of the steepest slope, fits the resampling maps.
bool DemoCheckBuild(const std::string& name, u32 owner, u32 swing, const S16_HEADER& h,
                    std::string* error) {
  demo_checked_file = name;
  const i32 w = h.width * DEMO_LARGEST_SCALE / 100, rows = h.height * DEMO_LARGEST_SCALE / 100;
  if (w > ANM_MAX_WIDTH ||
      rows + static_cast<i32>(w * DEMO_STEEPEST_SLOPE) > static_cast<i32>(ANM_MAX_HEIGHT))
    return DemoFail(error, "at 150 % on a slope of 0.3 it outgrows 640 x 480");
  const u32 depth = DspColourDepth;
  const u16 key = DspColourKey;
  DspColourDepth = 15;
  DspColourKey = 0x7C1F;
  const PRV_PLAYER_PROVIDER kept = *PrvPlayer();
  PRV_PLAYER_PROVIDER player = kept;
  player.golfer_span = DemoCheckSpan;
  player.is_left_handed = DemoCheckLeftHanded;
  player.ball_position = nullptr;
  player.stance_swing = nullptr;
  PrvSetPlayerProvider(&player);
  AnmSetFeetPlacer(DemoCheckFeet);
  // A clip is named after the catalogue swing loaded before it.
  u16 status = owner == swing ? 0 : AnmLoadSwing(owner);
  if (!status) status = AnmLoadSwing(swing);  // beyond the estimate: fatal
  u16 built_w = 0, built_h = 0;
  AnmGetFrameSize(&built_w, &built_h);
  PrvSetPlayerProvider(&kept);
  AnmSetFeetPlacer(nullptr);
  DspColourDepth = depth;
  DspColourKey = key;
  if (status || built_w != w || built_h != rows)
    return DemoFail(error, "the program does not build it at 150 %");
  return true;
}

// Code frames decoded as the program decodes them, with the tint of a shirt colour, mirrored
// as a right-handed player sees them, into a picture of 8-bit RGB at (x0, y0); with mark, the
// ball as a white dot where the program places it.
struct DEMO_SHEET {
  i32 width, height;
  std::vector<u8> rgb;
};
void DemoSheetPixel(DEMO_SHEET* sheet, i32 x, i32 y, u16 p) {
  if (x < 0 || y < 0 || x >= sheet->width || y >= sheet->height) return;
  u8* out = &sheet->rgb[(static_cast<size_t>(y) * sheet->width + x) * 3];
  out[0] = static_cast<u8>((p >> 11) * 255 / 31);
  out[1] = static_cast<u8>(((p >> 5) & 63) * 255 / 63);
  out[2] = static_cast<u8>((p & 31) * 255 / 31);
}
void DemoSheetFrame(DEMO_SHEET* sheet, const DEMO_SWING& swing, const std::string& code, i32 x0,
                    i32 y0, bool mark) {
  std::vector<u16> pixels(static_cast<size_t>(swing.width) * swing.height, DspColourKey);
  u32 used = 0;
  const u8* bytes = reinterpret_cast<const u8*>(code.data());
  RleDecodeSprite(pixels.data(), swing.width, swing.height, swing.width, bytes, bytes + code.size(),
                  &used);
  for (i32 y = 0; y < swing.height; ++y)
    for (i32 x = 0; x < swing.width; ++x) {
      const i32 fx = swing.width - 1 - x;
      u16 p = pixels[static_cast<size_t>(y) * swing.width + fx];
      if (p == DspColourKey) {
        if (!mark || std::abs(fx - swing.ball_x) > 1 || std::abs(y - swing.ball_y) > 1) continue;
        p = 0xFFFF;
      }
      DemoSheetPixel(sheet, x0 + x, y0 + y, p);
    }
}
void DemoShirtTint(u32 colour) {
  u8 shirt[768];
  DemoShirtPalette(shirt);
  const u8 tint[3] = {shirt[colour * 3 + 2], shirt[colour * 3 + 1], shirt[colour * 3]};
  RleSetTintDivisor(DEMO_TINT_DIVISOR);
  RleBuildTintTable(tint);
}
// A shade map as a right-handed player's grid lays it (mirrored across), grey, twice its size.
void DemoSheetShade(DEMO_SHEET* sheet, const std::vector<u8>& map, i32 x0, i32 y0) {
  for (i32 y = 0; y < 256; ++y)
    for (i32 x = 0; x < 256; ++x) {
      const u32 v = map[(y / 2) * GOL_SHADE_SIDE + (GOL_SHADE_SIDE - 1 - x / 2)];
      const u16 grey = static_cast<u16>(v * 31 / 63);
      DemoSheetPixel(sheet, x0 + x, y0 + y, static_cast<u16>(grey << 11 | grey << 6 | grey));
    }
}

// A contact sheet of a set: each swing at address, the top, impact and the finish, two to a
// row; the clips at their start, middle and end; the 24 stills in two rings (the full swing's
// outside, the putt's inside) laid as the directions they were seen from; three shade maps of
// the first swing. The shirt alternates between two colours of the palette.
bool DemoWriteContactSheet(const std::string& path, const DEMO_SWING_SET& set) {
  const i32 gap = 8, cell_w = 204 + gap;
  i32 cell_h = 0;
  for (const DEMO_SWING& s : set.swings) cell_h = std::max<i32>(cell_h, s.height + gap);
  for (const DEMO_SWING& s : set.clips) cell_h = std::max<i32>(cell_h, s.height + gap);
  const i32 swing_rows = static_cast<i32>(set.swings.size() + 1) / 2;
  const i32 ring = 760, width = gap + 8 * cell_w;
  DEMO_SHEET sheet{width, gap + (swing_rows + 1) * cell_h + ring + 2 * gap, {}};
  sheet.rgb.resize(static_cast<size_t>(sheet.width) * sheet.height * 3);
  for (size_t i = 0; i < sheet.rgb.size(); i += 3) {
    sheet.rgb[i] = 70;
    sheet.rgb[i + 1] = 130;
    sheet.rgb[i + 2] = 60;
  }
  const u32 colours[2] = {0, 9};
  for (size_t s = 0; s < set.swings.size(); ++s) {
    const DEMO_SWING& swing = set.swings[s];
    DemoShirtTint(colours[s % 2]);
    const i32 poses[4] = {0, DemoPhaseEnd(swing.frames, 1) / 32, DemoPhaseEnd(swing.frames, 2) / 32,
                          static_cast<i32>(swing.frames.size()) - 1};
    for (i32 c = 0; c < 4; ++c)
      DemoSheetFrame(&sheet, swing, DemoEncodeFrame(swing, swing.frames[poses[c]]),
                     gap + (static_cast<i32>(s % 2) * 4 + c) * cell_w,
                     gap + static_cast<i32>(s / 2) * cell_h, true);
  }
  DemoShirtTint(colours[1]);
  for (size_t k = 0; k < set.clips.size(); ++k) {
    const DEMO_SWING& clip = set.clips[k];
    const size_t last = clip.frames.size() - 1;
    const size_t at[3] = {0, last / 2, last};
    for (i32 c = 0; c < 3; ++c)
      DemoSheetFrame(&sheet, clip, DemoEncodeFrame(clip, clip.frames[at[c]]),
                     gap + (static_cast<i32>(k) * 3 + c) * (cell_w * 8 / 9),
                     gap + swing_rows * cell_h, true);
  }
  // Each still at the place its camera stood, on a map with the target up the sheet: for the
  // right-handed (mirrored) golfer the still of angle a looks along the heading +a, so its
  // camera stands at the heading a + 180 from him (angle 0 below the ring's middle).
  const i32 cx = ring / 2 + gap, cy = gap + (swing_rows + 1) * cell_h + ring / 2;
  for (u32 kind = 0; kind < 2; ++kind) {
    DemoShirtTint(colours[kind]);
    for (u32 a = 0; a < set.stills[kind].size(); ++a) {
      const DEMO_SWING& still = set.stills[kind][a];
      const f64 r = kind == 0 ? 300 : 170, t = a * 30 * 3.14159265358979 / 180;
      const i32 x = cx - static_cast<i32>(r * std::sin(t)) - still.width / 2;
      const i32 y = cy + static_cast<i32>(r * std::cos(t)) - still.height / 2;
      DemoSheetFrame(&sheet, still, DemoEncodeFrame(still, still.frames[0]), x, y, true);
    }
  }
  if (!set.swings.empty() && !set.swings[0].shade.maps.empty()) {
    const DEMO_SWING& first = set.swings[0];
    const size_t at[3] = {0, static_cast<size_t>(DemoPhaseEnd(first.frames, 1) / 32),
                          first.frames.size() - 1};
    for (i32 m = 0; m < 3; ++m)
      DemoSheetShade(&sheet, first.shade.maps[at[m]], ring + 3 * gap + m * (256 + gap), cy - 128);
  }
  return PltWritePng(path.c_str(), sheet.width, sheet.height, sheet.rgb);
}

// The first swing's address, top, impact and finish over a course photo at 100 % for a
// right-handed player: the shadow laid on the ground as the film's camera sees it (darkest
// 48/63 of the light), then the mirrored frame with the ball on the photo's ball.
bool DemoWriteFrameDump(const std::string& path, const DEMO_SWING& swing) {
  const DEMO_PICTURE photo = DemoMakePhoto(640, 480, 3);
  const i32 tile_w = 320, tile_h = 300, ball_x = 150, ball_y = 260;
  DEMO_SHEET sheet{tile_w * 4, tile_h, std::vector<u8>(size_t{tile_w} * 4 * tile_h * 3)};
  DemoShirtTint(0);
  const i32 poses[4] = {0, DemoPhaseEnd(swing.frames, 1) / 32, DemoPhaseEnd(swing.frames, 2) / 32,
                        static_cast<i32>(swing.frames.size()) - 1};
  const f64 pitch = 5 * 3.14159265358979 / 180, ppm = DEMO_FILM_PIXELS_PER_METRE;
  for (i32 t = 0; t < 4; ++t) {
    std::vector<f64> light(static_cast<size_t>(tile_w) * tile_h, 1.0);
    const std::vector<u8>& map = swing.shade.maps[poses[t]];
    for (i32 my = 0; my < 128; ++my)
      for (i32 mx = 0; mx < 128; ++mx) {
        const u8 v = map[my * 128 + mx];
        if (v >= GOL_SHADE_NONE) continue;
        f64 gx, gz;
        GolShadeCellPoint(swing.shade.ball_x, swing.shade.ball_y, mx + 0.5, my + 0.5, &gx, &gz);
        // Mirrored for the right-handed player; the level ground seen from the film's camera.
        for (i32 k = 0; k < 4; ++k) {
          const f64 x = -(gx + (k % 2 - 0.5) * 0.014), z = gz + (k / 2 - 0.5) * 0.014;
          const i32 px = ball_x + static_cast<i32>(std::floor(x * ppm));
          const i32 py = ball_y + static_cast<i32>(std::floor(z * std::sin(pitch) * ppm));
          if (px >= 0 && px < tile_w && py >= 0 && py < tile_h)
            light[static_cast<size_t>(py) * tile_w + px] = ((v >> 2) + 48) / 63.0;
        }
      }
    for (i32 y = 0; y < tile_h; ++y)
      for (i32 x = 0; x < tile_w; ++x) {
        const u8* p = &photo.rgba[(static_cast<size_t>(y + 140) * 640 + x + 160) * 4];
        const f64 l = light[static_cast<size_t>(y) * tile_w + x];
        DemoSheetPixel(&sheet, t * tile_w + x, y,
                       static_cast<u16>((static_cast<u32>(p[0] * l) >> 3) << 11 |
                                        (static_cast<u32>(p[1] * l) >> 2) << 5 |
                                        static_cast<u32>(p[2] * l) >> 3));
      }
    DemoSheetFrame(&sheet, swing, DemoEncodeFrame(swing, swing.frames[poses[t]]),
                   t * tile_w + ball_x - (swing.width - swing.ball_x), ball_y - swing.ball_y,
                   false);
  }
  return PltWritePng(path.c_str(), sheet.width, sheet.height, sheet.rgb);
}
}  // namespace

f64 DemoGolferUnitsPerPixel() {
  // The raw scale at which the views module draws the golfer at 100 %: a film pixel there is
  // the width of a photo pixel at that depth (raw = N / depth, N = CamDepthToScale (1)). A
  // golfer unit is the ratio scale / raw of a hundredth of a metre (655.36 in 16.16).
  u16 raw = 1;
  while (CamGolferScale(raw) < 100) ++raw;
  const f64 unit = CamGolferScale(raw) / static_cast<f64>(raw) * 0.01;
  const f64 depth = -static_cast<f64>(CamDepthToScale(1)) / raw / 65536;
  return depth / DEMO_PHOTO_SCALE / unit;
}

bool DemoComputeLinkage(const DEMO_SWING& swing, SWING_LINKAGE* linkage, std::string* error) {
  const std::vector<DEMO_SWING_FRAME>& frames = swing.frames;
  bool rising = !frames.empty() && frames[0].progress == 0 && frames.back().progress == 3;
  for (size_t f = 1; rising && f < frames.size(); ++f)
    rising = frames[f].progress > frames[f - 1].progress;
  *linkage = SWING_LINKAGE{};
  linkage->animation_tempo = linkage->backswing_tempo = DEMO_TEMPO;
  linkage->top_frame = DemoPhaseEnd(frames, 1);
  linkage->impact_frame = DemoPhaseEnd(frames, 2);
  linkage->last_frame = static_cast<i16>((frames.size() - 1) * 32);
  if (!rising || linkage->top_frame < 0 || linkage->impact_frame < 0) {
    *error =
        std::string(swing.code) + ": the film's progress must rise from 0 through 1 and 2 to 3";
    return false;
  }
  for (u32 i = 0; i < SWG_LINKAGE_ROWS; ++i) {
    SWING_LINKAGE_ROW& row = linkage->rows[i];
    row.meter = static_cast<i16>(i * 3200 / (SWG_LINKAGE_ROWS - 1));
    const f64 u = i == 0 ? 0
                  : i == SWG_LINKAGE_ROWS - 1
                      ? 1
                      : DemoDepthForMeter(swing.reference_club, row.meter / 32.0);
    row.backswing = DemoFrameAt(frames, u);
    row.downswing = DemoFrameAt(frames, 2 - u);
    row.finish = DemoFrameAt(frames, 2 + u);
  }
  if (!SwgIsLinkageSound(linkage)) {
    *error = std::string(swing.code) + ": the film gives no sound linkage";
    return false;
  }
  return true;
}

bool DemoMakeSwingInfo(const DEMO_SWING& swing, u8 number, SWING_INFO* info, std::string* error) {
  *info = SWING_INFO{};
  if (!DemoComputeLinkage(swing, &info->linkage, error)) return false;
  SWING_IDENTITY& id = info->identity;
  id.code[0] = swing.code[0];
  id.code[1] = swing.code[1];
  id.stance_angle = swing.stance_angle;
  id.slope_across = swing.slope_across;
  id.slope_along = swing.slope_along;
  const f64 units = DemoGolferUnitsPerPixel();
  auto unit = [&](f64 pixels, long lo, long hi) {
    return std::clamp(std::lround(pixels * units), lo, hi);
  };
  id.foot_across = static_cast<u8>(unit(swing.foot_across, 0, 255));
  id.foot_offset = static_cast<i8>(unit(swing.foot_offset, -128, 127));
  id.foot_spacing = static_cast<u8>(unit(swing.foot_spacing, 0, 255));
  id.swing_id = number;
  info->club_mask = swing.club_mask;
  return true;
}

u16 DemoShadeSizePercent() {
  return static_cast<u16>(std::lround(DEMO_FILM_PIXELS_PER_METRE * DemoGolferUnitsPerPixel()));
}

bool DemoBuildSwingSet(const std::string& folder, const DEMO_SWING_SET& set, std::string* error) {
  std::vector<SWING_INFO> infos(set.swings.size());
  std::string putting;  // the name of the swing whose clips the set holds
  auto write = [&](const std::string& name, const DEMO_SWING& swing) {
    DEMO_S16 animation{swing.width, swing.height, swing.ball_x, swing.ball_y, {}};
    for (const DEMO_SWING_FRAME& frame : swing.frames)
      animation.frames.push_back(DemoEncodeFrame(swing, frame));
    const std::string path = folder + "/" + name;
    bool ok = DemoWriteFile(path + ".S16", DemoEncodeS16(animation));
    if (!swing.shade.maps.empty())
      ok = ok && swing.shade.maps.size() == swing.frames.size() &&
           DemoWriteFile(path + ".SHD", GolEncodeShade(swing.shade, DemoShadeSizePercent()));
    if (!ok) *error = "cannot write " + path;
    return ok;
  };
  for (size_t i = 0; i < set.swings.size(); ++i) {
    const DEMO_SWING& swing = set.swings[i];
    if (!DemoMakeSwingInfo(swing, static_cast<u8>(i), &infos[i], error)) return false;
    char name[8];
    SwgSwingFileName(&infos[i].identity, name, sizeof name);
    if (putting.empty() && (swing.club_mask >> CLB_PUTT & 1)) putting = name;
    if (!write(name, swing)) return false;
  }
  if (!set.clips.empty() && putting.empty()) {
    *error = "no swing serves the putter, whose clips these are";
    return false;
  }
  for (size_t k = 0; k < set.clips.size() && k < DEMO_CLIPS; ++k)
    if (!write(putting + DEMO_CLIP_PARTS[k], set.clips[k])) return false;
  for (u32 kind = 0; kind < 2; ++kind)
    for (size_t a = 0; a < set.stills[kind].size(); ++a) {
      char name[8];
      std::snprintf(name, sizeof name, "%s%03u", DEMO_STILL_PREFIX[kind],
                    static_cast<unsigned>(a * 30));
      if (!write(name, set.stills[kind][a])) return false;
    }
  if (!DemoWriteFile(folder + "/SWING.BIN",
                     DemoEncodeSwingCatalogue(SWG_VERSION, DEMO_TINT_DIVISOR, infos))) {
    *error = "cannot write " + folder + "/SWING.BIN";
    return false;
  }
  return true;
}

bool DemoCheckSwingSet(u8 golfer, std::string* error) {
  char folder[2 * CFG_PATH_SIZE];
  SwgGetSwingFolderPath(folder, sizeof folder, golfer);
  demo_checked_file = std::string(folder) + "SWING.BIN";
  SwgFreeSwingInfo();
  SwgLoadSwingInfo(golfer);
  const u16 count = SwgGetSwingCount();
  std::vector<char> name(demo_checked_file.begin(), demo_checked_file.end() + 1);
  u32 size = 0;
  if (FilSizeByName(name.data(), name.size(), &size) ||
      size != SWG_HEADER_SIZE + SWG_RECORD_SIZE * count)
    return DemoFail(error, "its length is not that of its swings");
  if (count == 0) return DemoFail(error, "it has no swings");
  // The films the program is to build, in an order that names every clip after its swing.
  struct FILM {
    std::string path;
    u32 owner, number;  // the catalogue swing whose clip it is, or itself
    S16_HEADER header;
  };
  std::vector<FILM> films;
  u32 clips = 0;
  for (u8 s = 0; s < count; ++s) {
    SWING_LINKAGE linkage;
    SwgGetSwingLinkage(&linkage, s);
    char path[sizeof folder + 32];
    std::snprintf(path, sizeof path, "%s", folder);
    SwgAppendSwingFileName(path, sizeof path, s);
    FILM film{path, s, s, {}};
    const u32 frames = static_cast<u32>(linkage.last_frame / 32 + 1);
    if (!DemoCheckAnimation(film.path + ".S16", frames, true, &film.header, error) ||
        !DemoCheckShade(film.path + ".SHD", frames, error))
      return false;
    films.push_back(film);
    // The extra clips of the swing, numbered from the count on.
    u32 k = 0;
    for (; count + k < DEMO_SWING_NUMBERS + 1; ++k) {
      char clip[sizeof path + 8];
      std::snprintf(clip, sizeof clip, "%s", path);
      SwgAppendExtraClipName(clip, sizeof clip, static_cast<u8>(count + k));
      if (FilAccess((std::string(clip) + ".S16").c_str(), 0) != 0) break;
      FILM extra{clip, s, count + k, {}};
      if (!DemoCheckAnimation(extra.path + ".S16", 0, true, &extra.header, error) ||
          !DemoCheckShade(extra.path + ".SHD", extra.header.frame_count, error))
        return false;
      films.push_back(extra);
    }
    clips = std::max(clips, k);
  }
  for (u32 kind = 0; kind < 2; ++kind)
    for (u32 a = 0; a < DEMO_STILL_ANGLES; ++a) {
      char still[sizeof folder + 16];
      std::snprintf(still, sizeof still, "%s%s%03u.S16", folder, DEMO_STILL_PREFIX[kind], a * 30);
      S16_HEADER h;
      if (!DemoCheckAnimation(still, 1, false, &h, error)) return false;
    }
  demo_checked_file = std::string(folder) + "SWING.BIN";
  if (count + clips > DEMO_SWING_NUMBERS)
    return DemoFail(error, "its swing and clip numbers reach 26");
  for (u16 club = 0; club < TOTAL_CLUBS; ++club) {
    MEMHANDLE list = 0;
    const u16 found = SwgListValidSwings(&list, club);
    MemFreeMemory(&list);
    if (!found) return DemoFail(error, "no swing serves club " + std::to_string(club));
  }
  for (const FILM& film : films)
    if (!DemoCheckBuild(film.path + ".S16", film.owner, film.number, film.header, error))
      return false;
  AnmFreeSwing();
  return true;
}

bool DemoCheckGolfers(const std::vector<DEMO_GOLFER>& golfers, std::string* error) {
  demo_checked_file = "golfers.ini";
  u16 men = 0, women = 0;
  for (const DEMO_GOLFER& g : golfers) {
    const u16 sex = g.golfer & SWG_FEMALE ? 0 : 1;
    ++(sex ? men : women);
    char name[SWG_NAME_MAX + 1];
    SwgGetGolferName(name, sizeof name, sex, g.golfer & 0x7F);
    if (g.name != name) return DemoFail(error, "the name of " + g.name + " reads back as " + name);
  }
  if (SwgGetGolferCount(1) != men || SwgGetGolferCount(0) != women)
    return DemoFail(error, "the counts of golfers do not read back");
  return true;
}

const char* DemoCheckedFile() { return demo_checked_file.c_str(); }

bool DemoWriteSwingSets(const DEMO_TARGET& target) {
  if (!DemoMapDrives(target)) return false;
  CfgLoadSettings();
  CfgParseSwings("");
  PhyInitClubTable();
  std::string error;
  std::vector<DEMO_GOLFER> golfers;
  // The quick installation's sets are those of its two right-handed players, a man and a woman;
  // the second man's, the lessons' professional, is on its disc alone (neither installed nor
  // listed), where the lessons load it from.
  const std::vector<size_t> models =
      target.quick ? std::vector<size_t>{0, 2, 1} : std::vector<size_t>{0, 1, 2};
  // The films of the golfers are rendered side by side; the program reads them back in turn.
  std::vector<DEMO_SWING_SET> filmed(models.size());
  std::vector<std::thread> threads;
  for (size_t n = 0; n < models.size(); ++n)
    threads.emplace_back([&filmed, &target, &models, n] {
      filmed[n] = DemoFilmSet(demo_golfer_models[models[n]], target.quick);
    });
  for (std::thread& t : threads) t.join();
  for (size_t n = 0; n < models.size(); ++n) {
    const size_t i = models[n];
    const DEMO_GOLFER_MODEL& model = demo_golfer_models[i];
    const DEMO_SWING_SET& set = filmed[n];
    char folder[16];
    std::snprintf(folder, sizeof folder, "%cPLR%04u", model.golfer & SWG_FEMALE ? 'F' : 'M',
                  model.golfer & 0x7Fu);
    const bool disc_only = target.quick && i == 1;
    // The disc holds every set, so that one removed from the installation loads from it.
    const std::string disc = target.disc + "/VERDANT/SWINGS/" + folder;
    const std::string host = disc_only ? disc : target.program + "/SWINGS/" + folder;
    if (!DemoBuildSwingSet(host, set, &error)) break;
    if (!disc_only) {
      if (!DemoMirrorFiles(host, disc)) {
        error = "cannot write " + disc;
        break;
      }
      CfgAddSwingSet(model.golfer);  // saves the settings
      golfers.push_back({DEMO_GOLFER_NAMES[i], model.golfer});
    }
    if (!DemoCheckSwingSet(model.golfer, &error)) break;
    const std::string review = target.program.substr(0, target.program.find_last_of('/') + 1);
    const std::string sheet = review + "swings_" + folder + ".png";
    const std::string dump = review + "swing_over_photo_" + folder + ".png";
    if (!target.quick &&
        (!DemoWriteContactSheet(sheet, set) || !DemoWriteFrameDump(dump, set.swings[0]))) {
      error = "cannot write " + sheet + " or " + dump;
      break;
    }
  }
  // Only the golfers whose sets are written.
  if (error.empty() && !DemoWriteFile(target.program + "/golfers.ini", DemoEncodeGolfers(golfers)))
    error = "cannot write golfers.ini";
  if (error.empty()) DemoCheckGolfers(golfers, &error);
  SwgFreeSwingInfo();
  if (!error.empty()) std::fprintf(stderr, "verdant-data: %s\n", error.c_str());
  return error.empty();
}
