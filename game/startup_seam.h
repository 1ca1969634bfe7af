// The start-up's test seam: what the game's start-up and shutdown call below the game floor.
#pragma once

#include "core/types.h"
#include "gfx/toolkit/window.h"

// What the start-up calls below the game floor. Null entries (or a null table) are the real
// functions; tests give fakes.
struct GAM_STARTUP_SERVICES {
  void (*register_class)(u16 class_id, u16 data_bytes, WINPROC procedure);
  u16 (*is_page_flipping)();
  u16 (*create_save_folders)();
  u16 (*flag_init)();
  u16 (*load_ball_sprite)();
  u16 (*allocate)(u32 size, MEMHANDLE* handle, void** pointer, u8 memory_id, u8 flags);
  void (*free)(MEMHANDLE* handle);
  void (*forget_image)(MEMHANDLE image);  // in the photo cache
  void (*free_cache)();
};
void GamSetStartupServices(const GAM_STARTUP_SERVICES* services);
