// The swing catalogue: both versions of "SWING.BIN" and their faults, the checked linkage,
// the lists by club, the names and folders of the swing files, the shirt's tint; and the golfer
// list of "golfers.ini".
#include <cstring>
#include <filesystem>

#include "core/error.h"
#include "core/memory.h"
#include "core/settings.h"
#include "fake_player.h"
#include "gfx/screen.h"
#include "platform/dosfs.h"
#include "support.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/rle.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/golfer/swing.h"
#include "tools/kit/pictures/pictures.h"

namespace {
// A linkage that passes the check: top 50, impact 68, last 118 (frames x 32).
SWING_LINKAGE SoundLinkage() {
  SWING_LINKAGE l{};
  l.animation_tempo = 61;
  l.backswing_tempo = 72;
  l.top_frame = 1600;
  l.impact_frame = 2176;
  l.last_frame = 3776;
  // From row 0 to row 7 the meter runs 0 to 3200, the backswing 0 to the top, the downswing from
  // impact back to the top and the finish from impact to the last frame, with the ends met
  // exactly. The division truncates: row 3 gets meter 9600 / 7 = 1371, backswing 685, downswing
  // 2176 - 246 = 1930 and finish 2176 + 685 = 2861. The refusal cases below rely on these values.
  for (int i = 0; i < 8; ++i)
    l.rows[i] = {static_cast<i16>(i * 3200 / 7), static_cast<i16>(i * 1600 / 7),
                 static_cast<i16>(2176 - i * 576 / 7), static_cast<i16>(2176 + i * 1600 / 7)};
  return l;
}

// Builds one catalogue record from the values the tests vary: stance, clip offsets and club mask,
// where bit n stands for club n. The other identity values are fixed. Only the first two
// characters of the code are taken, so a code such as "A\0" can be passed too.
SWING_INFO Swing(const char* code, i16 angle, i8 across, i8 along, u32 mask) {
  SWING_INFO s{};
  s.identity = {{code[0], code[1]}, angle, across, along, 40, -12, 50, 0};
  s.linkage = SoundLinkage();
  s.club_mask = mask;
  return s;
}

// Writes catalogues for male golfer 1 and loads them through the settings' swing folder. The
// loaded catalogue is kept between loads of the same golfer, so a test that rewrites the file
// calls SwgFreeSwingInfo before it loads again.
class SwingCatalogueTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    FakePlayerInstall();
    // Set 1 installed in C:\SWINGS\; the rest on the disc in D:\VERDANT\SWINGS\.
    MapDrive('D', "cd", PLT_DRIVE_CDROM);
    // Only M01 counts as installed, so golfer 1 is looked for under SwingDataPath. Other golfers
    // go to the CDPath until a test parses another list.
    LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "CDPath=D:\\VERDANT", "[Installed]",
                  "Swings=M01"});
    // The tint is made from the shirt palette, so the palettes must exist on disk and be loaded
    // before a catalogue is.
    DEMO_TARGET target{root_, root_ + "/cd", true};
    ASSERT_TRUE(DemoWritePalettes(target));
    ASSERT_EQ(ScrLoadPalettes(), 0);
  }
  void WriteCatalogue(const std::string& bytes) { WriteFile("SWINGS/MPLR0001/SWING.BIN", bytes); }
  void WriteCatalogue(const std::vector<SWING_INFO>& swings, u16 version = SWG_VERSION,
                      u16 divisor = 255) {
    WriteCatalogue(DemoEncodeSwingCatalogue(version, divisor, swings));
  }
};

TEST_F(SwingCatalogueTest, TheCurrentVersionLoadsItsRecordsAndSetsTheTintDivisor) {
  // The masks split the clubs between the two swings: 0x7F is clubs 0 to 6 and 0x3FF80 is clubs 7
  // to 17.
  const std::vector<SWING_INFO> swings = {Swing("DR", 0, 5, -3, 0x7F),
                                          Swing("IR", -4, 0, 2, 0x3FF80)};
  WriteCatalogue(swings, SWG_VERSION, 128);
  FakePlayerSetAttribute(10, 255);  // white in the demo's shirt palette
  ASSERT_EQ(SwgLoadSwingInfo(1), 0);
  EXPECT_EQ(SwgGetSwingCount(), 2);
  SWING_IDENTITY id;
  SWING_LINKAGE link;
  // Whole records are compared byte by byte, so a field that is shifted or dropped in loading
  // shows up whichever it is.
  for (u8 s = 0; s < 2; ++s) {
    SwgGetSwingInfo(&id, s);
    EXPECT_EQ(std::memcmp(&id, &swings[s].identity, sizeof id), 0);
    SwgGetSwingLinkage(&link, s);
    EXPECT_EQ(std::memcmp(&link, &swings[s].linkage, sizeof link), 0);
  }
  // Divisor 128: half the intensity is already full white.
  EXPECT_EQ(RleGetTintTable()[128], 0xFFFF);
  EXPECT_EQ(RleGetTintTable()[0], 0);
}

TEST_F(SwingCatalogueTest, TheOldVersionIsConvertedWithTempo50) {
  // Ten swings with stance angles -5 to 4, each with one club bit of its own, so that a record
  // converted at the wrong offset can be told from its neighbours.
  std::vector<SWING_INFO> swings;
  for (int i = 0; i < 10; ++i)
    swings.push_back(Swing("AB", static_cast<i16>(i - 5), 1, -1, 1u << i));
  const std::string bytes = DemoEncodeSwingCatalogue(SWG_OLD_VERSION, 0, swings);
  // The size works out as a header of 6 bytes and ten records of 84, 2 bytes less each than the 86
  // of a current record.
  ASSERT_EQ(bytes.size(), 846u);
  WriteCatalogue(bytes);
  // Set before the load, to a value the load would not choose, so that the check at the end can
  // tell whether loading an old file changed it.
  RleSetTintDivisor(200);
  ASSERT_EQ(SwgLoadSwingInfo(1), 0);
  ASSERT_EQ(SwgGetSwingCount(), 10);
  for (u8 s = 0; s < 10; ++s) {
    SWING_IDENTITY id;
    SWING_LINKAGE link;
    SwgGetSwingInfo(&id, s);
    SwgGetSwingLinkage(&link, s);
    EXPECT_EQ(id.stance_angle, s - 5);
    EXPECT_EQ(link.animation_tempo, 0x32);
    EXPECT_EQ(link.backswing_tempo, 0x32);
    // The expected linkage takes the default tempos, since those set by SoundLinkage (61 and 72)
    // are not what an old file gives back. The rest must survive the conversion unchanged.
    swings[s].linkage.animation_tempo = swings[s].linkage.backswing_tempo = 0x32;
    EXPECT_EQ(std::memcmp(&link, &swings[s].linkage, sizeof link), 0);
  }
  // Only the last swing has bit 9, so a count of 1 shows that the club masks came through the
  // conversion as well.
  MEMHANDLE list = 0;
  ASSERT_EQ(SwgListValidSwings(&list, 9), 1);
  MemFreeMemory(&list);
  // The divisor is left as it was: 200 makes intensity 200 full white.
  const u8 white[3] = {255, 255, 255};
  RleBuildTintTable(white);
  // The two checks bracket the divisor: a larger one would leave intensity 200 short of white, and
  // a smaller one could turn 190 white already.
  EXPECT_EQ(RleGetTintTable()[200], 0xFFFF);
  EXPECT_NE(RleGetTintTable()[190], 0xFFFF);
}

TEST_F(SwingCatalogueTest, AFileThatDoesNotHoldItsSwingsIsRefusedBeforeAnyRecord) {
  const std::string mismatch = "Mismatch of swing info size and number of swings\r\n";
  const std::vector<SWING_INFO> three = {Swing("AA", 0, 0, 0, 1), Swing("BB", 0, 0, 0, 1),
                                         Swing("CC", 0, 0, 0, 1)};
  // The cases below cut and splice these two files. The first two bytes hold the version, and
  // cutting 86 bytes removes exactly one current record while the header still claims three.
  const std::string current = DemoEncodeSwingCatalogue(SWG_VERSION, 255, three);
  const std::string old = DemoEncodeSwingCatalogue(SWG_OLD_VERSION, 0, three);
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"empty", "", mismatch},
      {"shorter than its header", current.substr(0, 5), mismatch},
      {"a record short", current.substr(0, current.size() - 86), mismatch},
      {"a byte over", current + "x", mismatch},
      {"old, a byte short", old.substr(0, old.size() - 1), mismatch},
      {"old, with records of the current size", old.substr(0, 4) + current.substr(4), mismatch},
      {"another version", "\x03\x02" + current.substr(2), "Old SWING.BIN file. Cannot continue!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteCatalogue(c.bytes);
    // Without this a catalogue still held for golfer 1 could satisfy the load, and the damaged
    // file would not be read.
    SwgFreeSwingInfo();
    EXPECT_EQ(FatalText([] { SwgLoadSwingInfo(1); }), c.text);
    EXPECT_EQ(SwgGetSwingCount(), 0);
  }
  std::filesystem::remove(root_ + "/SWINGS/MPLR0001/SWING.BIN");
  EXPECT_EQ(FatalText([] { SwgLoadSwingInfo(1); }),
            "Failed to open C:\\SWINGS\\MPLR0001\\SWING.BIN\r\n");
}

TEST_F(SwingCatalogueTest, LinkagesTheMeterCannotDriveAreRefused) {
  // Each case spoils one value of a sound linkage, often by the least step that breaks the rule:
  // 3777 is one past the last frame, 2175 one before impact and 1599 one before the top. The
  // lambdas capture nothing, which lets them be stored as plain function pointers.
  struct Case {
    const char* what;
    void (*damage)(SWING_LINKAGE*);
  } cases[] = {
      {"row 0 above meter 0", [](SWING_LINKAGE* l) { l->rows[0].meter = 1; }},
      {"two equal meter values", [](SWING_LINKAGE* l) { l->rows[4].meter = l->rows[3].meter; }},
      {"two equal backswing frames",
       [](SWING_LINKAGE* l) { l->rows[2].backswing = l->rows[1].backswing; }},
      {"a falling backswing frame", [](SWING_LINKAGE* l) { l->rows[6].backswing = 10; }},
      {"a negative backswing frame", [](SWING_LINKAGE* l) { l->rows[0].backswing = -32; }},
      {"a backswing frame past the last", [](SWING_LINKAGE* l) { l->rows[7].backswing = 3777; }},
      {"a finish that falls", [](SWING_LINKAGE* l) { l->rows[5].finish = l->rows[4].finish - 1; }},
      {"a finish before impact", [](SWING_LINKAGE* l) { l->rows[0].finish = 2175; }},
      {"a finish past the last frame", [](SWING_LINKAGE* l) { l->rows[7].finish = 3808; }},
      {"a downswing that rises",
       [](SWING_LINKAGE* l) { l->rows[3].downswing = l->rows[2].downswing + 1; }},
      {"a downswing before the top", [](SWING_LINKAGE* l) { l->rows[7].downswing = 1599; }},
      {"a downswing frame past the last", [](SWING_LINKAGE* l) { l->rows[0].downswing = 3808; }},
      {"the top after impact", [](SWING_LINKAGE* l) { l->top_frame = 2176; }},
      {"impact at the last frame", [](SWING_LINKAGE* l) { l->impact_frame = 3776; }},
      {"a negative top", [](SWING_LINKAGE* l) { l->top_frame = -1; }},
  };
  SWING_LINKAGE sound = SoundLinkage();
  // The undamaged linkage must pass first, otherwise the refusals below would not show that the
  // damage caused them.
  ASSERT_TRUE(SwgIsLinkageSound(&sound));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SWING_INFO bad = Swing("ZZ", 0, 0, 0, 1);
    c.damage(&bad.linkage);
    EXPECT_FALSE(SwgIsLinkageSound(&bad.linkage));
    // The bad swing comes second, after a sound one, so the message must name #1: swings are
    // counted from 0 and the check goes on past the first record.
    WriteCatalogue({Swing("OK", 0, 0, 0, 1), bad});
    SwgFreeSwingInfo();
    EXPECT_EQ(FatalText([] { SwgLoadSwingInfo(1); }), "Swing #1  has a bad linkage.");
  }
  // The code becomes part of a file name: letters and digits only.
  for (const char* code : {"A\\", "..", "A\0", "A "}) {
    // The linkage is sound here, so only the code can be the reason for the refusal.
    WriteCatalogue({Swing(code, 0, 0, 0, 1)});
    SwgFreeSwingInfo();
    EXPECT_EQ(FatalText([] { SwgLoadSwingInfo(1); }), "Swing #0  has a bad name.");
  }
}

TEST_F(SwingCatalogueTest, SwingsAreListedByClub) {
  // Club 18 is bit 18: PA has it alone, and PB has it with bit 0 (0x40001). AA has bits 0 to 17
  // and BB bits 0 to 6, so club 18 gives two swings and club 0 gives three.
  WriteCatalogue({Swing("AA", 1, 0, 0, 0x3FFFF), Swing("PA", 2, 0, 0, 1u << 18),
                  Swing("BB", 3, 0, 0, 0x7F), Swing("PB", 4, 0, 0, 0x40001)});
  SwgLoadSwingInfo(1);
  MEMHANDLE list = 0;
  ASSERT_EQ(SwgListValidSwings(&list, 18), 2);
  void* p = nullptr;
  MemGetPointerFromID(list, &p);
  const SWING_IDENTITY* ids = static_cast<const SWING_IDENTITY*>(p);
  // The stance angles serve as tags: 2 and 4 are PA and PB, listed in the order of the catalogue.
  EXPECT_EQ(ids[0].stance_angle, 2);
  EXPECT_EQ(ids[1].stance_angle, 4);
  u8 id = 0;
  MemGetMemoryID(list, &id);
  EXPECT_EQ(id, MID_SWING);
  // Two identities of 10 bytes each; the list holds no linkages or masks.
  EXPECT_EQ(MemGetSizeofMemoryBlock(list), 20u);
  // A club no swing has gives an empty list.
  EXPECT_EQ(SwgListValidSwings(&list, 0), 3);
  WriteCatalogue({Swing("AA", 1, 0, 0, 0x7F)});
  SwgFreeSwingInfo();
  SwgLoadSwingInfo(1);
  EXPECT_EQ(SwgListValidSwings(&list, 18), 0);
  // An empty list still is a real block, of one byte, so the handle stays valid and has to be
  // freed like that of a filled list.
  EXPECT_EQ(MemGetSizeofMemoryBlock(list), 1u);
  EXPECT_EQ(SwgListValidSwings(&list, 40), 0);  // beyond every mask
  MemFreeMemory(&list);
}

TEST_F(SwingCatalogueTest, FileNamesFollowTheStanceAndTheClips) {
  std::vector<SWING_INFO> swings = {Swing("DR", 0, 5, -3, 1), Swing("IR", -20, -1, 0, 1),
                                    Swing("P7", 3, 0, 4, 1)};
  while (swings.size() < 12) swings.push_back(Swing("XX", 0, 0, 0, 1));
  WriteCatalogue(swings);
  SwgLoadSwingInfo(1);
  // After the folder and the code come three signs, for the stance angle and the two offsets: P
  // for above zero, N for below and 0 for zero. The size of a value does not count, so DR with 0,
  // 5 and -3 becomes DR0PN, and IR with -20, -1 and 0 becomes IRNN0.
  const char* expected[3] = {"C:\\SWINGS\\MPLR0001\\DR0PN", "C:\\SWINGS\\MPLR0001\\IRNN0",
                             "C:\\SWINGS\\MPLR0001\\P7P0P"};
  for (u8 s = 0; s < 3; ++s) {
    char path[64];
    SwgGetGolferFolder(path, sizeof path);
    EXPECT_EQ(SwgAppendSwingFileName(path, sizeof path, s), 0);
    EXPECT_STREQ(path, expected[s]);
  }
  // The catalogue has swings 0 to 11, and the extra clips use the numbers after them. 12 is B1;
  // from 13 on the number after G is the id less 12, so 25 gives G13.
  struct Clip {
    u8 swing;
    const char* part;
  } clips[] = {{12, "B1"}, {13, "G1"}, {14, "G2"}, {25, "G13"}};
  for (const Clip& c : clips) {
    char path[16] = "DR0PN";
    SwgAppendExtraClipName(path, sizeof path, c.swing);
    EXPECT_EQ(std::string(path), std::string("DR0PN") + c.part);
  }
  // A path buffer too small keeps its text ended.
  char small[8] = "ABCDE";
  // Five letters are there already and the end mark needs one byte, so of DR0PN only "DR" fits
  // into the eight bytes.
  SwgAppendSwingFileName(small, sizeof small, 0);
  EXPECT_STREQ(small, "ABCDEDR");
  // With twelve swings the highest id is 11, so 12 is the first that must be refused. The file
  // name and the identity share one message, which gives the id and the count; the linkage has its
  // own.
  EXPECT_EQ(FatalText([] {
              char path[16] = "";
              SwgAppendSwingFileName(path, sizeof path, 12);
            }),
            "Invalid Swing ID for Info request 12 from 12\r\n");
  EXPECT_EQ(FatalText([] {
              SWING_IDENTITY id;
              SwgGetSwingInfo(&id, 200);
            }),
            "Invalid Swing ID for Info request 200 from 12\r\n");
  EXPECT_EQ(FatalText([] {
              SWING_LINKAGE link;
              SwgGetSwingLinkage(&link, 12);
            }),
            "Invalid Swing ID for linkage request\r\n");
}

// The sex is part of the golfer's number through SWG_FEMALE, so male 1 and female 1 have separate
// folders and are installed separately.
TEST_F(SwingCatalogueTest, AGolfersFolderIsOnTheHardDiskWhenItsSetIsInstalled) {
  struct Case {
    const char* swings;
    u8 golfer;
    const char* folder;
    u16 installed;
  } cases[] = {
      {"M02", 2, "C:\\SWINGS\\MPLR0002\\", 1},
      {"M02", SWG_FEMALE | 1, "D:\\VERDANT\\SWINGS\\FPLR0001\\", 0},
      {"F01", SWG_FEMALE | 1, "C:\\SWINGS\\FPLR0001\\", 1},
      {"F01", 1, "D:\\VERDANT\\SWINGS\\MPLR0001\\", 0},
      {"M01", 2, "D:\\VERDANT\\SWINGS\\MPLR0002\\", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // Parsing replaces the earlier list instead of adding to it: SetUp installed M01, yet with
    // "F01" male golfer 1 is found on the disc.
    CfgParseSwings(c.swings);
    char path[64];
    // The result tells whether the folder is on the hard disk; a path is written in both cases.
    EXPECT_EQ(SwgGetSwingFolderPath(path, sizeof path, c.golfer), c.installed);
    EXPECT_STREQ(path, c.folder);
  }
}

TEST_F(SwingCatalogueTest, AnotherShirtColourRebuildsOnlyTheTint) {
  WriteCatalogue({Swing("AA", 0, 0, 0, 1)}, SWG_VERSION, 255);
  // Attribute 10 is the shirt's colour, an index into the shirt palette.
  FakePlayerSetAttribute(10, 0);
  SwgLoadSwingInfo(1);
  EXPECT_EQ(AnmGetRebuildFlag(), 1);
  const u16 first = RleGetTintTable()[255];
  // Cleared by hand so that the next checks see only what the following loads set.
  AnmSetRebuildFlag(0);
  // The file is not read again: without it the same golfer still loads.
  std::filesystem::remove(root_ + "/SWINGS/MPLR0001/SWING.BIN");
  // Same golfer and same colour: the load neither opens the file, which is gone, nor asks for a
  // rebuild.
  SwgLoadSwingInfo(1);
  EXPECT_EQ(AnmGetRebuildFlag(), 0);
  FakePlayerSetAttribute(10, 6);
  SwgLoadSwingInfo(1);
  EXPECT_EQ(AnmGetRebuildFlag(), 1);
  EXPECT_NE(RleGetTintTable()[255], first);
  EXPECT_EQ(SwgGetSwingCount(), 1);
  // The shirt palette's entry, blue, green and red as stored, at full intensity.
  ScrSelectPalette(1);
  // Palette entries take three bytes, so colour 6 starts at byte 18. The pointer is taken while
  // the shirt palette is selected, and the main one is selected again afterwards.
  const u8* shirt = ScrGetCurrentPalette() + 6 * 3;
  ScrSelectPalette(0);
  // With divisor 255, intensity 255 gives the palette colour itself, packed 5-6-5 with red on top:
  // the low 3 bits of red and blue and the low 2 of green are dropped. A red byte of 255 becomes
  // 31 << 11, or 0xF800.
  EXPECT_EQ(RleGetTintTable()[255], (shirt[2] >> 3) << 11 | (shirt[1] >> 2) << 5 | shirt[0] >> 3);
  EXPECT_EQ(ScrGetCurrentPalette(), ScrGetMainPalette());
  // Another golfer reads its own file; freed, the same golfer is read again.
  CfgParseSwings("M01,M02");
  // Golfer 2 has no file here, so the failure to open it proves that a change of golfer leads to a
  // new read. M02 is in the list so that the path is on the hard disk.
  EXPECT_EQ(FatalText([] { SwgLoadSwingInfo(2); }),
            "Failed to open C:\\SWINGS\\MPLR0002\\SWING.BIN\r\n");
  WriteCatalogue({Swing("AA", 0, 0, 0, 1), Swing("BB", 0, 0, 0, 1)});
  SwgFreeSwingInfo();
  SwgLoadSwingInfo(1);
  EXPECT_EQ(SwgGetSwingCount(), 2);
}

class GolferListTest : public StartupTest {};

TEST_F(GolferListTest, NamesAndCountsOfBothSexes) {
  // The text holds what the reader must put up with: an empty line, blanks before a name, missing
  // or extra blanks around the commas, numbers with gaps, and a last line without a line end.
  WriteFile("golfers.ini",
            "[Male]\r\nAlastair Reid, 1, 0\r\n\r\nDuncan Moray,2,7\r\n  Ian  Bell , 5, 0\r\n"
            "[Female]\r\nFiona Lennox, 1, 0\r\nMorag Dunn, 2, 0\r\nEilidh Grant, 3, 1");
  EXPECT_EQ(SwgGetGolferCount(1), 3);
  EXPECT_EQ(SwgGetGolferCount(0), 3);  // up to the end of the file
  EXPECT_EQ(SwgGetGolferCount(2), 3);
  // A golfer is found by the number in the line, not by position: Ian Bell is third but answers to
  // 5, and male number 3 does not exist. Blanks before a name are dropped, while those inside it
  // and before the comma stay.
  struct Case {
    u16 sex, number;
    const char* name;
  } cases[] = {
      {1, 1, "Alastair Reid"},
      {1, 2, "Duncan Moray"},
      {1, 5, "Ian  Bell "},
      {0, 1, "Fiona Lennox"},
      {0, 3, "Eilidh Grant"},
      {1, 3, ""},
      {0, 4, ""},
  };
  for (const Case& c : cases) {
    // The old text shows that an unknown number empties the buffer. The result is 0 then too, so a
    // caller has to look at the name.
    char name[32] = "stale";
    EXPECT_EQ(SwgGetGolferName(name, sizeof name, c.sex, c.number), 0);
    EXPECT_STREQ(name, c.name);
  }
  // The counts are read once.
  std::filesystem::remove(root_ + "/golfers.ini");
  EXPECT_EQ(SwgGetGolferCount(1), 3);
}

TEST_F(GolferListTest, ALongNameIsCutAndNeverOverrunsTheBuffer) {
  WriteFile("golfers.ini", "[Male]\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ1234, 1, 0\r\n[Female]\r\n");
  char name[40];
  SwgGetGolferName(name, sizeof name, 1, 1);
  // Thirty characters are cut to 23 although the buffer has room for 39, so the limit is the
  // reader's own.
  EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQRSTUVW");
  char small[12];
  // The call is told of 8 bytes while the array has 12. The filler right after the eighth must
  // survive, which shows that the end mark is counted within the size.
  std::memset(small, '#', sizeof small);
  SwgGetGolferName(small, 8, 1, 1);
  EXPECT_STREQ(small, "ABCDEFG");
  EXPECT_EQ(small[8], '#');
  // A section without lines is a list of no golfers, not a fault in the layout.
  EXPECT_EQ(SwgGetGolferCount(0), 0);
}

TEST_F(GolferListTest, AFileNotLaidOutAsTheListsIsFatal) {
  // The layout is checked beyond the entry asked for: a valid male golfer 1 does not help when the
  // female section is missing. A line must also have exactly its three parts, so a missing number
  // and text after the last one are both fatal.
  const std::string text = "Unable to read GOLFERS.INI correctly.\r\n";
  for (const char* file :
       {"", "[Female]\r\nA, 1, 0\r\n", "Male\r\n", "[Male]\r\nA, 1, 0\r\n",
        "[Male]\r\nA, 1\r\n[Female]\r\n", "[Male]\r\nA, 1, 0 x\r\n[Female]\r\n"}) {
    SCOPED_TRACE(file);
    WriteFile("golfers.ini", file);
    EXPECT_EQ(FatalText([] {
                char name[24];
                SwgGetGolferName(name, sizeof name, 1, 1);
              }),
              text);
  }
  std::filesystem::remove(root_ + "/golfers.ini");
  // The count opens the file itself, so nothing was kept from the failed reads above.
  EXPECT_EQ(FatalText([] { SwgGetGolferCount(1); }),
            "Failed to open golfers.ini (for read access)\r\n");
}
}  // namespace
