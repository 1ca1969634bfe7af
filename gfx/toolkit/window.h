// The window toolkit's core: the table of 500 numbered windows, the 512 window classes, the
// map from window ids to handles, creating and destroying windows, the child lists that make
// them into trees, messages delivered by direct call to the class procedures, the default
// window procedure, and the start of the toolkit.
//
// Misuse (an invalid handle, a window id without window, a wid created twice, an exhausted
// table of ids, an unregistered class) is a fatal error; once the shutdown has begun the
// fatal routine returns and the operation carries on with a fallback: 32767 as a slot or
// handle, 56 as a status, 0 as a message result.
#pragma once

#include "core/types.h"

// A class procedure: (window handle, message, wParam, lParam) -> result.
typedef i16 (*WINPROC)(u16 window, u16 message, u16 wparam, u32 lparam);

enum : u16 {
  WIN_MAX_WINDOWS = 500,
  WIN_MAX_CLASSES = 512,
  WIN_ROOT = 1,  // the root window's handle
  WID_ROOT = 1,  // and its window id
  WIN_FIRST_FREE_WID = 32768,
  WIN_NO_INDEX = 32767,  // slot or handle after a fatal error during shutdown
  WIN_ANY = 32767,       // wildcard window or message of a timer kill
};

// Style bits; bits 30..31 hold the hit-test layer.
enum : u32 {
  WSTYLE_HIDDEN = 1,  // not painted by the parent's default painting; still hit
  WSTYLE_ENABLED = 2,
  WSTYLE_SELECTED = 4,
  WSTYLE_LAYER_SHIFT = 30,
  WSTYLE_LAYER_MASK = 0xC0000000u,
};

struct WINDOW_RECORD {
  u16 handle;    // 0 for a free slot
  u16 wid;       // window id
  u16 class_id;  // a row of the class table
  u32 style;
  i16 x, y;  // absolute screen position
  u16 width, height;
  u16 parent;      // 0 for the root
  MEMHANDLE data;  // class data, then the child list of u16 handles (0 = empty slot)
};

struct WINDOW_CLASS {
  u16 id;  // 0 for an empty row
  WINPROC procedure;
  u16 data_bytes;  // class data at the start of each window's data block
};

// A screen point; in a message's lParam x is the low word and y the high word.
struct WIN_POINT {
  i16 x, y;
};
inline u32 WinPackPoint(i16 x, i16 y) {
  return static_cast<u16>(x) | static_cast<u32>(static_cast<u16>(y)) << 16;
}
inline i16 WinPointX(u32 point) { return static_cast<i16>(static_cast<u16>(point & 0xFFFF)); }
inline i16 WinPointY(u32 point) { return static_cast<i16>(static_cast<u16>(point >> 16)); }

// Built-in classes; ids 3, 7 to 10 and 21 stay unregistered, other subsystems use 26 and up.
enum : u16 {
  CLS_DEFAULT = 1,
  CLS_BITMAP = 2,
  CLS_TEXT = 4,
  CLS_BUTTON = 5,
  CLS_XBUTTON = 6,
  CLS_LABELTOGGLE = 11,
  CLS_TOGGLELABEL = 12,
  CLS_TOGGLEBOX = 13,
  CLS_SLIDERBAR = 14,
  CLS_SLIDERARROW = 15,
  CLS_SLIDERTRACK = 16,
  CLS_SLIDERTHUMB = 17,
  CLS_RADIOBUTTON = 18,
  CLS_NAVBUTTON = 19,
  CLS_RECT = 20,
  CLS_GROUP = 22,
  CLS_DLGBUTTON = 23,
  CLS_TEXTENTRY = 24,
  CLS_MSGBOX = 25,
};

// Messages; numbers from MSG_PRIVATE_BASE up belong to the classes.
enum : u16 {
  MSG_MOVE = 3,
  MSG_ENABLE = 6,
  MSG_MOUSEENTER = 7,
  MSG_PAINT = 15,
  MSG_DESTROY = 16,
  MSG_QUIT = 18,
  MSG_DISABLE = 24,
  MSG_HOVER = 32,
  MSG_CREATE = 36,
  MSG_HIDE = 40,
  MSG_LBUTTONDOWN = 44,
  MSG_LBUTTONHELD = 48,
  MSG_CLICK = 52,
  MSG_MOUSELEAVE = 56,
  MSG_RBUTTONDOWN = 68,
  MSG_RBUTTONUP = 76,
  MSG_SELECT = 80,
  MSG_DESELECT = 92,
  MSG_SHOW = 96,
  MSG_KEY = 258,
  MSG_COMMAND = 273,
  MSG_PRIVATE_BASE = 512,
};
// wParam of MSG_PAINT that leaves the write-to-display mode alone.
enum : u16 { WIN_PAINT_KEEP_DISPLAY_MODE = 2 };

// Command codes in wParam of MSG_COMMAND, with an argument in lParam.
enum : u16 {
  CMD_SETSTATE = 3,
  CMD_REFRESH = 4,
  CMD_TOGGLE_PRESSED = 6,
  CMD_TOGGLE_CLICKED = 7,
  CMD_TOGGLE_RPRESSED = 9,
  CMD_TOGGLE_RRELEASED = 10,
  CMD_TOGGLE_ENTERED = 11,
  CMD_TOGGLE_LEFT = 13,
  CMD_SLIDER_DEC = 14,
  CMD_SLIDER_INC = 15,
  CMD_SLIDER_PAGEDEC = 16,
  CMD_SLIDER_PAGEINC = 17,
  CMD_SLIDER_DROPPED = 18,
  CMD_FRAME_WINDOW = 19,
  CMD_GROUP_SELECT = 20,
};

// Start-up, classes and shutdown. WinStartup: the empty table, the wid map, the game text, the
// built-in classes and the shared pictures; 0 or the first error (EC_NO_DIALOGUE_TEXT for a
// game text without lines). A picture that cannot be read is fatal with its name.
u16 WinStartup();
// The root window (handle 1, wid 1, 640 x 480, enabled) with that many child slots. While it
// exists an input script's quit reaches it as MSG_QUIT.
void WinCreateRootWindow(u16 child_slots);
void WinRegisterBuiltInClasses();
// An id outside 1..512 is the fatal error EC_CLASSES_FULL.
void WinRegisterClass(u16 class_id, u16 data_bytes, WINPROC procedure);
// Frees the game text, the skins, the control art and the wid map (the root's destruction).
void WinFreeSharedBitmaps();

// The game text as WinStartup loaded it, and the screen's bytes per pixel it kept.
void WinGetGameText(MEMHANDLE* text, MEMHANDLE* index, u16* count);
u16 WinGetBytesPerPixel();

// Window ids.
u16 WinAllocWindowID();  // the first free wid from 32768 up; reserves nothing
u16 WinIsWindowIDInUse(u16 wid);
u16 WinGetWinHandleFromWindowID(u16 wid);
u16 GetWinIndexFromWindowID(u16 wid);

// Creating and destroying. WinCreateWindow: EC_NO_MORE_WINDOWS when all 500 slots are taken,
// or the data block's allocation error (leaving no trace of the window); a class id that is
// not registered is fatal. The new window gets MSG_CREATE.
u16 WinCreateWindow(u16* out, u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 width, u16 height,
                    u16 parent, u16 child_slots);
u16 WinFindFreeSlot(u16* out);
// Sends MSG_DESTROY (whole subtree, deepest first) and clears the variable.
void WinDestroyWindow(u16* window);
// Releases the window's blocks (the class data by their memory ids), its timers, its wid and
// its slot; the pointer, previous-pointer and pressed windows of the loops that name it are
// reset. Run by the default destruction and by a failed creation.
void WinFreeWindow(u16 window);

// Delivering messages.
i16 WinSendMessage(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinSendMessageByID(u16 wid, u16 message, u16 wparam, u32 lparam);
i16 WinDefWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
// How many window procedures are at work, counted from the innermost running loop: 0 while
// that loop is between messages (a modal loop counts afresh and gives the count back).
u16 WinGetMessageDepth();
void WinSetMessageDepth(u16 depth);
// To every child in list order, whatever its style. The count of slots is read once, the
// list again before each child, so handlers may add and destroy children meanwhile.
u16 WinBroadcast(u16 window, u16 message, u16 wparam, u32 lparam);
// The same; 56 instead of sending when a handle is invalid (only during shutdown).
u16 WinBroadcastChecked(u16 window, u16 message, u16 wparam, u32 lparam);

// Child lists. Lists are never compacted: a new child takes the first empty slot.
u16 WinAddChild(u16 parent, u16 child);
u16 WinRemoveChild(u16 window);
u16 WinGetParent(u16 window);
// The child slots of the window in table slot `slot`: their count (0, pointer untouched,
// without a data block) and the first; valid until the block is next resized.
u16 WinGetChildList(u16 slot, u16* count, u16** first);
// Child slot n; beyond the list or empty is the fatal error EC_BAD_WINDOW_HANDLE.
u16 WinGetChild(u16 window, u16 n);
// The number of child slots, and child slot n (0 beyond the list, for an empty slot or when
// the window is gone): for loops whose handlers may change the tree.
u16 WinGetChildCount(u16 window);
u16 WinGetChildSlot(u16 window, u16 n);

// Fields. A bad handle is fatal.
u16 GetIndexFromWinHandle(u16 window);
u16 WinGetHandleFromIndex(u16 slot);
u16 WinGetClassIndexFromID(u16 class_id);
u16 WinGetClassID(u16 window);
WINPROC WinGetClassProcedure(u16 class_id);
WINPROC WinGetWindowProcedure(u16 window);  // null for a free slot
u16 WinGetClassDataSizeByIndex(u16 slot);
u16 WinGetWindowID(u16 window);
MEMHANDLE WinGetDataHandle(u16 window);
u32 WinGetStyle(u16 window);  // without the layer bits
u16 WinTestStyle(u16 window, u32 bits);
u16 WinTestStyleByID(u16 wid, u32 bits);
u16 WinIsShown(u16 window);
u16 WinIsShownByID(u16 wid);
u16 WinSetLayer(u16 window, u8 layer);
u16 WinGetLayer(u16 window);
void WinGetPosition(u16 window, WIN_POINT* position);
void WinSetPosition(u16 window, const WIN_POINT* position);  // moves no child, repaints nothing
void WinGetSize(u16 window, u16* width, u16* height);
void WinSetSize(u16 window, u16 width, u16 height);
u16 WinGetRect(u16 window, i16* x, i16* y, u16* width, u16* height);
u16 WinGetRectFromWindowID(u16 wid, i16* x, i16* y, u16* width, u16* height);
// {left, top, right, bottom}, right and bottom one past the last pixel.
u16 WinGetBoundsFromWindowID(u16 wid, i16 rectangle[4]);
// Rectangles that only touch do not overlap; with shown_only a hidden window overlaps nothing.
u16 WinRectsOverlap(u16 a, u16 b, u16 shown_only);
// The record of a window (a bad handle is fatal; null during shutdown).
WINDOW_RECORD* WinGetWindowRecord(u16 window);
const WINDOW_CLASS* WinGetClass(u16 class_id);  // null outside 1..512

// Class-data word n of a window: 0 when the class keeps fewer words or the window has no data
// block. Setting a word the class does not keep is the fatal error EC_BAD_WINDOW_HANDLE.
MEMHANDLE WinGetClassWord(u16 window, u16 n);
void WinSetClassWord(u16 window, u16 n, MEMHANDLE value);
// Frees a block a class-data word held, with the blocks its record owns (by memory id).
void WinFreeClassBlock(MEMHANDLE block);

// 1 while the root window exists (from the toolkit's start to its end).
u16 WinIsStarted();

// Back to the state at process start, the whole toolkit (for tests).
void WinResetModule();
