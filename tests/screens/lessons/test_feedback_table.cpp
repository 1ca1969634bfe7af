// The table of the professional's remarks against a transcription of its grouped form: the
// names in table order, each row's repeat gap and its weight in every column.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "screens/lessons/feedback.h"
#include "support.h"

namespace {
// The groups below do not keep the table's order, so it is held here: the position of a name is
// the index its row must have, MOREBACKSWING for instance being entry 13. A row added to or moved
// in the table has to be added or moved here as well.
const char* const FEEDBACK_NAMES[] = {
    "BETTER",         "GREAT",        "NICE",         "GOOD",          "WELLDONE",
    "EXCELLENT",      "NOTHING",      "NOBUTTON1",    "NORHYTHM",      "BUTTONS1",
    "MOUSEUPDOWN",    "MOUSEDIR",     "SLOWERSWING",  "MOREBACKSWING", "NOBUTTON2",
    "CLUBOPEN",       "CLUBCLOSED",   "DIRCHANGE",    "FIRE1",         "SWINGRUSHED",
    "BUTTONLETGO1",   "FEEBLE",       "SLOW",         "SWINGTHRU",     "FOLLOWTHRU1",
    "FOLLOWTHRU2",    "RECAL1",       "RECAL2",       "MOUSECLICK",    "BUTTONLETGO2",
    "EXPLAINMOVE",    "FIRE2",        "NORHYTHM2",    "POWERGREAT",    "POWERLONG",
    "POWERBACKSWING", "POWERFAST1",   "POWERFAST2",   "CURVEFADE",     "CURVEDRAW",
    "LOFTEARLY",      "LOFTLATE",     "TOHITBALL",    "NICE1",         "LIKESWING",
    "STRIKEWELL",     "SLOWERSWING1", "SLOWERSWING2", "HANDSFAST",     "MOUSECLICK1",
    "MOUSEDIR1",      "CLUBOPEN1",    "CLUBCLOSED1",  "WIDEOPEN",      "VERYCLOSED",
    "EXPLAINMOVE1",   "CHANGEANGLE",  "WRISTSLOCKED", "JERKY1",        "JERKY2",
    "JERKY3",         "BUTTONLETGO3", "TIMID",        "HITTHRU",       "TEE2A",
    "TEE2B",          "TEE2C",        "TEE2D",        "TEE3A",         "TEE3B",
    "TEE3C",          "ROUGH2A",      "ROUGH2B",      "ROUGH2C",       "ROUGH3A",
    "PUTTING1A",      "PUTTING1B",    "PUTTING1C",    "PUTTING1D",     "PUTTING1E",
    "PUTTING2A",      "PUTTING2B",    "APPROACH1A",   "APPROACH1B",    "APPROACH1C",
    "APPROACH1D",     "APPROACH1E",   "APPROACH1F",   "APPROACH2A",    "APPROACH2B",
    "BUNKER1A",       "BUNKER1B",     "BUNKERSHORT",  "BUNKERFAR",     "BUNKER3A",
    "BUNKER3B",       "BUNKER3C",     "BUNKER3D",
};

// Rows that share their weights and gap; the weights as "first-last:weight" or "column:weight",
// the columns not named being 0.
struct FeedbackGroup {
  // Names separated by blanks; a name may stand in one group only.
  const char* rows;
  // Runs separated by blanks, applied from left to right; an empty string leaves the weight 0 in
  // every column.
  const char* weights;
  u32 gap;
};
// The order of the groups does not matter, as rows are looked up by name. Where a list of names
// goes on in a second literal, the blank at the end of the first keeps two names from running
// together, as after HANDSFAST.
const FeedbackGroup FEEDBACK_GROUPS[] = {
    {"BETTER GREAT NICE GOOD WELLDONE", "0-1:10 3-16:10 20:10", 3},
    {"EXCELLENT", "3:10 5-7:10", 3},
    {"NOTHING BUTTONS1 MOUSEUPDOWN MOUSEDIR FEEBLE SLOW MOUSECLICK", "0-16:50 20:50", 3},
    {"NOBUTTON1 NOBUTTON2 BUTTONLETGO1 BUTTONLETGO2 NORHYTHM2", "1-16:10 20:10", 3},
    {"NORHYTHM", "0-16:10 20:10", 3},
    {"SLOWERSWING", "5-7:10", 3},
    {"MOREBACKSWING", "0-16:60 20:60", 3},
    {"CLUBOPEN CLUBCLOSED", "3-5:20 6:9 7-10:20 14-15:20 20:20", 10},
    {"DIRCHANGE FIRE1 SWINGRUSHED RECAL1 RECAL2 FIRE2 SLOWERSWING1 SLOWERSWING2 HANDSFAST "
     "CLUBOPEN1 CHANGEANGLE BUTTONLETGO3",
     "", 3},
    {"SWINGTHRU FOLLOWTHRU1 FOLLOWTHRU2", "0-10:50 14-16:50 20:50", 3},
    {"EXPLAINMOVE", "", 7},
    {"POWERGREAT POWERLONG", "1:10 2:20 3-16:10 20:10", 3},
    {"POWERBACKSWING POWERFAST1 POWERFAST2", "1-16:50 20:50", 3},
    {"CURVEFADE CURVEDRAW", "3:100 5:50 20:50", 1000},
    {"LOFTEARLY LOFTLATE", "4:60 5-10:50 13-16:50 20:50", 3},
    {"TOHITBALL", "1-16:20 20:20", 3},
    {"NICE1 STRIKEWELL", "1-3:10 5-7:10", 3},
    {"LIKESWING", "0-3:10 5-7:10", 3},
    {"MOUSECLICK1 MOUSEDIR1", "5-7:50", 3},
    {"CLUBCLOSED1", "16:20", 3},
    {"WIDEOPEN EXPLAINMOVE1", "3:20 5:20 6:9 7:20", 3},
    {"VERYCLOSED", "3:20 5:20 6:9 7:20 16:20", 3},
    {"WRISTSLOCKED", "3:20 5:20 7:20", 3},
    {"JERKY1 JERKY2 JERKY3 TIMID", "0:10", 3},
    {"HITTHRU", "0:10 1-10:50 14-16:50 20:50", 3},
    {"TEE2A", "4:60 6:50", 3},
    {"TEE2B TEE2C", "4:10 6:10", 3},
    {"TEE2D", "4:60 6:50 14:50 17-19:50", 3},
    {"TEE3A", "7:50", 3},
    {"TEE3B", "7:50", 2},
    {"TEE3C", "7:20", 3},
    {"ROUGH2A", "9:20", 3},
    {"ROUGH2B ROUGH2C", "9:50", 3},
    {"ROUGH3A", "10:20", 3},
    {"PUTTING1A", "11:10", 3},
    {"PUTTING1B PUTTING1C PUTTING1D PUTTING1E", "11:50", 3},
    {"PUTTING2A", "12:20 16:20", 3},
    {"PUTTING2B", "12:50 16:20", 3},
    {"APPROACH1A APPROACH1C", "14:50 16:20", 3},
    {"APPROACH1B", "14:20 16:20", 3},
    {"APPROACH1D APPROACH1E APPROACH1F", "8:20 11-16:20 17-19:10", 3},
    {"APPROACH2A", "15:30", 3},
    {"APPROACH2B", "15:50", 3},
    {"BUNKER1A BUNKER1B", "17-18:20", 3},
    {"BUNKERSHORT BUNKERFAR", "17-18:50", 3},
    {"BUNKER3A BUNKER3B", "19:20", 3},
    {"BUNKER3C", "19:50", 3},
    {"BUNKER3D", "14:50 17-19:50", 3},
};

// What one row must hold once its group is expanded.
struct Expected {
  u32 gap;
  std::array<u8, LES_FEEDBACK_COLUMNS> weight;
};

// Expands the groups into one entry for each name, which the test then looks up by the name found
// in the real table.
std::map<std::string, Expected> Transcription() {
  std::map<std::string, Expected> rows;
  for (const FeedbackGroup& group : FEEDBACK_GROUPS) {
    // The empty braces set every weight to 0, which is what the columns without a run rely on.
    Expected e{group.gap, {}};
    std::istringstream runs(group.weights);
    for (std::string run; runs >> run;) {
      // For "3-16:10" first is 3, as atoi stops at the dash, last is 16 and the weight 10 is read
      // after the colon. "20:10" has no dash, so first and last are both 20.
      const size_t colon = run.find(':'), dash = run.find('-');
      const int first = std::atoi(run.c_str());
      const int last = dash != std::string::npos ? std::atoi(run.c_str() + dash + 1) : first;
      // The last column is included. The index is not checked here, so a run must stay below
      // LES_FEEDBACK_COLUMNS.
      for (int c = first; c <= last; ++c)
        e.weight[c] = static_cast<u8>(std::atoi(run.c_str() + colon + 1));
    }
    std::istringstream names(group.rows);
    // emplace keeps the earlier entry and returns false for a name already present, so a name
    // listed twice is reported by name.
    for (std::string name; names >> name;) EXPECT_TRUE(rows.emplace(name, e).second) << name;
  }
  return rows;
}

class FeedbackTableTest : public StartupTest {};

// Walks the real table by index and checks each row against both transcriptions: its position
// against the list of names, its gap and weights against the groups.
TEST_F(FeedbackTableTest, EveryRowInTableOrderWithItsGapAndItsWeightInEachColumn) {
  const std::map<std::string, Expected> expected = Transcription();
  // Both counts must match before the loop: the first keeps FEEDBACK_NAMES[i] within its array,
  // the second shows up a row left out of the groups or a name too many in them.
  ASSERT_EQ(std::size(FEEDBACK_NAMES), size_t{LES_FEEDBACK_ROWS});
  ASSERT_EQ(expected.size(), size_t{LES_FEEDBACK_ROWS});
  for (u16 i = 0; i < LES_FEEDBACK_ROWS; ++i) {
    const LESSON_FEEDBACK_ROW* row = LesGetFeedbackRow(i);
    ASSERT_NE(row, nullptr);
    // Stops the test at the first name out of place, since the name is the key for all the checks
    // that follow.
    ASSERT_STREQ(row->name, FEEDBACK_NAMES[i]) << "entry " << i;
    // The search by name must lead back to the same index, which also fails if two rows share a
    // name.
    EXPECT_EQ(LesFindFeedbackEntry(row->name), i);
    // at() throws for a name that stands in no group, so a misspelt name cannot pass as a row of
    // zeros.
    const Expected& e = expected.at(row->name);
    EXPECT_EQ(row->repeat_gap, e.gap) << row->name;
    for (u16 c = 0; c < LES_FEEDBACK_COLUMNS; ++c)
      EXPECT_EQ(row->weight[c], e.weight[c]) << row->name << " column " << c;
    // These fields are not part of the transcription; they must be zero in every row when the test
    // reads the table.
    EXPECT_EQ(row->mark, 0);
    EXPECT_EQ(row->cooldown, 0u);
    EXPECT_EQ(row->speech, 0);
  }
  // The index just past the last row gives null, and a name not in the table gives -1, which
  // cannot be mistaken for entry 0.
  EXPECT_EQ(LesGetFeedbackRow(LES_FEEDBACK_ROWS), nullptr);
  EXPECT_EQ(LesFindFeedbackEntry("NOSUCHREMARK"), -1);
}
}  // namespace
