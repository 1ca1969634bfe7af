// Blocks by handle, guard words, lock/resize/disable rules, the budget from physical
// memory, and the report.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/system.h"
#include "core/error.h"
#include "core/memory.h"
#include "platform/sysinfo.h"
#include "support.h"

namespace {
// The limits are 8.5 MB and 16.5 MB. With the 32 MB of physical memory set up below, MemInit picks
// the upper one, so tests that read the free memory start from kMaximum.
const i32 kMinimum = 8912896;  // what the game main asks for
const u32 kMaximum = 17301504;
const u32 kMB = 1048576;

// Starts each test with loaded warnings and an empty block table under a known budget. Fatal
// errors end the program, so tests pass such calls to Fatal, which catches the exit and gives back
// the message. After ErrSetShutdownGuard the same errors come back as return codes and can be
// checked directly.
class MemoryTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // The warnings file has to exist before ErrLoadWarnings reads it. The physical memory has to
    // be set before MemInit, which derives the budget from it.
    WriteWarnings();
    ASSERT_EQ(ErrLoadWarnings(), 0);
    PltSetPhysicalMemory(32 * kMB);
    ASSERT_EQ(MemInit(kMinimum, kMaximum), 0);
  }

  // The handle passed in must hold 0, as allocating into a handle in use is fatal. The check is an
  // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  MEMHANDLE Allocate(u32 size, u8 id = MID_DATA, u8 flags = 0) {
    MEMHANDLE handle = 0;
    void* pointer = nullptr;
    EXPECT_EQ(MemAllocateMemory(size, &handle, &pointer, id, flags), 0);
    return handle;
  }

  // Looks the block up again on each call, which also checks its guard words. Tests that resize a
  // block call it again afterwards, since the data may have moved.
  u8* Data(MEMHANDLE handle) {
    void* pointer = nullptr;
    EXPECT_EQ(MemGetPointerFromID(handle, &pointer), 0);
    return static_cast<u8*>(pointer);
  }

  // Runs f expecting a fatal error; the kept message. The error and shutdown state are
  // then reset, so that the next fatal error ends the program again.
  template <class F>
  std::string Fatal(F f) {
    // Capturing keeps what the fatal path prints out of the test log. The message is taken from
    // the error module instead, and before that module is reset.
    testing::internal::CaptureStdout();
    int code = ExpectExit(f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    std::string text = ErrGetKeptText();
    ErrResetModule();
    SysResetModule();
    return text;
  }
};

TEST_F(MemoryTest, HandlesStartAt21AndTheLowestFreeOneIsReused) {
  MEMHANDLE a = Allocate(10), b = Allocate(10);
  EXPECT_EQ(a, 21);
  EXPECT_EQ(b, 22);
  MemFreeMemory(&a);
  EXPECT_EQ(a, 0);
  // Handle 22 is still in use, so 21 comes from the freed record and not from an emptied table.
  EXPECT_EQ(Allocate(10), 21);
  MemFreeMemory(&a);  // a holds 0: nothing happens
  // The block now at 21 belongs to the second owner. Its size is still readable because the first
  // free set a to 0, so freeing a again could not reach it.
  EXPECT_EQ(MemGetSizeofMemoryBlock(21), 10u);
}

TEST_F(MemoryTest, NewBlocksAreZeroFilledAndSized) {
  MEMHANDLE handle = 0;
  void* pointer = nullptr;
  ASSERT_EQ(MemAllocateMemory(1000, &handle, &pointer, MID_BITMAP, 0), 0);
  EXPECT_EQ(pointer, Data(handle));
  const u8* p = static_cast<u8*>(pointer);
  EXPECT_TRUE(std::all_of(p, p + 1000, [](u8 byte) { return byte == 0; }));
  EXPECT_EQ(MemGetSizeofMemoryBlock(handle), 1000u);
  u8 id = 0;
  EXPECT_EQ(MemGetMemoryID(handle, &id), 0);
  EXPECT_EQ(id, MID_BITMAP);
  EXPECT_EQ(MemIsMemoryLocked(handle), 0);
  EXPECT_EQ(MemIsMemoryLocked(Allocate(4, MID_DATA, MEM_LOCKED)), 1);
}

TEST_F(MemoryTest, ZeroSizeAndAFullTableAreReturnedErrors) {
  MEMHANDLE handle = 0;
  // Starts as a non-null value, so the check below shows that the failed call itself clears the
  // output.
  void* pointer = &handle;
  EXPECT_EQ(MemAllocateMemory(0, &handle, &pointer, MID_DATA, 0), EC_ZERO_SIZE);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(pointer, nullptr);
  // The table has 2000 records, handles 21 to 2020. The first one here is 21, so the refused
  // zero-size call above took no record.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(Allocate(1), 21 + i);
  EXPECT_EQ(MemAllocateMemory(1, &handle, &pointer, MID_DATA, 0), EC_TOO_MANY_BLOCKS);
  EXPECT_EQ(handle, 0);
}

TEST_F(MemoryTest, DamagedGuardWordsAreFatalAtTheNextLookUp) {
  // The data of a 10-byte block is at offsets 0 to 9, with a two-byte guard word on either side.
  // Flipping one bit in each of the four guard bytes in turn shows that both words are compared in
  // full.
  for (int offset : {-2, -1, 10, 11}) {
    SCOPED_TRACE(offset);
    MEMHANDLE handle = Allocate(10);
    Data(handle)[offset] ^= 0x01;
    void* pointer = nullptr;
    EXPECT_EQ(Fatal([&] { MemGetPointerFromID(handle, &pointer); }), "A memory block is corrupted");
    // Fatal resets the error and system state but not the memory module, so the damaged block is
    // dropped here before the next offset is tried.
    MemResetModule();
    MemInit(kMinimum, kMaximum);
  }
}

TEST_F(MemoryTest, FreeingAnOverrunBlockIsFatalInTestBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "guards are checked at free only in builds with assertions";
#endif
  MEMHANDLE handle = Allocate(10);
  Data(handle)[10] = 0;
  EXPECT_EQ(Fatal([&] { MemFreeMemory(&handle); }), "A memory block is corrupted");
}

TEST_F(MemoryTest, LookUpsOfHandlesThatNameNoBlockAreFatal) {
  MEMHANDLE freed = Allocate(10);
  MEMHANDLE stale = freed;
  MemFreeMemory(&freed);
  // In order: the null handle, the one just below the first valid handle, the one just past the
  // last, and a handle in range whose record has been freed.
  for (MEMHANDLE handle : {MEMHANDLE(0), MEMHANDLE(20), MEMHANDLE(2021), stale}) {
    SCOPED_TRACE(handle);
    void* pointer = nullptr;
    EXPECT_EQ(Fatal([&] { MemGetPointerFromID(handle, &pointer); }), "Invalid memory handle");
    EXPECT_EQ(Fatal([&] { MemGetSizeofMemoryBlock(handle); }), "Invalid memory handle");
  }
  // Freeing is more lenient than looking up: 0 or an unused record is ignored, but a handle beyond
  // the table is still fatal.
  EXPECT_EQ(Fatal([] {
              MEMHANDLE h = 2021;
              MemFreeMemory(&h);
            }),
            "Invalid memory handle");
  EXPECT_EQ(Fatal([] { MemLockMemoryBlock(2021); }), "Invalid memory handle");
}

TEST_F(MemoryTest, DuringShutdownFailedCallsReturnTheirCodeWithNullOutputs) {
  // With the guard set, the failing calls below return to the test instead of ending the program,
  // so their codes and outputs can be checked.
  ErrSetShutdownGuard();
  MEMHANDLE handle = Allocate(10);
  Data(handle)[10] = 0;
  void* pointer = &handle;
  EXPECT_EQ(MemGetPointerFromID(handle, &pointer), EC_BLOCK_CORRUPT);
  EXPECT_EQ(pointer, nullptr);
  pointer = &handle;
  EXPECT_EQ(MemGetPointerFromID(2021, &pointer), EC_BAD_HANDLE);
  EXPECT_EQ(pointer, nullptr);
  u8 id = 99;
  EXPECT_EQ(MemGetMemoryID(0, &id), EC_BAD_HANDLE);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(MemGetSizeofMemoryBlock(2021), 0u);
  MEMHANDLE copy = 0;
  EXPECT_EQ(MemDuplicateBlock(handle, &copy), EC_BLOCK_CORRUPT);
  EXPECT_EQ(copy, 0);
}

TEST_F(MemoryTest, FreeingAnUnusedRecordDoesNothingButResizingItIsFatal) {
  MEMHANDLE handle = Allocate(10);
  MEMHANDLE stale = handle;
  MemFreeMemory(&handle);
  // The record of handle 21 is already unused, so nothing is freed, but the caller's copy is still
  // set to 0.
  MemFreeMemory(&stale);  // a second free through a stale copy
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(Allocate(10), 21);

  MEMHANDLE unused = 22;
  EXPECT_EQ(Fatal([&] { MemReallocMemory(&unused, 100); }), "Invalid memory handle");
  // Needed again after Fatal, which resets the shutdown state. The same resize now gives its code.
  ErrSetShutdownGuard();
  EXPECT_EQ(MemReallocMemory(&unused, 100), EC_BAD_HANDLE);
}

TEST_F(MemoryTest, ResizeKeepsContentsAndRefusesLockedBlocks) {
  MEMHANDLE handle = Allocate(8);
  std::memcpy(Data(handle), "ABCDEFGH", 8);
  MemLockMemoryBlock(handle);
  EXPECT_EQ(MemReallocMemory(&handle, 100), EC_REALLOC_LOCKED);
  EXPECT_EQ(MemGetSizeofMemoryBlock(handle), 8u);
  MemUnLockMemoryBlock(handle);
  ASSERT_EQ(MemReallocMemory(&handle, 100), 0);
  EXPECT_EQ(MemGetSizeofMemoryBlock(handle), 100u);
  EXPECT_EQ(std::memcmp(Data(handle), "ABCDEFGH", 8), 0);
  Data(handle)[99] = 1;  // the whole new size is usable; the guards moved with it
  // Resizing to the present size is accepted. Shrinking keeps the leading bytes, and a refused
  // size of 0 leaves the block at 3 bytes.
  EXPECT_EQ(MemReallocMemory(&handle, 100), 0);
  ASSERT_EQ(MemReallocMemory(&handle, 3), 0);
  EXPECT_EQ(std::memcmp(Data(handle), "ABC", 3), 0);
  EXPECT_EQ(MemReallocMemory(&handle, 0), EC_ZERO_SIZE);
  EXPECT_EQ(MemGetSizeofMemoryBlock(handle), 3u);

  // A handle of 0 makes the resize allocate a new block, tagged MID_REMEM. MemEnsureSize tags its
  // new blocks MID_MMEM instead.
  MEMHANDLE fresh = 0;
  ASSERT_EQ(MemReallocMemory(&fresh, 5), 0);
  u8 id = 0;
  MemGetMemoryID(fresh, &id);
  EXPECT_EQ(id, MID_REMEM);
}

TEST_F(MemoryTest, EnsureSizeAllocatesGrowsOrLeavesAlone) {
  MEMHANDLE handle = 0;
  ASSERT_EQ(MemEnsureSize(&handle, 50), 0);
  u8 id = 0;
  MemGetMemoryID(handle, &id);
  EXPECT_EQ(id, MID_MMEM);
  ASSERT_EQ(MemEnsureSize(&handle, 80), 0);
  EXPECT_EQ(MemGetSizeofMemoryBlock(handle), 80u);
  // A request below the present size does not shrink the block: it stays at 80 bytes.
  ASSERT_EQ(MemEnsureSize(&handle, 20), 0);
  EXPECT_EQ(MemGetSizeofMemoryBlock(handle), 80u);
}

TEST_F(MemoryTest, LockStates) {
  MEMHANDLE handle = Allocate(4);
  EXPECT_EQ(MemLockMemoryBlock(handle), 0);
  EXPECT_EQ(MemIsMemoryLocked(handle), 1);
  EXPECT_EQ(MemUnLockMemoryBlock(handle), 0);
  EXPECT_EQ(MemIsMemoryLocked(handle), 0);
  // Handles below 21 get no fatal error here: 20 is reported as locked, and locking 5 succeeds
  // without naming a block. A handle past the end, such as 2021, is fatal to lock.
  EXPECT_EQ(MemIsMemoryLocked(20), 1);
  EXPECT_EQ(MemLockMemoryBlock(5), 0);
  MEMHANDLE locked = Allocate(4, MID_DATA, MEM_LOCKED);
  MemFreeMemory(&locked);  // locked blocks are freed like used ones
  EXPECT_EQ(locked, 0);
}

TEST_F(MemoryTest, DisableNestsAndOnlyStopsNewAllocations) {
  MEMHANDLE kept = Allocate(10);
  // Must not take the count below 0. If it did, the next three calls would give -1 + 1 + 1 - 1 = 0
  // and allocation would be enabled; as it is, they leave 1 and the allocation is refused.
  MemDisableAllocation(0);  // an off without an on does nothing
  MemDisableAllocation(1);
  MemDisableAllocation(1);
  MemDisableAllocation(0);
  EXPECT_EQ(Fatal([this] { Allocate(4); }), "Memory allocation has been disabled!\n");
  EXPECT_NE(Data(kept), nullptr);
  EXPECT_EQ(MemReallocMemory(&kept, 20), 0);
  MemDisableAllocation(0);
  // Handle 21 is still held by kept, so getting 22 shows that the refused allocation used up no
  // record.
  EXPECT_EQ(Allocate(4), 22);
  MemFreeMemory(&kept);
}

TEST_F(MemoryTest, AllocatingIntoAHandleInUseIsFatal) {
  MEMHANDLE handle = Allocate(4);
  void* pointer = nullptr;
  EXPECT_EQ(Fatal([&] { MemAllocateMemory(4, &handle, &pointer, MID_DATA, 0); }),
            "Memory allocation with non-NULL handle\n");
}

TEST_F(MemoryTest, SetIdIfUnsetRetagsOnlyUntaggedBlocks) {
  // MID_MMEM counts as untagged, so blocks from MemEnsureSize can be given an id later. MID_REMEM
  // counts as a real id and stays.
  const struct {
    u8 before;
    bool retagged;
  } cases[] = {{0, true},           {MID_MMEM, true},     {117, true}, {255, true},
               {MID_BITMAP, false}, {MID_FLOWCON, false}, {7, false},  {MID_REMEM, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.before));
    MEMHANDLE handle = Allocate(4, c.before);
    MemSetMemoryIDIfUnset(handle, MID_PHOTO);
    u8 id = 0;
    MemGetMemoryID(handle, &id);
    EXPECT_EQ(id, c.retagged ? u8(MID_PHOTO) : c.before);
    MemFreeMemory(&handle);
  }
}

TEST_F(MemoryTest, DuplicateCopiesLongBlocksWithTheSourceId) {
  const u32 size = 250001;  // three chunks
  MEMHANDLE source = Allocate(size, MID_PHOTO, MEM_LOCKED);
  u8* from = Data(source);
  // i * 7 alone would repeat every 256 bytes and could hide data copied from the wrong place.
  // Adding i / 256 shifts each run of 256 by one: byte 0 is 0 and byte 256 is 1792 + 1, kept as 1.
  for (u32 i = 0; i < size; ++i) from[i] = static_cast<u8>(i * 7 + i / 256);
  MEMHANDLE copy = 0;
  ASSERT_EQ(MemDuplicateBlock(source, &copy), 0);
  EXPECT_EQ(MemGetSizeofMemoryBlock(copy), size);
  EXPECT_EQ(std::memcmp(Data(copy), from, size), 0);
  u8 id = 0;
  MemGetMemoryID(copy, &id);
  EXPECT_EQ(id, MID_PHOTO);
  // The id is carried over but the lock is not: the source is locked and the copy is not.
  EXPECT_EQ(MemIsMemoryLocked(copy), 0);
}

TEST_F(MemoryTest, FreeMemoryIsTheBudgetLessRawSizesAndNeverWraps) {
  EXPECT_EQ(MemGetFreeMemory(), kMaximum);
  MEMHANDLE a = Allocate(96);
  // The raw size is 96 bytes plus two guard words of two bytes, so 100 leave the budget.
  EXPECT_EQ(MemGetFreeMemory(), kMaximum - 100);
  MemFreeMemory(&a);
  MemInit(0, 100);  // a budget of 100 bytes
  // The budget does not stop the allocation: 204 raw bytes are taken against 100, and the free
  // memory reads 0 instead of wrapping to a huge unsigned value.
  Allocate(200);
  EXPECT_EQ(MemGetFreeMemory(), 0u);
}

TEST_F(MemoryTest, HeapRefusalsAreReturnedAndLeaveBlocksUnchanged) {
  MEMHANDLE handle = Allocate(4);
  std::memcpy(Data(handle), "keep", 4);
  // The three functions allocate, resize and free. The heap is swapped only after the block
  // exists, so the resize has contents to preserve when it is refused.
  const MEM_HEAP refusing = {[](size_t) -> void* { return nullptr; },
                             [](void*, size_t) -> void* { return nullptr; }, [](void*) {}};
  MemSetHeap(&refusing);
  MEMHANDLE none = 0;
  void* pointer = &none;
  EXPECT_EQ(MemAllocateMemory(4, &none, &pointer, MID_DATA, 0), EC_HEAP_ALLOC);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(MemReallocMemory(&handle, 4000), EC_HEAP_EXHAUSTED);
  MemSetHeap(nullptr);
  EXPECT_EQ(MemGetSizeofMemoryBlock(handle), 4u);
  EXPECT_EQ(std::memcmp(Data(handle), "keep", 4), 0);
  // A size whose guard words would not fit a 32-bit raw size is refused, not wrapped.
  EXPECT_EQ(MemAllocateMemory(0xFFFFFFFFu, &none, &pointer, MID_DATA, 0), EC_HEAP_ALLOC);
}

// Physical memory -> the budget and class that MemInit sets.
TEST_F(MemoryTest, BudgetAndClassFromPhysicalMemory) {
  // Under the game's limits the budget jumps from the minimum to the maximum at 24 MB. The rows
  // with a minimum of 0 vary the maximum to reach the class steps: just under 4 MB is class 0, 4
  // MB is 1, just under 12 MB is 2, 15 MB is 3 and 16 MB is 4.
  const struct {
    u64 physical;
    i32 minimum;
    u32 maximum;
    u16 memory_class;
    u32 budget;
  } cases[] = {
      {16 * kMB, kMinimum, kMaximum, 2, u32(kMinimum)},
      {24 * kMB - 1, kMinimum, kMaximum, 2, u32(kMinimum)},
      {24 * kMB, kMinimum, kMaximum, 4, kMaximum},
      {32 * kMB, kMinimum, kMaximum, 4, kMaximum},
      {u64(1) << 31, kMinimum, kMaximum, 4, kMaximum},
      {u64(8) << 30, kMinimum, kMaximum, 4, kMaximum},  // 8 GB: clamped, not wrapped to 0
      {32 * kMB, 0, 4 * kMB - 1, 0, 4 * kMB - 1},
      {32 * kMB, 0, 4 * kMB, 1, 4 * kMB},
      {32 * kMB, 0, 12 * kMB - 1, 2, 12 * kMB - 1},
      {32 * kMB, 0, 15 * kMB, 3, 15 * kMB},
      {32 * kMB, 0, 16 * kMB, 4, 16 * kMB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.physical << " " << c.minimum << " " << c.maximum);
    PltSetPhysicalMemory(c.physical);
    ASSERT_EQ(MemInit(c.minimum, c.maximum), 0);
    EXPECT_EQ(MemGetMemoryClass(), c.memory_class);
    // No blocks are allocated in this test, so the free memory equals the budget.
    EXPECT_EQ(MemGetFreeMemory(), c.budget);
    EXPECT_EQ(MemIsInitialised(), 1);
  }
  // 8 GB is 2^33, whose low 32 bits are 0. The 32-bit result is held at its largest value instead.
  PltSetPhysicalMemory(u64(8) << 30);
  EXPECT_EQ(PltGetPhysicalMemory(), 0xFFFFFFFFu);
}

TEST_F(MemoryTest, TooLittlePhysicalMemoryIsWarningSix) {
  // 8 MB is below the 8.5 MB minimum. The expected text comes from the warnings loaded in SetUp.
  PltSetPhysicalMemory(8 * kMB);
  EXPECT_EQ(Fatal([] { MemInit(kMinimum, kMaximum); }), "Needs 8 MB.\n");
}

TEST_F(MemoryTest, RestoringTwiceIsFatal) {
  MemRestore();
  EXPECT_EQ(MemIsInitialised(), 0);
  EXPECT_EQ(Fatal([] { MemRestore(); }), "Restoring memory state but already done.");
}

// Blocks carved one after another from one buffer, so the report's addresses are known.
alignas(16) u8 arena[4096];
size_t arena_used = 0;
// Hands out consecutive pieces and never takes one back, so a block's offset depends only on the
// sizes requested before it. The requests must fit the 4096 bytes together; the five blocks of the
// report test take 188 with their guards.
const MEM_HEAP kArena = {[](size_t size) -> void* {
                           void* block = arena + arena_used;
                           arena_used += size;
                           return block;
                         },
                         [](void*, size_t) -> void* { return nullptr; }, [](void*) {}};

// Addresses inside the arena written as "A+offset".
std::string NormaliseAddresses(const std::string& text) {
  // Sizes and counts in the report stay as they are because they are far below any arena address;
  // the report test asserts that the arena lies above 9999999999.
  const unsigned long base = reinterpret_cast<uintptr_t>(arena);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // At the last number find_first_not_of returns npos, which is cut to the text's length. When
    // end equals i the character is no digit and is copied as it is.
    const size_t end = std::min(text.find_first_not_of("0123456789", i), text.size());
    if (end == i) {
      out += text[i++];
      continue;
    }
    const std::string number = text.substr(i, end - i);
    const unsigned long value = std::stoul(number);
    // The upper bound is inclusive, so the address just past the arena is rewritten too. An
    // address 36 bytes in becomes "A+36".
    out += value >= base && value <= base + sizeof arena ? "A+" + std::to_string(value - base)
                                                         : number;
    i = end;
  }
  return out;
}

// The golden file is found beside this source file. A missing file gives an empty string, which
// the caller asserts against. Its bytes are compared unchanged, so it must be stored without
// carriage returns.
std::string ReadGolden(const char* name) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

TEST_F(MemoryTest, DefragReportMatchesTheGoldenFileAndAppendsAfterTheFirst) {
  // Addresses must print without padding for the golden file's columns.
  ASSERT_GT(reinterpret_cast<uintptr_t>(arena), 9999999999ul);
  MemSetHeap(&kArena);
  // The offset is shared by the whole program, so it is set back to put the first block at A+0.
  arena_used = 0;
  MEMHANDLE a = Allocate(32, MID_BITMAP);
  Allocate(10, MID_TEXT, MEM_LOCKED);
  MEMHANDLE c = Allocate(100, MID_FLOWCON);
  Allocate(6, 200);
  MemFreeMemory(&c);  // leaves a gap in the arena; its record is reused next
  // Takes record 23 again but new arena space, 164 bytes in, behind the block of handle 24. Handle
  // order and address order therefore differ in the report.
  MEMHANDLE e = Allocate(20, MID_MMEM);
  MemSetMemoryIDIfUnset(e, MID_PHOTO);
  ASSERT_EQ(a, 21);
  ASSERT_EQ(e, 23);

  // The first report replaces this older file and the second is added to it, which is why the last
  // check expects the golden text twice.
  WriteFile("DEFRAG", "an older report\n");
  MemDumpDefragInfo(1);
  const std::string golden = ReadGolden("memory_defrag.txt");
  ASSERT_FALSE(golden.empty());
  // Text streams may end their lines either way.
  EXPECT_EQ(NormaliseAddresses(WithoutCarriageReturns(ReadFile("DEFRAG"))), golden);
  MemDumpDefragInfo(1);
  EXPECT_EQ(NormaliseAddresses(WithoutCarriageReturns(ReadFile("DEFRAG"))), golden + golden);
}

TEST_F(MemoryTest, DefragReportOfAnEmptyTableAndToStandardOutput) {
  testing::internal::CaptureStdout();
  // An argument of 0 sends the report to standard output and creates no file. With no blocks, the
  // handle lines and the used total are left out, while the closing free total is still printed as
  // 0.
  MemDumpDefragInfo(0);
  std::string text = testing::internal::GetCapturedStdout();
  EXPECT_NE(text.find("\nTotal Available Memory is 17301504 bytes\n"), std::string::npos);
  EXPECT_EQ(text.find("MEMHANDLE not freed"), std::string::npos);
  EXPECT_EQ(text.find("Total used/locked"), std::string::npos);
  EXPECT_NE(text.find("\nTotal free memory = 0\n\n"), std::string::npos);
  EXPECT_FALSE(FileExists("DEFRAG"));
}

TEST_F(MemoryTest, DefragReportThatCannotBeOpenedIsFatal) {
  // A directory of that name makes opening the file fail. The message must name the file.
  std::filesystem::create_directory(root_ + "/DEFRAG");
  EXPECT_NE(Fatal([] { MemDumpDefragInfo(1); }).find("DEFRAG"), std::string::npos);
}
}  // namespace
