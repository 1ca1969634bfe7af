/*
 * Keeps each frame in up to three stages: the surfaces' own pixels, plt_shown as the copy last
 * presented, and a streaming texture when there is a renderer. Blits to the primary and unlocks of
 * it widen plt_changed; PltPresent copies that box to plt_shown, empties it and has PltShow upload
 * and draw it. Set-up runs from PltDisplayCreate through cooperation and mode to the surfaces,
 * each step refusing when an earlier one is missing. Without an SDL window all but the drawing
 * still works, and vertical blanks are computed from the platform clock.
 */
#include "platform/surface.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/clock.h"
#include "platform/png.h"
#include "platform/window.h"

namespace {
const i32 PLT_PIXELS = PLT_SCREEN_WIDTH * PLT_SCREEN_HEIGHT;

// State only, no pixels: releasing a surface resets these flags, while its buffer stays in
// plt_pixels.
struct PLT_SURFACE {
  bool exists = false;
  bool locked = false;
  bool lost = false;
};

// The pixels live in static storage: a pointer into them stays valid for the whole run.
u16 plt_pixels[3][PLT_PIXELS];  // by PLT_SURFACE_* kind; 0 unused
// Separate from the primary's pixels, so a dump gives the last presented frame and not drawing
// still under way.
u16 plt_shown[PLT_PIXELS];
PLT_SURFACE plt_surfaces[3];
u32 plt_present_count = 0;

bool plt_display = false;
u32 plt_display_window = 0;
bool plt_mode_set = false;
u32 plt_fault = PLT_DISPLAY_FAULT_NONE;
// 15 or 16 overrides the environment setting; 0 leaves the choice to it.
u32 plt_layout_forced = 0;
u32 plt_layout = 16;  // the layout of the display set up last

SDL_Renderer* plt_renderer = nullptr;
SDL_Texture* plt_texture = nullptr;

// The part of the primary changed since it was last shown (right and bottom exclusive; empty
// when left >= right).
struct PLT_BOX {
  i32 left, top, right, bottom;
};
const PLT_BOX PLT_WHOLE_SCREEN = {0, 0, PLT_SCREEN_WIDTH, PLT_SCREEN_HEIGHT};
// Starts as the whole screen, so the first present copies every pixel.
PLT_BOX plt_changed = PLT_WHOLE_SCREEN;

// The retrace: refreshes a second of the display (0 while there is none), the rate tests
// force, the last blank in units of 1/rate ms (a period is 1000 of them), and the blanks
// waited for.
const u32 PLT_DEFAULT_RATE = 60;
// Counting in 1/rate ms keeps the period a whole number: at 60 a period is 1000 units, though it
// is 16.67 ms.
const u64 PLT_PERIOD_UNITS = 1000;
u32 plt_display_rate = 0;
u32 plt_forced_rate = 0;
bool plt_blank_known = false;
u64 plt_last_blank = 0;
u32 plt_blank_waits = 0;

// Keeps one bounding box, so separate changes also cover what lies between them: (0,0)-(10,10) and
// (100,100)-(110,110) give (0,0)-(110,110). Empty rectangles are dropped first, as they would
// stretch the box for nothing.
void PltMarkChanged(i32 left, i32 top, i32 right, i32 bottom) {
  if (left >= right || top >= bottom) return;
  if (plt_changed.left >= plt_changed.right) {
    plt_changed = {left, top, right, bottom};
    return;
  }
  plt_changed = {std::min(plt_changed.left, left), std::min(plt_changed.top, top),
                 std::max(plt_changed.right, right), std::max(plt_changed.bottom, bottom)};
}

// The refresh rate of the display the window is on, as the system reports it.
u32 PltDisplayRefreshRate(SDL_Window* window) {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
    return static_cast<u32>(mode.refresh_rate);
  return PLT_DEFAULT_RATE;
}

// Read when the mode is set and then held in plt_layout, so that the texture format, the masks and
// the dump agree until the next set-up.
u32 PltLayoutSetting() {
  if (plt_layout_forced) return plt_layout_forced;
  const char* setting = std::getenv("VERDANT_PIXEL_LAYOUT");
  return setting && std::string_view(setting) == "555" ? 15 : 16;
}

// Checks the handle before it is used as an index, and gives null for a surface not created or
// already released. Lost and locked surfaces are still returned; callers test those flags
// themselves.
PLT_SURFACE* PltSurface(u32 surface) {
  if (surface != PLT_SURFACE_PRIMARY && surface != PLT_SURFACE_BACK) return nullptr;
  return plt_surfaces[surface].exists ? &plt_surfaces[surface] : nullptr;
}

// On failure plt_texture is null and PltShow does nothing. After success the whole of plt_shown
// has to be uploaded, since partial updates assume the rest is already there.
bool PltMakeTexture() {
  if (plt_texture) SDL_DestroyTexture(plt_texture);
  plt_texture = SDL_CreateTexture(
      plt_renderer, plt_layout == 15 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565,
      SDL_TEXTUREACCESS_STREAMING, PLT_SCREEN_WIDTH, PLT_SCREEN_HEIGHT);
  return plt_texture != nullptr;
}

// Shows the frame: the part of it that changed goes into the texture first.
void PltShow(const PLT_BOX& changed) {
  if (!plt_renderer || !plt_texture) return;
  // An empty box skips the upload and draws the texture as it stands, which is what PltShowAgain
  // relies on.
  if (changed.left < changed.right) {
    SDL_Rect rect = {changed.left, changed.top, changed.right - changed.left,
                     changed.bottom - changed.top};
    // The offset counts pixels while the pitch counts bytes: a box at left 10, top 2 starts at
    // pixel 2 * 640 + 10 = 1290.
    SDL_UpdateTexture(plt_texture, &rect, plt_shown + changed.top * PLT_SCREEN_WIDTH + changed.left,
                      PLT_SCREEN_PITCH);
  }
  SDL_SetRenderDrawColor(plt_renderer, 0, 0, 0, 255);
  // SDL does not promise the back buffer's contents after a present, so each frame is cleared and
  // drawn in full, including any bars around the scaled picture.
  SDL_RenderClear(plt_renderer);
  SDL_RenderCopy(plt_renderer, plt_texture, nullptr, nullptr);
  SDL_RenderPresent(plt_renderer);
}

void PltDropRenderer() {
  // The texture goes first: destroying the renderer would free it too and leave this pointer
  // dangling.
  if (plt_texture) SDL_DestroyTexture(plt_texture);
  if (plt_renderer) SDL_DestroyRenderer(plt_renderer);
  plt_texture = nullptr;
  plt_renderer = nullptr;
  plt_display_rate = 0;
}

// 5 or 6 bits widened to 8, so that narrowing again gives them back.
u8 PltWiden5(u32 v) { return static_cast<u8>((v << 3) | (v >> 2)); }
// Copying the top bits into the low ones reaches the full range: 63 gives 252 | 3 = 255, and 32
// gives 128 | 2 = 130, which shifted right by 2 is 32 again.
u8 PltWiden6(u32 v) { return static_cast<u8>((v << 2) | (v >> 4)); }

}  // namespace

u32 PltDisplayCreate() {
  if (plt_fault == PLT_DISPLAY_FAULT_CREATE) return PLT_SURFACE_FAILED;
  plt_display = true;
  return PLT_SURFACE_OK;
}

u32 PltDisplaySetCooperation(u32 window) {
  if (!plt_display || !PltIsWindow(window) || plt_fault == PLT_DISPLAY_FAULT_COOPERATION)
    return PLT_SURFACE_FAILED;
  plt_display_window = window;
  return PLT_SURFACE_OK;
}

u32 PltDisplaySetMode(i32 width, i32 height, i32 bits) {
  // The window is checked again because it may have been destroyed since the cooperation step.
  if (!plt_display || !PltIsWindow(plt_display_window) || width != PLT_SCREEN_WIDTH ||
      height != PLT_SCREEN_HEIGHT || bits != 16 || plt_fault == PLT_DISPLAY_FAULT_MODE)
    return PLT_SURFACE_FAILED;
  plt_layout = PltLayoutSetting();
  // An SDL window can have only one renderer, so the old one must go before another is created.
  PltDropRenderer();
  // Without an SDL window the mode is still set, but the display rate stays 0, so there is no
  // retrace unless a rate is forced.
  if (SDL_Window* window = PltGetSdlWindow()) {
    // No vertical sync: the program paces its frames itself.
    plt_renderer = SDL_CreateRenderer(window, -1, 0);
    if (!plt_renderer ||
        SDL_RenderSetLogicalSize(plt_renderer, PLT_SCREEN_WIDTH, PLT_SCREEN_HEIGHT) != 0 ||
        !PltMakeTexture()) {
      std::fprintf(stderr, "The Verdant: no renderer (%s).\n", SDL_GetError());
      PltDropRenderer();
      return PLT_SURFACE_FAILED;
    }
    plt_display_rate = PltDisplayRefreshRate(window);
  }
  plt_mode_set = true;
  std::memset(plt_shown, 0, sizeof plt_shown);
  PltShow(PLT_WHOLE_SCREEN);
  return PLT_SURFACE_OK;
}

u32 PltDisplayCreateSurface(u32 kind, u32* surface) {
  *surface = 0;
  if (!plt_mode_set || (kind != PLT_SURFACE_PRIMARY && kind != PLT_SURFACE_BACK) ||
      (kind == PLT_SURFACE_PRIMARY && plt_fault == PLT_DISPLAY_FAULT_PRIMARY) ||
      (kind == PLT_SURFACE_BACK && plt_fault == PLT_DISPLAY_FAULT_BACK))
    return PLT_SURFACE_FAILED;
  // Creating a kind that exists already starts it afresh: unlocked, not lost and black.
  plt_surfaces[kind] = PLT_SURFACE{true, false, false};
  std::memset(plt_pixels[kind], 0, sizeof plt_pixels[kind]);
  *surface = kind;
  return PLT_SURFACE_OK;
}

u32 PltSurfaceGetMasks(u32 surface, u32* red, u32* green, u32* blue) {
  if (!PltSurface(surface) || plt_fault == PLT_DISPLAY_FAULT_FORMAT) return PLT_SURFACE_FAILED;
  bool wide_green = plt_layout == 16;
  *red = wide_green ? 0xF800 : 0x7C00;
  *green = wide_green ? 0x07E0 : 0x03E0;
  *blue = 0x001F;
  return PLT_SURFACE_OK;
}

void PltSurfaceRelease(u32 surface) {
  if (PltSurface(surface)) plt_surfaces[surface] = PLT_SURFACE{};
}

void PltDisplayRelease() {
  if (!plt_display) return;
  // Comes before the releases and only while the display exists, so a second call does not dump
  // again.
  if (const char* path = std::getenv("VERDANT_FRAME_DUMP"); path && *path)
    if (!PltDumpFrame(path))
      std::fprintf(stderr, "The Verdant: the frame could not be written to %s.\n", path);
  PltSurfaceRelease(PLT_SURFACE_PRIMARY);
  PltSurfaceRelease(PLT_SURFACE_BACK);
  PltDropRenderer();
  plt_display = false;
  plt_display_window = 0;
  plt_mode_set = false;
}

bool PltDisplayExists() { return plt_display; }

u32 PltSurfaceLock(u32 surface, PLT_SURFACE_LOCK* lock) {
  *lock = PLT_SURFACE_LOCK{nullptr, 0, 0, 0};
  PLT_SURFACE* s = PltSurface(surface);
  if (!s) return PLT_SURFACE_FAILED;
  if (s->lost) return PLT_SURFACE_LOST;
  if (s->locked) return PLT_SURFACE_BUSY;
  s->locked = true;
  *lock =
      PLT_SURFACE_LOCK{plt_pixels[surface], PLT_SCREEN_PITCH, PLT_SCREEN_WIDTH, PLT_SCREEN_HEIGHT};
  return PLT_SURFACE_OK;
}

u32 PltSurfaceUnlock(u32 surface) {
  PLT_SURFACE* s = PltSurface(surface);
  if (!s) return PLT_SURFACE_FAILED;
  // A surface lost while locked cannot be unlocked yet: it has to be restored first.
  if (s->lost) return PLT_SURFACE_LOST;
  if (!s->locked) return PLT_SURFACE_BUSY;
  s->locked = false;
  if (surface == PLT_SURFACE_PRIMARY) {
    PltMarkChanged(0, 0, PLT_SCREEN_WIDTH, PLT_SCREEN_HEIGHT);  // any pixel may have changed
    PltPresent();
  }
  return PLT_SURFACE_OK;
}

u32 PltSurfaceRestore(u32 surface) {
  PLT_SURFACE* s = PltSurface(surface);
  if (!s) return PLT_SURFACE_FAILED;
  // Only the texture needs rebuilding, as the pixels are in our own memory. If that fails the
  // surface stays lost and the restore can be tried again.
  if (s->lost && plt_renderer) {
    if (!PltMakeTexture()) return PLT_SURFACE_FAILED;
    PltShow(PLT_WHOLE_SCREEN);  // a new texture holds nothing yet
  }
  // The locked flag is kept, so a surface that was locked when lost still needs its unlock.
  s->lost = false;
  return PLT_SURFACE_OK;
}

u16* PltSurfacePixels(u32 surface) { return PltSurface(surface) ? plt_pixels[surface] : nullptr; }

u32 PltSurfaceBlit(u32 destination, u32 source, i32 left, i32 top, i32 right, i32 bottom) {
  PLT_SURFACE* d = PltSurface(destination);
  PLT_SURFACE* s = PltSurface(source);
  if (!d || !s) return PLT_SURFACE_FAILED;
  if (d->lost || s->lost) return PLT_SURFACE_LOST;
  if (d->locked || s->locked) return PLT_SURFACE_BUSY;
  // Clipping can leave nothing: left 700 with right cut to 640 is an empty rectangle.
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > PLT_SCREEN_WIDTH) right = PLT_SCREEN_WIDTH;
  if (bottom > PLT_SCREEN_HEIGHT) bottom = PLT_SCREEN_HEIGHT;
  // Source and destination are the same place, so there is nothing to copy; the checks above still
  // report lost or locked. Past this point the buffers differ, as memcpy requires.
  if (destination == source) return PLT_SURFACE_OK;
  if (destination == PLT_SURFACE_PRIMARY) PltMarkChanged(left, top, right, bottom);
  // Without left < right a negative width would become a huge size_t in the copy.
  for (i32 y = top; y < bottom && left < right; ++y)
    std::memcpy(plt_pixels[destination] + y * PLT_SCREEN_WIDTH + left,
                plt_pixels[source] + y * PLT_SCREEN_WIDTH + left,
                static_cast<size_t>(right - left) * 2);
  return PLT_SURFACE_OK;
}

void PltPresent() {
  if (!PltSurface(PLT_SURFACE_PRIMARY) || plt_changed.left >= plt_changed.right) return;
  // Copied out because plt_changed is emptied before PltShow needs the box.
  const PLT_BOX changed = plt_changed;
  for (i32 y = changed.top; y < changed.bottom; ++y)
    std::memcpy(plt_shown + y * PLT_SCREEN_WIDTH + changed.left,
                plt_pixels[PLT_SURFACE_PRIMARY] + y * PLT_SCREEN_WIDTH + changed.left,
                static_cast<size_t>(changed.right - changed.left) * 2);
  plt_changed = PLT_BOX{};
  ++plt_present_count;
  PltShow(changed);
}

void PltShowAgain() { PltShow(PLT_BOX{}); }

void PltDisplayLost() {
  for (u32 kind : {PLT_SURFACE_PRIMARY, PLT_SURFACE_BACK})
    if (PLT_SURFACE* s = PltSurface(kind)) s->lost = true;
}

void PltDisplayDropWindow() {
  // The renderer belongs to the SDL window, so this must run before that window is destroyed. The
  // mode has to be set again afterwards, and until then there is no retrace.
  PltDropRenderer();
  plt_mode_set = false;
}

bool PltWaitVerticalBlank() {
  const u32 rate = PltRetraceRate();
  if (!rate) return false;
  // 64 bits are needed: at 60 a 32-bit product would wrap after about 20 hours. A last blank more
  // than a period ahead, as after a change of rate, is ignored below. The blank chosen lies
  // between nine tenths of a period and two periods from now.
  const u64 now = u64{PltClockMs()} * rate;
  // The blank after the last one; the first comes on the display's own beat.
  u64 blank = plt_blank_known && plt_last_blank <= now + PLT_PERIOD_UNITS
                  ? plt_last_blank + PLT_PERIOD_UNITS
                  : (now / PLT_PERIOD_UNITS + 1) * PLT_PERIOD_UNITS;
  // A caller more than a tenth of a period late (a busy machine) gets its blank a whole
  // period after it asks: two blanks never look much closer than a period to the caller.
  if (blank < now + PLT_PERIOD_UNITS * 9 / 10) blank = now + PLT_PERIOD_UNITS;
  // At rate 60, a first call at 100 ms has now 6000 and takes blank 7000. A call at 118 ms has now
  // 7080 and takes 8000. One at 140 ms has now 8400; 9000 is nearer than 900 units, so it takes
  // 9400.
  plt_last_blank = blank;
  plt_blank_known = true;
  ++plt_blank_waits;
  // Rounded up so that the wait does not end before the blank: 7000 / 60 is 116.67 and becomes 117
  // ms.
  PltClockWaitUntil(static_cast<u32>((blank + rate - 1) / rate));
  return true;
}

u32 PltRetraceRate() {
  if (!plt_mode_set) return 0;
  return plt_forced_rate ? plt_forced_rate : plt_display_rate;
}

u32 PltVerticalBlankWaits() { return plt_blank_waits; }

void PltSetRetraceRate(u32 rate) { plt_forced_rate = rate; }

const u16* PltPresentedFrame() { return plt_shown; }

u32 PltPresentCount() { return plt_present_count; }

bool PltDumpFrame(const char* path) {
  std::vector<u8> rgb(static_cast<size_t>(PLT_PIXELS) * 3);
  for (i32 i = 0; i < PLT_PIXELS; ++i) {
    u32 p = plt_shown[i];
    u8* out = &rgb[static_cast<size_t>(i) * 3];
    // The layout and plt_shown both outlast a release, so the frame can still be decoded then. In
    // 5-6-5 a pixel of 0xF800 becomes 255, 0, 0.
    if (plt_layout == 15) {
      out[0] = PltWiden5((p >> 10) & 31);
      out[1] = PltWiden5((p >> 5) & 31);
    } else {
      out[0] = PltWiden5(p >> 11);
      out[1] = PltWiden6((p >> 5) & 63);
    }
    out[2] = PltWiden5(p & 31);
  }
  return PltWritePng(path, PLT_SCREEN_WIDTH, PLT_SCREEN_HEIGHT, rgb);
}

// Takes effect at the next PltDisplaySetMode; depths other than 15 and 16 count as 0.
void PltSetPixelLayout(u32 depth) { plt_layout_forced = depth == 15 || depth == 16 ? depth : 0; }

void PltDisplaySetFault(u32 fault) { plt_fault = fault; }

void PltResetDisplay() {
  // Must come first: the release may still dump the presented frame, which is cleared below.
  PltDisplayRelease();
  plt_fault = PLT_DISPLAY_FAULT_NONE;
  plt_layout_forced = 0;
  plt_layout = 16;
  plt_present_count = 0;
  std::memset(plt_shown, 0, sizeof plt_shown);
  plt_changed = PLT_WHOLE_SCREEN;
  plt_forced_rate = 0;
  plt_blank_known = false;
  plt_last_blank = 0;
  plt_blank_waits = 0;
}
