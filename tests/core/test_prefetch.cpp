// The prefetch list: priorities, the start call, serving order and the deadline cut, waiting,
// removing, the stepped reads and the whole-file loader under the virtual clock.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/prefetch.h"
#include "platform/clock.h"
#include "support.h"

namespace {
// Runs the prefetch list against a clock that stands still, so the time left before a deadline is
// an exact number of ticks. Items added with Record log their calls in the shared list, from which
// StepsTaken picks the order of serving; whole-file loads report through Done into a second list.
// The fixture clears both lists and sets the clock before PreInit, and calls PreShutdown before
// the base fixture is torn down. A load moves on by one stage or read step per PreService call, so
// the tests can stop it between stages.
const u32 TICKS_PER_MS = 1193;  // whole ticks of a millisecond, close enough for margins
// A heap that refuses every allocation and still releases what the runtime heap gave.
const MEM_HEAP refusing = {[](size_t) -> void* { return nullptr; },
                           [](void*, size_t) -> void* { return nullptr; },
                           [](void* block) { std::free(block); }};

// What arg holds depends on op: the handle of the start block for a start, the deadline in ticks
// for a step, and 0 for a cancel.
struct Call {
  u16 op;
  u32 arg;
  u16 slot;
};
std::vector<Call> calls;
u16 finish_after_steps = 0;  // 0: the recording item never finishes

u16 Record(u16 op, u32 arg, u16 slot) {
  calls.push_back({op, arg, slot});
  if (op == PRE_OP_STEP && finish_after_steps) {
    u32 steps = 0;
    // The current call is already in the list and counts too, so with finish_after_steps at 3 the
    // third step of a slot marks it finished. Steps of other slots are left out.
    for (const Call& c : calls) steps += c.op == PRE_OP_STEP && c.slot == slot;
    if (steps == finish_after_steps) PreSetItemState(slot, PRE_FINISHED);
  }
  return 0;
}

std::vector<u16> StepsTaken() {
  std::vector<u16> slots;
  for (const Call& c : calls)
    if (c.op == PRE_OP_STEP) slots.push_back(c.slot);
  return slots;
}

struct Completion {
  u16 code;
  std::string data;  // the block handed over on PRE_LOAD_DONE
};
std::vector<Completion> completions;

// On PRE_LOAD_DONE the block belongs to this callback, which copies the bytes and frees it. With
// the other codes there must be no block left to free, so a load that had one must have released
// it beforehand.
void Done(PRE_FILE_REQUEST* request, u16 code) {
  Completion c{code, ""};
  if (code == PRE_LOAD_DONE) {
    void* pointer = nullptr;
    EXPECT_EQ(MemGetPointerFromID(request->block, &pointer), 0);
    c.data.assign(static_cast<const char*>(pointer), request->total);
    MemFreeMemory(&request->block);
  } else {
    EXPECT_EQ(request->block, 0);
  }
  completions.push_back(c);
}

class PrefetchTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    calls.clear();
    completions.clear();
    finish_after_steps = 0;
    PltClockSetVirtual(5000, 0);  // time moves only when a test moves it
    PreInit();
  }
  void TearDown() override {
    PreShutdown();
    StartupTest::TearDown();
  }
  u16 Add(u8 priority, const char* name = "ITEM") {
    u16 id = 0;
    EXPECT_EQ(PreAddItem(name, 'D', priority, Record, &id), 0);
    return id;
  }
  static u8 Priority(u16 id) { return PreGetSlot(id)->priority; }
  static void Service(u32 ticks_left) { PreService(TimGetTicks() + ticks_left); }
  // Gives open handles and streams as text. "0/0" shows that a load has closed its file, however
  // it ended.
  std::string OpenCounts() {
    i16 handles, streams;
    FilGetOpenCounts(&handles, &streams);
    return std::to_string(handles) + "/" + std::to_string(streams);
  }
  // The pattern repeats after 251 bytes, which fits neither the 16-byte nor the 256-byte reads, so
  // a piece read from the wrong place shows. Offset 0 holds 0, while offset 256 holds 256 * 7 %
  // 251 = 35.
  static std::string Pattern(u32 size) {
    std::string bytes;
    for (u32 i = 0; i < size; ++i) bytes += static_cast<char>(i * 7 % 251);
    return bytes;
  }
};

// A request of 255 means one above the highest active item, and 254 one below the lowest. With 5
// and 9 active, 254 gives 4; with 0 and 7 active it stays at 0; with 253 active, 255 stays at 253.
// Finished items do not count: 9 active and 200 finished give 10. Other requests are taken as they
// stand.
TEST_F(PrefetchTest, PrioritiesArePlacedAmongTheActiveItems) {
  struct Case {
    std::vector<u8> active;
    std::vector<u8> finished;
    u8 requested;
    u8 placed;
  } cases[] = {
      {{}, {}, 255, 0},      {{0}, {}, 255, 1},    {{0, 1}, {}, 255, 2}, {{253}, {}, 255, 253},
      {{5, 9}, {}, 254, 4},  {{}, {}, 254, 0},     {{0, 7}, {}, 254, 0}, {{9}, {5}, 254, 8},
      {{9}, {200}, 255, 10}, {{5, 9}, {}, 17, 17}, {{}, {}, 253, 253},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "requested " << int(c.requested) << " placed " << int(c.placed));
    // Empties the list, so the items of the previous case do not take part in the placing.
    PreResetModule();
    PreInit();
    for (u8 p : c.active) Add(p);
    for (u8 p : c.finished) PreSetItemState(Add(p), PRE_FINISHED);
    EXPECT_EQ(Priority(Add(c.requested)), c.placed);
  }
}

TEST_F(PrefetchTest, TheHighestPriorityAndThenTheLaterSlotIsServed) {
  u16 first = Add(255), second = Add(255), third = Add(255);
  EXPECT_EQ(PreGetItemCount(), 3);
  EXPECT_EQ(Priority(first), 0);
  EXPECT_EQ(Priority(second), 1);
  EXPECT_EQ(Priority(third), 2);
  Service(20 * TICKS_PER_MS);
  PreSetItemState(third, PRE_FINISHED);
  Service(20 * TICKS_PER_MS);
  PreRemoveItem(third);
  u16 equal = Add(1);  // in the freed third slot, equal to the second
  Service(20 * TICKS_PER_MS);
  PreSetItemState(equal, PRE_FINISHED);
  PreSetItemState(second, PRE_FINISHED);
  PreSetItemState(first, PRE_FINISHED);
  Service(20 * TICKS_PER_MS);  // none active: no step
  // The new item reuses slot 3, so third and equal are the same number. Its last step shows the
  // later slot winning at equal priority 1, and the fourth Service adds nothing because no item is
  // active.
  EXPECT_EQ(StepsTaken(), (std::vector<u16>{third, second, equal}));
}

// Runs inside PreAddItem. The start block is reached through a memory handle in arg, and the slot
// id must already be readable through its pointer when this call is made.
u16 CheckStart(u16 op, u32 arg, u16 slot) {
  PRE_START_BLOCK start;
  EXPECT_EQ(op, PRE_OP_START);
  EXPECT_TRUE(PreReadStartBlock(arg, &start));
  EXPECT_STREQ(start.name, "C:\\PHOTO.JPG");
  EXPECT_EQ(*start.slot_id, slot);
  u8 id = 0;
  MemGetMemoryID(static_cast<MEMHANDLE>(arg), &id);
  EXPECT_EQ(id, MID_PREF);
  calls.push_back({op, arg, slot});
  return 0;
}

TEST_F(PrefetchTest, TheStartCallGetsTheNameAndTheSlotId) {
  u16 id = 0;
  ASSERT_EQ(PreAddItem("C:\\PHOTO.JPG", 'D', 255, CheckStart, &id), 0);
  EXPECT_EQ(id, 1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_STREQ(PreGetSlot(id)->name, "C:\\PHOTO.JPG");
  EXPECT_EQ(PreGetSlot(id)->type, 'D');

  // A full list calls nothing and leaves the caller's id alone.
  for (int i = 0; i < 3; ++i) Add(3);
  calls.clear();
  u16 untouched = 77;
  EXPECT_EQ(PreAddItem("MORE", 'D', 255, Record, &untouched), EC_PREFETCH_FULL);
  PRE_FILE_REQUEST request{};
  request.slot_id = 78;
  EXPECT_EQ(PreAddWholeFile("MORE", &request), EC_PREFETCH_FULL);
  EXPECT_EQ(untouched, 77);
  EXPECT_EQ(request.slot_id, 78);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(PreGetItemCount(), 4);
}

TEST_F(PrefetchTest, NamesLongerThanTheSlotAreFatal) {
  // The slot keeps room for the terminating NUL, so the longest name is one character shorter than
  // PRE_NAME_SIZE. The fatal case must not leave an item behind, hence the count of 1.
  const std::string longest(PRE_NAME_SIZE - 1, 'N');
  Add(255, longest.c_str());
  EXPECT_EQ(PreGetSlot(1)->name, longest);
  std::string text = FatalText([&] { Add(255, (longest + "X").c_str()); });
  EXPECT_EQ(text.rfind("Prefetch file name too long (at most 127 characters): NNN", 0), 0u);
  EXPECT_EQ(PreGetItemCount(), 1);
}

// The limit lies between 4772 ticks, which is 4 * 1193, and 4773. Zero and negative values stand
// for a deadline that is now or already past, and give no step.
TEST_F(PrefetchTest, AStepNeedsFourMillisecondsBeforeTheDeadline) {
  Add(255);
  struct Case {
    i64 ticks_left;
    bool step;
  } cases[] = {
      // -40000000: held in 16 bits, this time left would wrap to a positive one.
      {4772, false}, {4773, true},       {11930465, true},     {0, false},
      {-1, false},   {-40000000, false}, {-2147483647, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks_left);
    calls.clear();
    // The sum is cut to 32 bits, as the tick counter is. Time left must therefore be taken as a
    // signed difference: with -1 the deadline is one tick before now, not far in the future.
    PreService(static_cast<u32>(TimGetTicks() + c.ticks_left));
    EXPECT_EQ(StepsTaken().size(), c.step ? 1u : 0u);
  }
  calls.clear();
  u32 deadline = TimGetTicks() + 5000;
  PreService(deadline);
  ASSERT_EQ(calls.size(), 1u);
  // The step is handed the deadline itself, not the time left, so that it can measure again while
  // it works.
  EXPECT_EQ(calls[0].arg, deadline);
}

TEST_F(PrefetchTest, WaitingFinishesHigherItemsFirstAndAlwaysReturns) {
  finish_after_steps = 3;
  u16 awaited = Add(255), higher = Add(255);
  // The awaited item has priority 0 and the other 1, so the other takes its three steps first. The
  // clock does not move, so the wait has to end through the item's state and not through time.
  PreWaitForItem(awaited);
  EXPECT_EQ(StepsTaken(), (std::vector<u16>{higher, higher, higher, awaited, awaited, awaited}));
  for (const Call& c : calls) {
    if (c.op == PRE_OP_STEP) {
      EXPECT_EQ(c.arg, TimGetTicks() + 11930465u);
    }
  }
  calls.clear();
  PreWaitForItem(awaited);  // finished
  PreWaitForItem(0);
  PreWaitForItem(5);
  EXPECT_TRUE(calls.empty());
}

TEST_F(PrefetchTest, RemovingCancelsOnlyAnActiveItem) {
  u16 active = Add(255), finished = Add(255);
  PreSetItemState(finished, PRE_FINISHED);
  calls.clear();
  PreRemoveItem(finished);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(PreGetItemState(finished), PRE_FREE);
  // 0, 5 and 65535 name no slot, and slot 2 was freed just above. None of them may lower the count
  // or cause a call.
  for (u16 ignored : {0, 5, 65535, 2}) PreRemoveItem(ignored);
  EXPECT_EQ(PreGetItemCount(), 1);
  PreRemoveItem(active);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].op, PRE_OP_CANCEL);
  EXPECT_EQ(calls[0].arg, 0u);
  EXPECT_EQ(calls[0].slot, active);
  EXPECT_EQ(PreGetItemCount(), 0);
  EXPECT_EQ(PreGetItemState(active), PRE_FREE);
  PreSetItemState(9, 1);
  EXPECT_EQ(PreGetItemState(9), 0);
}

// Below offset 256 a 16-byte read is made even when time is short, so 250 becomes 266. With 4176
// ticks or more, 256-byte reads follow, stopping one read short of the next multiple of 8192: 8192
// - 256 = 7936, and from 8192 on 16384 - 256 = 16128. Passing such a point takes 12527 ticks. The
// last read is cut to the total, as from 19990 to 20000.
TEST_F(PrefetchTest, ReadStepsTakeWhatTheTimeLeftAllows) {
  const std::string bytes = Pattern(20000);
  WriteFile("CLIP.S16", bytes);
  struct Case {
    u32 before;
    u32 ticks_left;
    u32 after;
  } cases[] = {
      {0, 3 * TICKS_PER_MS, 16},  // the first small read whatever the time
      {16, 3 * TICKS_PER_MS, 32},
      {0, 4175, 16},    // no more than 3.5 ms left
      {0, 4176, 7936},  // then 256-byte reads up to the next 8192-byte stretch
      {240, 3 * TICKS_PER_MS, 256},
      {250, 3 * TICKS_PER_MS, 266},
      {7936, 12526, 7936},  // a new stretch needs 10.5 ms
      {7936, 12527, 20000},
      {8192, 4176, 16128},
      {16128, 12526, 16128},
      {16128, 12527, 20000},
      {19990, 3 * TICKS_PER_MS, 19990},  // past the first 256 bytes nothing below 3.5 ms
      {19990, 4176, 20000},
  };
  char name[] = "CLIP.S16";
  i16 file = 0;
  ASSERT_EQ(FilOpen(&file, name, FIL_READ), 0);
  PRE_READ_STATE state{0, 20000, 0};
  void* pointer = nullptr;
  ASSERT_EQ(MemAllocateMemory(20000, &state.block, &pointer, MID_SWING, 0), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " with " << c.ticks_left << " ticks");
    // Clears what earlier cases read; otherwise the comparison below could pass on old bytes.
    std::memset(pointer, 0, 20000);
    state.read = c.before;
    // The file position and state.read are separate, so both are set to the same offset before the
    // step.
    FilSeek(file, static_cast<i32>(c.before), 0);
    EXPECT_EQ(PreReadStep(file, &state, TimGetTicks() + c.ticks_left), 0);
    EXPECT_EQ(state.read, c.after);
    EXPECT_EQ(std::string(static_cast<const char*>(pointer) + c.before, c.after - c.before),
              bytes.substr(c.before, c.after - c.before));
  }

  // A file shorter than the total: the short read ends the step, the next one reports it.
  std::filesystem::resize_file(root_ + "/CLIP.S16", 500);
  FilSeek(file, 0, 0);
  state.read = 0;
  EXPECT_EQ(PreReadStep(file, &state, TimGetTicks() + 20 * TICKS_PER_MS), 0);
  EXPECT_EQ(state.read, 500u);
  EXPECT_EQ(PreReadStep(file, &state, TimGetTicks() + 20 * TICKS_PER_MS), EC_DECRUSHER);
  EXPECT_EQ(state.read, 500u);
  FilClose(file);
  MemFreeMemory(&state.block);
}

u16 ReadFromNoFile(u16 op, u32 deadline, u16) {
  if (op != PRE_OP_STEP) return 0;
  PRE_READ_STATE state{0, 100, 0};
  void* pointer = nullptr;
  MemAllocateMemory(100, &state.block, &pointer, MID_SWING, 0);
  PreReadStep(999, &state, deadline);  // no such file handle
  return 0;
}

// The failing step passes PreReadStep only a file, a state and a deadline. The name in the message
// therefore has to come from the item being serviced, which is why the read is made from within a
// step call.
TEST_F(PrefetchTest, AFailingReadIsFatalWithTheItemsName) {
  u16 id = 0;
  PreAddItem("C:\\SWINGS\\CLIP.S16", 'D', 255, ReadFromNoFile, &id);
  EXPECT_EQ(FatalText([] { Service(20 * TICKS_PER_MS); }),
            "Error reading file (C:\\SWINGS\\CLIP.S16)");
}

// The first three calls open, measure and allocate, one stage each. 8 ms are 9544 ticks, enough to
// read up to 7936 but not to pass 8192, so the fifth call reads nothing. 11 ms are 13123 ticks,
// above the 12527 needed, and the rest is read.
TEST_F(PrefetchTest, AWholeFileLoadStepsThroughItsStages) {
  const std::string bytes = Pattern(20000);
  WriteFile("SHADE.SHD", bytes);
  PRE_FILE_REQUEST request{};
  request.done = Done;
  request.block = 99;  // not the caller's to set
  ASSERT_EQ(PreAddWholeFile("SHADE.SHD", &request), 0);
  EXPECT_EQ(request.slot_id, 1);
  EXPECT_EQ(request.block, 0);
  EXPECT_EQ(PreGetSlot(1)->priority, 0);
  EXPECT_EQ(PreGetSlot(1)->type, 'D');
  struct Step {
    u32 ms_left;
    bool open;
    u32 total;
    bool block;
    u32 read;
  } steps[] = {
      {8, true, 0, false, 0},       {8, true, 20000, false, 0},   {8, true, 20000, true, 0},
      {8, true, 20000, true, 7936}, {8, true, 20000, true, 7936}, {11, true, 20000, true, 20000},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(&s - steps);
    Service(s.ms_left * TICKS_PER_MS);
    EXPECT_EQ(request.file != 0, s.open);
    EXPECT_EQ(request.total, s.total);
    EXPECT_EQ(request.block != 0, s.block);
    EXPECT_EQ(request.read, s.read);
    EXPECT_EQ(PreGetItemState(1), PRE_ACTIVE);
  }
  EXPECT_TRUE(completions.empty());
  // Completion takes a call of its own after the last byte. It closes the file, hands over the
  // block and frees the slot.
  Service(8 * TICKS_PER_MS);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0].code, PRE_LOAD_DONE);
  EXPECT_EQ(completions[0].data, bytes);
  EXPECT_EQ(request.block, 0);
  EXPECT_EQ(request.file, 0);
  EXPECT_EQ(PreGetItemState(1), PRE_FREE);
  EXPECT_EQ(PreGetItemCount(), 0);
  EXPECT_EQ(OpenCounts(), "0/0");
}

TEST_F(PrefetchTest, AWholeFileLoadEndsOnceWithItsCode) {
  struct Case {
    const char* what;
    u16 code;
    u32 steps;  // 0: waited for
  } cases[] = {
      {"missing", PRE_LOAD_OPEN_FAILED, 1},    {"empty", PRE_LOAD_NO_LENGTH, 2},
      {"seek fails", PRE_LOAD_SEEK_FAILED, 3}, {"no memory", PRE_LOAD_NO_MEMORY, 3},
      {"cancelled", PRE_LOAD_CANCELLED, 4},    {"shorter than measured", PRE_LOAD_SHORT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    completions.clear();
    std::string what = c.what;
    std::filesystem::remove(root_ + "/FILE.BIN");
    if (what != "missing") WriteFile("FILE.BIN", what == "empty" ? "" : Pattern(3000));
    PRE_FILE_REQUEST request{};
    request.done = Done;
    ASSERT_EQ(PreAddWholeFile("FILE.BIN", &request), 0);
    // Read as a signed 32-bit number this offset is negative. It can be set after the add because
    // the list works on the caller's request, which must therefore stay alive until the load ends.
    if (what == "seek fails") request.start_offset = 0x80000000u;
    // With steps at 0 the loop is left by the break in its body, not by its condition.
    for (u32 step = 1; step <= c.steps || c.steps == 0; ++step) {
      // The heap is swapped just before the third call, the one that allocates. Any earlier, the
      // add itself would already run on the refusing heap.
      if (what == "no memory" && step == 3) MemSetHeap(&refusing);
      if (what == "cancelled" && step == 4) {
        // Three stages are done by now, so a file is open and a block allocated. Removing the item
        // must release both, which Done and the open counts check.
        PreRemoveItem(request.slot_id);
        break;
      }
      if (c.steps == 0) {
        Service(8 * TICKS_PER_MS);  // open
        Service(8 * TICKS_PER_MS);  // measure
        // The total was measured as 3000 bytes. Cutting the file to 1000 now makes the later reads
        // run out before the total is reached.
        std::filesystem::resize_file(root_ + "/FILE.BIN", 1000);
        PreWaitForItem(request.slot_id);
        break;
      }
      // Checked before each call, so the completion can come with step number c.steps and no
      // sooner.
      EXPECT_TRUE(completions.empty());
      Service(8 * TICKS_PER_MS);
    }
    // The normal heap is put back before the assertion, which would leave the test at once on
    // failure and pass the refusing heap on.
    MemSetHeap(nullptr);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].code, c.code);
    EXPECT_EQ(request.file, 0);
    EXPECT_EQ(PreGetItemCount(), 0);
    EXPECT_EQ(OpenCounts(), "0/0");
    // One more call shows that an ended load does not report a second time.
    Service(8 * TICKS_PER_MS);
    EXPECT_EQ(completions.size(), 1u);
  }
}

TEST_F(PrefetchTest, TheStartBlockLivesFromInitToShutdown) {
  Add(255);
  EXPECT_NE(calls[0].arg, 0u);
  // TearDown shuts the list down again, so a second shutdown without a PreInit in between has to
  // be harmless.
  PreShutdown();
  PreRemoveItem(1);  // items are not cancelled at shutdown, but may still be removed
  calls.clear();
  Add(255);
  EXPECT_EQ(calls[0].arg, 0u);
  PRE_START_BLOCK start;
  EXPECT_FALSE(PreReadStartBlock(0, &start));
}

TEST_F(PrefetchTest, AFailedStartBlockIsFatal) {
  // The start block from SetUp is released first, so that PreInit has to allocate a new one and
  // meets the refusing heap.
  PreShutdown();
  MemSetHeap(&refusing);
  std::string text = FatalText([] { PreInit(); });
  MemSetHeap(nullptr);
  EXPECT_EQ(text, "Failed to allocate prefetch info block\r\n");
}
}  // namespace
