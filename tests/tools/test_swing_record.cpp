// The data kit's swing recorder: the record of a scripted swing is one the program's check
// accepts, and it replays to the shot (as its packed trajectory keeps it), saved again as the
// same bytes.
#include <cstring>

#include "core/bytes.h"
#include "core/memory.h"
#include "support.h"
#include "swing/impact.h"
#include "swing/mouse.h"
#include "swing/record.h"
#include "swing/shot.h"
#include "tools/kit/command/swing_record.h"

namespace {

class SwingRecorderTest : public StartupTest {};

TEST_F(SwingRecorderTest, ARecordedTakeReplaysToTheSameShot) {
  struct CASE {
    const char* club;
    const char* target;
    const char* release;
  };
  const CASE cases[] = {{"13", "100", "12"}, {"0", "90", "-1"}, {"18", "60", "20"}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.club);
    DEMO_SWING_TAKE take;
    ASSERT_TRUE(DemoParseSwingTake(c.club, c.target, "250", "0", c.release, &take));
    std::string record, error;
    ASSERT_TRUE(DemoRecordSwing(root_ + "/scratch", take, &record, &error)) << error;
    i32 live_rest[3];
    PhyGetRestPosition(live_rest);
    const u16 n = BytGetU16(reinterpret_cast<const u8*>(record.data()) + MOU_HDR_COUNT);
    EXPECT_GT(n, 20);
    MEMHANDLE block = 0;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(static_cast<u32>(record.size()), &block, &p, MID_KTZ3DATA, 0), 0);
    std::memcpy(p, record.data(), record.size());
    ASSERT_EQ(MouCheckSwingRecord(block, static_cast<u32>(record.size())), 0);
    const i32* start = PhyGetBallState()->start;
    const i32 ball[3] = {start[0], start[1], start[2]};
    ASSERT_EQ(MouLoadSwingRecord(block, ball), 0);
    EXPECT_EQ(MouControlSwing(ball, MOU_MODE_REPLAY), MOU_SWING_DONE);
    MouSetSwingActive(0);
    for (u32 i = 0; i < 2000 && !PhySimulateShot(0); ++i) {
    }
    i32 rest[3];
    PhyGetRestPosition(rest);
    // The stored trajectory's rest, within the codec's rounding of the live flight.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(rest[k], live_rest[k], 65536 / 4) << k;
    MEMHANDLE again = MouSaveSwingRecord();
    ASSERT_EQ(MemGetPointerFromID(again, &p), 0);
    EXPECT_TRUE(std::string(static_cast<const char*>(p), MemGetSizeofMemoryBlock(again)) == record);
    MemFreeMemory(&again);
    MemFreeMemory(&block);
  }
  DEMO_SWING_TAKE take;
  EXPECT_FALSE(DemoParseSwingTake("13", "100", "250", "0", "81", &take));
}

}  // namespace
