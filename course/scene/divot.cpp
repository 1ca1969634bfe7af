// Divots and splashes (see divot.h).
#include "course/scene/divot.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/sound.h"
#include "core/bytes.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/packfile.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/provider.h"
#include "course/scene/shadow.h"
#include "course/solids.h"
#include "course/views.h"
#include "swing/altview.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/flight.h"
#include "swing/objecthits.h"

namespace {
// One unit in 16.16 fixed point, the form of positions (metres), velocities (metres per second)
// and group scales here.
const i32 M = 65536;
// At this rate a u32 tick count wraps after about an hour: 2^32 / 1193046 is roughly 3600 seconds.
const f64 TICKS_PER_SECOND = 1193046.0;
const u32 TGA_HEAD = 18, TGA_MAP = 768;
const u16 GND_WATER = 18, GND_STOP_AREA = 21;
const i32 SCREEN_W = 640, SCREEN_H = 480;

struct DIV_KIND {
  const char* prefix;
  u16 sizes, sides;
  u16 divots;  // loaded with the divots (else with the splashes)
  u16 whiten, hold_last;
};
// Indexed by kind, like div_groups, so the rows must stay in the order of the kind constants. A
// size or side count of 1 leaves the underscore in the file name.
const DIV_KIND div_kinds[DIV_KINDS] = {
    {"s__", 3, 3, 0, 0, 0}, {"d__", 3, 3, 1, 0, 1}, {"g__", 3, 3, 1, 0, 1},
    {"r__", 1, 3, 0, 0, 0}, {"w__", 1, 1, 0, 1, 0},
};

DIV_HOOKS div_hooks;
DIV_GROUP div_groups[DIV_KINDS][DIV_SIZES][DIV_SIDES];
// Slot 0 takes the flying divot, the sand or rough spray and the divot's own splash, slot 1 the
// scar, slot 2 the ball's splash. A new effect replaces whatever its slot held.
DIV_EFFECT div_effects[DIV_SLOTS];
u16 div_palette[256];
u8 div_whitening[256];
u32 div_scratch_size = 0;
MEMHANDLE div_scratch = 0;
u16 div_divots_on = 0, div_splashes_on = 0;
DIV_LAUNCHES div_launches;

// Also cleans up after a load that failed midway: groups without a block are skipped, and the
// memset drops the sizes and frame counts already filled in.
void DivFreeGroups() {
  for (auto& by_size : div_groups)
    for (auto& by_side : by_size)
      for (DIV_GROUP& g : by_side)
        if (g.data) MemFreeMemory(&g.data);
  std::memset(div_groups, 0, sizeof div_groups);
}

// The palette picture: 256 entries of blue, green, red after the head and the id field.
bool DivLoadPalette(const u8* tga, u32 size) {
  // The head's length is tested first because tga[0], the length of the id field, is read from it.
  // Without an id field the picture needs 18 + 768 = 786 bytes.
  if (!tga || size < TGA_HEAD || size < TGA_HEAD + tga[0] + TGA_MAP) return false;
  const u8* map = tga + TGA_HEAD + tga[0];
  const bool wide_green = DspColourDepth == 16;
  for (u32 i = 0; i < 256; ++i) {
    const u8 b = map[3 * i], g = map[3 * i + 1], r = map[3 * i + 2];
    // The level is the top four bits of green, so 200 gives 12. Only groups with whiten set use
    // it.
    div_whitening[i] = static_cast<u8>(g >> 4);
    // Near-magenta entries become the colour key, which DivDrawEffect leaves unpainted.
    if (r > 240 && g < 16 && b > 240) {
      div_palette[i] = DspColourKey;
    } else if (wide_green) {
      div_palette[i] = static_cast<u16>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    } else {
      div_palette[i] = static_cast<u16>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    }
  }
  return true;
}

// The hot-spot line of a group (the text lower-cased, the name's first word): 1 and the five
// values, each within an i32.
bool DivFindHotSpot(const std::string& text, const char* name, DIV_GROUP* g, i32* first,
                    i32* last) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    char word[32];
    if (std::sscanf(line.c_str(), "%31s", word) != 1 || std::strcmp(word, name) != 0) continue;
    long v[4];
    f32 scale = 0.2f;
    // The first line with the right name decides: if one of its five values is missing the search
    // fails and does not go on to later lines.
    if (std::sscanf(line.c_str(), "%*s %ld %ld %ld %ld %f", &v[0], &v[1], &v[2], &v[3], &scale) !=
        5)
      return false;
    for (long x : v)
      if (x < INT32_MIN || x > INT32_MAX) return false;
    // Written as a negation so that a NaN fails too. The limit keeps scale * 65536 within an i32.
    if (!(std::fabs(scale) < 32767.0f)) return false;
    g->hot_x = static_cast<i32>(v[0]);
    g->hot_y = static_cast<i32>(v[1]);
    *first = static_cast<i32>(v[2]);
    *last = static_cast<i32>(v[3]);
    g->scale = static_cast<i32>(scale * 65536.0);
    return true;
  }
  return false;
}

// Counts the number before the name's extension up by one, keeping its width.
void DivNextFrameName(char* name) {
  const size_t n = std::strlen(name);
  if (n == 0) ErrFatalF("Filename has 0 length.\n");
  const char* dot = std::strrchr(name, '.');
  size_t end = dot ? static_cast<size_t>(dot - name) : n;
  if (end == 0 || !std::isdigit(static_cast<unsigned char>(name[end - 1])))
    ErrFatalF("Filename '%s' in filelist has no numbers before the .ext", name);
  // Works from the last digit leftwards: a 9 turns to 0 and carries on, any other digit is raised
  // and ends the loop. "019" becomes "020", and "999" wraps to "000".
  for (size_t i = end; i-- > 0 && std::isdigit(static_cast<unsigned char>(name[i]));) {
    if (name[i] != '9') {
      ++name[i];
      return;
    }
    name[i] = '0';
  }
}

// A frame member's head: type 9, map type 1 from 0 of 256 entries of 24 bits, 8 bits a pixel,
// descriptor 0; its coded pixels after the map.
bool DivFrameHead(const u8* tga, u32 size, u16* width, u16* height, u32* data) {
  if (!tga || size < TGA_HEAD) return false;
  if (tga[1] != 1 || tga[2] != 9 || BytGetU16(tga + 3) != 0 || BytGetU16(tga + 5) != 256 ||
      tga[7] != 24 || tga[16] != 8 || tga[17] != 0)
    return false;
  *width = BytGetU16(tga + 12);
  *height = BytGetU16(tga + 14);
  *data = TGA_HEAD + tga[0] + TGA_MAP;
  return *width > 0 && *height > 0 && *data <= size;
}

// The code bytes one frame of count pixels uses, or 0 when it ends short.
u32 DivFrameCodeLength(const u8* code, u32 size, u32 count) {
  u32 at = 0, pixels = 0;
  while (pixels < count && at < size) {
    const u8 c = code[at++];
    // The low seven bits hold the run less one. With the top bit set one byte is repeated,
    // otherwise that many bytes follow: 0x83 gives four pixels from one byte, 0x03 four pixels
    // from four.
    const u32 run = (c & 127u) + 1;
    const u32 bytes = c & 128 ? 1 : run;
    if (at + bytes > size) return 0;
    at += bytes;
    pixels += run;
  }
  // The last packet may run past count; DivDecodeRle cuts it to the picture.
  return pixels >= count ? at : 0;
}

bool DivLoadGroup(MEMHANDLE block, const std::string& hot_spots, u32 course, u16 kind, u16 size,
                  u16 side) {
  const DIV_KIND& k = div_kinds[kind];
  DIV_GROUP& g = div_groups[kind][size][side];
  char name[16];
  std::snprintf(name, sizeof name, "%02u%s", course % 100, k.prefix);
  // The letters replace the underscores after the course and kind: course 3, kind 1, size 2, side
  // 0 gives "03dln". This bare name is the key for the hot-spot line, so the frame number is added
  // only after that search.
  if (k.sizes > 1) name[3] = "sml"[size];
  if (k.sides > 1) name[4] = "ncp"[side];
  i32 first = 0, last = 0;
  if (!DivFindHotSpot(hot_spots, name, &g, &first, &last)) return false;
  if (first < 0 || first > DIV_MAX_FIRST) return false;
  // Counted in 64 bits so that extreme values of last cannot overflow before the range test.
  const i64 count = i64{last} - first + 1;
  if (count < 1 || count > DIV_MAX_FRAMES) return false;
  g.frame_count = static_cast<i32>(count);
  g.whiten = k.whiten;
  g.hold_last = k.hold_last;
  std::strcat(name, "000.tga");
  for (i32 i = 0; i < first; ++i) DivNextFrameName(name);
  // The frames' code, checked and measured, then copied into the group's block.
  std::string code;
  for (i32 f = 0; f < g.frame_count; ++f, DivNextFrameName(name)) {
    u32 member_size = 0;
    const u8* tga = static_cast<const u8*>(PakGetMemberPointer(block, name, &member_size));
    u16 w = 0, h = 0;
    u32 data = 0;
    if (!DivFrameHead(tga, member_size, &w, &h, &data)) return false;
    if (f == 0) {
      g.width = w;
      g.height = h;
    } else if (w != g.width || h != g.height) {
      // The frames of a group must agree in size, because the scratch block and the drawing use
      // the group's width and height for each of them.
      return false;
    }
    const u32 used = DivFrameCodeLength(tga + data, member_size - data, u32{w} * h);
    if (used == 0) return false;
    g.offsets[f] = static_cast<u32>(code.size());
    code.append(reinterpret_cast<const char*>(tga + data), used);
  }
  // One offset more than there are frames: frame f spans offsets[f] to offsets[f + 1], the last
  // one included.
  g.offsets[g.frame_count] = static_cast<u32>(code.size());
  void* p = nullptr;
  if (MemAllocateMemory(static_cast<u32>(code.size()), &g.data, &p, MID_MAT13, 0) != 0) {
    // DivFreeGroups takes a nonzero handle for a block to free, so a failed allocation must leave
    // 0.
    g.data = 0;
    return false;
  }
  std::memcpy(p, code.data(), code.size());
  // Keeps the largest frame of all the groups, since one scratch block made by DivOverlayBeginShot
  // serves them all.
  div_scratch_size = std::max(div_scratch_size, static_cast<u32>(g.width * g.height));
  return true;
}

// Every group of the kinds the options ask for, from the course's packed file.
bool DivLoadCourse(u16 divots, u16 splashes) {
  const u32 course = CrsGetCurrentCourse();
  char path[300];
  CrsGeneralFolder(static_cast<i32>(course), path, sizeof path);
  char name[340];
  std::snprintf(name, sizeof name, "%sdivot%02u.grp", path, course % 100);
  MEMHANDLE block = 0;
  if (!FilLoadWhole(name, &block, 0) || !block) return false;
  char member[16];
  u32 size = 0;
  std::snprintf(member, sizeof member, "%02udsc001.tga", course % 100);
  const u8* palette = static_cast<const u8*>(PakGetMemberPointer(block, member, &size));
  bool ok = DivLoadPalette(palette, size);
  std::snprintf(member, sizeof member, "hotsp%02u.txt", course % 100);
  const char* text = static_cast<const char*>(PakGetMemberPointer(block, member, &size));
  ok = ok && text;
  std::string hot_spots = text ? std::string(text, size) : std::string();
  // DivFindHotSpot compares exactly, and the names built in DivLoadGroup are lower case.
  for (char& c : hot_spots) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (u16 kind = 0; ok && kind < DIV_KINDS; ++kind) {
    const DIV_KIND& k = div_kinds[kind];
    if (!(k.divots ? divots : splashes)) continue;
    for (u16 size = 0; ok && size < k.sizes; ++size)
      for (u16 side = 0; ok && side < k.sides; ++side)
        ok = DivLoadGroup(block, hot_spots, course, kind, size, side);
  }
  // The packed file can go now: palette, hot spots and frame code have been copied out of it.
  MemFreeMemory(&block);
  // Loading is all or nothing: one bad group discards those already loaded, so the effects never
  // run with part of their pictures.
  if (!ok) {
    DivFreeGroups();
    div_scratch_size = 0;
  }
  return ok;
}

// The stance side: 0, 1 or 2 from the stance swing's angle (negated for a right-hander).
u16 DivStanceSide() {
  const u8 swing = PrvStanceSwing();
  SWING_IDENTITY identity{};
  // A swing outside the catalogue keeps the zeroed identity, whose angle 0 selects the middle
  // side.
  if (swing < SwgGetSwingCount()) SwgGetSwingInfo(&identity, swing);
  i32 a = identity.stance_angle;
  if (!PrvIsLeftHanded()) a = -a;
  // A right-hander's angle of 25 becomes -25 and gives side 0; -10 and 10 themselves still count
  // as the middle.
  return a < -10 ? 0 : a <= 10 ? 1 : 2;
}

void DivStartEffect(i32 type, u16 slot, const DIV_GROUP* group, const DIV_GROUP* second,
                    const i32 position[3], f64 factor) {
  DIV_EFFECT& e = div_effects[slot];
  // Without a loaded group the slot is switched off, so the effect it held before does not go on
  // in its place.
  if (!group || !group->data) {
    e.active = e.visible = 0;
    return;
  }
  e.active = e.visible = 1;
  e.flying = e.animating = 0;
  e.type = type;
  e.group = group;
  e.second = second;
  e.scale = MthTruncToI32(group->scale * factor);
  // The launch does not know the shot's time, so the clock stays unset until DivSetFrameTime first
  // sees the effect. DivDrawEffect draws nothing before that.
  e.timed = 0;
  e.start_tick = e.current_tick = e.last_physics_tick = 0;
  e.ticks_per_frame = DIV_UNTIMED;
  e.fixed_frame = 0;
  std::memcpy(e.position, position, sizeof e.position);
  std::memset(e.velocity, 0, sizeof e.velocity);
  if (type == DIV_FLYING) e.ground = TerGroundHeight(position);
  e.sprite.user = &e;
}

// The whole animation lasts 1.5 times the rise and fall of a body thrown to the scale's height.
void DivTimeSplash(DIV_EFFECT* e) {
  if (!e->active) return;
  const f64 metres = e->scale / f64{M};
  // A rise and fall to height h lasts sqrt(8h / 9.8) seconds. For 1 metre that is 0.90 s, times
  // 1.5 is 1.36 s, and spread over 20 frames it makes about 80,800 ticks each.
  e->ticks_per_frame =
      MthTruncToI32(std::sqrt(metres * 8 / 9.8) * 1.5 * TICKS_PER_SECOND / e->group->frame_count);
}

void DivPlaceAll() {
  // An effect that cannot be placed at launch is dropped for good rather than kept until it comes
  // into view.
  for (DIV_EFFECT& e : div_effects)
    if (e.active && !DivPlaceEffect(&e)) e.active = 0;
}

void DivSplashInWater(DIV_EFFECT* e, const i32 point[3]) {
  // The volume follows the vertical speed: 5 metres per second gives 50. Anything under 2 is held
  // at 20, and 12.7 or more gives the full 127.
  const i32 volume = std::clamp(MthTruncToI32(std::fabs(e->velocity[1] / f64{M}) * 10), 20, 127);
  if (div_hooks.play_effect)
    div_hooks.play_effect(DIV_SFX_SPLASH, 0, volume, -2);
  else
    SndPlayEffect(DIV_SFX_SPLASH, 0, volume, -2);
  std::memcpy(e->position, point, sizeof e->position);
  // Switched off before the launch, which may refill this very slot. The caller must therefore
  // return without touching the effect again.
  e->active = 0;
  DivLaunchSplash(DIV_DIVOT_IN_WATER, 100, point);
}

void DivRecordPosition(const i32 position[3]) {
  std::memcpy(div_launches.position, position, sizeof div_launches.position);
}

u8* DivScratch() {
  void* p = nullptr;
  if (!div_scratch || MemGetPointerFromID(div_scratch, &p) != 0) return nullptr;
  return static_cast<u8*>(p);
}

// Lightens a pixel of the screen's layout by a level 0..15.
u16 DivWhiten(u16 pixel, u32 level) {
  // Level 0 has to leave early, since the formula below would darken the pixel: 16 would become 16
  // * 15 >> 4 = 15.
  if (level == 0) return pixel;
  // A weighted mix of the channel and its full value: 10 of 31 at level 8 gives (10 * 7 + 31 * 8)
  // >> 4 = 19.
  auto lift = [level](u32 c, u32 full) { return (c * (15 - level) + full * level) >> 4; };
  if (DspColourDepth == 16)
    return static_cast<u16>(lift(pixel >> 11, 31) << 11 | lift(pixel >> 5 & 63, 62) << 5 |
                            lift(pixel & 31, 31));
  return static_cast<u16>(lift(pixel >> 10 & 31, 31) << 10 | lift(pixel >> 5 & 31, 31) << 5 |
                          lift(pixel & 31, 31));
}
}  // namespace

void DivSetHooks(const DIV_HOOKS* hooks) { div_hooks = hooks ? *hooks : DIV_HOOKS{}; }

void DivApplyOptions() {
  const u16 divots = OptGetOption(OPT_DIVOTS) == 1, splashes = OptGetOption(OPT_SPLASHES) == 1;
  if (divots == div_divots_on && splashes == div_splashes_on) return;
  // Stopping comes first because DivInit returns at once while either option is still on.
  DivStopAll();
  if (divots || splashes) DivInit();
}

u16 DivInit() {
  const u16 divots = OptGetOption(OPT_DIVOTS) == 1, splashes = OptGetOption(OPT_SPLASHES) == 1;
  if (div_divots_on || div_splashes_on || !(divots || splashes)) return 0;
  DivFreeGroups();
  for (DIV_EFFECT& e : div_effects) e = DIV_EFFECT{};
  div_scratch_size = 0;
  if (!DivLoadCourse(divots, splashes)) {
    DivStopAll();
    return 0;
  }
  // Set only after a complete load, so a course without the packed file leaves both effects off
  // and a later call tries again.
  div_divots_on = divots;
  div_splashes_on = splashes;
  return 1;
}

void DivStopAll() {
  if (!div_divots_on && !div_splashes_on) return;
  // Effects point at their groups, so they are ended before the groups' blocks are freed.
  for (DIV_EFFECT& e : div_effects) e.active = 0;
  DivFreeGroups();
  div_scratch_size = 0;
  div_divots_on = div_splashes_on = 0;
}

u16 DivDivotsOn() { return div_divots_on; }
u16 DivSplashesOn() { return div_splashes_on; }

i32 DivSizeForClub(u16 club, f32 depth, u16 full) {
  if (club >= 18) return 0;
  // Depth is negative below the ground: -0.5 gives 0.5, and a swing above the ground gives 0 and
  // so no divot.
  f64 g = std::clamp(-f64{depth}, 0.0, 1.0);
  const i32 c = club;
  // The base falls from 60 at club 0 to 30 at club 6, climbs from 30 at club 7 to 70 at club 14,
  // then runs 80, 90, 100 for clubs 15 to 17. Club 14 at depth -0.5 gives 35, or 8 when full is 0.
  const i32 base = c <= 6 ? 60 - 30 * c / 6 : c <= 14 ? 30 + 40 * (c - 7) / 7 : 80 + 10 * (c - 15);
  if (!full) g /= 4;
  return static_cast<i32>(base * g);
}

void DivLaunchDivot(f32 depth, u16 full, u16 unused, u16 club, f32 power, f32 direction,
                    const i32 position[3]) {
  (void)unused;
  // The launch is recorded before the option is tested, so DivGetLaunches reports it even with
  // divots off.
  ++div_launches.divots;
  div_launches.depth = depth;
  div_launches.full = full;
  div_launches.club = club;
  div_launches.power = power;
  div_launches.direction = direction;
  DivRecordPosition(position);
  if (!div_divots_on) return;
  const CLUB_PHYSICS& physics = PhyGetClub(static_cast<u8>(club));
  f64 e = physics.loft;
  if (club <= 6) e *= 1.5;
  if (club == 17) e -= 0.0877193;
  // A third of the head speed times power, capped at 0xC0000, which is 12 in 16.16. A head speed
  // of 30 at power 1 gives 10; one of 45 would give 15 and is cut to 12.
  const i32 v = std::min(MthTruncToI32(power * physics.head_speed * M) / 3, 0xC0000);
  const i32 n = DivSizeForClub(club, depth, full);
  // Below 10 neither scar nor flying divot starts. From there 10 to 39 is size 0, 40 to 69 size 1
  // and 70 upwards size 2.
  if (n < 10) return;
  const u16 size = n < 40 ? 0 : n < 70 ? 1 : 2, side = DivStanceSide();
  DivStartEffect(DIV_SCAR, 1, &div_groups[DIV_DIVOT_SCAR][size][side], nullptr, position, 1.0);
  DivStartEffect(DIV_FLYING, 0, &div_groups[DIV_FLYING_DIVOT][size][side], nullptr, position, 1.0);
  DIV_EFFECT& d = div_effects[0];
  d.animating = 1;
  // The angle e splits the speed into a level part, cos(e), and a rising part, sin(e). Direction 0
  // throws the divot along negative z.
  d.velocity[0] = MthTruncToI32(std::sin(direction) * std::cos(e) * v);
  d.velocity[2] = MthTruncToI32(std::cos(direction) * (std::cos(e) * -v));
  d.velocity[1] = MthTruncToI32(std::sin(e) * v);
  d.flying = 1;
  d.sprite.wants_cached_mask = 0;
  d.ticks_per_frame = DIV_DIVOT_TICKS_PER_FRAME;
  DivPlaceAll();
}

void DivLaunchSplash(i32 kind, i32 strength, const i32 position[3]) {
  ++div_launches.splashes;
  div_launches.kind = kind;
  div_launches.strength = strength;
  DivRecordPosition(position);
  if (!div_splashes_on) return;
  strength = std::min(strength, 100);
  if (strength < 10) return;
  // Raises weak sand shots: 10 becomes 39 and 100 becomes 99, so the size limits below see 39 to
  // 99.
  if (kind == 2) strength = strength * 2 / 3 + 33;
  DIV_GROUP& water = div_groups[DIV_WATER][0][0];
  const u16 side = kind == 2 || kind == 3 ? DivStanceSide() : 0;
  switch (kind) {
    case 1:
      DivStartEffect(DIV_BALL_IN_WATER, 2, &water, nullptr, position, strength / 100.0);
      div_effects[2].animating = 1;
      DivTimeSplash(&div_effects[2]);
      break;
    case 2: {
      const u16 size = strength < 41 ? 0 : strength < 71 ? 1 : 2;
      // The second group is the opposite side, 2 - side, for DivSettleAll to switch to. The scale
      // formula runs on the raised strength, so its factor lies between 0.59 and 0.99.
      DivStartEffect(DIV_SAND, 0, &div_groups[DIV_SAND_SPRAY][size][side],
                     &div_groups[DIV_SAND_SPRAY][size][2 - side], position,
                     (strength * 2 / 3 + 33) / 100.0);
      break;
    }
    case 3:
      DivStartEffect(DIV_ROUGH, 0, &div_groups[DIV_ROUGH_SPRAY][0][side],
                     &div_groups[DIV_ROUGH_SPRAY][0][2 - side], position, 1.0);
      break;
    case 5:
      DivStartEffect(DIV_DIVOT_IN_WATER, 0, &water, nullptr, position, strength / 100.0);
      div_effects[0].animating = 1;
      DivTimeSplash(&div_effects[0]);
      OvlAllocCachedMask(&div_effects[0].sprite);
      break;
    // An unknown kind has been counted and recorded above but starts no effect.
    default: return;
  }
  if (kind == 2 || kind == 3) {
    div_effects[0].animating = 1;
    DivTimeSplash(&div_effects[0]);
  }
  DivPlaceAll();
}

const DIV_LAUNCHES* DivGetLaunches() { return &div_launches; }

void DivOverlayBeginShot() {
  if (!(div_divots_on || div_splashes_on) || div_scratch_size == 0) return;
  void* p = nullptr;
  if (div_scratch) MemFreeMemory(&div_scratch);
  if (MemAllocateMemory(div_scratch_size, &div_scratch, &p, MID_MAT14, 0) != 0) {
    // Without the scratch block no frame can be decoded, so the effects are turned off altogether.
    div_scratch = 0;
    DivStopAll();
    return;
  }
  for (DIV_EFFECT& e : div_effects) OvlAllocSprite(&e.sprite, 0, 0);
}

void DivOverlayEndShot() {
  for (DIV_EFFECT& e : div_effects) OvlFreeSprite(&e.sprite);
  if (div_scratch) MemFreeMemory(&div_scratch);
}

void DivOverlayAddSprites() {
  for (DIV_EFFECT& e : div_effects) {
    if (!e.active || !e.visible) continue;
    // Depth and box come from the effect's latest DivPlaceEffect, and user leads DivDrawEffect
    // back from the sprite to its effect.
    e.sprite.depth = e.depth;
    e.sprite.draw = DivDrawEffect;
    e.sprite.user = &e;
    e.sprite.x0 = e.x0;
    e.sprite.y0 = e.y0;
    e.sprite.x1 = e.x1;
    e.sprite.y1 = e.y1;
    OvlAddToFrame(&e.sprite);
  }
}

void DivSetFrameTime(u32 shot_time) {
  for (DIV_EFFECT& e : div_effects) {
    if (!e.active) continue;
    // The first frame after the launch becomes time zero for both the animation and the flight.
    if (!e.timed) {
      e.start_tick = e.last_physics_tick = shot_time;
      e.timed = 1;
    }
    e.current_tick = shot_time;
    if (e.type == DIV_FLYING && e.flying) DivStepFlight(&e);
  }
}

void DivStepFlight(DIV_EFFECT* e) {
  // The signed difference lets a time slightly before the last step be ignored, even where the
  // tick count wraps.
  if (e->current_tick == e->last_physics_tick ||
      static_cast<i32>(e->current_tick - e->last_physics_tick) < 0)
    return;
  // A gap of more than one second counts as one; the rest is lost, because last_physics_tick still
  // moves to the current time.
  const f64 dt = std::min((e->current_tick - e->last_physics_tick) / TICKS_PER_SECOND, 1.0);
  e->last_physics_tick = e->current_tick;
  i32* v = e->velocity;
  for (f64 done = 0; done < dt;) {
    // Steps are at most 25 ms, so a gap of 60 ms runs as 25, 25 and 10. This keeps each segment
    // tested against ground and objects short.
    const f64 step = std::min(0.025, dt - done);
    done += step;
    i32 start[4] = {e->position[0], e->position[1], e->position[2], 0};
    start[3] = TerGroundHeight(start);
    i32 next[4];
    for (int i = 0; i < 3; ++i) next[i] = e->position[i] + MthTruncToI32(v[i] * step);
    next[3] = TerGroundHeight(next);
    if (next[1] < next[3]) {
      i32 hit[4];
      PhySegmentGroundHit(start, hit, next);
      const u16 ground = TerLieAt(hit, 0) >> 8 & 0x7F;
      if (ground == GND_WATER || ground == GND_STOP_AREA) {
        DivSplashInWater(e, hit);
        return;
      }
      std::memcpy(e->position, hit, sizeof e->position);
      // The divot comes to rest when both level speeds, or the vertical one, are under 1 metre per
      // second. Clearing animating keeps the frame last drawn.
      if ((std::abs(v[0]) < M && std::abs(v[2]) < M) || std::abs(v[1]) < M) {
        e->flying = e->animating = 0;
        if (!DivPlaceEffect(e)) e->active = 0;
        return;
      }
      v[0] = MthTruncToI32(v[0] * 0.7);
      v[2] = MthTruncToI32(v[2] * 0.7);
      // Faster falls keep a smaller share: 4 metres per second is multiplied by 0.3 / 2 = 0.15 and
      // rebounds at 0.6.
      const f64 vy = std::abs(v[1]) / f64{M};
      v[1] = MthTruncToI32(std::abs(v[1]) * (vy > 1 ? 0.3 / std::sqrt(vy) : 0.3));
      // The step now ends at the point of impact, so the object test and the new position below
      // use that instead of a point under the ground.
      std::memcpy(next, hit, sizeof next);
    }
    const f64 speed = std::sqrt(static_cast<f64>(v[0]) * v[0] + static_cast<f64>(v[1]) * v[1] +
                                static_cast<f64>(v[2]) * v[2]) /
                      M;
    // Drag grows with the square of the speed: at 10 metres per second a 25 ms step takes 10 *
    // 0.025 * 0.06, or 1.5 percent.
    const f64 d = speed * step * 0.06;
    for (int i = 0; i < 3; ++i) v[i] -= MthTruncToI32(v[i] * d);
    // Gravity: 9.8 * 65536 = 642252.8.
    v[1] -= MthTruncToI32(step * 642252.8);
    f64 velocity[3] = {v[0] / f64{M}, v[1] / f64{M}, v[2] / f64{M}}, spin[3] = {0, 0, 0};
    const i16 object = SolSegmentHitsObjects(start, next, spin, velocity, 0);
    if (object == SOL_WATER) {
      DivSplashInWater(e, next);
      return;
    }
    // After a hit the velocity goes back to fixed point by 32768, half of M, so the divot keeps
    // half the speed the collision left in it.
    if (object != 0)
      for (int i = 0; i < 3; ++i) v[i] = MthTruncToI32(velocity[i] * 32768);
    std::memcpy(e->position, next, sizeof e->position);
  }
  if (!DivPlaceEffect(e)) e->active = 0;
}

u16 DivPlaceEffect(DIV_EFFECT* e) {
  i16 screen[2];
  if (CamProjectPoint(e->position, screen, 0) == CAM_BEHIND) return 0;
  i32 depth = CamLastDepth();
  if (e->type == DIV_SAND) {
    const u16 angle = AnmAltViewAngle(0);
    // Depths in front of the camera are negative, so -M sets the spray one metre farther away and
    // M one metre nearer.
    depth += angle < 90 || angle > 270 ? -M : M;
  }
  e->depth = depth;
  if (depth >= 0) return 0;
  const DIV_GROUP* g = e->group;
  if (!g || g->width < 1 || g->height < 1) return 0;
  // 240 / tan(17.5 degrees) is about 761 pixels, the height of one metre at a distance of one. A
  // scale of 1 metre at 10 metres gives 76 pixels.
  i64 h = static_cast<i64>(240 / std::tan(0.3054326236111111) * e->scale / -depth);
  // The factor is cut to a whole number before it multiplies: a ratio of 1 makes 1.75 and counts
  // as 1.
  if (e->type == DIV_FLYING || e->type == DIV_SCAR)
    h *= static_cast<i64>(ShdScaleRatio(depth) * 1.75);
  h = std::clamp<i64>(h, DIV_MIN_HEIGHT, DIV_MAX_HEIGHT);
  const i64 w = h * g->width / g->height;
  if (w < 1) return 0;
  // Puts the picture's hot spot on the projected point: hot_x 20 in a picture 80 wide, drawn 40
  // wide, starts the box 10 pixels to the left.
  const i64 x0 = screen[0] - i64{g->hot_x} * w / g->width;
  const i64 y0 = screen[1] - i64{g->hot_y} * h / g->height;
  if (x0 + w <= 0 || x0 >= SCREEN_W || y0 + h <= 0 || y0 >= SCREEN_H) return 0;
  e->x0 = static_cast<i16>(x0);
  e->y0 = static_cast<i16>(y0);
  e->x1 = static_cast<i16>(x0 + w);
  e->y1 = static_cast<i16>(y0 + h);
  return 1;
}

u32 DivDecodeRle(const u8* code, u32 size, u8* out, u32 count) {
  u32 at = 0, written = 0;
  while (written < count && at < size) {
    const u8 c = code[at++];
    // Cut to the room left, so a run cannot write past count. Code that ends early shows in a
    // return value below count.
    u32 run = std::min((c & 127u) + 1, count - written);
    if (c & 128) {
      if (at >= size) break;
      std::memset(out + written, code[at++], run);
    } else {
      run = std::min(run, size - at);
      std::memcpy(out + written, code + at, run);
      at += run;
    }
    written += run;
  }
  return written;
}

u16 DivDrawEffect(OVERLAY_SPRITE* sprite) {
  DIV_EFFECT* e = static_cast<DIV_EFFECT*>(sprite->user);
  if (!e || !e->active || !e->visible || !e->timed) return 0;
  const DIV_GROUP* g = e->group;
  i32 frame = e->fixed_frame;
  if (e->animating && e->ticks_per_frame > 0) {
    frame =
        static_cast<i32>((e->current_tick - e->start_tick) / static_cast<u32>(e->ticks_per_frame));
    // Remembered so that the picture stays on this frame once animating is cleared.
    e->fixed_frame = frame;
  }
  if (frame < 0) frame = 0;
  if (frame >= g->frame_count) {
    // Groups without hold_last end with their last frame; the others freeze on it and stay
    // visible.
    if (!g->hold_last) {
      e->active = 0;
      return 0;
    }
    frame = g->frame_count - 1;
    e->fixed_frame = frame;
    e->animating = 0;
  }
  u8* scratch = DivScratch();
  const u32 pixels = static_cast<u32>(g->width * g->height);
  void* code = nullptr;
  if (!scratch || MemGetSizeofMemoryBlock(div_scratch) < pixels ||
      MemGetPointerFromID(g->data, &code) != 0)
    return 0;
  const u32 from = g->offsets[frame], to = g->offsets[frame + 1];
  if (DivDecodeRle(static_cast<const u8*>(code) + from, to - from, scratch, pixels) < pixels)
    return 0;
  const i32 w = sprite->x1 - sprite->x0, h = sprite->y1 - sprite->y0;
  void* image = nullptr;
  // Both sides must be at least 2, since the scaling below divides by w - 1 and h - 1.
  if (w < 2 || h < 2 || !sprite->image ||
      MemGetSizeofMemoryBlock(sprite->image) < static_cast<u32>(2 * w * h) ||
      MemGetPointerFromID(sprite->image, &image) != 0)
    return 0;
  u16* out = static_cast<u16*>(image);
  // A 16.16 step that spans first to last source column: 50 columns drawn 25 wide advance 49 / 24,
  // about 2.04, per pixel.
  const u32 step = (static_cast<u32>(g->width - 1) << 16) / static_cast<u32>(w - 1);
  for (i32 r = 0; r < h; ++r) {
    // The stored rows run from the bottom up, so row 0 of the box reads the last stored row and
    // row h - 1 the first.
    const u8* row = scratch + (g->height - 1 - r * (g->height - 1) / (h - 1)) * g->width;
    // Starting an eighth of a source pixel in makes up for the rounding down of step, which could
    // otherwise miss the last column.
    u32 x = 0x2000;
    for (i32 c = 0; c < w; ++c, x += step) {
      const u8 byte = row[std::min<u32>(x >> 16, static_cast<u32>(g->width - 1))];
      u16& pixel = out[r * w + c];
      // Whitening changes the pixel already in the sprite's image, so the background must be there
      // before this runs.
      if (g->whiten) {
        pixel = DivWhiten(pixel, div_whitening[byte]);
      } else if (div_palette[byte] != DspColourKey) {
        pixel = div_palette[byte];
      }
    }
  }
  return 1;
}

void DivEndAll() {
  for (DIV_EFFECT& e : div_effects) e.active = 0;
}

void DivSettleAll() {
  for (DIV_EFFECT& e : div_effects) {
    // The second group is kept, so settling twice gives the same result as settling once.
    if (e.second) e.group = e.second;
    if (e.type == DIV_SCAR) e.visible = 0;
  }
  DivPlaceAll();
}

void DivWaitUntilDone() {
  const u32 start = TimGetTicks();
  auto animating = [] {
    for (const DIV_EFFECT& e : div_effects)
      if (e.active && e.visible && e.animating) return true;
    return false;
  };
  // Only the hook moves the animation on, so without it there is no wait and the effects end at
  // once. DIV_WAIT_TICKS bounds the loop if an animation never finishes.
  if (div_hooks.shot_view_frame)
    while (animating() && TimGetTicks() - start < DIV_WAIT_TICKS) div_hooks.shot_view_frame(0);
  DivEndAll();
}

// A group that is not loaded still gives a pointer, with data 0; only an index out of range gives
// null.
const DIV_GROUP* DivGetGroup(u16 kind, u16 size, u16 side) {
  if (kind >= DIV_KINDS || size >= DIV_SIZES || side >= DIV_SIDES) return nullptr;
  return &div_groups[kind][size][side];
}
DIV_EFFECT* DivGetEffect(u16 slot) { return slot < DIV_SLOTS ? &div_effects[slot] : nullptr; }
const u16* DivGetPalette() { return div_palette; }
const u8* DivGetWhitening() { return div_whitening; }
u32 DivGetScratchSize() { return div_scratch_size; }

void DivResetModule() {
  // Handles are dropped here without being freed, unlike in DivFreeGroups, and the installed hooks
  // stay.
  std::memset(div_groups, 0, sizeof div_groups);
  for (DIV_EFFECT& e : div_effects) e = DIV_EFFECT{};
  std::memset(div_palette, 0, sizeof div_palette);
  std::memset(div_whitening, 0, sizeof div_whitening);
  div_scratch_size = 0;
  div_scratch = 0;
  div_divots_on = div_splashes_on = 0;
  div_launches = DIV_LAUNCHES{};
}
