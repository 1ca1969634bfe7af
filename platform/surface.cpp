#include "platform/surface.h"

#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/clock.h"
#include "platform/png.h"
#include "platform/window.h"

namespace {
const i32 PLT_PIXELS = PLT_SCREEN_WIDTH * PLT_SCREEN_HEIGHT;

struct PLT_SURFACE {
  bool exists = false;
  bool locked = false;
  bool lost = false;
};

// The pixels live in static storage: a pointer into them stays valid for the whole run.
u16 plt_pixels[3][PLT_PIXELS];  // by PLT_SURFACE_* kind; 0 unused
u16 plt_shown[PLT_PIXELS];
PLT_SURFACE plt_surfaces[3];
u32 plt_present_count = 0;

bool plt_display = false;
u32 plt_display_window = 0;
bool plt_mode_set = false;
u32 plt_fault = PLT_DISPLAY_FAULT_NONE;
u32 plt_layout_forced = 0;
u32 plt_layout = 16;  // the layout of the display set up last

SDL_Renderer* plt_renderer = nullptr;
SDL_Texture* plt_texture = nullptr;

u32 PltLayoutSetting() {
  if (plt_layout_forced) return plt_layout_forced;
  const char* setting = std::getenv("VERDANT_PIXEL_LAYOUT");
  return setting && std::string_view(setting) == "555" ? 15 : 16;
}

PLT_SURFACE* PltSurface(u32 surface) {
  if (surface != PLT_SURFACE_PRIMARY && surface != PLT_SURFACE_BACK) return nullptr;
  return plt_surfaces[surface].exists ? &plt_surfaces[surface] : nullptr;
}

bool PltMakeTexture() {
  if (plt_texture) SDL_DestroyTexture(plt_texture);
  plt_texture = SDL_CreateTexture(
      plt_renderer, plt_layout == 15 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565,
      SDL_TEXTUREACCESS_STREAMING, PLT_SCREEN_WIDTH, PLT_SCREEN_HEIGHT);
  return plt_texture != nullptr;
}

void PltShow() {
  if (!plt_renderer || !plt_texture) return;
  SDL_UpdateTexture(plt_texture, nullptr, plt_shown, PLT_SCREEN_PITCH);
  SDL_SetRenderDrawColor(plt_renderer, 0, 0, 0, 255);
  SDL_RenderClear(plt_renderer);
  SDL_RenderCopy(plt_renderer, plt_texture, nullptr, nullptr);
  SDL_RenderPresent(plt_renderer);
}

void PltDropRenderer() {
  if (plt_texture) SDL_DestroyTexture(plt_texture);
  if (plt_renderer) SDL_DestroyRenderer(plt_renderer);
  plt_texture = nullptr;
  plt_renderer = nullptr;
}

// 5 or 6 bits widened to 8, so that narrowing again gives them back.
u8 PltWiden5(u32 v) { return static_cast<u8>((v << 3) | (v >> 2)); }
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
  if (!plt_display || !PltIsWindow(plt_display_window) || width != PLT_SCREEN_WIDTH ||
      height != PLT_SCREEN_HEIGHT || bits != 16 || plt_fault == PLT_DISPLAY_FAULT_MODE)
    return PLT_SURFACE_FAILED;
  plt_layout = PltLayoutSetting();
  PltDropRenderer();
  if (SDL_Window* window = PltGetSdlWindow()) {
    // No vertical sync: the program paces its frames itself.
    plt_renderer = SDL_CreateRenderer(window, -1, 0);
    if (!plt_renderer || SDL_RenderSetLogicalSize(plt_renderer, PLT_SCREEN_WIDTH,
                                                  PLT_SCREEN_HEIGHT) != 0 ||
        !PltMakeTexture()) {
      std::fprintf(stderr, "The Verdant: no renderer (%s).\n", SDL_GetError());
      PltDropRenderer();
      return PLT_SURFACE_FAILED;
    }
  }
  plt_mode_set = true;
  std::memset(plt_shown, 0, sizeof plt_shown);
  PltShow();
  return PLT_SURFACE_OK;
}

u32 PltDisplayCreateSurface(u32 kind, u32* surface) {
  *surface = 0;
  if (!plt_mode_set || (kind != PLT_SURFACE_PRIMARY && kind != PLT_SURFACE_BACK) ||
      (kind == PLT_SURFACE_PRIMARY && plt_fault == PLT_DISPLAY_FAULT_PRIMARY) ||
      (kind == PLT_SURFACE_BACK && plt_fault == PLT_DISPLAY_FAULT_BACK))
    return PLT_SURFACE_FAILED;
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
  *lock = PLT_SURFACE_LOCK{plt_pixels[surface], PLT_SCREEN_PITCH, PLT_SCREEN_WIDTH,
                           PLT_SCREEN_HEIGHT};
  return PLT_SURFACE_OK;
}

u32 PltSurfaceUnlock(u32 surface) {
  PLT_SURFACE* s = PltSurface(surface);
  if (!s) return PLT_SURFACE_FAILED;
  if (s->lost) return PLT_SURFACE_LOST;
  if (!s->locked) return PLT_SURFACE_BUSY;
  s->locked = false;
  if (surface == PLT_SURFACE_PRIMARY) PltPresent();
  return PLT_SURFACE_OK;
}

u32 PltSurfaceRestore(u32 surface) {
  PLT_SURFACE* s = PltSurface(surface);
  if (!s) return PLT_SURFACE_FAILED;
  if (s->lost && plt_renderer && !PltMakeTexture()) return PLT_SURFACE_FAILED;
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
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > PLT_SCREEN_WIDTH) right = PLT_SCREEN_WIDTH;
  if (bottom > PLT_SCREEN_HEIGHT) bottom = PLT_SCREEN_HEIGHT;
  if (destination == source) return PLT_SURFACE_OK;
  for (i32 y = top; y < bottom && left < right; ++y)
    std::memcpy(plt_pixels[destination] + y * PLT_SCREEN_WIDTH + left,
                plt_pixels[source] + y * PLT_SCREEN_WIDTH + left,
                static_cast<size_t>(right - left) * 2);
  return PLT_SURFACE_OK;
}

void PltPresent() {
  if (!PltSurface(PLT_SURFACE_PRIMARY)) return;
  std::memcpy(plt_shown, plt_pixels[PLT_SURFACE_PRIMARY], sizeof plt_shown);
  ++plt_present_count;
  PltShow();
}

void PltShowAgain() { PltShow(); }

void PltDisplayLost() {
  for (u32 kind : {PLT_SURFACE_PRIMARY, PLT_SURFACE_BACK})
    if (PLT_SURFACE* s = PltSurface(kind)) s->lost = true;
}

void PltDisplayDropWindow() {
  PltDropRenderer();
  plt_mode_set = false;
}

bool PltWaitVerticalBlank() {
  if (!plt_display) return false;
  // The next sixtieth of a second after now, never now itself.
  u32 now = PltClockMs();
  u64 next_frame = static_cast<u64>(now) * 60 / 1000 + 1;
  u32 target = static_cast<u32>((next_frame * 1000 + 59) / 60);
  PltClockWaitUntil(target);
  return true;
}

const u16* PltPresentedFrame() { return plt_shown; }

u32 PltPresentCount() { return plt_present_count; }

bool PltDumpFrame(const char* path) {
  std::vector<u8> rgb(static_cast<size_t>(PLT_PIXELS) * 3);
  for (i32 i = 0; i < PLT_PIXELS; ++i) {
    u32 p = plt_shown[i];
    u8* out = &rgb[static_cast<size_t>(i) * 3];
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

void PltSetPixelLayout(u32 depth) { plt_layout_forced = depth == 15 || depth == 16 ? depth : 0; }

void PltDisplaySetFault(u32 fault) { plt_fault = fault; }

void PltResetDisplay() {
  PltDisplayRelease();
  plt_fault = PLT_DISPLAY_FAULT_NONE;
  plt_layout_forced = 0;
  plt_layout = 16;
  plt_present_count = 0;
  std::memset(plt_shown, 0, sizeof plt_shown);
}
