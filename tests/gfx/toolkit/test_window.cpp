// The window table: the start-up and everything it loads, creating windows up to the limit,
// wids and their map, unregistered classes, destroying trees deepest first with their blocks
// and timers, child lists while handlers change them, style messages, keys travelling up,
// points with negative coordinates, and the fields.
#include <cstring>

#include "core/error.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "toolkit_fixture.h"

namespace toolkit_test {
namespace {
class WindowTest : public ToolkitTest {};

MEMHANDLE Block(u32 size, u8 id) {
  MEMHANDLE handle = 0;
  void* p = nullptr;
  EXPECT_EQ(MemAllocateMemory(size, &handle, &p, id, 0), 0);
  return handle;
}
template <class T>
void Store(MEMHANDLE handle, const T& record) {
  void* p = nullptr;
  ASSERT_EQ(MemGetPointerFromID(handle, &p), 0);
  std::memcpy(p, &record, sizeof record);
}
// Class-data word n of a window.
void SetClassWord(u16 window, u16 n, MEMHANDLE value) {
  void* p = nullptr;
  ASSERT_EQ(MemGetPointerFromID(WinGetDataHandle(window), &p), 0);
  std::memcpy(static_cast<u8*>(p) + 2 * n, &value, 2);
}

TEST_F(WindowTest, StartupLoadsTheGameTextAndEveryPictureAndTheRootFreesThem) {
  MEMHANDLE text, index;
  u16 count;
  WinGetGameText(&text, &index, &count);
  EXPECT_GE(count, 478);
  EXPECT_NE(text, 0);
  EXPECT_EQ(WinGetBytesPerPixel(), 2);
  // Plain skins and label backgrounds lose their alpha planes; plain skins become keyed at
  // level 255. The others keep theirs.
  for (u16 set = 0; set < WIN_SKIN_SETS; ++set)
    for (u16 type = 0; const IMAGE_DESC* skin = WinGetSkin(set, type); ++type) {
      SCOPED_TRACE(WinGetSkinName(set, type));
      EXPECT_NE(skin->pixels, 0);
      EXPECT_GT(skin->width, 0);
      if (set == WIN_SKIN_PLAIN_UP || set == WIN_SKIN_PLAIN_DOWN) {
        EXPECT_EQ(skin->flags, IMG_CONSTALPHA);
        EXPECT_EQ(skin->mask, 255);
      } else if (set == WIN_SKIN_TOGGLE_LABEL) {
        EXPECT_EQ(skin->flags, 0);
        EXPECT_EQ(skin->mask, 0);
      } else {
        EXPECT_EQ(skin->flags, IMG_ALPHA);
        EXPECT_EQ(MemGetSizeofMemoryBlock(skin->mask), u32{skin->width} * skin->height);
      }
    }
  // Each look of a button is the size of the others of its type.
  for (u16 type = 0; type < WIN_EXTRA_TYPES; ++type)
    EXPECT_EQ(WinGetSkin(WIN_SKIN_EXTRA_UP, type)->width,
              WinGetSkin(WIN_SKIN_EXTRA_DOWN, type)->width);
  // Strips: one frame wide, every frame high.
  struct Strip {
    const BITMAP_INFO* info;
    u16 frames;
  };
  std::vector<Strip> strips;
  for (u16 type = 0; type < WIN_TOGGLE_TYPES; ++type)
    strips.push_back({WinGetToggleStrip(type), 3});
  for (u16 style = 0; style < WIN_ART_STYLES; ++style)
    for (u16 direction = 0; direction < WIN_ARROW_DIRECTIONS; ++direction)
      strips.push_back({WinGetArrowStrip(style, direction), 3});
  for (u16 look = 0; look < WIN_RADIO_LOOKS; ++look) strips.push_back({WinGetRadioLook(look), 2});
  for (const Strip& s : strips) {
    SCOPED_TRACE(s.info->name);
    EXPECT_EQ(s.info->format, ANM_FORMAT_16BIT);
    EXPECT_EQ(s.info->width, s.info->frame_width);
    EXPECT_EQ(s.info->height, s.info->frame_height * s.frames);
    EXPECT_EQ(MemGetSizeofMemoryBlock(s.info->pixels), u32{s.info->width} * s.info->height * 2);
  }
  // The track tiles are as thick as the arrows of their style.
  for (u16 style = 0; style < WIN_ART_STYLES; ++style) {
    EXPECT_EQ(WinGetTrackTile(style, 0)->height,
              WinGetArrowStrip(style, WIN_ARROW_LEFT)->frame_height);
    EXPECT_EQ(WinGetTrackTile(style, 1)->width, WinGetArrowStrip(style, WIN_ARROW_UP)->frame_width);
  }

  // The root's destruction gives back every block the start-up took.
  const u32 free_with_toolkit = MemGetFreeMemory();
  u16 root = WIN_ROOT;
  WinDestroyWindow(&root);
  EXPECT_EQ(root, 0);
  EXPECT_GT(MemGetFreeMemory(), free_with_toolkit + 65536 * 2);
  WinGetGameText(&text, &index, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(WinGetSkin(WIN_SKIN_NAV_NORMAL, 0)->pixels, 0);
  EXPECT_EQ(WinGetRadioLook(6)->pixels, 0);
  EXPECT_EQ(WinGetWindowRecord(WIN_ROOT)->handle, 0);
}

TEST_F(WindowTest, StartupThatCannotReadAPictureIsFatalWithItsName) {
  for (const char* file : {"XBUTTUPQ.TGA", "SLBA0023.QGB", "SLBARRW2.TGA", "RADB0071.QGB"}) {
    SCOPED_TRACE(file);
    const std::string good = ReadFile(std::string("DATA/") + file);
    WriteFile(std::string("DATA/") + file, good.substr(0, good.size() - 1));
    EXPECT_EQ(FatalText([] { WinStartup(); }),
              std::string("Error reading file (C:\\DATA\\") + file + ")");
    WriteFile(std::string("DATA/") + file, good);
  }
}

TEST_F(WindowTest, TheTableHoldsFiveHundredWindowsAndTheNextChangesNothing) {
  // The root and 499 more.
  for (u16 i = 0; i < WIN_MAX_WINDOWS - 1; ++i) Make(static_cast<u16>(1000 + i), 0, 0, 1, 1, 0);
  const u32 free_before = MemGetFreeMemory();
  u16 window = 77;
  EXPECT_EQ(WinCreateWindow(&window, 5000, kTraced, WSTYLE_ENABLED, 0, 0, 1, 1, WIN_ROOT, 3),
            EC_NO_MORE_WINDOWS);
  EXPECT_EQ(window, 77);
  EXPECT_EQ(WinIsWindowIDInUse(5000), 0);
  EXPECT_EQ(MemGetFreeMemory(), free_before);
  EXPECT_TRUE(TakeTrace().empty());
  // A destroyed window's slot and wid are free at once.
  const u16 slot_of_1200 = WinGetWinHandleFromWindowID(1200);
  u16 victim = slot_of_1200;
  WinDestroyWindow(&victim);
  EXPECT_EQ(WinCreateWindow(&window, 1200, kTraced, 0, 0, 0, 1, 1, 0, 0), 0);
  EXPECT_EQ(window, slot_of_1200);
}

TEST_F(WindowTest, WidsMapToTheirWindowsAndAreHandedOutFrom32768) {
  const u16 first = Make(WinAllocWindowID(), 0, 0, 1, 1);
  const u16 second = Make(WinAllocWindowID(), 0, 0, 1, 1);
  EXPECT_EQ(WinGetWindowID(first), 32768);
  EXPECT_EQ(WinGetWindowID(second), 32769);
  u16 gone = first;
  WinDestroyWindow(&gone);
  EXPECT_EQ(WinAllocWindowID(), 32768);
  EXPECT_EQ(WinIsWindowIDInUse(32768), 0);
  EXPECT_EQ(WinIsWindowIDInUse(32769), 1);

  // A wid looked up (and remembered), destroyed, and given to a new window in another slot.
  const u16 a = Make(500, 0, 0, 1, 1);
  EXPECT_EQ(WinGetWinHandleFromWindowID(500), a);
  u16 doomed = a;
  WinDestroyWindow(&doomed);
  const u16 filler = Make(600, 0, 0, 1, 1);  // takes a's slot
  const u16 b = Make(500, 0, 0, 1, 1);
  EXPECT_EQ(filler, a);
  EXPECT_NE(b, a);
  EXPECT_EQ(WinGetWinHandleFromWindowID(500), b);
  EXPECT_EQ(GetWinIndexFromWindowID(500), b - 1);
  EXPECT_EQ(WinGetWinHandleFromWindowID(600), filler);

  EXPECT_EQ(FatalText([this] { Make(500, 0, 0, 1, 1); }),
            "Trying to create window with existing wid.  wid=500.");
  EXPECT_EQ(FatalText([] { WinGetWinHandleFromWindowID(777); }),
            "WinGetWinHandleFromWindowID : ERROR. WID = 777");
  EXPECT_EQ(FatalText([] { GetWinIndexFromWindowID(777); }),
            "GetWinIndexFromWindowID Error: wid = 777");
  EXPECT_EQ(FatalText([] { WinSendMessageByID(777, MSG_PAINT, 0, 0); }),
            "WinGetWinHandleFromWindowID : ERROR. WID = 777");
}

TEST_F(WindowTest, AClassThatIsNotRegisteredIsFatalAndNamed) {
  for (u16 class_id : {0, 3, 21, 300, 513}) {
    SCOPED_TRACE(class_id);
    u16 window = 0;
    EXPECT_EQ(
        FatalText([&] {
          WinCreateWindow(&window, 40, class_id, WSTYLE_ENABLED, 0, 0, 1, 1, WIN_ROOT, 0);
        }),
        "WinCreateWindow : class " + std::to_string(class_id) + " is not registered (wid = 40)");
    EXPECT_EQ(WinIsWindowIDInUse(40), 0);
  }
  EXPECT_EQ(FatalText([] { WinRegisterClass(513, 0, TracedProc); }), "Insufficient classes set up");
  EXPECT_EQ(FatalText([] { WinRegisterClass(0, 0, TracedProc); }), "Insufficient classes set up");
  // The edge of a class without procedure is a freed slot's handle.
  u16 window = Make(41, 0, 0, 1, 1);
  const u16 freed = window;
  WinDestroyWindow(&window);
  for (u16 message : {MSG_CLICK, MSG_MOUSELEAVE, MSG_RBUTTONUP})
    EXPECT_EQ(WinSendMessage(freed, message, 5, 0), 0);
  EXPECT_EQ(FatalText([freed] { WinSendMessage(freed, MSG_PAINT, 5, 0); }),
            "NULL WINDOW PROCEDURE 0, msg = 15, wParam = 5\r\n");  // a DOS text file
  EXPECT_EQ(FatalText([] { WinSendMessage(0, MSG_PAINT, 0, 0); }),
            "GetIndexFromWinHandle Error: hWnd = 0");
  EXPECT_EQ(FatalText([] { WinGetStyle(501); }), "GetIndexFromWinHandle Error: hWnd = 501");
}

TEST_F(WindowTest, DestroyingATreeFreesDeepestFirstWithItsBlocksAndTimers) {
  const u32 free_before = MemGetFreeMemory();
  // A tree of the acting class: each window, as it is freed, must be out of its parent's list.
  WinRegisterClass(kActing, 4, ActingProc);
  const u16 top = Make(10, 0, 0, 100, 100, WIN_ROOT, WSTYLE_ENABLED, kActing);
  const u16 left = Make(11, 0, 0, 50, 50, top, WSTYLE_ENABLED, kActing);
  const u16 deep = Make(12, 0, 0, 10, 10, left, WSTYLE_ENABLED, kActing);
  const u16 right = Make(13, 50, 0, 50, 50, top, WSTYLE_ENABLED, kActing);
  // Class data: a picture with its pixels, alpha map and copy; a raw text; a slider's value
  // table; a plain block; an id-based text (the line number is not a block).
  BITMAP_INFO picture{};
  picture.format = 0xC6;
  picture.pixels = Block(200, MID_IMGRD);
  picture.copy = Block(200, MID_WIN);
  picture.alpha = Block(100, MID_WIN);
  MEMHANDLE bitmap = Block(sizeof picture, MID_BITMAP);
  Store(bitmap, picture);
  SetClassWord(top, 0, bitmap);
  TEXT_INFO text{};
  text.text = Block(12, MID_WIN);
  MEMHANDLE raw = Block(sizeof text, MID_TEXTINFO);
  Store(raw, text);
  SetClassWord(top, 1, raw);
  SLIDER_INFO slider{};
  slider.steps = 4;
  slider.table = Block(16, MID_WIN);
  MEMHANDLE bar = Block(sizeof slider, MID_SLIDERBAR);
  Store(bar, slider);
  SetClassWord(left, 0, bar);
  SetClassWord(left, 1, Block(30, MID_SLDARROW));
  TEXT_INFO by_id{};
  by_id.flags = 0x1000;
  by_id.text = 7;
  MEMHANDLE id_text = Block(sizeof by_id, MID_TEXTINFO);
  Store(id_text, by_id);
  SetClassWord(deep, 0, id_text);
  // Timers of every kind on the tree and one on a window outside it.
  const u16 outside = Make(20, 0, 0, 1, 1);
  for (u16 w : {top, left, deep, right, outside}) {
    WinSetTimer(1000, w, MSG_COMMAND, 1, 0);
    WinSetTimer(1000, w, 700, 2, 0);
  }
  WinSetTimer(1000, outside, MSG_HOVER, 0, 0);

  std::vector<std::string> freed;
  static std::vector<std::string>* order;
  order = &freed;
  Action() = [](u16 window, u16 message, u16, u32) {
    if (message != MSG_DESTROY) return;
    const u16 parent = WinGetParent(window);
    const std::string name = Wid(window);
    WinDefWindowProc(window, MSG_DESTROY, 0, 0);
    // Out of the parent's list before it was freed; freed before the parent.
    for (u16 n = 0; n < WinGetChildCount(parent); ++n)
      EXPECT_NE(WinGetChildSlot(parent, n), window) << name;
    order->push_back(name);
  };
  u16 handle = top;
  WinDestroyWindow(&handle);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(TakeTrace(),
            (std::vector<std::string>{"destroy 10", "destroy 11", "destroy 12", "destroy 13"}));
  EXPECT_EQ(freed, (std::vector<std::string>{"12", "11", "13", "10"}));
  for (u16 wid : {10, 11, 12, 13}) EXPECT_EQ(WinIsWindowIDInUse(wid), 0);
  EXPECT_EQ(WinGetChildSlot(WIN_ROOT, 0), 0);  // the root's slot is empty again
  // Only the outside window's timers are left, and no hover timer at all.
  EXPECT_EQ(WinCountTimers(WIN_ANY, WIN_ANY), 2);
  EXPECT_EQ(WinCountTimers(outside, WIN_ANY), 2);
  u16 rest = outside;
  WinDestroyWindow(&rest);
  EXPECT_EQ(WinCountTimers(WIN_ANY, WIN_ANY), 0);
  EXPECT_EQ(MemGetFreeMemory(), free_before);
}

TEST_F(WindowTest, ChildListsReuseEmptySlotsAndGrowOneAtATime) {
  const u16 parent = Make(10, 0, 0, 100, 100, WIN_ROOT, WSTYLE_ENABLED, kTraced, 2);
  const u16 a = Make(11, 0, 0, 1, 1, parent);
  const u16 b = Make(12, 0, 0, 1, 1, parent);
  const u16 c = Make(13, 0, 0, 1, 1, parent);  // grows the list to three slots
  EXPECT_EQ(WinGetChildCount(parent), 3);
  u16 gone = a;
  WinDestroyWindow(&gone);
  EXPECT_EQ(WinGetChildCount(parent), 3);  // never compacted
  const u16 d = Make(14, 0, 0, 1, 1, parent);
  EXPECT_EQ(WinGetChild(parent, 0), d);  // ahead of older siblings
  EXPECT_EQ(WinGetChild(parent, 1), b);
  EXPECT_EQ(WinGetChild(parent, 2), c);
  u16 count = 0, *first = nullptr;
  WinGetChildList(parent - 1, &count, &first);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(first[0], d);
  // A window without slots or class data gets a block of one slot when given a child.
  const u16 bare = Make(15, 0, 0, 1, 1, WIN_ROOT, WSTYLE_ENABLED, kTraced, 0);
  EXPECT_EQ(WinGetDataHandle(bare), 0);
  WinGetChildList(bare - 1, &count, &first);
  EXPECT_EQ(count, 0);
  const u16 e = Make(16, 0, 0, 1, 1, bare);
  EXPECT_EQ(WinGetChildCount(bare), 1);
  EXPECT_EQ(WinGetChild(bare, 0), e);
  u8 id = 0;
  MemGetMemoryID(WinGetDataHandle(bare), &id);
  EXPECT_EQ(id, MID_WIN);
  EXPECT_EQ(FatalText([bare] { WinGetChild(bare, 1); }), "Error bad_window_handle");
  u16 e_gone = e;
  WinDestroyWindow(&e_gone);
  EXPECT_EQ(FatalText([bare] { WinGetChild(bare, 0); }), "Error bad_window_handle");
}

// Painting a child makes a new sibling, which moves the parent's list block: the loop over
// the list goes on from the new block and leaves the new child for the next paint.
TEST_F(WindowTest, LoopsOverChildrenSurviveHandlersThatChangeTheList) {
  const u16 parent = Make(10, 0, 0, 100, 100, WIN_ROOT, WSTYLE_ENABLED, kTraced, 2);
  static u16 list_owner;
  static u16 made;
  list_owner = parent;
  made = 0;
  Make(11, 0, 0, 1, 1, parent, WSTYLE_ENABLED, kActing);
  Make(12, 0, 0, 1, 1, parent, WSTYLE_ENABLED, kActing);
  Action() = [](u16 window, u16 message, u16, u32) {
    if (message == MSG_PAINT) Trace().push_back("paint " + Wid(window));
    if (message == MSG_PAINT && WinGetWindowID(window) == 11 && !made) {
      u16 child = 0;
      WinCreateWindow(&child, 13, kActing, WSTYLE_ENABLED, 0, 0, 1, 1, list_owner, 0);
      made = child;
    }
    // A broadcast that destroys a later sibling: its slot is skipped once empty.
    if (message == MSG_COMMAND && WinGetWindowID(window) == 11 && WinIsWindowIDInUse(12)) {
      u16 sibling = WinGetWinHandleFromWindowID(12);
      WinDestroyWindow(&sibling);
    }
  };
  WinSendMessage(parent, MSG_PAINT, 0, 0);
  EXPECT_NE(made, 0);
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"paint 11", "paint 12"}));
  WinSendMessage(parent, MSG_PAINT, 0, 0);
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"paint 11", "paint 12", "paint 13"}));
  WinBroadcast(parent, MSG_COMMAND, 9, 0);
  EXPECT_EQ(TakeTrace(),
            (std::vector<std::string>{"command 9 to 11", "destroy 12", "command 9 to 13"}));
  EXPECT_EQ(WinBroadcastChecked(parent, MSG_COMMAND, 8, 0), 0);
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"command 8 to 11", "command 8 to 13"}));
}

TEST_F(WindowTest, StyleMessagesChangeTheWindowOrTheSubtreeAndKeepTheLayer) {
  const u16 top = Make(10, 0, 0, 10, 10);
  const u16 child = Make(11, 0, 0, 10, 10, top);
  const u16 grandchild = Make(12, 0, 0, 10, 10, child);
  WinSetLayer(top, 3);
  struct Case {
    u16 message, wparam;
    u32 top, child, grandchild;
  } cases[] = {
      {MSG_HIDE, 0, WSTYLE_ENABLED | WSTYLE_HIDDEN, WSTYLE_ENABLED, WSTYLE_ENABLED},
      {MSG_HIDE, 1, WSTYLE_ENABLED | WSTYLE_HIDDEN, WSTYLE_ENABLED | WSTYLE_HIDDEN,
       WSTYLE_ENABLED | WSTYLE_HIDDEN},
      {MSG_SHOW, 0, WSTYLE_ENABLED, WSTYLE_ENABLED | WSTYLE_HIDDEN, WSTYLE_ENABLED | WSTYLE_HIDDEN},
      {MSG_SHOW, 1, WSTYLE_ENABLED, WSTYLE_ENABLED, WSTYLE_ENABLED},
      {MSG_DISABLE, 1, 0, 0, 0},
      {MSG_ENABLE, 0, WSTYLE_ENABLED, 0, 0},
      {MSG_ENABLE, 1, WSTYLE_ENABLED, WSTYLE_ENABLED, WSTYLE_ENABLED},
      {MSG_SELECT, 1, WSTYLE_ENABLED | WSTYLE_SELECTED, WSTYLE_ENABLED | WSTYLE_SELECTED,
       WSTYLE_ENABLED | WSTYLE_SELECTED},
      {MSG_DESELECT, 0, WSTYLE_ENABLED, WSTYLE_ENABLED | WSTYLE_SELECTED,
       WSTYLE_ENABLED | WSTYLE_SELECTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message << " " << c.wparam);
    EXPECT_EQ(WinSendMessage(top, c.message, c.wparam, 0), 1);
    EXPECT_EQ(WinGetStyle(top), c.top);
    EXPECT_EQ(WinGetStyle(child), c.child);
    EXPECT_EQ(WinGetStyle(grandchild), c.grandchild);
    EXPECT_EQ(WinGetLayer(top), 3);
  }
  EXPECT_EQ(WinTestStyle(top, WSTYLE_LAYER_MASK), 0);
  EXPECT_EQ(WinTestStyle(top, WSTYLE_ENABLED | WSTYLE_HIDDEN), 1);
  EXPECT_EQ(WinTestStyleByID(12, WSTYLE_SELECTED), 1);
  EXPECT_EQ(WinIsShownByID(12), 1);
  WinSetLayer(top, 6);  // modulo 4
  EXPECT_EQ(WinGetLayer(top), 2);
  // A new window starts on layer 0 whatever its style asks.
  EXPECT_EQ(WinGetLayer(Make(13, 0, 0, 1, 1, WIN_ROOT, 0xC0000002u)), 0);

  // Painting: a hidden window paints nothing; a hidden child is left out.
  WinSendMessage(child, MSG_HIDE, 0, 0);
  Action() = [](u16 window, u16 message, u16, u32) {
    if (message == MSG_PAINT) Trace().push_back("paint " + Wid(window));
  };
  WinRegisterClass(kTraced, 0, ActingProc);
  WinSendMessage(top, MSG_PAINT, 0, 0);
  EXPECT_EQ(TakeTrace(), std::vector<std::string>{"paint 10"});
  WinSendMessage(child, MSG_SHOW, 0, 0);
  WinSendMessage(top, MSG_PAINT, 0, 0);
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"paint 10", "paint 11", "paint 12"}));
}

TEST_F(WindowTest, AKeyTravelsUpUntilAClassConsumesItAndTheRootDropsIt) {
  const u16 eater = Make(10, 0, 0, 10, 10, WIN_ROOT, WSTYLE_ENABLED, kKeyEater);
  const u16 middle = Make(11, 0, 0, 10, 10, eater);
  const u16 deep = Make(12, 0, 0, 10, 10, middle);
  const u16 plain = Make(13, 0, 0, 10, 10);
  EXPECT_EQ(WinSendMessage(deep, MSG_KEY, 'a', 0), 0);
  EXPECT_EQ(TakeTrace(),
            (std::vector<std::string>{"key 97 to 12", "key 97 to 11", "key 97 to 10"}));
  EXPECT_EQ(WinSendMessage(plain, MSG_KEY, 27, 0), 0);
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"key 27 to 13", "key 27 to 1"}));
  EXPECT_EQ(WinSendMessage(WIN_ROOT, MSG_KEY, 13, 0), 0);
  EXPECT_EQ(TakeTrace(), std::vector<std::string>{"key 13 to 1"});
  // A window outside the tree drops it too.
  const u16 loose = Make(14, 0, 0, 10, 10, 0);
  EXPECT_EQ(WinSendMessage(loose, MSG_KEY, 8, 0), 0);
  EXPECT_EQ(TakeTrace(), std::vector<std::string>{"key 8 to 14"});
}

TEST_F(WindowTest, PointsKeepNegativeCoordinates) {
  const struct {
    i16 x, y;
    u32 packed;
  } cases[] = {{0, 0, 0},
               {5, 7, 0x00070005u},
               {-5, 7, 0x0007FFFBu},
               {-1, -1, 0xFFFFFFFFu},
               {639, -32768, 0x8000027Fu},
               {-32768, 32767, 0x7FFF8000u}};
  for (const auto& c : cases) {
    EXPECT_EQ(WinPackPoint(c.x, c.y), c.packed);
    EXPECT_EQ(WinPointX(c.packed), c.x);
    EXPECT_EQ(WinPointY(c.packed), c.y);
  }
  const u16 window = Make(10, 0, 0, 20, 20);
  WinSendMessage(window, MSG_MOVE, 0, WinPackPoint(-15, -3));
  WIN_POINT p;
  WinGetPosition(window, &p);
  EXPECT_EQ(p.x, -15);
  EXPECT_EQ(p.y, -3);
  u16 hit = 0;
  EXPECT_EQ(WinHitTest(WIN_ROOT, &hit, WinPackPoint(-1, 2)), 1);
  EXPECT_EQ(hit, window);
  EXPECT_EQ(WinHitTest(WIN_ROOT, &hit, WinPackPoint(5, 2)), 0);
  EXPECT_EQ(hit, WIN_ROOT);
  const i16 rect[4] = {-10, -10, 0, 0};
  EXPECT_EQ(WinPointInRect(WinPackPoint(-10, 0), rect), 1);
  EXPECT_EQ(WinPointInRect(WinPackPoint(1, 0), rect), 0);
}

TEST_F(WindowTest, FieldsBoundsAndOverlaps) {
  const u16 a = Make(10, 0, 0, 10, 10);
  const u16 b = Make(11, 10, 0, 10, 10);  // touches a
  const u16 c = Make(12, 9, 9, 5, 5);     // overlaps both
  i16 bounds[4];
  EXPECT_EQ(WinGetBoundsFromWindowID(10, bounds), 0);
  EXPECT_EQ(std::vector<i16>(bounds, bounds + 4), (std::vector<i16>{0, 0, 10, 10}));
  EXPECT_EQ(WinRectsOverlap(a, b, 0), 0);
  EXPECT_EQ(WinRectsOverlap(a, c, 0), 1);
  EXPECT_EQ(WinRectsOverlap(c, b, 0), 1);
  WinSendMessage(c, MSG_HIDE, 0, 0);
  EXPECT_EQ(WinRectsOverlap(a, c, 1), 0);
  EXPECT_EQ(WinRectsOverlap(a, c, 0), 1);
  i16 x, y;
  u16 w, h;
  EXPECT_EQ(WinGetRectFromWindowID(12, &x, &y, &w, &h), 0);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(w, 5);
  WinSetSize(c, 7, 8);
  WIN_POINT moved{-4, 6};
  WinSetPosition(c, &moved);
  WinGetRect(c, &x, &y, &w, &h);
  EXPECT_EQ(std::vector<i32>({x, y, w, h}), (std::vector<i32>{-4, 6, 7, 8}));
  EXPECT_EQ(WinGetParent(c), WIN_ROOT);
  EXPECT_EQ(WinGetClassID(c), kTraced);
  EXPECT_EQ(WinGetWindowProcedure(c), &TracedProc);
  EXPECT_EQ(WinGetClassProcedure(CLS_BITMAP), &WinBitmapProc);
  EXPECT_EQ(WinGetClassDataSizeByIndex(c - 1), 0);
  EXPECT_EQ(WinGetHandleFromIndex(499), 500);
  EXPECT_EQ(WinGetHandleFromIndex(500), 0);
  EXPECT_EQ(WinGetClassIndexFromID(25), 24);
  // The built-in classes and their data bytes; the gaps stay empty.
  const u16 built_in[][2] = {{1, 0},  {2, 4},  {4, 2},  {5, 4},  {6, 4},  {11, 4}, {12, 2},
                             {13, 2}, {19, 4}, {14, 2}, {15, 2}, {16, 0}, {17, 4}, {18, 2},
                             {20, 2}, {22, 0}, {23, 4}, {24, 2}, {25, 4}};
  WinRegisterBuiltInClasses();
  for (const auto& entry : built_in) {
    EXPECT_EQ(WinGetClass(entry[0])->id, entry[0]);
    EXPECT_EQ(WinGetClass(entry[0])->data_bytes, entry[1]);
    EXPECT_NE(WinGetClass(entry[0])->procedure, nullptr);
  }
  for (u16 gap : {3, 7, 8, 9, 10, 21, 26, 100}) EXPECT_EQ(WinGetClass(gap)->id, 0);
}
}  // namespace
}  // namespace toolkit_test
