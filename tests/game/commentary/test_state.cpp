// The commentary's state block in a saved game and the per-hole info files: the block's bytes
// and its refusals, the commentary off, the standings alone; the per-hole files' faults, one
// ending at its brace, and the demo installation's files of course 1.
#include <string>
#include <vector>

#include "core/files.h"
#include "facts_fixture.h"
#include "platform/clock.h"
#include "tools/kit/formats/demo.h"

namespace commentary_test {
namespace {

class StateTest : public FactsTest {
 protected:
  // Two players of a round, every slot of theirs, the shared record and the standings marked.
  void TwoMarkedPlayers() {
    PlrClearAllSlots(1);
    for (u16 p = 0; p < 2; ++p) {
      AddPlayer();
      records_[p] = PlrGetCommentaryHandle();
    }
    CmtRoundStart();
    for (u16 p = 0; p < 2; ++p)
      for (u16 s = 0; s < CMT_PLAYER_SLOTS; ++s) Put(records_[p], s, 1000 * (p + 1) + s);
    for (u16 s = 0; s < CMT_SHARED_SLOTS; ++s) CmtSetShared(s, -s);
    CMT_PLAYER_LIST* list = CmtPlayerList();
    for (u16 i = 0; i < CMT_LIST_PLAYERS; ++i) {
      list->hole_start_totals[i] = 3 * i;
      list->holed_out[i] = i % 2;
      list->hole_averages[i] = -i;
    }
    list->round_average_sum = 99;
  }
  std::string Save(u16 (*save)(i16) = CmtSaveState) {
    char name[] = "STATE.BIN";
    i16 file = 0;
    EXPECT_EQ(FilOpen(&file, name, FIL_WRITE | FIL_BINARY), 0);
    EXPECT_EQ(save(file), 0);
    FilClose(file);
    return ReadFile("STATE.BIN");
  }
  u16 Load(const std::string& bytes, u16 (*load)(i16) = CmtLoadState) {
    WriteFile("LOAD.BIN", bytes);
    char name[] = "LOAD.BIN";
    i16 file = 0;
    EXPECT_EQ(FilOpen(&file, name, FIL_READ | FIL_BINARY), 0);
    const u16 status = load(file);
    FilClose(file);
    return status;
  }
  // Every slot of the players' current records, the shared record and the standings.
  std::vector<i32> State() {
    std::vector<i32> out;
    for (u16 p = 0; p < 2; ++p) {
      PlrSelect(PlrFindNthUsedSlot(p + 1), 0);
      const MEMHANDLE r = PlrGetCommentaryHandle();
      for (u16 s = 0; s < CMT_PLAYER_SLOTS; ++s) out.push_back(Get(r, s));
    }
    for (u16 s = 0; s < CMT_SHARED_SLOTS; ++s) out.push_back(CmtGetShared(s));
    const CMT_PLAYER_LIST* list = CmtPlayerList();
    out.push_back(list->count);
    for (u16 i = 0; i < CMT_LIST_PLAYERS; ++i) {
      out.push_back(list->hole_start_totals[i]);
      out.push_back(list->holed_out[i]);
      out.push_back(list->hole_averages[i]);
    }
    out.push_back(list->round_average_sum);
    return out;
  }
  MEMHANDLE records_[2] = {0, 0};
};

// Two players write 590 + 2 x 1092 bytes; cleared and read back, every value returns in new
// records that the slots and the list hold, and the speech and hole info start afresh.
TEST_F(StateTest, TwoPlayersWriteTheirBlockAndReadItBack) {
  CmtShutdown();
  Compile({{0, "record\n  when section = 0\n  weight 300\n  say k1\n  rest -5\n"}});
  ASSERT_EQ(Begin(), 1);
  TwoMarkedPlayers();
  const std::vector<i32> marked = State();
  const std::string bytes = Save();
  ASSERT_EQ(bytes.size(), 2774u);
  ASSERT_EQ(bytes.size(), CmtStateBytes(2));
  EXPECT_EQ(bytes.substr(0, 4), "CMTS");
  const u8* b = reinterpret_cast<const u8*>(bytes.data());
  EXPECT_EQ(BytGetU32(b + 4), 257u);
  EXPECT_EQ(BytGetU16(b + 8), 2u);
  EXPECT_EQ(BytGetI32(b + 10 + 4 * 7), 1007);
  EXPECT_EQ(BytGetI32(b + 10 + 1092 + 4 * 7), 2007);
  EXPECT_EQ(BytGetI32(b + 10 + 2 * 1092 + 4 * 3), -3) << "the shared record";
  EXPECT_EQ(BytGetI32(b + 2774 - 4), 99) << "the round sum last";

  for (u16 p = 0; p < 2; ++p)
    for (u16 s = 0; s < CMT_PLAYER_SLOTS; ++s) Put(records_[p], s, 0);
  for (u16 s = 0; s < CMT_SHARED_SLOTS; ++s) CmtSetShared(s, 0);
  *CmtPlayerList() = CMT_PLAYER_LIST{};
  CmtSetPlayerList(records_, 2);
  PlrSelect(PlrFindNthUsedSlot(1), 0);
  record_ = PlrGetCommentaryHandle();
  SetSlot(161, 0);
  StartHole(4);
  CmtSpeakSection(0, CMT_NO_LIMIT_MS);
  ASSERT_GT(CmtSpeechTimeLeft(), 0);
  const u32 reads = CmtHoleInfoReads();

  ASSERT_EQ(Load(bytes), 0);
  EXPECT_EQ(State(), marked);
  EXPECT_EQ(Save(), bytes) << "the same block again";
  const CMT_PLAYER_LIST* list = CmtPlayerList();
  ASSERT_EQ(list->count, 2);
  for (u16 p = 0; p < 2; ++p) {
    PlrSelect(PlrFindNthUsedSlot(p + 1), 0);
    EXPECT_EQ(list->records[p], PlrGetCommentaryHandle());
  }
  EXPECT_LE(CmtSpeechTimeLeft(), 0) << "the speech counts as ended";
  PlrSetHoleNumber(4);
  CmtHoleStart();
  EXPECT_EQ(CmtHoleInfoReads() - reads, 1u) << "the hole info read afresh";
}

// A wrong tag and a count above 32 are fatal; a count unlike the players in the slots and a
// block cut short give a status and change nothing.
TEST_F(StateTest, ADamagedBlockIsRefused) {
  TwoMarkedPlayers();
  const std::string bytes = Save();
  const std::vector<i32> before = State();
  auto with = [&](size_t at, const std::string& replaced) {
    std::string b = bytes;
    b.replace(at, replaced.size(), replaced);
    return b;
  };
  const struct {
    const char* name;
    std::string block;
  } refused[] = {
      {"one player of two", with(8, std::string("\x01\x00", 2)).substr(0, CmtStateBytes(1))},
      {"three players of two", with(8, std::string("\x03\x00", 2)) + std::string(1092, 'x')},
      {"cut short", bytes.substr(0, bytes.size() - 1)},
      {"the head only", bytes.substr(0, 9)},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_NE(Load(r.block), 0);
    EXPECT_EQ(State(), before);
    for (u16 p = 0; p < 2; ++p) EXPECT_EQ(CmtPlayerList()->records[p], records_[p]);
  }
  EXPECT_NE(FatalText([&] {
              Load(with(0, "CMTX"));
            }).find("Identifier not found in commentary state file!"),
            std::string::npos);
  EXPECT_NE(FatalText([&] {
              Load(with(8, std::string("\x21\x00", 2)));
            }).find("Corrupt commentary state file! (#Players=33)"),
            std::string::npos);
}

// With the commentary off the block holds "not set" for the shared record, which a load reads
// and drops; the records and the tables come back as with it on.
TEST_F(StateTest, WithTheCommentaryOffTheSharedRecordIsASentinel) {
  TwoMarkedPlayers();
  CmtShutdown();
  const std::string bytes = Save();
  ASSERT_EQ(bytes.size(), 2774u);
  const u8* b = reinterpret_cast<const u8*>(bytes.data());
  for (u16 s = 0; s < CMT_SHARED_SLOTS; ++s)
    EXPECT_EQ(BytGetI32(b + 10 + 2 * 1092 + 4 * s), CMT_NOT_SET) << s;
  for (u16 p = 0; p < 2; ++p) Put(records_[p], 5, 0);
  ASSERT_EQ(Load(bytes), 0);
  EXPECT_EQ(Save(), bytes);
}

TEST_F(StateTest, TheStandingsAloneRoundTrip) {
  TwoMarkedPlayers();
  const std::string bytes = Save(CmtSaveStandings);
  ASSERT_EQ(bytes.size(), 324u);
  const std::vector<i32> before = State();
  *CmtPlayerList() = CMT_PLAYER_LIST{};
  ASSERT_EQ(Load(bytes, CmtLoadStandings), 0);
  CmtPlayerList()->count = 2;
  CmtPlayerList()->records[0] = records_[0];
  CmtPlayerList()->records[1] = records_[1];
  EXPECT_EQ(State(), before);
  EXPECT_NE(Load(bytes.substr(0, 323), CmtLoadStandings), 0);
}

// A damaged per-hole file ends with a fatal text naming it; one ending right after its last
// brace reads whole.
TEST_F(StateTest, APerHoleFileIsReadWholeAndItsFaultsNameIt) {
  const std::string good = DemoHoleInfoText(Info(7));
  const size_t open = good.find('{');
  const size_t first_list_end = good.find('}');
  const struct {
    const char* name;
    std::string text;
  } faults[] = {
      {"no tag", "PW_PerHole\r\n" + good.substr(open)},
      {"no brace", good.substr(0, open) + good.substr(open + 1)},
      {"eleven general values",
       good.substr(0, good.rfind(',', first_list_end)) + good.substr(first_list_end)},
      {"no closing brace", good.substr(0, good.rfind('}'))},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.name);
    WriteInfo(7, f.text);
    CmtForgetHoleInfo();
    EXPECT_NE(FatalText([] { CmtLoadHoleInfo(7); }).find("HOLE07.CIF"), std::string::npos);
  }
  WriteInfo(7, good.substr(0, good.rfind('}') + 1));
  CmtForgetHoleInfo();
  CmtLoadHoleInfo(7);
  const DEMO_HOLE_INFO info = Info(7);
  EXPECT_EQ(std::vector<i32>(CmtHoleInfo()->general, CmtHoleInfo()->general + 12),
            std::vector<i32>(info.general, info.general + 12));
  EXPECT_EQ(CmtHoleInfo()->tees[3][6], info.tees[3][6]);
}

// The demo installation's 18 files of course 1, the same in its installed and disc folders,
// hold the course file's par and stroke index.
TEST_F(StateTest, TheDemoCoursesFilesHoldTheCourseFilesParAndStrokeIndex) {
  const std::string demo = std::string(VERDANT_DEMO_DATA);
  std::string course;
  ASSERT_TRUE(DemoReadFile(demo + "/verdant/COURSES/COURSE01.INF", &course));
  WriteFile("COURSES/COURSE01.INF", course);
  ASSERT_EQ(CrsLoadCourseFile(1), 0);
  for (u16 h = 1; h <= 18; ++h) {
    SCOPED_TRACE(h);
    char name[16];
    std::snprintf(name, sizeof name, "HOLE%02u.CIF", h);
    std::string installed, disc;
    ASSERT_TRUE(DemoReadFile(demo + "/verdant/course01/GENERAL/" + name, &installed));
    ASSERT_TRUE(DemoReadFile(demo + "/cd/VERDANT/course01/GENERAL/" + name, &disc));
    EXPECT_EQ(installed, disc);
    WriteProgramFile(InfoPath(h), installed);
    CmtLoadHoleInfo(h);
    const CMT_HOLE_INFO* info = CmtHoleInfo();
    EXPECT_EQ(info->general[0], h);
    for (u16 t = 0; t < 4; ++t) {
      EXPECT_EQ(info->tees[t][1], CrsGetInfo(CRSINFO_HOLE_PAR, h, t)) << t;
      EXPECT_EQ(info->tees[t][2], CrsGetInfo(CRSINFO_STROKE_INDEX, h, t)) << t;
      EXPECT_GT(info->tees[t][0], 0) << t;
    }
  }
}

}  // namespace
}  // namespace commentary_test
