/*
 * Keeps the toolkit's windows in a fixed table and delivers messages to them through the
 * procedures of their classes. A window's handle is its table slot plus one, and a separate map of
 * 65,536 words goes from window ID to handle. Each window may own one memory block, with its class
 * data first and then a list of two-byte child handles, where zero is an empty slot.
 * WinSendMessage finds the class procedure, and WinDefWindowProc supplies the shared behaviour,
 * passing painting, style changes and destruction down the tree and unused keys up it. WinStartup
 * has to run before windows are created, because it allocates the map and registers the built-in
 * classes. Destroying the root also releases the shared text, art and map.
 */
#include "gfx/toolkit/window.h"

#include <cstring>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/soundhook.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "platform/script.h"

namespace {
// One map entry for each value a u16 can hold, so a wid can index the map without a range check.
const u32 WIN_WID_COUNT = 65536;
const i16 WIN_SCREEN_W = 640, WIN_SCREEN_H = 480;

// Handle h lives in slot h - 1, and a record whose handle is 0 is a free slot.
WINDOW_RECORD win_windows[WIN_MAX_WINDOWS];
WINDOW_CLASS win_classes[WIN_MAX_CLASSES];
// Block of u16 handles indexed by wid; 0 means the wid is free.
MEMHANDLE win_wid_map = 0;
// The last successful lookup by wid: valid while that slot still holds that wid.
u16 win_cached_wid = 0, win_cached_slot = WIN_NO_INDEX;
// How many WinSendMessage calls are currently nested inside one another.
u16 win_message_depth = 0;
MEMHANDLE win_text = 0, win_text_index = 0;
u16 win_text_count = 0;
// 0 until WinStartup asks the screen; a value already present is kept.
u16 win_bytes_per_pixel = 0;

struct WIN_BUILT_IN {
  u16 id, data_bytes;
  WINPROC procedure;
};
// data_bytes is the class data at the front of each window's block. WinFreeWindow treats every
// non-zero word in it as an owned memory handle, so a class must not keep plain numbers there.
const WIN_BUILT_IN win_built_in[] = {
    {CLS_DEFAULT, 0, WinDefWindowProc},
    {CLS_BITMAP, 4, WinBitmapProc},
    {CLS_TEXT, 2, WinTextProc},
    {CLS_BUTTON, 4, WinButtonProc},
    {CLS_XBUTTON, 4, WinXButtonProc},
    {CLS_LABELTOGGLE, 4, WinLabelToggleProc},
    {CLS_TOGGLELABEL, 2, WinToggleLabelProc},
    {CLS_TOGGLEBOX, 2, WinToggleBoxProc},
    {CLS_NAVBUTTON, 4, WinNavButtonProc},
    {CLS_SLIDERBAR, 2, WinSliderBarProc},
    {CLS_SLIDERARROW, 2, WinSliderArrowProc},
    {CLS_SLIDERTRACK, 0, WinSliderTrackProc},
    {CLS_SLIDERTHUMB, 4, WinSliderThumbProc},
    {CLS_RADIOBUTTON, 2, WinRadioButtonProc},
    {CLS_RECT, 2, WinRectProc},
    {CLS_GROUP, 0, WinGroupProc},
    {CLS_DLGBUTTON, 4, WinDlgButtonProc},
    {CLS_TEXTENTRY, 2, WinTextEntryProc},
    {CLS_MSGBOX, 4, WinMsgBoxProc},
};

u16* WinWidMap() {
  if (!win_wid_map) return nullptr;
  void* p = nullptr;
  return MemGetPointerFromID(win_wid_map, &p) == 0 ? static_cast<u16*>(p) : nullptr;
}

// True only for a slot in use: a freed record has handle 0, so its old handle no longer matches.
// Handle 0 fails the range test, so an empty child slot or a missing parent can be passed in.
bool WinIsLive(u16 window) {
  return window >= 1 && window <= WIN_MAX_WINDOWS && win_windows[window - 1].handle == window;
}

// The class data bytes of a window and the size of its data block (0 without one).
u16 WinClassBytes(const WINDOW_RECORD& r) {
  const WINDOW_CLASS* c = WinGetClass(r.class_id);
  return c ? c->data_bytes : 0;
}
u32 WinBlockSize(const WINDOW_RECORD& r) { return r.data ? MemGetSizeofMemoryBlock(r.data) : 0; }

u8* WinBlock(MEMHANDLE handle) {
  void* p = nullptr;
  return handle && MemGetPointerFromID(handle, &p) == 0 ? static_cast<u8*>(p) : nullptr;
}

u16 WinReadWord(const u8* p) {
  u16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void WinWriteWord(u8* p, u16 v) { std::memcpy(p, &v, sizeof v); }

// A copy of the record of type T held in a block (blocks are only 2-byte aligned); false when
// the block is too small for one.
template <class T>
bool WinCopyRecord(MEMHANDLE handle, T* out) {
  if (MemGetSizeofMemoryBlock(handle) < sizeof(T)) return false;
  std::memcpy(out, WinBlock(handle), sizeof(T));
  return true;
}

}  // namespace

// Frees a block together with the blocks its record refers to, choosing the record type by the
// block's memory ID. The inner handles are freed first because they are read from the outer block.
// A block with any other ID is simply freed, and one whose ID cannot be read is left alone.
void WinFreeClassBlock(MEMHANDLE block) {
  u8 id = 0;
  if (MemGetMemoryID(block, &id) != 0) return;
  BITMAP_INFO b;
  TEXT_INFO t;
  SLIDER_INFO s;
  if (id == MID_BITMAP && WinCopyRecord(block, &b)) {
    if (b.pixels) MemFreeMemory(&b.pixels);
    if ((b.format & 0x40) && b.alpha) MemFreeMemory(&b.alpha);
    if (b.copy) MemFreeMemory(&b.copy);
  } else if (id == MID_TEXTINFO && WinCopyRecord(block, &t)) {
    // With TXT_BY_ID set, the text field is not a block this record owns, so it is not freed.
    if (!(t.flags & TXT_BY_ID) && t.text) MemFreeMemory(&t.text);
  } else if (id == MID_SLIDERBAR && WinCopyRecord(block, &s)) {
    if (s.table) MemFreeMemory(&s.table);
  }
  MemFreeMemory(&block);
}

namespace {
// Grows the window's data block by one child slot, holding the child.
void WinGrowChildList(WINDOW_RECORD& r, u16 child) {
  u32 size = WinBlockSize(r);
  // Raises the size to at least the class data, so the child lands behind it. For a class with 4
  // data bytes and no block yet, size goes from 0 to 4, 6 bytes are allocated and the child is
  // written at offset 4.
  if (size < WinClassBytes(r)) size = WinClassBytes(r);
  u16 status;
  if (!r.data) {
    void* p = nullptr;
    status = MemAllocateMemory(size + 2, &r.data, &p, MID_WIN, 0);
  } else {
    status = MemReallocMemory(&r.data, static_cast<i32>(size + 2));
  }
  if (status) {
    ErrFatalUnlessClosing(status);
    return;
  }
  WinWriteWord(WinBlock(r.data) + size, child);
}

// The style messages: the bit each one sets or clears.
bool WinStyleMessage(u16 message, u32* bit, bool* set) {
  switch (message) {
    case MSG_ENABLE: *bit = WSTYLE_ENABLED, *set = true; return true;
    case MSG_DISABLE: *bit = WSTYLE_ENABLED, *set = false; return true;
    case MSG_HIDE: *bit = WSTYLE_HIDDEN, *set = true; return true;
    case MSG_SHOW: *bit = WSTYLE_HIDDEN, *set = false; return true;
    case MSG_SELECT: *bit = WSTYLE_SELECTED, *set = true; return true;
    case MSG_DESELECT: *bit = WSTYLE_SELECTED, *set = false; return true;
    default: return false;
  }
}

// Works from the leaves up: the children go first, then the window is unlinked from its parent,
// then its record is freed. Unlinking has to precede freeing, since it reads the parent from the
// record.
void WinDestroy(u16 window) {
  WinBroadcast(window, MSG_DESTROY, 0, 0);
  WinKillTimers(WIN_ANY, MSG_HOVER);
  WinRemoveChild(window);
  WinFreeWindow(window);
  // The shared data goes only after the root's record, because WinFreeWindow still writes to the
  // wid map.
  if (window == WIN_ROOT) {
    WinFreeSharedBitmaps();
    CdrSetPrompt(nullptr);
    CdrSetDiscPrompt(nullptr);
  }
}

// An input script's quit.
void WinQuitFromScript() { WinSendMessage(WIN_ROOT, MSG_QUIT, 0, 0); }
}  // namespace

// Returns the first non-zero status and skips the remaining steps; what was loaded before the
// failure stays loaded.
u16 WinStartup() {
  std::memset(win_windows, 0, sizeof win_windows);
  win_cached_slot = WIN_NO_INDEX;
  win_message_depth = 0;
  win_wid_map = 0;
  void* p = nullptr;
  if (u16 status = MemAllocateMemory(WIN_WID_COUNT * 2, &win_wid_map, &p, MID_WIN, 0)) {
    ErrFatalUnlessClosing(status);
    return status;
  }
  SndPoll();
  if (u16 status = TxtLoadGameText(&win_text, &win_text_index, &win_text_count)) return status;
  // A text file that loads but holds no entries counts as a failure too.
  if (win_text_count == 0) return EC_NO_DIALOGUE_TEXT;
  WinRegisterBuiltInClasses();
  SndPoll();
  if (win_bytes_per_pixel == 0) win_bytes_per_pixel = ScrGetBytesPerPixel();
  WinClearClock();
  for (u16 (*load)() :
       {WinLoadButtonSkins, WinLoadNavButtonSkins, WinLoadStrikeBarSkins, WinLoadControlArt})
    if (u16 status = load()) return status;
  SndPoll();
  return 0;
}

// Fills slot 0 directly instead of going through WinCreateWindow, so the root has no parent and
// receives no MSG_CREATE. Its class has no data bytes, so the block is child slots from offset 0.
void WinCreateRootWindow(u16 child_slots) {
  WINDOW_RECORD& r = win_windows[0];
  r = WINDOW_RECORD{
      WIN_ROOT, WID_ROOT, CLS_DEFAULT, WSTYLE_ENABLED, 0, 0, WIN_SCREEN_W, WIN_SCREEN_H, 0, 0};
  if (child_slots > 0) {
    void* p = nullptr;
    if (u16 status = MemAllocateMemory(2u * child_slots, &r.data, &p, MID_WIN, 0))
      ErrFatalUnlessClosing(status);
  }
  if (u16* map = WinWidMap()) map[WID_ROOT] = WIN_ROOT;
  PltScriptSetQuitHandler(WinQuitFromScript);
  CdrSetPrompt(WinPromptForCourseDisc);
  CdrSetDiscPrompt(WinPromptForDisc);
}

void WinRegisterBuiltInClasses() {
  // This also wipes classes registered by other modules, so they must register after this call.
  std::memset(win_classes, 0, sizeof win_classes);
  for (const WIN_BUILT_IN& c : win_built_in) WinRegisterClass(c.id, c.data_bytes, c.procedure);
}

// Class n is stored in entry n - 1. Registering an ID again replaces its procedure and data size,
// which also affects windows that already exist, as they look their class up by ID on each use.
void WinRegisterClass(u16 class_id, u16 data_bytes, WINPROC procedure) {
  if (class_id < 1 || class_id > WIN_MAX_CLASSES) {
    ErrFatalUnlessClosing(EC_CLASSES_FULL);
    return;
  }
  win_classes[class_id - 1] = WINDOW_CLASS{class_id, procedure, data_bytes};
}

void WinFreeSharedBitmaps() {
  PltScriptSetQuitHandler(nullptr);
  if (win_text) MemFreeMemory(&win_text);
  if (win_text_index) MemFreeMemory(&win_text_index);
  win_text_count = 0;
  WinFreeButtonSkins();
  WinFreeControlArt();
  if (win_wid_map) MemFreeMemory(&win_wid_map);
}

void WinGetGameText(MEMHANDLE* text, MEMHANDLE* index, u16* count) {
  *text = win_text;
  *index = win_text_index;
  *count = win_text_count;
}

u16 WinGetBytesPerPixel() { return win_bytes_per_pixel; }

// Finds the lowest free wid but does not reserve it: two calls with no window created in between
// return the same number.
u16 WinAllocWindowID() {
  const u16* map = WinWidMap();
  // The counter is a u32 because a u16 would wrap from 65535 to 0 and the loop would never end.
  for (u32 wid = WIN_FIRST_FREE_WID; wid < WIN_WID_COUNT; ++wid)
    if (!map || map[wid] == 0) return static_cast<u16>(wid);
  ErrFatalUnlessClosing(EC_NO_MORE_WIDS);
  return 0;
}

u16 WinIsWindowIDInUse(u16 wid) {
  const u16* map = WinWidMap();
  return map && map[wid] != 0 ? 1 : 0;
}

// Tries the last slot found before scanning the table. The cached slot is checked against its
// record again, so a window freed or replaced since then cannot give a wrong answer. An unknown
// wid is reported as fatal and yields WIN_NO_INDEX.
u16 WinGetWinHandleFromWindowID(u16 wid) {
  if (win_cached_slot < WIN_MAX_WINDOWS && win_cached_wid == wid &&
      win_windows[win_cached_slot].handle != 0 && win_windows[win_cached_slot].wid == wid)
    return static_cast<u16>(win_cached_slot + 1);
  for (u16 slot = 0; slot < WIN_MAX_WINDOWS; ++slot)
    if (win_windows[slot].handle != 0 && win_windows[slot].wid == wid) {
      win_cached_wid = wid;
      win_cached_slot = slot;
      return static_cast<u16>(slot + 1);
    }
  ErrFatalFUnlessClosing("WinGetWinHandleFromWindowID : ERROR. WID = %d", wid);
  return WIN_NO_INDEX;
}

// Returns the slot, one less than the handle, and neither uses nor updates the cache.
u16 GetWinIndexFromWindowID(u16 wid) {
  for (u16 slot = 0; slot < WIN_MAX_WINDOWS; ++slot)
    if (win_windows[slot].handle != 0 && win_windows[slot].wid == wid) return slot;
  ErrFatalFUnlessClosing("GetWinIndexFromWindowID Error: wid = %d", wid);
  return WIN_NO_INDEX;
}

// Claims the slot and wid, allocates the block, links the window to its parent and then sends
// MSG_CREATE. The caller's handle is written only after that message returns, so a create handler
// must use the handle it is passed. On an error return the caller's variable is left untouched.
u16 WinCreateWindow(u16* out, u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 width, u16 height,
                    u16 parent, u16 child_slots) {
  const WINDOW_CLASS* c = WinGetClass(class_id);
  if (!c || c->id == 0 || !c->procedure) {
    ErrFatalFUnlessClosing("WinCreateWindow : class %u is not registered (wid = %u)", class_id,
                           wid);
    return EC_CLASS_DETAILS;
  }
  u16 window = 0;
  if (WinFindFreeSlot(&window) != 0) return EC_NO_MORE_WINDOWS;
  // Must be tested before the map entry is written, or the new window would displace the owner of
  // the wid. The slot found above is not claimed until its record is filled, so returning here
  // needs no cleanup.
  if (WinIsWindowIDInUse(wid)) {
    ErrFatalFUnlessClosing("Trying to create window with existing wid.  wid=%ld.",
                           static_cast<long>(wid));
    return EC_WID_EXISTS;
  }
  if (u16* map = WinWidMap()) map[wid] = window;
  WINDOW_RECORD& r = win_windows[window - 1];
  r = WINDOW_RECORD{window, wid,    class_id, style & ~WSTYLE_LAYER_MASK, x, y, width,
                    height, parent, 0};
  // Class data plus two bytes for each child slot: 4 data bytes and 3 slots make 10 bytes. With
  // neither, the window has no block until its first child is added.
  if (u32 size = c->data_bytes + 2u * child_slots) {
    void* p = nullptr;
    if (u16 status = MemAllocateMemory(size, &r.data, &p, MID_WIN, 0)) {
      // Gives back the slot and the wid; the parent has not been told of the window yet, so there
      // is nothing to unlink.
      WinFreeWindow(window);
      return status;
    }
  }
  // Linked before MSG_CREATE, so the handler already finds the window in the tree.
  if (parent) WinAddChild(parent, window);
  WinSendMessage(window, MSG_CREATE, 0, 0);
  *out = window;
  return 0;
}

// Takes the lowest free slot, so the handle of a destroyed window is soon given to a new one. Code
// that keeps a handle must drop it when the window goes.
u16 WinFindFreeSlot(u16* out) {
  for (u16 slot = 0; slot < WIN_MAX_WINDOWS; ++slot)
    if (win_windows[slot].handle == 0) {
      *out = static_cast<u16>(slot + 1);
      return 0;
    }
  return EC_NO_MORE_WINDOWS;
}

// The record is released by WinDefWindowProc, so a class procedure that handles MSG_DESTROY has to
// pass it on. The caller's handle is cleared in any case.
void WinDestroyWindow(u16* window) {
  WinSendMessage(*window, MSG_DESTROY, 0, 0);
  *window = 0;
}

// Frees the record and what it owns, but neither unlinks it from the parent nor touches its
// children; WinDestroy does both first. A second call for the same window does nothing, since the
// handle no longer matches.
void WinFreeWindow(u16 window) {
  WINDOW_RECORD* r = WinGetWindowRecord(window);
  if (!r || r->handle != window) return;
  WinForgetWindow(window);
  WinKillTimers(window, WIN_ANY);
  if (r->data) {
    // Every non-zero word of the class data is a block the window owns.
    u32 class_bytes = WinClassBytes(*r);
    // Keeps the scan inside the block when that is smaller than the class data. Child slots lie
    // beyond this range and hold window handles, which must not be freed as memory.
    if (class_bytes > WinBlockSize(*r)) class_bytes = WinBlockSize(*r);
    for (u32 offset = 0; offset + 2 <= class_bytes; offset += 2) {
      // Fetched anew for each word, so no pointer is held across the frees done by
      // WinFreeClassBlock.
      u8* block = WinBlock(r->data);
      if (!block) break;
      if (MEMHANDLE owned = WinReadWord(block + offset)) WinFreeClassBlock(owned);
    }
    MemFreeMemory(&r->data);
  }
  // Needs the wid, so it comes before the record is cleared.
  if (u16* map = WinWidMap()) map[r->wid] = 0;
  *r = WINDOW_RECORD{};
}

// Runs the window's class procedure and returns its result. A handle out of range is reported and
// gives 0. The count around the call rises with each message sent from inside a handler.
i16 WinSendMessage(u16 window, u16 message, u16 wparam, u32 lparam) {
  SndPoll();
  if (GetIndexFromWinHandle(window) == WIN_NO_INDEX) return 0;
  WINPROC procedure = WinGetWindowProcedure(window);
  if (procedure) {
    ++win_message_depth;
    const i16 result = procedure(window, message, wparam, lparam);
    --win_message_depth;
    return result;
  }
  // A freed slot has class 0 and therefore no procedure. These three messages are dropped quietly
  // there, while any other is fatal.
  if (message == MSG_CLICK || message == MSG_MOUSELEAVE || message == MSG_RBUTTONUP) return 0;
  ErrFatalFUnlessClosing("NULL WINDOW PROCEDURE %u, msg = %u, wParam = %u\n",
                         win_windows[window - 1].wid, message, wparam);
  return 0;
}

u16 WinGetMessageDepth() { return win_message_depth; }
void WinSetMessageDepth(u16 depth) { win_message_depth = depth; }

i16 WinSendMessageByID(u16 wid, u16 message, u16 wparam, u32 lparam) {
  return WinSendMessage(WinGetWinHandleFromWindowID(wid), message, wparam, lparam);
}

// Handles what a class procedure does not handle itself. It returns 1, except for MSG_KEY, which
// returns 0.
i16 WinDefWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  WINDOW_RECORD* r = WinGetWindowRecord(window);
  if (!r || r->handle != window) return message == MSG_KEY ? 0 : 1;
  u32 bit = 0;
  bool set = false;
  if (WinStyleMessage(message, &bit, &set)) {
    // A wparam of 1 applies the change to the whole subtree, as each child receives the same 1 and
    // repeats it.
    if (wparam == 1) WinBroadcast(window, message, 1, 0);
    // Tested again because a child's handler may have destroyed this window during the broadcast.
    if (WinIsLive(window)) {
      if (set)
        r->style |= bit;
      else
        r->style &= ~bit;
    }
    return 1;
  }
  switch (message) {
    case MSG_MOVE:
      r->x = WinPointX(lparam);
      r->y = WinPointY(lparam);
      return 1;
    case MSG_PAINT:
      // Returning here leaves out the children as well, so hiding a window hides everything below
      // it without changing their own style bits.
      if (r->style & WSTYLE_HIDDEN) return 1;
      // Children paint in slot order, so a later slot draws over an earlier one.
      for (u16 n = 0, count = WinGetChildCount(window); n < count; ++n) {
        u16 child = WinGetChildSlot(window, n);
        if (WinIsLive(child) && !(win_windows[child - 1].style & WSTYLE_HIDDEN))
          WinSendMessage(child, MSG_PAINT, 0, 0);
      }
      return 1;
    case MSG_DESTROY: WinDestroy(window); return 1;
    case MSG_QUIT: WinSetQuitFlag(); return 1;
    case MSG_KEY:
      // Up through the ancestors until a class consumes it; the root (or a window outside the
      // tree) drops it.
      if (window != WIN_ROOT && r->parent != 0)
        WinSendMessage(r->parent, MSG_KEY, wparam, lparam);
      else
        WinDropKey(wparam);
      return 0;
    default: return 1;
  }
}

// The count is taken once, but each slot is read just before use. A child destroyed by an earlier
// handler has left a 0 and is skipped, and slots appended during the loop are not visited. If the
// window itself goes, the remaining slots read as 0.
u16 WinBroadcast(u16 window, u16 message, u16 wparam, u32 lparam) {
  for (u16 n = 0, count = WinGetChildCount(window); n < count; ++n)
    if (u16 child = WinGetChildSlot(window, n)) WinSendMessage(child, message, wparam, lparam);
  return 0;
}

// Like WinBroadcast, but stops with an error at the first child handle out of range; the children
// before it have already had the message.
u16 WinBroadcastChecked(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (GetIndexFromWinHandle(window) == WIN_NO_INDEX) return EC_BAD_WINDOW_HANDLE;
  for (u16 n = 0, count = WinGetChildCount(window); n < count; ++n) {
    u16 child = WinGetChildSlot(window, n);
    if (!child) continue;
    if (GetIndexFromWinHandle(child) == WIN_NO_INDEX) return EC_BAD_WINDOW_HANDLE;
    WinSendMessage(child, message, wparam, lparam);
  }
  return 0;
}

// Fills the first empty slot before growing the list. With slots 5, 0, 7, adding 9 gives 5, 9, 7,
// so the new child paints before 7 although it was added later.
u16 WinAddChild(u16 parent, u16 child) {
  WINDOW_RECORD* r = WinGetWindowRecord(parent);
  if (!r) return 0;
  const u16 count = WinGetChildCount(parent);
  if (u8* block = WinBlock(r->data))
    for (u16 n = 0; n < count; ++n) {
      u8* slot = block + WinClassBytes(*r) + 2u * n;
      if (WinReadWord(slot) == 0) {
        WinWriteWord(slot, child);
        return 0;
      }
    }
  WinGrowChildList(*r, child);
  return 0;
}

// Writes 0 over the slot instead of closing the gap, which keeps the other children at their
// indices for any loop now running over them. The root has parent 0, which is not live, so nothing
// happens for it.
u16 WinRemoveChild(u16 window) {
  WINDOW_RECORD* r = WinGetWindowRecord(window);
  if (!r || !WinIsLive(r->parent)) return 0;
  const WINDOW_RECORD& p = win_windows[r->parent - 1];
  u8* block = WinBlock(p.data);
  for (u16 n = 0, count = WinGetChildCount(r->parent); block && n < count; ++n) {
    u8* slot = block + WinClassBytes(p) + 2u * n;
    if (WinReadWord(slot) == window) {
      WinWriteWord(slot, 0);
      break;
    }
  }
  return 0;
}

u16 WinGetParent(u16 window) {
  WINDOW_RECORD* r = WinGetWindowRecord(window);
  return r ? r->parent : 0;
}

// Takes a slot index, not a handle. The list pointer goes straight into the window's block, so it
// must not be kept while children are added, which can reallocate the block. With a count of 0 the
// pointer is not set.
u16 WinGetChildList(u16 slot, u16* count, u16** first) {
  *count = 0;
  if (slot >= WIN_MAX_WINDOWS || !win_windows[slot].data) return 0;
  const WINDOW_RECORD& r = win_windows[slot];
  u32 size = WinBlockSize(r), bytes = WinClassBytes(r);
  if (size <= bytes) return 0;
  *count = static_cast<u16>((size - bytes) / 2);
  *first = reinterpret_cast<u16*>(WinBlock(r.data) + bytes);
  return 0;
}

// An empty slot or an index past the end is fatal here; WinGetChildSlot returns 0 for both.
u16 WinGetChild(u16 window, u16 n) {
  if (GetIndexFromWinHandle(window) == WIN_NO_INDEX) return 0;
  if (u16 child = WinGetChildSlot(window, n)) return child;
  ErrFatalUnlessClosing(EC_BAD_WINDOW_HANDLE);
  return 0;
}

// Counts slots, including empty ones, from the block size: 10 bytes with 4 of class data give (10
// - 4) / 2 = 3. Callers must therefore expect a child of 0.
u16 WinGetChildCount(u16 window) {
  if (!WinIsLive(window)) return 0;
  const WINDOW_RECORD& r = win_windows[window - 1];
  u32 size = WinBlockSize(r), bytes = WinClassBytes(r);
  return size > bytes ? static_cast<u16>((size - bytes) / 2) : 0;
}

u16 WinGetChildSlot(u16 window, u16 n) {
  if (n >= WinGetChildCount(window)) return 0;
  const WINDOW_RECORD& r = win_windows[window - 1];
  return WinReadWord(WinBlock(r.data) + WinClassBytes(r) + 2u * n);
}

// Checks the range only, so the handle of a freed slot passes; WinIsLive tells whether a window is
// there.
u16 GetIndexFromWinHandle(u16 window) {
  if (window == 0 || window > WIN_MAX_WINDOWS) {
    ErrFatalFUnlessClosing("GetIndexFromWinHandle Error: hWnd = %d", window);
    return WIN_NO_INDEX;
  }
  return static_cast<u16>(window - 1);
}

u16 WinGetHandleFromIndex(u16 slot) {
  return slot < WIN_MAX_WINDOWS ? static_cast<u16>(slot + 1) : 0;
}

u16 WinGetClassIndexFromID(u16 class_id) { return static_cast<u16>(class_id - 1); }

u16 WinGetClassID(u16 window) {
  WINDOW_RECORD* r = WinGetWindowRecord(window);
  return r ? r->class_id : 0;
}

WINPROC WinGetClassProcedure(u16 class_id) {
  const WINDOW_CLASS* c = WinGetClass(class_id);
  return c ? c->procedure : nullptr;
}

WINPROC WinGetWindowProcedure(u16 window) {
  u16 class_id = WinGetClassID(window);
  return class_id ? WinGetClassProcedure(class_id) : nullptr;
}

// The index is a window slot, not a class index.
u16 WinGetClassDataSizeByIndex(u16 slot) {
  return slot < WIN_MAX_WINDOWS ? WinClassBytes(win_windows[slot]) : 0;
}

u16 WinGetWindowID(u16 window) {
  WINDOW_RECORD* r = WinGetWindowRecord(window);
  return r ? r->wid : 0;
}

// The block stays the window's own and is freed with it.
MEMHANDLE WinGetDataHandle(u16 window) {
  WINDOW_RECORD* r = WinGetWindowRecord(window);
  return r ? r->data : 0;
}

// Leaves out the layer bits, so testing a style never sees them; WinGetLayer reads those.
u32 WinGetStyle(u16 window) {
  WINDOW_RECORD* r = WinGetWindowRecord(window);
  return r ? r->style & ~WSTYLE_LAYER_MASK : 0;
}

u16 WinTestStyle(u16 window, u32 bits) { return (WinGetStyle(window) & bits) ? 1 : 0; }

u16 WinTestStyleByID(u16 wid, u32 bits) {
  u16 window = WinGetWinHandleFromWindowID(wid);
  return window == WIN_NO_INDEX ? 0 : WinTestStyle(window, bits);
}

// Looks at the window's own bit only: a child of a hidden window still counts as shown.
u16 WinIsShown(u16 window) { return WinTestStyle(window, WSTYLE_HIDDEN) ? 0 : 1; }

u16 WinIsShownByID(u16 wid) {
  u16 window = WinGetWinHandleFromWindowID(wid);
  return window == WIN_NO_INDEX ? 0 : WinIsShown(window);
}

// Layers run from 0 to 3 and larger values wrap, so 5 is stored as 1. The other style bits are
// kept.
u16 WinSetLayer(u16 window, u8 layer) {
  if (WINDOW_RECORD* r = WinGetWindowRecord(window))
    r->style = (r->style & ~WSTYLE_LAYER_MASK) | static_cast<u32>(layer % 4) << WSTYLE_LAYER_SHIFT;
  return 0;
}

u16 WinGetLayer(u16 window) {
  WINDOW_RECORD* r = WinGetWindowRecord(window);
  return r ? static_cast<u16>(r->style >> WSTYLE_LAYER_SHIFT) : 0;
}

void WinGetPosition(u16 window, WIN_POINT* position) {
  *position = WIN_POINT{0, 0};
  if (WINDOW_RECORD* r = WinGetWindowRecord(window)) *position = WIN_POINT{r->x, r->y};
}

// Changes the record only: nothing is repainted, no message is sent and the children keep their
// positions.
void WinSetPosition(u16 window, const WIN_POINT* position) {
  if (WINDOW_RECORD* r = WinGetWindowRecord(window)) {
    r->x = position->x;
    r->y = position->y;
  }
}

void WinGetSize(u16 window, u16* width, u16* height) {
  *width = *height = 0;
  if (WINDOW_RECORD* r = WinGetWindowRecord(window)) {
    *width = r->width;
    *height = r->height;
  }
}

void WinSetSize(u16 window, u16 width, u16 height) {
  if (WINDOW_RECORD* r = WinGetWindowRecord(window)) {
    r->width = width;
    r->height = height;
  }
}

// A handle out of range leaves all four values at zero, and the result is still 0.
u16 WinGetRect(u16 window, i16* x, i16* y, u16* width, u16* height) {
  *x = *y = 0;
  *width = *height = 0;
  if (WINDOW_RECORD* r = WinGetWindowRecord(window)) {
    *x = r->x;
    *y = r->y;
    *width = r->width;
    *height = r->height;
  }
  return 0;
}

u16 WinGetRectFromWindowID(u16 wid, i16* x, i16* y, u16* width, u16* height) {
  u16 window = WinGetWinHandleFromWindowID(wid);
  if (window == WIN_NO_INDEX) return EC_BAD_WINDOW_HANDLE;
  return WinGetRect(window, x, y, width, height);
}

// Left, top, right and bottom, where right and bottom lie just outside: x 100 with width 50 gives
// 150.
u16 WinGetBoundsFromWindowID(u16 wid, i16 rectangle[4]) {
  i16 x, y;
  u16 w, h;
  if (u16 status = WinGetRectFromWindowID(wid, &x, &y, &w, &h)) return status;
  rectangle[0] = x;
  rectangle[1] = y;
  rectangle[2] = static_cast<i16>(x + w);
  rectangle[3] = static_cast<i16>(y + h);
  return 0;
}

// Windows that merely touch do not overlap: one at x 0 with width 10 and one at x 10 fail the test
// 0 + 10 > 10. With shown_only set, one hidden window is enough for 0.
u16 WinRectsOverlap(u16 a, u16 b, u16 shown_only) {
  WINDOW_RECORD* p = WinGetWindowRecord(a);
  WINDOW_RECORD* q = WinGetWindowRecord(b);
  if (!p || !q) return 0;
  if (shown_only && ((p->style | q->style) & WSTYLE_HIDDEN)) return 0;
  return p->x < q->x + q->width && p->x + p->width > q->x && p->y < q->y + q->height &&
                 p->y + p->height > q->y
             ? 1
             : 0;
}

// Returns the record of any handle in range, even when the slot is free. Callers that need a live
// window compare the record's handle as well.
WINDOW_RECORD* WinGetWindowRecord(u16 window) {
  u16 slot = GetIndexFromWinHandle(window);
  return slot == WIN_NO_INDEX ? nullptr : &win_windows[slot];
}

// An ID in range that was never registered gives an entry with ID 0 and no procedure, not null.
const WINDOW_CLASS* WinGetClass(u16 class_id) {
  return class_id >= 1 && class_id <= WIN_MAX_CLASSES ? &win_classes[class_id - 1] : nullptr;
}

// n counts words, and the word must fit both the class data and the actual block. With 4 data
// bytes, n of 0 or 1 passes, while 2 would need 6 bytes and returns 0.
MEMHANDLE WinGetClassWord(u16 window, u16 n) {
  WINDOW_RECORD* r = WinGetWindowRecord(window);
  if (!r || r->handle != window || 2u * n + 2 > WinClassBytes(*r) || 2u * n + 2 > WinBlockSize(*r))
    return 0;
  return WinReadWord(WinBlock(r->data) + 2 * n);
}

// Applies the same limits as WinGetClassWord, but breaking them is fatal. The old value is
// overwritten without being freed, so the caller must deal with it first; a non-zero new value
// belongs to the window and is freed with it.
void WinSetClassWord(u16 window, u16 n, MEMHANDLE value) {
  WINDOW_RECORD* r = WinGetWindowRecord(window);
  if (!r || r->handle != window || 2u * n + 2 > WinClassBytes(*r) ||
      2u * n + 2 > WinBlockSize(*r)) {
    ErrFatalUnlessClosing(EC_BAD_WINDOW_HANDLE);
    return;
  }
  WinWriteWord(WinBlock(r->data) + 2 * n, value);
}

u16 WinIsStarted() { return win_windows[0].handle == WIN_ROOT ? 1 : 0; }

// Forgets the handles without freeing their blocks; WinFreeSharedBitmaps is the call that releases
// them. Since the classes are cleared too, WinStartup must run again before windows can be
// created.
void WinResetModule() {
  std::memset(win_windows, 0, sizeof win_windows);
  std::memset(win_classes, 0, sizeof win_classes);
  win_wid_map = 0;
  win_cached_wid = 0;
  win_cached_slot = WIN_NO_INDEX;
  win_text = win_text_index = 0;
  win_text_count = 0;
  win_bytes_per_pixel = 0;
  WinResetMainLoopModule();
  WinResetTimerModule();
  WinResetButtonModule();
  WinResetSliderModule();
  WinResetControlsModule();
  WinResetMessageBoxModule();
  PltScriptSetQuitHandler(nullptr);
  CdrSetPrompt(nullptr);
  CdrSetDiscPrompt(nullptr);
}
