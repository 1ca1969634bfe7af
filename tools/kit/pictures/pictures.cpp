// Writers of the picture formats the program reads: TGA and P24, QGB stills and strips, PCX
// and ANM RGB, and the pictures they are written from.
#include <algorithm>

#include "gfx/image.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const u8 DEMO_TGA_RAW = 2, DEMO_TGA_RLE = 10, DEMO_TGA_TOP_DOWN = 0x20;
// A packet's count byte keeps its top bit for the packet kind and the pixel count minus one in the
// other seven, so 128 pixels is the most a packet can hold.
const u32 DEMO_TGA_PACKET = 128;
const u8 DEMO_PCX_RUN = 0xC0;
// The two top bits of a run byte mark it as a run, which leaves six bits for the count: 0xC0 | 63
// is 0xFF.
const u32 DEMO_PCX_LONGEST_RUN = 63;
const u8 DEMO_PCX_PALETTE_MARK = 0x0C;

const u8* DemoPixelAt(const DEMO_PICTURE& p, u32 x, u32 y) {
  return &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
}

// The stored bytes of a pixel: blue, green, red and, with alpha, its alpha.
std::string DemoStoredPixel(const u8* rgba, bool alpha) {
  u8 bgr[3];
  DemoStoredColour(rgba, bgr);
  std::string bytes(reinterpret_cast<const char*>(bgr), 3);
  if (alpha) bytes += static_cast<char>(rgba[3]);
  return bytes;
}

// An empty list fails, so the strip writers may read frames[0] once this has passed.
bool DemoSameSize(const std::vector<DEMO_PICTURE>& frames) {
  if (frames.empty()) return false;
  for (const DEMO_PICTURE& f : frames)
    if (f.width != frames[0].width || f.height != frames[0].height) return false;
  return true;
}

// The 3-byte pixels of a picture, top row first.
std::string DemoStoredPixels(const DEMO_PICTURE& p) {
  std::string bytes;
  for (u32 y = 0; y < p.height; ++y)
    for (u32 x = 0; x < p.width; ++x) bytes += DemoStoredPixel(DemoPixelAt(p, x, y), false);
  return bytes;
}

// The data size covers what follows the header: the 4-byte words and the alpha plane as well as
// the pixels.
std::string DemoQgbHeader(u16 width, u16 height, u16 frames, u16 flags, u32 data_size) {
  QGB_HEADER h{{'Q', 'G', 'B'}, 3, 0, flags, width, height, frames, 0, 0, data_size};
  u8 bytes[QGB_HEADER_SIZE];
  ImgStoreQgbHeader(h, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}
}  // namespace

DEMO_PICTURE DemoMakePicture(u16 width, u16 height, u8 r, u8 g, u8 b, u8 a) {
  DEMO_PICTURE p{width, height, {}};
  p.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    p.rgba[i] = r;
    p.rgba[i + 1] = g;
    p.rgba[i + 2] = b;
    p.rgba[i + 3] = a;
  }
  return p;
}

void DemoSetPixel(DEMO_PICTURE* p, i32 x, i32 y, u8 r, u8 g, u8 b, u8 a) {
  // Pixels outside the picture are dropped, so art may hang over an edge.
  if (x < 0 || y < 0 || x >= p->width || y >= p->height) return;
  u8* e = &p->rgba[(static_cast<size_t>(y) * p->width + x) * 4];
  e[0] = r;
  e[1] = g;
  e[2] = b;
  e[3] = a;
}

void DemoDrawArt(DEMO_PICTURE* p, i32 x, i32 y, const std::vector<std::string>& rows,
                 const std::vector<DEMO_ART_COLOUR>& colours) {
  // The search does not stop at the first match, so a key listed twice draws with its later
  // colour. A colour of alpha 0 cuts a transparent hole.
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      for (const DEMO_ART_COLOUR& k : colours)
        if (rows[r][c] == k.key)
          DemoSetPixel(p, x + static_cast<i32>(c), y + static_cast<i32>(r), k.r, k.g, k.b, k.a);
}

void DemoStoredColour(const u8* rgba, u8* bgr) {
  if (rgba[3] == 0) {
    bgr[0] = 255;
    bgr[1] = 0;
    bgr[2] = 255;
    return;
  }
  // Opaque 255, 0, 255 leaves as 255, 8, 255: its green stays above zero in both layouts, 8 >> 3
  // being 1 and 8 >> 2 being 2.
  bgr[0] = rgba[2];
  bgr[1] = rgba[1];
  bgr[2] = rgba[0];
  // Red and blue of 248 and above with green below 8 give the key in 5-5-5 (below 4 in 5-6-5).
  if (bgr[0] >= 248 && bgr[2] >= 248 && bgr[1] < 8) bgr[1] = 8;
}

std::string DemoEncodeTga(const DEMO_PICTURE& p, const DEMO_TGA_OPTIONS& o) {
  // The zeroed header already says no id, no colour map and an origin of 0, 0, so just the other
  // fields are set.
  std::string out(18, '\0');
  out[2] = static_cast<char>(o.run_length ? DEMO_TGA_RLE : DEMO_TGA_RAW);
  out[12] = static_cast<char>(p.width & 0xFF);
  out[13] = static_cast<char>(p.width >> 8);
  out[14] = static_cast<char>(p.height & 0xFF);
  out[15] = static_cast<char>(p.height >> 8);
  out[16] = static_cast<char>(o.alpha ? 32 : 24);
  // The low four bits give the depth of the alpha channel.
  out[17] = static_cast<char>((o.top_down ? DEMO_TGA_TOP_DOWN : 0) | (o.alpha ? 8 : 0));
  // The pixels in file order; packets may run on from one row into the next.
  const size_t bytes = o.alpha ? 4 : 3, count = static_cast<size_t>(p.width) * p.height;
  std::string pixels;
  pixels.reserve(count * bytes);
  for (u32 r = 0; r < p.height; ++r) {
    // Unless top_down is set, the first row stored is the picture's last.
    u32 y = o.top_down ? r : p.height - 1 - r;
    for (u32 x = 0; x < p.width; ++x) pixels += DemoStoredPixel(DemoPixelAt(p, x, y), o.alpha);
  }
  if (!o.run_length) return out + pixels;
  // Stored bytes are compared, so two transparent pixels of different colours match: both are
  // stored as the key.
  auto same = [&](size_t a, size_t b) {
    return pixels.compare(a * bytes, bytes, pixels, b * bytes, bytes) == 0;
  };
  for (size_t i = 0; i < count;) {
    size_t run = 1;
    while (i + run < count && run < DEMO_TGA_PACKET && same(i, i + run)) ++run;
    if (run > 1) {
      // Five equal pixels give 0x84 and one stored pixel.
      out += static_cast<char>(0x80 | (run - 1));
      out.append(pixels, i * bytes, bytes);
      i += run;
      continue;
    }
    // A raw packet up to the next pair of equal pixels.
    size_t n = 1;
    // For A B C C the raw packet stops after B, because C equals its neighbour: count byte 1 with
    // A and B, then 0x81 with C. Stopping there leaves the pair for a run packet.
    while (i + n < count && n < DEMO_TGA_PACKET && !(i + n + 1 < count && same(i + n, i + n + 1)))
      ++n;
    out += static_cast<char>(n - 1);
    out.append(pixels, i * bytes, n * bytes);
    i += n;
  }
  return out;
}

std::string DemoEncodeQgb(const DEMO_PICTURE& p, u16 flags, u8 level) {
  const u32 count = static_cast<u32>(p.width) * p.height;
  const bool alpha = flags & QGB_ALPHA;
  std::string data;
  DemoPut32(&data, flags & QGB_CONSTALPHA ? level : 0);
  data += DemoStoredPixels(p);
  // One byte a pixel, in the same order as the pixels before it.
  if (alpha)
    for (u32 i = 0; i < count; ++i)
      data += static_cast<char>(p.rgba[static_cast<size_t>(i) * 4 + 3]);
  return DemoQgbHeader(p.width, p.height, 1, flags, static_cast<u32>(data.size())) + data;
}

bool DemoEncodeQgbStrip(const std::vector<DEMO_PICTURE>& frames, std::string* out) {
  if (!DemoSameSize(frames)) return false;
  std::string data;
  for (const DEMO_PICTURE& f : frames) {
    // Each frame starts with its own 4-byte word, which DemoReadQgbStrip steps over.
    DemoPut32(&data, 0);
    data += DemoStoredPixels(f);
  }
  *out = DemoQgbHeader(frames[0].width, frames[0].height, static_cast<u16>(frames.size()), 0,
                       static_cast<u32>(data.size())) +
         data;
  return true;
}

bool DemoEncodeAnm(const std::vector<DEMO_PICTURE>& frames, std::string* out) {
  if (!DemoSameSize(frames)) return false;
  // The fields below are appended, so earlier contents have to go first.
  out->clear();
  DemoPut16(out, frames[0].width);
  DemoPut16(out, frames[0].height);
  DemoPut16(out, static_cast<u32>(frames.size()));
  *out += static_cast<char>(ANM_FORMAT_24BIT);
  *out += '\0';
  for (const DEMO_PICTURE& f : frames) *out += DemoStoredPixels(f);
  return true;
}

bool DemoEncodePcx(u16 width, u16 height, const std::vector<u8>& indices, const u8* palette,
                   std::string* out) {
  // An even width lets the row's byte count equal the width, and refusing zero sizes keeps width -
  // 1 and height - 1 below from wrapping.
  if (width == 0 || height == 0 || width % 2 ||
      indices.size() != static_cast<size_t>(width) * height)
    return false;
  std::string h(PCX_HEADER_SIZE, '\0');
  h[0] = 0x0A;  // maker
  h[1] = 5;     // version with a 256-colour palette
  h[2] = 1;     // run-length encoding
  h[3] = 8;     // bits a pixel in each plane
  std::string sizes;
  DemoPut16(&sizes, 0);
  DemoPut16(&sizes, 0);
  // The corners are inclusive: a width of 640 is stored as 639.
  DemoPut16(&sizes, width - 1u);
  DemoPut16(&sizes, height - 1u);
  DemoPut16(&sizes, 72);
  DemoPut16(&sizes, 72);
  h.replace(4, sizes.size(), sizes);
  h[65] = 1;  // one plane
  std::string line;
  DemoPut16(&line, width);  // bytes a row
  DemoPut16(&line, 1);      // a colour palette
  h.replace(66, line.size(), line);
  *out = h;
  for (u32 y = 0; y < height; ++y) {
    const u8* row = &indices[static_cast<size_t>(y) * width];
    for (u32 x = 0; x < width;) {
      u32 n = 1;
      while (x + n < width && n < DEMO_PCX_LONGEST_RUN && row[x + n] == row[x]) ++n;
      // A lone 0xC5 is written as 0xC1 0xC5, since bare it would read as a run byte; three 7s
      // become 0xC3 0x07, and a lone 7 stays one byte.
      if (n > 1 || row[x] >= DEMO_PCX_RUN) *out += static_cast<char>(DEMO_PCX_RUN | n);
      *out += static_cast<char>(row[x]);
      x += n;
    }
  }
  *out += static_cast<char>(DEMO_PCX_PALETTE_MARK);
  // The caller's palette must hold PCX_PALETTE_SIZE bytes; it is not checked.
  out->append(reinterpret_cast<const char*>(palette), PCX_PALETTE_SIZE);
  return true;
}
