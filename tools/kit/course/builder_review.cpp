// The overhead review picture of a built hole, drawn from the program's own look-ups: the
// whole map at 2 m a pixel (contours every 5 m) beside the in-play region at 0.5 m a pixel
// (contours every 0.5 m, lies every 1 m), -z up, with the tees, the pin, the line of play and
// the tree sites.
#include <algorithm>
#include <cmath>

#include "course/areas.h"
#include "course/ground.h"
#include "platform/png.h"
#include "tools/kit/course/builder.h"

namespace {
const f64 CB_UNIT = 65536.0;

struct CB_CANVAS {
  i32 width, height;
  std::vector<u8> rgb;
};

void CbPut(CB_CANVAS* c, i32 x, i32 y, u32 colour) {
  if (x < 0 || y < 0 || x >= c->width || y >= c->height) return;
  u8* p = &c->rgb[3 * (static_cast<size_t>(y) * c->width + x)];
  p[0] = colour >> 16 & 0xFF;
  p[1] = colour >> 8 & 0xFF;
  p[2] = colour & 0xFF;
}

// The colour of a lie: by material, water blue, out of play darker.
u32 CbLieColour(u16 lie) {
  static const u32 colours[13] = {0x707070, 0xA8F080, 0x88D860, 0xC8E878, 0x78C048,
                                  0x58A038, 0x44862C, 0x306820, 0xE8D9A0, 0xA0A0A0,
                                  0x9A8A60, 0x78C048, 0x78C048};
  const u16 code = lie >> 8 & 0x7F;
  if (code == CB_WATER) return 0x3070D0;
  const u32 c = colours[std::min<u16>(lie & 0xFF, 12)];
  if (lie & LIE_IN_PLAY) return c;
  return (c >> 2 & 0x3F3F3F) * 3;  // three quarters
}

// A panel: the world from (x0, z0) (its top left) at metres a pixel, contours every step, the
// lie looked up every lie_step pixels across and down.
void CbDrawPanel(CB_CANVAS* c, i32 left, i32 width, i32 height, f64 x0, f64 z0, f64 metres,
                 f64 step, i32 lie_step, const CB_HOLE& hole) {
  std::vector<i32> level(static_cast<size_t>(width + 1));
  std::vector<i32> above(static_cast<size_t>(width + 1));
  std::vector<u16> lies(static_cast<size_t>(width));
  const f64* box = hole.oob_box;
  for (i32 py = 0; py < height; ++py) {
    for (i32 px = 0; px <= width; ++px) {
      const f64 x = x0 + px * metres, z = z0 + py * metres;
      const i32 point[3] = {static_cast<i32>(std::lround(x * CB_UNIT)), 0,
                            static_cast<i32>(std::lround(z * CB_UNIT))};
      level[static_cast<size_t>(px)] =
          static_cast<i32>(std::floor(TerGroundHeight(point) / CB_UNIT / step));
      if (px == width) break;
      u16& lie = lies[static_cast<size_t>(px)];
      if (py % lie_step == 0 && px % lie_step == 0) lie = TerLieAt(point, 0);
      if (px % lie_step) lie = lies[static_cast<size_t>(px - px % lie_step)];
      u32 colour = CbLieColour(lie);
      // Beyond the box by at most 1 m: a moving ball still counts as in there.
      const bool out_box = x < box[0] || x > box[2] || z < box[1] || z > box[3];
      if (out_box && x >= box[0] - 1 && x <= box[2] + 1 && z >= box[1] - 1 && z <= box[3] + 1)
        colour = 0xD040D0;
      CbPut(c, left + px, py, colour);
    }
    for (i32 px = 0; px < width; ++px) {
      const size_t i = static_cast<size_t>(px);
      if (level[i] != level[i + 1] || (py > 0 && level[i] != above[i]))
        CbPut(c, left + px, py, 0x202020);
    }
    above = level;
  }
  auto mark = [&](f64 x, f64 z, i32 r, u32 colour, bool ring) {
    const i32 cx = static_cast<i32>((x - x0) / metres), cy = static_cast<i32>((z - z0) / metres);
    for (i32 dy = -r; dy <= r; ++dy)
      for (i32 dx = -r; dx <= r; ++dx) {
        const i32 d2 = dx * dx + dy * dy;
        if (d2 <= r * r && (!ring || d2 >= (r - 1) * (r - 1)) && cx + dx >= 0 && cx + dx < width)
          CbPut(c, left + cx + dx, cy + dy, colour);
      }
  };
  for (const auto& p : hole.line) mark(p.first, p.second, 0, 0xFFE040, false);
  for (const CB_TREE_SITE& t : hole.trees)
    mark(t.x, t.z, std::max<i32>(1, static_cast<i32>(t.radius / metres)),
         t.kind == CB_TREE_SINGLE     ? 0x80FF80
         : t.kind == CB_TREE_BACKDROP ? 0x00C0C0
                                      : 0x004000,
         true);
  const i32 dot = std::max<i32>(1, static_cast<i32>(1.0 / metres));
  for (u32 i = 0; i < CB_TEE_SETS; ++i)
    mark(hole.positions[i][0], hole.positions[i][1], dot, 0xFFFFFF, false);
  mark(hole.positions[CB_PIN][0], hole.positions[CB_PIN][1], dot, 0xFF2020, false);
}
}  // namespace

bool CbWriteReviewPicture(const CB_HOLE& hole, const std::string& path) {
  const DEMO_LND_REGION& map = hole.regions[0].grid;
  const f64 map_x = map.min_x / CB_UNIT, map_z = map.min_z / CB_UNIT;
  const f64 map_size = map.columns * std::ldexp(1.0, map.x_shift) / CB_UNIT;
  const f64 overview = 2.0, detail = 0.5, margin = 15.0;
  const i32 side = static_cast<i32>(map_size / overview);
  const f64* box = hole.oob_box;
  const i32 dw = static_cast<i32>((box[2] - box[0] + 2 * margin) / detail);
  const i32 dh = static_cast<i32>((box[3] - box[1] + 2 * margin) / detail);
  CB_CANVAS c{side + 8 + dw, std::max(side, dh), {}};
  c.rgb.assign(static_cast<size_t>(c.width) * c.height * 3, 255);
  CbDrawPanel(&c, 0, side, side, map_x, map_z, overview, 5.0, 1, hole);
  CbDrawPanel(&c, side + 8, dw, dh, box[0] - margin, box[1] - margin, detail, 0.5, 2, hole);
  return PltWritePng(path.c_str(), c.width, c.height, c.rgb);
}
