// The swing sets of the demo installation: each golfer's films made into "SWING.BIN" and its
// animations, checked through the program's own readers, with "golfers.ini" and, for review,
// a contact sheet of each set as a right-handed player sees it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/settings.h"
#include "course/views.h"
#include "platform/png.h"
#include "swing/clubs.h"
#include "swing/meter.h"
#include "swing/rle.h"
#include "tools/demo.h"
#include "tools/demo_swing.h"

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
const char* const DEMO_GOLFER_NAMES[3] = {"Alastair Reid", "Duncan Moray", "Fiona Lennox"};

// Shared by the checks below: each sets it to the file it is about to read, and DemoFail puts it
// before the fault. It has to be set before the first DemoFail of a check, or the message names
// the file checked earlier.
std::string demo_checked_file;

// The frame (x 32) where the film's progress reaches p, between the frames it lies between.
i16 DemoFrameAt(const std::vector<DEMO_SWING_FRAME>& frames, f64 p) {
  // With progress 0, 0.5 and 1, p = 0.25 lies half-way through the first pair and gives 0.5 * 32 =
  // 16. A p equal to a frame's own progress is found in the pair that ends there and gives that
  // frame exactly.
  for (size_t f = 0; f + 1 < frames.size(); ++f) {
    const f64 a = frames[f].progress, b = frames[f + 1].progress;
    // The test b > a keeps the division from a zero span when two frames share one progress.
    if (p >= a && p <= b && b > a)
      return static_cast<i16>(std::lround((static_cast<f64>(f) + (p - a) / (b - a)) * 32));
  }
  // Reached when no pair holds p. DemoComputeLinkage rejects a film that does not rise from 0 to
  // 3, and it asks only for values in that range.
  return 0;
}

// The depth of backswing at which the club's meter shows the percent.
f64 DemoDepthForMeter(u8 club, f64 percent) {
  // Bisection, which relies on the meter's percent not falling as the depth grows. The answer
  // stays between lo and hi throughout, and 60 halvings narrow them to about the precision of an
  // f64. The ease value is not used.
  f64 lo = 0, hi = 1, ease = 0;
  for (int i = 0; i < 60; ++i) {
    const f64 mid = (lo + hi) / 2;
    (MouMeterBackswingPercent(club, mid, &ease) < percent ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// The frame (x 32) whose progress is exactly the given value, or -1. The comparison is exact on
// purpose: the top (1) and impact (2) must be frames of the film, not points between two frames.
i16 DemoPhaseEnd(const std::vector<DEMO_SWING_FRAME>& frames, f64 progress) {
  for (size_t f = 0; f < frames.size(); ++f)
    if (frames[f].progress == progress) return static_cast<i16>(f * 32);
  return -1;
}

// Codes the rows from the top down through one reused buffer sized for the worst row, then adds a
// single end byte. DemoCheckAnimation counts on that one byte when it compares the decoded size.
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

// Little-endian: the bytes 10 02 00 00 (hex) give 528. The top byte is widened to u32 before its
// shift, because as an int a value of 128 or more would run into the sign bit.
u32 DemoRead32(const u8* p) {
  return static_cast<u32>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<u32>(p[3]) << 24;
}

// Returns false whatever the text, so that a check can report and leave in one return statement.
bool DemoFail(std::string* error, const std::string& text) {
  *error = demo_checked_file + ": " + text;
  return false;
}

// The frames of one animation, read whole; a fault is named in error.
bool DemoCheckAnimation(const std::string& name, const SWING_LINKAGE& linkage, std::string* error) {
  demo_checked_file = name;
  std::vector<char> path(name.begin(), name.end() + 1);
  i16 file = -1;
  if (FilOpen(&file, path.data(), path.size(), FIL_READ) != 0) return DemoFail(error, "missing");
  S16_HEADER h;
  RleReadHeader(file, &h);
  const i32 length = FilLength(file);
  const u32 count = h.frame_count;
  std::vector<u8> code, index(static_cast<size_t>(count) * S16_FRAME_ENTRY_SIZE);
  // The linkage counts in 1/32 frames from 0, so a last_frame of 640 calls for 640 / 32 + 1 = 21
  // frames. The index closes the file, which fixes the length as index offset plus index size.
  bool ok = count == static_cast<u32>(linkage.last_frame / 32 + 1) && h.duration == count &&
            h.width > 0 && h.width <= DEMO_MAX_WIDTH && h.height > 0 &&
            h.height <= DEMO_MAX_HEIGHT && h.index_offset >= S16_HEADER_SIZE && length >= 0 &&
            static_cast<u32>(length) == h.index_offset + index.size();
  // Read only once the header has passed: the subtraction below needs an index offset no smaller
  // than the header, or it would wrap to a huge size.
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
  // The index stores only where each frame ends, as an offset from the start of the file. A
  // frame's start is therefore the end of the one before, and the first starts right after the
  // header.
  u32 start = S16_HEADER_SIZE;
  for (u32 f = 0; f < count; ++f) {
    const u8* entry = &index[f * S16_FRAME_ENTRY_SIZE];
    const u32 end = DemoRead32(entry);
    const u16 stamp = static_cast<u16>(entry[4] | entry[5] << 8);
    const std::string frame = "frame " + std::to_string(f);
    // Time stamps must be the frame numbers themselves, 0, 1, 2 and so on, in step with the
    // duration, which the header check holds equal to the frame count.
    if (stamp != f) return DemoFail(error, frame + " has the time stamp " + std::to_string(stamp));
    if (end <= start || end > h.index_offset)
      return DemoFail(error, frame + " lies outside the frames");
    // Cleared to the key for each frame, so that pixels the decoder leaves alone can be told from
    // drawn ones and nothing remains of the frame before.
    std::fill(pixels.begin(), pixels.end(), DspColourKey);
    u32 used = 0;
    const u8* first = code.data() + (start - S16_HEADER_SIZE);
    // The decoder's count leaves out the end byte, hence used + 1. A frame that stops short of its
    // indexed end fails just as one that does not decode.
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
        // The span is lopsided because the golfer stands on one side of the ball. With ball_x at
        // 100, columns 80 to 280 are allowed, both ends included.
        if (x < h.ball_x - DEMO_SPAN_BALL_SIDE || x > h.ball_x + DEMO_SPAN_BODY_SIDE)
          return DemoFail(
              error, frame + " reaches outside the golfer's span at column " + std::to_string(x));
      }
    start = end;
  }
  // Together with the test of each frame's end, this proves that the frames fill the space between
  // header and index without a gap.
  if (start != h.index_offset) return DemoFail(error, "its frames do not end at the index");
  return true;
}

// A contact sheet of a set: each swing at address, half-way back, the top, impact and the
// finish, decoded with a sample shirt colour and mirrored as a right-handed player sees it.
bool DemoWriteContactSheet(const std::string& path, const std::vector<DEMO_SWING>& swings,
                           const std::vector<std::string>& codes) {
  u8 shirt[768];
  DemoShirtPalette(shirt);
  const u8 tint[3] = {shirt[2], shirt[1], shirt[0]};  // entry 0, as blue, green, red
  RleSetTintDivisor(DEMO_TINT_DIVISOR);
  RleBuildTintTable(tint);
  const i32 zoom = 2, gap = 6 * zoom;
  i32 cell_w = 0, cell_h = 0;
  for (const DEMO_SWING& s : swings) {
    cell_w = std::max<i32>(cell_w, s.width * zoom);
    cell_h = std::max<i32>(cell_h, s.height * zoom);
  }
  // One row for each swing and five poses across, in cells as large as the largest film. Two
  // swings of 160 x 120 give cells of 320 x 240 and a sheet of 12 + 5 * 332 = 1672 by 12 + 2 * 252
  // = 516.
  const i32 width = gap + 5 * (cell_w + gap);
  const i32 height = gap + static_cast<i32>(swings.size()) * (cell_h + gap);
  std::vector<u8> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 70;
    rgb[i + 1] = 130;
    rgb[i + 2] = 60;
  }
  size_t first = 0;  // the swing's first frame in codes
  for (size_t s = 0; s < swings.size(); ++s) {
    const DEMO_SWING& swing = swings[s];
    // Frame indexes within the swing. Half-way back may fall between two frames, and the division
    // by 32 then takes the earlier one: 112 / 32 = 3.
    const i32 poses[5] = {0, DemoFrameAt(swing.frames, 0.5) / 32,
                          DemoPhaseEnd(swing.frames, 1) / 32, DemoPhaseEnd(swing.frames, 2) / 32,
                          static_cast<i32>(swing.frames.size()) - 1};
    std::vector<u16> pixels(static_cast<size_t>(swing.width) * swing.height);
    for (i32 c = 0; c < 5; ++c) {
      // The codes of all swings lie end to end in the order of swings, as DemoBuildSwingSet
      // appends them, so a pose is found by adding the swing's first frame.
      const std::string& code = codes[first + poses[c]];
      std::fill(pixels.begin(), pixels.end(), DspColourKey);
      u32 used = 0;
      const u8* bytes = reinterpret_cast<const u8*>(code.data());
      if (RleDecodeSprite(pixels.data(), swing.width, swing.height, swing.width, bytes,
                          bytes + code.size(), &used))
        return false;
      const i32 x0 = gap + c * (cell_w + gap), y0 = gap + static_cast<i32>(s) * (cell_h + gap);
      for (i32 y = 0; y < swing.height * zoom; ++y)
        for (i32 x = 0; x < swing.width * zoom; ++x) {
          // Mirrored, with the ball as a white dot where the program places it.
          const i32 fx = swing.width - 1 - x / zoom, fy = y / zoom;
          u16 p = pixels[static_cast<size_t>(fy) * swing.width + fx];
          // An undrawn pixel keeps the sheet's green, except in the 3 x 3 film pixels around the
          // ball, which turn white. Where the golfer covers the ball, the golfer shows.
          if (p == DspColourKey) {
            if (std::abs(fx - swing.ball_x) > 1 || std::abs(fy - swing.ball_y) > 1) continue;
            p = 0xFFFF;
          }
          u8* out = &rgb[(static_cast<size_t>(y0 + y) * width + x0 + x) * 3];
          // Widens 5-6-5 bits to 8 each so that full intensity stays full: 31 * 255 / 31 = 255,
          // and a green of 32 gives 32 * 255 / 63 = 129.
          out[0] = static_cast<u8>((p >> 11) * 255 / 31);
          out[1] = static_cast<u8>(((p >> 5) & 63) * 255 / 63);
          out[2] = static_cast<u8>((p & 31) * 255 / 31);
        }
    }
    first += swing.frames.size();
  }
  return PltWritePng(path.c_str(), width, height, rgb);
}
}  // namespace

f64 DemoGolferUnitsPerPixel() {
  // The raw scale at which the views module draws the golfer at 100 %: a film pixel there is
  // the width of a photo pixel at that depth (raw = N / depth, N = CamDepthToScale (1)). A
  // golfer unit is the ratio scale / raw of a hundredth of a metre (655.36 in 16.16).
  u16 raw = 1;
  while (CamGolferScale(raw) < 100) ++raw;
  // The first raw scale to reach 100 may overshoot it, so the unit uses the percent actually
  // reached rather than 100.
  const f64 unit = CamGolferScale(raw) / static_cast<f64>(raw) * 0.01;
  const f64 depth = -static_cast<f64>(CamDepthToScale(1)) / raw / 65536;
  // Depth over the photo scale is the width in metres that one pixel covers there; dividing by the
  // metres in a golfer unit leaves units per pixel.
  return depth / DEMO_PHOTO_SCALE / unit;
}

bool DemoComputeLinkage(const DEMO_SWING& swing, SWING_LINKAGE* linkage, std::string* error) {
  const std::vector<DEMO_SWING_FRAME>& frames = swing.frames;
  // Progress runs from 0 at address through 1 at the top and 2 at impact to 3 at the finish. An
  // empty film fails here before its first frame is touched.
  bool rising = !frames.empty() && frames[0].progress == 0 && frames.back().progress == 3;
  for (size_t f = 1; rising && f < frames.size(); ++f)
    rising = frames[f].progress > frames[f - 1].progress;
  *linkage = SWING_LINKAGE{};
  linkage->animation_tempo = linkage->backswing_tempo = DEMO_TEMPO;
  linkage->top_frame = DemoPhaseEnd(frames, 1);
  linkage->impact_frame = DemoPhaseEnd(frames, 2);
  // Meaningless for an empty film, but rising is false then and the function fails just below.
  linkage->last_frame = static_cast<i16>((frames.size() - 1) * 32);
  if (!rising || linkage->top_frame < 0 || linkage->impact_frame < 0) {
    *error =
        std::string(swing.code) + ": the film's progress must rise from 0 through 1 and 2 to 3";
    return false;
  }
  for (u32 i = 0; i < SWG_LINKAGE_ROWS; ++i) {
    SWING_LINKAGE_ROW& row = linkage->rows[i];
    // Percent x 32, spread evenly from 0 in the first row to 3200 (100 %) in the last.
    row.meter = static_cast<i16>(i * 3200 / (SWG_LINKAGE_ROWS - 1));
    // The end rows take exactly 0 and 1, since the bisection only comes close to them and the rows
    // must meet the address and the top precisely.
    const f64 u = i == 0 ? 0
                  : i == SWG_LINKAGE_ROWS - 1
                      ? 1
                      : DemoDepthForMeter(swing.reference_club, row.meter / 32.0);
    // A depth of 0.25 is looked up at 0.25 going back, 1.75 coming down and 2.25 after impact. At
    // full depth these become the top, the top again and the last frame.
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
  // Rounds and clamps before the narrowing casts below; without the clamp a foot offset of 130
  // would wrap to -126 in an i8.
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

// Writes the animations first and the catalogue last, so a failure on the way leaves no new
// catalogue that lists missing films. A swing's number is its place in swings. The coded frames
// are appended to codes when it is not null.
bool DemoBuildSwingSet(const std::string& folder, const std::vector<DEMO_SWING>& swings,
                       std::vector<std::string>* codes, std::string* error) {
  std::vector<SWING_INFO> infos(swings.size());
  for (size_t i = 0; i < swings.size(); ++i) {
    const DEMO_SWING& swing = swings[i];
    if (!DemoMakeSwingInfo(swing, static_cast<u8>(i), &infos[i], error)) return false;
    DEMO_S16 animation{swing.width, swing.height, swing.ball_x, swing.ball_y, {}};
    for (const DEMO_SWING_FRAME& frame : swing.frames)
      animation.frames.push_back(DemoEncodeFrame(swing, frame));
    if (codes) codes->insert(codes->end(), animation.frames.begin(), animation.frames.end());
    char name[8];
    SwgSwingFileName(&infos[i].identity, name, sizeof name);
    if (!DemoWriteFile(folder + "/" + name + ".S16", DemoEncodeS16(animation))) {
      *error = "cannot write " + folder + "/" + name + ".S16";
      return false;
    }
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
  // Drops whatever set was loaded before, so that the checks below judge this golfer's file as the
  // program reads it.
  SwgFreeSwingInfo();
  SwgLoadSwingInfo(golfer);
  const u16 count = SwgGetSwingCount();
  std::vector<char> name(demo_checked_file.begin(), demo_checked_file.end() + 1);
  u32 size = 0;
  if (FilSizeByName(name.data(), name.size(), &size) ||
      size != SWG_HEADER_SIZE + SWG_RECORD_SIZE * count)
    return DemoFail(error, "its length is not that of its swings");
  if (count == 0) return DemoFail(error, "it has no swings");
  u32 clips = 0;
  for (u8 s = 0; s < count; ++s) {
    SWING_LINKAGE linkage;
    SwgGetSwingLinkage(&linkage, s);
    char path[sizeof folder + 32];
    std::snprintf(path, sizeof path, "%s", folder);
    SwgAppendSwingFileName(path, sizeof path, s);
    if (!DemoCheckAnimation(std::string(path) + ".S16", linkage, error)) return false;
    // The extra clips of the swing, numbered from the count on.
    u32 k = 0;
    // Counts clips up to the first missing number, so a clip after a gap is not seen. The bound
    // goes one past the limit: with 2 swings, numbers 2 to 26 are tried, and a clip numbered 26
    // makes the sum 27, which the test below refuses.
    for (; count + k < DEMO_SWING_NUMBERS + 1; ++k) {
      char clip[sizeof path + 8];
      std::snprintf(clip, sizeof clip, "%s", path);
      SwgAppendExtraClipName(clip, sizeof clip, static_cast<u8>(count + k));
      std::strncat(clip, ".S16", sizeof clip - std::strlen(clip) - 1);
      if (FilAccess(clip, 0) != 0) break;
    }
    clips = std::max(clips, k);
  }
  // DemoCheckAnimation has changed the file name, so it is set back for the faults that follow.
  demo_checked_file = std::string(folder) + "SWING.BIN";
  if (count + clips > DEMO_SWING_NUMBERS)
    return DemoFail(error, "its swing and clip numbers reach 26");
  for (u16 club = 0; club < TOTAL_CLUBS; ++club) {
    MEMHANDLE list = 0;
    const u16 found = SwgListValidSwings(&list, club);
    // Freed before the result is tested, so the failing return does not leak the list.
    MemFreeMemory(&list);
    if (!found) return DemoFail(error, "no swing serves club " + std::to_string(club));
  }
  return true;
}

// Reads each name back by sex and number, then compares the counts, so that an entry too many in
// the file fails as well as one missing.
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

// The pointer is into the shared string and holds only until the next check changes it.
const char* DemoCheckedFile() { return demo_checked_file.c_str(); }

bool DemoWriteSwingSets(const DEMO_TARGET& target) {
  if (!DemoMapDrives(target)) return false;
  CfgLoadSettings();
  CfgParseSwings("");
  PhyInitClubTable();
  std::string error;
  std::vector<DEMO_GOLFER> golfers;
  const size_t sets = target.quick ? 1 : 3;
  for (size_t i = 0; i < sets; ++i) {
    const DEMO_GOLFER_MODEL& model = demo_golfer_models[i];
    std::vector<DEMO_SWING> swings = {DemoFilmSwing(model, DEMO_IRON),
                                      DemoFilmSwing(model, DEMO_PUTTER)};
    char folder[16];
    // Golfer number 3 gives "MPLR0003" or "FPLR0003"; the low seven bits are the number.
    std::snprintf(folder, sizeof folder, "%cPLR%04u", model.golfer & SWG_FEMALE ? 'F' : 'M',
                  model.golfer & 0x7Fu);
    const std::string host = target.program + "/SWINGS/" + folder;
    std::vector<std::string> codes;
    if (!DemoBuildSwingSet(host, swings, &codes, &error)) break;
    // Entered in the settings only after its files are written, so a failed build adds no set.
    CfgAddSwingSet(model.golfer);  // saves the settings
    golfers.push_back({DEMO_GOLFER_NAMES[i], model.golfer});
    if (!DemoCheckSwingSet(model.golfer, &error)) break;
    // The sheet goes beside the program folder, not into it: "out/game" gives
    // "out/swings_MPLR0001.png". Without a slash, find_last_of gives npos, npos + 1 is 0, and the
    // path is relative to the current folder.
    const std::string sheet = target.program.substr(0, target.program.find_last_of('/') + 1) +
                              "swings_" + folder + ".png";
    if (!target.quick && !DemoWriteContactSheet(sheet, swings, codes)) {
      error = "cannot write " + sheet;
      break;
    }
  }
  // Only the golfers whose sets are written.
  if (error.empty() && !DemoWriteFile(target.program + "/golfers.ini", DemoEncodeGolfers(golfers)))
    error = "cannot write golfers.ini";
  if (error.empty()) DemoCheckGolfers(golfers, &error);
  // Runs after success and failure alike, because errors in the loop break out instead of
  // returning.
  SwgFreeSwingInfo();
  if (!error.empty()) std::fprintf(stderr, "verdant-data: %s\n", error.c_str());
  return error.empty();
}
