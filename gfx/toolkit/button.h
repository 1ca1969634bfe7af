// Button and toggle classes, and the skins their pictures are built from, loaded once when the
// toolkit starts and freed with the root window. Plain buttons (class 5) have three types,
// extra buttons (class 6) seven and picture buttons (class 19) eight, each with its looks;
// labelled toggles have two label backgrounds and two toggle-box strips of three frames
// (disabled, normal, pressed).
//
// A button owns its caption (TEXT_INFO, class-data word 0, with the pressed byte) and its
// picture (BITMAP_INFO, word 1): the pixels built by blending the current look (the copy block,
// with its alpha map or the constant level 255) over the background copied from the nearest
// ancestor that has a picture. The type (skin number + 1) is in the caption's text flags: bits
// 3..4 for plain buttons, 3..5 for extra buttons, 3..6 for picture buttons. Captions are drawn
// at the top of the button (y + 1).
//
// A button the hit test cannot reach (disabled itself, or a disabled ancestor such as a screen
// under a message box) shows its disabled look: a picture button its disabled picture, unless
// that is its normal one; every other button its normal look in a light grey. A toggle out of
// reach shows its box's frame 0 and its caption in the disabled colour (12), as a disabled one.
//
// A labelled toggle (class 11) holds a toggle box (class 13) and a label (class 12) that takes
// the box's presses; the box tells the labelled toggle of them with CMD_TOGGLE_* commands,
// which the labelled toggle's own procedure stops (screens derive a class to hear them).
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
// with its name, and so are looks of one type that
// differ in size (toggle strips also in their frames, at least 3) and extra or picture button
// skins without an alpha map.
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

// Makes or updates a button of its kind: the caption (a game-text line with flag 0x1000, else a
// raw-text block the button takes), the window sized to the up look of the type the flags give
// (which becomes the stored type), and the picture record with the up look. The stored flags
// (but for the type), colours and font of an existing caption stay. A caption larger than the
// skin, and a type without a skin, are fatal. The picture is built by CMD_REFRESH.
u16 WinSetButtonText(u16 window, u16 text, u16 flags);
u16 WinSetXButtonText(u16 window, u16 text, u16 flags);
u16 WinSetNavButtonText(u16 window, u16 text, u16 flags);
void WinSetButtonPressed(u16 window, u8 pressed);
// Rebuilds a picture record (a button's, or a bitmap window's that keeps a copy) from its copy:
// with copy_background the rectangle under the window is first copied out of the nearest
// ancestor with a picture (none: nothing is done), then the copy is blended over the pixels.
u16 WinRefreshButtonBitmap(u16 window, MEMHANDLE bitmap_info, u16 copy_background);
// The toggle type (0-based) of a labelled toggle: that of its second child's caption; 0 when the
// child has none.
u16 WinGetGroupButtonType(u16 window);

i16 WinButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinXButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinNavButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinLabelToggleProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinToggleLabelProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinToggleBoxProc(u16 window, u16 message, u16 wparam, u32 lparam);

// Back to the state at process start (for tests).
void WinResetButtonModule();
