/*
 * Draws each hole of a course from straight above and writes the picture with the camera that sees
 * it. CplWriteCoursePlans loads a hole, has CplMakePlan frame and paint it, then writes both files
 * for each hole number that plays the design and reads the camera back with the program's loader.
 * Painting and reading back share PLN_VIEW, and painting asks the terrain of the loaded hole, so a
 * hole has to stay loaded until its picture is done. CplEncodeCamera may shift the camera
 * slightly, so the picture is made from the values it leaves.
 */
#include "tools/kit/course/photo_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/plan.h"
#include "course/views.h"
#include "platform/png.h"

namespace {
const f64 CPL_UNIT = 65536.0;
const f64 CPL_MARGIN = 12.0;  // metres round the hole

// Writes the highest byte first by shifting the value, so the host's own byte order doesn't
// matter: 1.0 (0x3F800000) gives 3F 80 00 00.
void CplPutFloat(std::string* out, f32 value) {
  u32 bits;
  std::memcpy(&bits, &value, 4);
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(bits >> shift));
}
void CplPutTag(std::string* out, u16 tag) {
  out->push_back(static_cast<char>(tag >> 8));
  out->push_back(static_cast<char>(tag));
  out->push_back(0);
  out->push_back(static_cast<char>(PLN_TAG_SECOND));
}
// Three tagged records, eye, target and field of view: 12 bytes of tags and 28 of floats, 40 in
// all.
std::string CplCameraBytes(const f32 eye[3], const f32 target[3], f32 fov) {
  std::string out;
  CplPutTag(&out, PLN_TAG_EYE);
  for (int k = 0; k < 3; ++k) CplPutFloat(&out, eye[k]);
  CplPutTag(&out, PLN_TAG_TARGET);
  for (int k = 0; k < 3; ++k) CplPutFloat(&out, target[k]);
  CplPutTag(&out, PLN_TAG_FOV);
  CplPutFloat(&out, fov);
  return out;
}
// Metres to 16.16, cut toward zero: 1.5 gives 98304. The result fits an i32 only below 32768 m
// either way.
i32 CplFixed(f32 metres) { return static_cast<i32>(static_cast<f64>(metres) * CPL_UNIT); }
bool CplSamePoint(const i32 read[3], const f32 written[3]) {
  return read[0] == CplFixed(written[0]) && read[1] == CplFixed(written[1]) &&
         read[2] == CplFixed(written[2]);
}

struct CPL_RGB {
  u8 r, g, b;
};
// The colour of a lie: short grass mown in stripes across the line of play.
CPL_RGB CplLieColour(u16 lie, bool stripe) {
  // The high byte without its top bit is the ground. Water is decided from it first, so it wins
  // over whatever material the low byte names.
  const u8 ground = static_cast<u8>(lie >> 8 & 0x7F);
  if (ground == CB_WATER) return {52, 92, 168};
  switch (lie & 0xFF) {
    case CB_GREEN: return stripe ? CPL_RGB{96, 190, 84} : CPL_RGB{86, 178, 76};
    case CB_APRON: return {104, 172, 78};
    case CB_TEE: return {98, 178, 86};
    case CB_FAIRWAY: return stripe ? CPL_RGB{92, 168, 64} : CPL_RGB{78, 152, 56};
    case CB_LIGHT_ROUGH: return {62, 128, 46};
    case CB_MEDIUM_ROUGH: return {52, 112, 40};
    case CB_HEAVY_ROUGH: return {42, 94, 34};
    case CB_SAND: return {226, 206, 150};
    default: return {66, 118, 50};
  }
}
}  // namespace

// Parses its own bytes and accepts them only if the same camera comes back. Eye, target and field
// of view are changed in place, so callers must go on with the values left here, not with copies
// taken before.
bool CplEncodeCamera(f32 eye[3], f32 target[3], f32* field_of_view, std::string* out) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    *out = CplCameraBytes(eye, target, *field_of_view);
    i32 e[3], t[3];
    f32 fov = 0;
    const u8* data = reinterpret_cast<const u8*>(out->data());
    if (PlnParseCamera(data, static_cast<u32>(out->size()), e, t, &fov) == 0 &&
        fov == *field_of_view && CplSamePoint(e, eye) && CplSamePoint(t, target))
      return true;
    // Some value's bytes form a tag: move every value a hair.
    for (int k = 0; k < 3; ++k) {
      // One float step upward: between 64 and 128 m that is 1/131072 m, so even 64 attempts move
      // such a value by about half a millimetre.
      eye[k] = std::nextafter(eye[k], 1e9f);
      target[k] = std::nextafter(target[k], 1e9f);
    }
    *field_of_view = std::nextafter(*field_of_view, 1e9f);
  }
  return false;
}

void CplMakePlan(const CB_HOLE& hole, CPL_PLAN* plan) {
  // The hole from the back tee to behind the green.
  f64 low[2] = {1e9, 1e9}, high[2] = {-1e9, -1e9};
  auto grow = [&](f64 x, f64 z) {
    low[0] = std::min(low[0], x), high[0] = std::max(high[0], x);
    low[1] = std::min(low[1], z), high[1] = std::max(high[1], z);
  };
  for (const auto& p : hole.positions) grow(p[0], p[1]);
  for (const auto& p : hole.line) grow(p.first, p.second);
  for (const CB_AREA& a : hole.areas)
    if (a.material == CB_GREEN && a.kind < 13)
      for (const auto& v : a.outline) grow(v.first, v.second);
  // Added once after all points are in, so the margin is the same whichever point set the edge.
  for (int k = 0; k < 2; ++k) low[k] -= CPL_MARGIN, high[k] += CPL_MARGIN;
  const f64 across = high[0] - low[0], along = high[1] - low[1];
  // Pixels per metre: the tighter of the two directions decides, so the whole box fits. The 6
  // leaves three pixels free on each side.
  const f64 per_metre = std::min((CPL_WIDTH - 6) / across, (CPL_MAX_HEIGHT - 6) / along);
  const u16 width = CPL_WIDTH;
  // The width is fixed and the height follows the hole: 400 m at 0.5 pixels a metre gives 200 + 6
  // = 206 rows, never fewer than 64.
  const u16 height = static_cast<u16>(
      std::clamp(std::ceil(along * per_metre) + 6, 64.0, static_cast<f64>(CPL_MAX_HEIGHT)));
  const f64 pin_height = hole.pin_height / CPL_UNIT;
  const f64 middle[2] = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2};
  // Eye and target share x and z, so the camera looks straight down.
  plan->eye[0] = plan->target[0] = static_cast<f32>(middle[0]);
  plan->eye[2] = plan->target[2] = static_cast<f32>(middle[1]);
  // The scale holds exactly at the pin's height; higher ground is nearer the eye and comes out a
  // little larger.
  plan->eye[1] = static_cast<f32>(pin_height + CPL_EYE_HEIGHT);
  plan->target[1] = static_cast<f32>(pin_height);
  // The scale per_metre x the eye's height, as CamLookAt makes it from the field of view.
  const f64 tan_half = (height - 3) * 33100.0 / 65536.0 / (per_metre * CPL_EYE_HEIGHT);
  // The tangent is about half the picture's rows (33100 / 65536 is roughly 0.505) turned into
  // metres and divided by the eye's height, hence twice its arctangent.
  plan->field_of_view = static_cast<f32>(2 * std::atan(tan_half));
  std::string bytes;
  // Encoded before the view is set, so that any shift is already in the camera the picture is
  // painted through. The bytes themselves are dropped; the writer encodes again.
  CplEncodeCamera(plan->eye, plan->target, &plan->field_of_view, &bytes);
  // View 5 as the program sets it for the window.
  CamSetViewport(static_cast<i16>(width - 2), static_cast<i16>(height - 2), CPL_WINDOW_X + 1,
                 CPL_WINDOW_Y + 1, PLN_VIEW);
  const i32 eye[3] = {CplFixed(plan->eye[0]), CplFixed(plan->eye[1]), CplFixed(plan->eye[2])};
  const i32 target[3] = {CplFixed(plan->target[0]), CplFixed(plan->target[1]),
                         CplFixed(plan->target[2])};
  CamLookAt(eye, target, plan->field_of_view, PLN_VIEW);
  // Each pixel's ground point through the view, its height found again a few times.
  const f64 heading = std::atan2(hole.positions[CB_PIN][0] - hole.positions[3][0],
                                 hole.positions[3][1] - hole.positions[CB_PIN][1]);
  // Pixels skipped below keep this fill.
  plan->picture = DemoMakePicture(width, height, 255, 0, 255, 0);
  for (u16 y = 0; y < height; ++y)
    for (u16 x = 0; x < width; ++x) {
      const i16 screen[2] = {static_cast<i16>(CPL_WINDOW_X + x),
                             static_cast<i16>(CPL_WINDOW_Y + y)};
      // The first guess puts the ground at the pin's height. With the eye 300 m up and ground 6 m
      // above the pin, the depth goes from -300 to -294 m, and a point guessed 100 m from the
      // middle moves in to 98 m.
      i32 depth = target[1] - eye[1], world[3] = {};
      for (int k = 0; k < 4; ++k) {
        // The call takes the depth in world[2] and overwrites world with the point, so all three
        // are set again on each pass.
        world[0] = world[1] = 0;
        world[2] = depth;
        CamScreenToWorld(screen, world, PLN_VIEW);
        world[1] = TerGroundHeight(world);
        depth = world[1] - eye[1];
      }
      const u16 lie = TerLieAt(world, 0);
      if ((lie >> 8 & 0x7F) == CB_OUT_OF_BOUNDS || world[1] == TER_OUTSIDE_HEIGHT) continue;
      // Metres along the line from position 3 to the pin, so the stripes lie across play.
      const f64 s =
          (world[0] / CPL_UNIT) * std::sin(heading) - (world[2] / CPL_UNIT) * std::cos(heading);
      // Stripes are 8 m deep. The floor keeps them alternating through zero: 3 gives 0 and -3
      // gives -1, where plain truncation would give 0 for both and one stripe of double depth.
      const CPL_RGB c = CplLieColour(lie, static_cast<i64>(std::floor(s / 8)) % 2 == 0);
      DemoSetPixel(&plan->picture, x, y, c.r, c.g, c.b);
    }
  // Trees as dark dots, the cup as a white pixel.
  for (const CB_TREE& t : hole.planted) {
    const i32 foot[3] = {CplFixed(static_cast<f32>(t.x)), CplFixed(static_cast<f32>(t.y)),
                         CplFixed(static_cast<f32>(t.z))};
    i16 s[2];
    if (CamProjectPoint(foot, s, PLN_VIEW) != 0) continue;
    // At least one pixel, so that a narrow tree still shows: 7 m at 0.5 pixels a metre is 1.75,
    // cut to 1.
    const i32 r = std::max(1, static_cast<i32>(t.width * per_metre / 2));
    for (i32 dy = -r; dy <= r; ++dy)
      for (i32 dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r)
          DemoSetPixel(&plan->picture, s[0] - CPL_WINDOW_X + dx, s[1] - CPL_WINDOW_Y + dy, 24, 58,
                       26);
  }
  const i32 pin[3] = {CplFixed(static_cast<f32>(hole.positions[CB_PIN][0])), hole.pin_height,
                      CplFixed(static_cast<f32>(hole.positions[CB_PIN][1]))};
  i16 s[2];
  CamProjectPoint(pin, s, PLN_VIEW);
  // From screen to picture coordinates, the reverse of the offset added for each pixel above.
  plan->pin[0] = static_cast<i16>(s[0] - CPL_WINDOW_X);
  plan->pin[1] = static_cast<i16>(s[1] - CPL_WINDOW_Y);
  // Set after the trees, so no dot covers the cup.
  DemoSetPixel(&plan->picture, plan->pin[0], plan->pin[1], 255, 255, 255);
}

// Stops at the first failure with the reason in error; files written up to then stay.
bool CplWriteCoursePlans(const DEMO_TARGET& target, const CB_COURSE& course,
                         const std::vector<const CB_HOLE*>& holes, const std::string& review,
                         std::string* error) {
  char number[8];
  std::snprintf(number, sizeof number, "%02u", course.number);
  const std::string general = std::string("/course") + number + "/GENERAL/";
  for (u8 h = 1; h <= holes.size(); ++h) {
    const CB_HOLE& hole = *holes[h - 1];
    // Compares pointers, not contents: if holes 1 and 10 share a design, number 10 is found at
    // index 0 and skipped, its files having been written in the round of hole 1.
    const auto first = std::find(holes.begin(), holes.end(), &hole);
    if (first != holes.begin() + (h - 1)) continue;  // made with the first hole that plays it
    HOLE_INFO info;
    CPL_PLAN plan;
    const bool loaded = CbLoadHole(h, &info);
    if (loaded) CplMakePlan(hole, &plan);
    // Freed whether or not the load succeeded; from here on only the finished plan is used.
    CbFreeHole(&info);
    std::string camera;
    // The load is tested first because plan is filled only when it succeeded.
    if (!loaded || !CplEncodeCamera(plan.eye, plan.target, &plan.field_of_view, &camera)) {
      *error = "cannot make the plan camera of " + hole.design->name;
      return false;
    }
    const std::string picture = DemoEncodeTga(plan.picture, DEMO_TGA_OPTIONS{});
    // Starts at h, as no earlier number plays this design.
    for (u8 k = h; k <= holes.size(); ++k) {
      if (holes[k - 1] != &hole) continue;
      char names[2][16];
      std::snprintf(names[0], sizeof names[0], "GPLAN%02u.CAM", k);
      std::snprintf(names[1], sizeof names[1], "PLAN%02u.P24", k);
      for (int f = 0; f < 2; ++f)
        if (!CbWriteTwice(target.disc + "/VERDANT" + general + names[f],
                          target.program + general + names[f], f ? picture : camera)) {
          *error = std::string("cannot write ") + names[f];
          return false;
        }
      // Read back by the program's loader.
      CrsSetCurrentHole(k);
      if (PlnLoadCamera() != 0) {
        *error = std::string("the program cannot read ") + names[0];
        return false;
      }
      // The eye now in the view must equal the one written, which shows that the loader took this
      // camera and not another.
      i32 eye[3];
      CamGetEye(eye, PLN_VIEW);
      if (eye[0] != CplFixed(plan.eye[0]) || eye[1] != CplFixed(plan.eye[1]) ||
          eye[2] != CplFixed(plan.eye[2])) {
        *error = std::string("the program reads another eye from ") + names[0];
        return false;
      }
    }
    if (!review.empty()) {
      std::vector<u8> rgb;
      // Copies three of each pixel's four bytes, leaving out the fourth.
      for (size_t i = 0; i < plan.picture.rgba.size(); i += 4)
        rgb.insert(rgb.end(), plan.picture.rgba.begin() + i, plan.picture.rgba.begin() + i + 3);
      const std::string path = review + "/course" + number + "_" + hole.design->name + "_plan.png";
      if (!PltWritePng(path.c_str(), plan.picture.width, plan.picture.height, rgb)) {
        *error = "cannot write " + path;
        return false;
      }
    }
  }
  return true;
}
