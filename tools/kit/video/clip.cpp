// The clip writer: a median-cut palette over every frame of a clip, the frames as palette
// indices or steps, one Huffman tree over all their symbols and the end code, the frame blocks
// and the ".QVF" file, all laid out with the program's own header writers.
#include <algorithm>
#include <array>
#include <cmath>
#include <queue>
#include <string>
#include <vector>

#include "platform/png.h"
#include "tools/kit/video/clip.h"
#include "video/clip.h"
#include "video/huffman.h"
#include "video/named.h"

namespace {
const u32 DEMO_MAX_COLOURS = 255;  // besides the key
const u32 DEMO_COLOURS = 65536;
const i32 DEMO_DITHER_STEP = 6;  // eighths of 255 between the dither's 16 levels

void DemoPutBytes(std::string* out, const u8* bytes, size_t size) {
  out->append(reinterpret_cast<const char*>(bytes), size);
}

// The channels of a 5-6-5 colour, each on the scale of 8 bits.
std::array<u32, 3> DemoChannels(u16 c) {
  return {static_cast<u32>(c >> 11) << 3, static_cast<u32>((c >> 5) & 0x3F) << 2,
          static_cast<u32>(c & 0x1F) << 3};
}
u16 DemoPack565(u32 r, u32 g, u32 b) {
  return static_cast<u16>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

// A colour that neither layout turns into the key: red and blue of 31 want a green of 2 or more
// (5-5-5 drops the green's lowest bit).
u16 DemoOffKey(u16 c) {
  if ((c >> 11) == 31 && (c & 0x1F) == 31 && ((c >> 5) & 0x3F) < 2)
    c = static_cast<u16>((c & ~0x7E0) | 2 << 5);
  return c;
}

// The 5-6-5 colour of an opaque pixel.
u16 DemoPixel565(const u8* rgba) {
  u8 bgr[3];
  DemoStoredColour(rgba, bgr);
  return DemoOffKey(DemoPack565(bgr[2], bgr[1], bgr[0]));
}

// Median cut over the histogram of the colours: boxes of colours, the one with the widest
// channel split at its weighted median until there are enough or none can be split; each box
// becomes the weighted mean of its colours.
struct DEMO_BOX {
  std::vector<u16> colours;
  u32 channel;  // the widest
  u32 width;    // its range
};

DEMO_BOX DemoMakeBox(std::vector<u16> colours) {
  DEMO_BOX box{std::move(colours), 0, 0};
  for (u32 ch = 0; ch < 3; ++ch) {
    u32 low = 255, high = 0;
    for (u16 c : box.colours) {
      low = std::min(low, DemoChannels(c)[ch]);
      high = std::max(high, DemoChannels(c)[ch]);
    }
    if (high - low > box.width || ch == 0) box.channel = ch, box.width = high - low;
  }
  return box;
}

// Sorts the box's colours along its widest channel; where it splits in two at the weighted
// median, colours of one value of the channel kept together.
size_t DemoMedianOf(DEMO_BOX* box, const std::vector<u32>& counts) {
  const u32 ch = box->channel;
  std::vector<u16>& colours = box->colours;
  auto value = [ch](u16 c) { return DemoChannels(c)[ch]; };
  std::stable_sort(colours.begin(), colours.end(),
                   [&](u16 a, u16 b) { return value(a) < value(b); });
  u64 total = 0, below = 0;
  for (u16 c : colours) total += counts[c];
  size_t cut = 0;
  while (cut + 1 < colours.size() && (below + counts[colours[cut]]) * 2 <= total)
    below += counts[colours[cut++]];
  cut = std::max<size_t>(cut, 1);
  while (cut < colours.size() && value(colours[cut]) == value(colours[cut - 1])) ++cut;
  if (cut == colours.size()) {  // the median lies in the last value: split before it
    while (value(colours[cut - 1]) == value(colours.back())) --cut;
  }
  return cut;
}

// The weighted mean of the box's colours.
u16 DemoBoxMean(const DEMO_BOX& box, const std::vector<u32>& counts) {
  u64 sum[3] = {0, 0, 0}, weight = 0;
  for (u16 c : box.colours) {
    for (u32 ch = 0; ch < 3; ++ch) sum[ch] += u64{DemoChannels(c)[ch]} * counts[c];
    weight += counts[c];
  }
  auto mean = [&](u32 ch) { return static_cast<u32>((sum[ch] + weight / 2) / weight); };
  return DemoOffKey(DemoPack565(mean(0), mean(1), mean(2)));
}

std::vector<u16> DemoMedianCut(const std::vector<u32>& counts) {
  std::vector<u16> palette;
  for (u32 c = 0; c < DEMO_COLOURS; ++c)
    if (counts[c]) palette.push_back(static_cast<u16>(c));
  if (palette.size() > DEMO_MAX_COLOURS) {
    std::vector<DEMO_BOX> boxes{DemoMakeBox(palette)};
    while (boxes.size() < DEMO_MAX_COLOURS) {
      size_t widest = 0;
      for (size_t i = 1; i < boxes.size(); ++i)
        if (boxes[i].width > boxes[widest].width) widest = i;
      if (boxes[widest].width == 0) break;
      DEMO_BOX box = std::move(boxes[widest]);
      const size_t cut = DemoMedianOf(&box, counts);
      boxes[widest] = DemoMakeBox({box.colours.begin(), box.colours.begin() + cut});
      boxes.push_back(DemoMakeBox({box.colours.begin() + cut, box.colours.end()}));
    }
    palette.clear();
    for (const DEMO_BOX& box : boxes) palette.push_back(DemoBoxMean(box, counts));
  }
  // Darkest first, so that neighbouring pixels tend to neighbouring entries.
  auto luma = [](u16 c) {
    const std::array<u32, 3> v = DemoChannels(c);
    return v[0] * 299 + v[1] * 587 + v[2] * 114;
  };
  std::sort(palette.begin(), palette.end(),
            [&](u16 a, u16 b) { return luma(a) != luma(b) ? luma(a) < luma(b) : a < b; });
  palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
  return palette;
}

// The nearest palette entry (the first of equals) of a colour, worked out once for each.
struct DEMO_NEAREST {
  const std::vector<u16>& palette;
  std::vector<i32> memo = std::vector<i32>(DEMO_COLOURS, -1);
  u16 Of(u16 colour) {
    if (memo[colour] >= 0) return static_cast<u16>(memo[colour]);
    const std::array<u32, 3> v = DemoChannels(colour);
    u32 best = 0xFFFFFFFF;
    for (size_t i = 0; i < palette.size(); ++i) {
      const std::array<u32, 3> p = DemoChannels(palette[i]);
      u32 d = 0;
      for (u32 ch = 0; ch < 3; ++ch) {
        const i32 diff = static_cast<i32>(v[ch]) - static_cast<i32>(p[ch]);
        d += static_cast<u32>(diff * diff);
      }
      if (d < best) best = d, memo[colour] = static_cast<i32>(i);
    }
    return static_cast<u16>(memo[colour]);
  }
};

// The 5-6-5 colour of an opaque pixel at (x, y) moved by the 4 x 4 ordered dither, the same
// at every place in every frame, so that still parts stay still.
u16 DemoDithered(const u8* rgba, u32 x, u32 y) {
  static const i32 bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // In eighths of a level of 255: the offset runs from -45 to 45 (-5.6 to 5.6 of 255).
  const i32 offset = bayer[y & 3][x & 3] * DEMO_DITHER_STEP - 15 * DEMO_DITHER_STEP / 2;
  u8 bgr[3];
  DemoStoredColour(rgba, bgr);
  auto level = [offset](u8 v, u32 bits) {
    const i32 moved = std::clamp<i32>(v * 8 + offset, 0, 255 * 8), half = 4 << (8 - bits);
    return std::min<u32>((1u << bits) - 1, static_cast<u32>(moved + half) >> (11 - bits));
  };
  return DemoOffKey(
      static_cast<u16>(level(bgr[2], 5) << 11 | level(bgr[1], 6) << 5 | level(bgr[0], 5)));
}

// A Huffman tree over symbols 0 to N (N the end code), numbered as the program walks it:
// leaves are the symbols, inner nodes N + 1 upward in the order they are made, the root last.
// The code of each symbol: its length and its bits, the first the most significant. (Codes
// stay below 64 bits: a code of d bits needs a total weight above the Fibonacci number
// F(d + 1), far beyond the symbols of 65535 frames of 640 x 480.)
struct DEMO_CODE {
  u64 bits;
  u32 length;  // 0 for a symbol never used
};
struct DEMO_TREE {
  u32 root;
  std::vector<std::array<u32, 2>> children;  // 2N + 2 records, 0 to N unused
  std::vector<DEMO_CODE> codes;              // by symbol
};

DEMO_TREE DemoBuildTree(const std::vector<u64>& counts) {
  const u32 symbols = static_cast<u32>(counts.size()) - 1;
  DEMO_TREE tree{0, std::vector<std::array<u32, 2>>(2 * symbols + 2, {0, 0}),
                 std::vector<DEMO_CODE>(counts.size(), {0, 0})};
  // (weight, node): the lighter first, and of equal weights the node made first.
  typedef std::pair<u64, u32> ITEM;
  std::priority_queue<ITEM, std::vector<ITEM>, std::greater<ITEM>> queue;
  for (u32 s = 0; s <= symbols; ++s)
    if (counts[s]) queue.push({counts[s], s});
  u32 next = symbols + 1;
  while (queue.size() > 1) {
    const ITEM a = queue.top();
    queue.pop();
    const ITEM b = queue.top();
    queue.pop();
    tree.children[next] = {a.second, b.second};
    queue.push({a.first + b.first, next++});
  }
  tree.root = queue.top().second;
  // Codes from the root down.
  std::vector<std::pair<u32, DEMO_CODE>> stack{{tree.root, {0, 0}}};
  while (!stack.empty()) {
    const auto [node, code] = stack.back();
    stack.pop_back();
    if (node <= symbols) {
      tree.codes[node] = code;
      continue;
    }
    for (u32 bit = 0; bit < 2; ++bit)
      stack.push_back({tree.children[node][bit], {code.bits << 1 | bit, code.length + 1}});
  }
  return tree;
}

// Bits into bytes, most significant first, the last byte padded with zeros.
struct DEMO_BITS {
  std::string bytes;
  u64 pending = 0;  // bits not yet in a byte, the latest lowest
  u32 count = 0;
  void Put(const DEMO_CODE& code) {
    for (u32 left = code.length; left;) {
      const u32 take = std::min<u32>(left, 56 - count);
      left -= take;
      pending = pending << take | (code.bits >> left & ((u64{1} << take) - 1));
      count += take;
      for (; count >= 8; count -= 8) bytes += static_cast<char>(pending >> (count - 8));
    }
  }
  void Flush() {
    if (count) bytes += static_cast<char>(pending << (8 - count));
    count = 0;
  }
};

bool DemoRefuse(std::string* error, const char* why) {
  *error = why;
  return false;
}
}  // namespace

bool DemoEncodeClip(const std::vector<DEMO_PICTURE>& frames, const DEMO_CLIP_OPTIONS& options,
                    DEMO_CLIP* clip, std::string* error) {
  if (frames.empty() || frames.size() > 0xFFFF) return DemoRefuse(error, "1 to 65535 frames");
  const u32 w = frames[0].width, h = frames[0].height, pixels = w * h;
  if (w < 1 || w > VID_MAX_WIDTH || h < 1 || h > VID_MAX_HEIGHT)
    return DemoRefuse(error, "a clip is 1 to 640 x 1 to 480 pixels");
  for (const DEMO_PICTURE& f : frames)
    if (f.width != w || f.height != h || f.rgba.size() != size_t{pixels} * 4)
      return DemoRefuse(error, "the frames of a clip are of one size");
  if (options.keyframe_step < 1) return DemoRefuse(error, "a keyframe step of at least 1");

  // The frames in 5-6-5 (dithered or not), the key where they are transparent; the palette
  // for those colours, and each pixel's entry.
  std::vector<std::vector<u16>> indices(frames.size(), std::vector<u16>(pixels));
  std::vector<u32> counts(DEMO_COLOURS, 0);
  for (size_t f = 0; f < frames.size(); ++f)
    for (u32 i = 0; i < pixels; ++i) {
      const u8* rgba = &frames[f].rgba[size_t{i} * 4];
      const u16 c = rgba[3] == 0     ? u16{DEMO_CLIP_KEY}
                    : options.dither ? DemoDithered(rgba, i % w, i / w)
                                     : DemoPixel565(rgba);
      indices[f][i] = c;
      if (c != DEMO_CLIP_KEY) ++counts[c];
    }
  std::vector<u16> palette = DemoMedianCut(counts);
  DEMO_NEAREST nearest{palette};
  const u16 key_entry = static_cast<u16>(palette.size());
  for (std::vector<u16>& frame : indices)
    for (u16& c : frame) c = c == DEMO_CLIP_KEY ? key_entry : nearest.Of(c);
  // Between keyframes, from the last frame back, the key where a pixel is as before.
  if (options.keep_unchanged)
    for (size_t f = frames.size() - 1; f > 0; --f)
      if (f % options.keyframe_step != 0)
        for (u32 i = 0; i < pixels; ++i)
          if (indices[f][i] == indices[f - 1][i]) indices[f][i] = key_entry;
  bool keyed = false;
  for (const std::vector<u16>& frame : indices)
    keyed = keyed || std::find(frame.begin(), frame.end(), key_entry) != frame.end();
  if (keyed) palette.push_back(DEMO_CLIP_KEY);
  const u32 entries = static_cast<u32>(palette.size());

  // The symbols, and how often each (and the end code N = entries) occurs.
  std::vector<u64> uses(entries + 1, 0);
  for (std::vector<u16>& frame : indices) {
    u32 previous = 0;
    for (u16& s : frame) {
      const u32 index = s;
      if (options.index_steps) s = static_cast<u16>((index + entries - previous) % entries);
      previous = index;
      ++uses[s];
    }
    ++uses[entries];
  }
  const DEMO_TREE tree = DemoBuildTree(uses);

  std::string blocks, table;
  for (const std::vector<u16>& frame : indices) {
    u8 header[HUF_HEADER_SIZE];
    HufStoreHeader(entries, pixels * 2, header);
    DEMO_BITS bits;
    for (u16 s : frame) bits.Put(tree.codes[s]);
    bits.Put(tree.codes[entries]);
    bits.Flush();
    DemoPutBytes(&blocks, header, sizeof header);
    blocks += bits.bytes;
    DemoPut32(&table, static_cast<u32>(blocks.size()));
  }

  const QVF_HEADER qvf = {
      options.index_steps ? u16{VID_METHOD_INDEX_STEPS} : u16{VID_METHOD_INDICES},
      static_cast<u16>(frames.size()),
      static_cast<i16>(w),
      static_cast<i16>(h),
      static_cast<u16>(entries),
      options.keyframe_step};
  u8 bytes[QVF_HEADER_SIZE];
  VidStoreQvfHeader(qvf, bytes);
  std::string file;
  DemoPutBytes(&file, bytes, sizeof bytes);
  for (u16 c : palette) DemoPut16(&file, c);
  file += table;
  u8 tree_header[HUF_HEADER_SIZE];
  HufStoreHeader(entries, HufTreeDataSize(entries), tree_header);
  DemoPutBytes(&file, tree_header, sizeof tree_header);
  DemoPut32(&file, tree.root);
  for (const std::array<u32, 2>& node : tree.children) {
    DemoPut32(&file, 0);
    DemoPut32(&file, node[0]);
    DemoPut32(&file, node[1]);
  }
  file += blocks;

  clip->width = static_cast<u16>(w);
  clip->height = static_cast<u16>(h);
  clip->frames.assign(frames.size(), std::vector<u16>(pixels));
  for (size_t f = 0; f < frames.size(); ++f) {
    u32 index = 0;
    for (u32 i = 0; i < pixels; ++i) {
      const u16 s = indices[f][i];
      index = options.index_steps ? (index + s) % entries : s;
      clip->frames[f][i] = palette[index];
    }
  }
  clip->palette = palette;
  clip->bytes = file;
  return true;
}

bool DemoWriteClipSheet(const std::string& path, const std::vector<std::string>& clips) {
  const u32 gap = 8;
  struct ROW {
    u32 width, height;
    std::vector<std::vector<u16>> frames;  // every tenth, as shown
  };
  std::vector<ROW> rows;
  for (const std::string& name : clips) {
    if (VidLoadClip(name.c_str()) != 0) return false;
    u16 w = 0, h = 0;
    VidGetFramePixels(&w, &h);
    ROW row{w, h, {}};
    // Each frame over the one before, as a window shows a clip whose key marks what stays.
    std::vector<u16> shown(u32{w} * h, DEMO_CLIP_KEY);
    for (u16 f = 0; f < VidGetFrameCount(); ++f) {
      if (VidDecodeFramePixels(f) != 0) return false;
      const u16* pixels = VidGetFramePixels(&w, &h);
      for (size_t i = 0; i < shown.size(); ++i)
        if (pixels[i] != DEMO_CLIP_KEY) shown[i] = pixels[i];
      if (f % 10 == 0) row.frames.push_back(shown);
    }
    VidClose();
    rows.push_back(row);
  }
  u32 width = gap, height = gap;
  for (const ROW& r : rows) {
    width = std::max<u32>(width, gap + static_cast<u32>(r.frames.size()) * (r.width + gap));
    height += r.height + gap;
  }
  std::vector<u8> rgb(size_t{width} * height * 3, 40);
  u32 y = gap;
  for (const ROW& r : rows) {
    u32 x = gap;
    for (const std::vector<u16>& frame : r.frames) {
      for (u32 py = 0; py < r.height; ++py)
        for (u32 px = 0; px < r.width; ++px) {
          const std::array<u32, 3> c = DemoChannels(frame[py * r.width + px]);
          u8* out = &rgb[((size_t{y} + py) * width + x + px) * 3];
          for (u32 ch = 0; ch < 3; ++ch)
            out[ch] = static_cast<u8>(c[ch] | c[ch] >> (ch == 1 ? 6 : 5));
        }
      x += r.width + gap;
    }
    y += r.height + gap;
  }
  return PltWritePng(path.c_str(), static_cast<i32>(width), static_cast<i32>(height), rgb);
}
