// Button and toggle classes: the skins their pictures are built from, loaded once when the
// toolkit starts and freed with the root window. Plain buttons (class 5) have three types,
// extra buttons (class 6) seven and picture buttons (class 19) eight, each with its looks;
// labelled toggles have two label backgrounds and two toggle-box strips of three frames
// (disabled, normal, pressed).
#pragma once

#include "core/types.h"
#include "gfx/image.h"

enum : u16 { WIN_PLAIN_TYPES = 3, WIN_EXTRA_TYPES = 7, WIN_NAV_TYPES = 8, WIN_TOGGLE_TYPES = 2 };

// The skin sets, each of its own number of types.
enum WIN_SKIN_SET : u16 {
  WIN_SKIN_PLAIN_UP,    // "BUTTUPL.TGA" .. "BUTTUPN.TGA", keyed (the alpha plane dropped)
  WIN_SKIN_PLAIN_DOWN,  // "BUTTDNL.TGA" ..
  WIN_SKIN_EXTRA_UP,    // "XBUTTUPL.TGA" .. "XBUTTUPR.TGA", with their alpha planes
  WIN_SKIN_EXTRA_DOWN,  // "XBUTTDNL.TGA" ..
  WIN_SKIN_NAV_NORMAL,  // picture buttons, with their alpha planes
  WIN_SKIN_NAV_PRESSED,
  WIN_SKIN_NAV_DISABLED,
  WIN_SKIN_TOGGLE_LABEL,  // "STRKBAR1.TGA", "STRKBAR2.TGA", the alpha plane dropped
  WIN_SKIN_SETS,
};

// The start-up loaders, from the default data path; a picture that cannot be read is fatal
// with its name (the status is returned during shutdown).
u16 WinLoadButtonSkins();
u16 WinLoadNavButtonSkins();
u16 WinLoadStrikeBarSkins();
void WinFreeButtonSkins();

// Skin `type` (0-based) of a set; null outside the set.
const IMAGE_DESC* WinGetSkin(u16 set, u16 type);
// File name of a skin ("BUTTUPL.TGA"); null outside the set.
const char* WinGetSkinName(u16 set, u16 type);
// The toggle-box strip of a type (0-based), and its file name: "STRK0011.QGB", "STRK0021.QGB".
const BITMAP_INFO* WinGetToggleStrip(u16 type);
const char* WinGetToggleStripName(u16 type);

// A picture of the default data path; one that cannot be read is fatal with its name.
u16 WinLoadPicture(const char* file, IMAGE_DESC* picture);
// An animation strip of the default data path as a picture record: the strip's format, one
// frame wide, all frames high, the frame size set. A strip that cannot be read is fatal.
u16 WinLoadStrip(const char* file, BITMAP_INFO* strip);

// Back to the state at process start (for tests).
void WinResetButtonModule();
