// System options: the record's layout, the defaults by language and memory class, the load's
// limits and its size check, the rules of setting and toggling, the button order handed to the
// input layer, and the player-file id counter.
#include <filesystem>

#include "audio/sound.h"
#include "core/files.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/port.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/sysinfo.h"
#include "support.h"

namespace {
// The position in the table is the option number, because All() reads the options in that order
// and whole vectors are compared. An option put in the middle has to be put in here at the same
// place. A value left out at the end would count as 0.
const u16 kDefaults[OPT_COUNT] = {0,   1,  0,   1,   1, 1, 1, 1, 1, 1, 1, 1,   0, 100,
                                  100, 35, 100, 100, 1, 1, 1, 1, 1, 1, 1, 100, 33};
// These options are expected to start at 0 in memory class 2. In class 4, and with the memory
// manager not started, they keep the 1 from kDefaults.
const u16 kCostly[] = {OPT_VIDEO, OPT_SHOT_ANALYSIS, OPT_SHADOWS, OPT_DIVOTS, OPT_SPLASHES};

class OptionsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    ASSERT_EQ(InpInitDirectInput(), 1u);
    // The window and the input layer are started before the record is queued. No release is queued
    // after it, so each later cursor read in a test still reports the button as held.
    PltMouseQueueRecord(PLT_MOUSE_BUTTON0, 0x80, PltClockMs() + 1000);  // the first button held
  }
  // Tests compare the whole list and not just the option they touched, so a change that spills
  // into a neighbouring option shows as well.
  std::vector<u16> All() {
    std::vector<u16> values;
    for (u16 number = 0; number < OPT_COUNT; ++number) values.push_back(OptGetOption(number));
    return values;
  }
  // The record the writer stores for the defaults of this machine.
  std::string DefaultFile() {
    // With no file present the load falls back on the defaults, which depend on the language and
    // memory class in force at the time of the call. The last reset leaves the module unloaded
    // while the file stays on disk, so a caller has to load again before it relies on option
    // values.
    std::filesystem::remove(root_ + "/SYSOPTS.CFG");
    OptResetModule();
    OptLoadOptions();
    OptSaveOptions();
    OptResetModule();
    return ReadFile("SYSOPTS.CFG");
  }
  // The reset comes between writing and loading so that values of an earlier load can't pass for
  // values read from these bytes. A failed assertion here leaves only this helper, and the calling
  // test goes on.
  void LoadFile(const std::string& bytes) {
    WriteFile("SYSOPTS.CFG", bytes);
    OptResetModule();
    ASSERT_EQ(OptLoadOptions(), 0);
  }
  // The held first button as the cursor read gives it: 1, or 2 with the buttons exchanged.
  u16 CursorButtons() {
    u16 buttons;
    i16 x, y;
    InpReadMouse(&buttons, &x, &y);
    return buttons;
  }
};

TEST_F(OptionsTest, DefaultsByLanguageAndMemoryClass) {
  const char* const languages[CFG_LANGUAGES] = {"English", "Deutsch", "Francais", "Espanol",
                                                "Italiano"};
  const u64 kClass2 = 16u << 20, kClass4 = 32u << 20;
  for (u16 language = 0; language < CFG_LANGUAGES; ++language) {
    for (u64 memory : {u64{0}, kClass2, kClass4}) {  // 0: the memory manager not started
      SCOPED_TRACE(testing::Message() << languages[language] << ", " << (memory >> 20) << " MB");
      // Settings, options and memory class are module state that outlives a pass, so all three are
      // reset before each combination. Without this the pass with memory 0 would still see the
      // class of the pass before it.
      CfgResetModule();
      OptResetModule();
      MemResetModule();
      LoadSettings({std::string("Language=") + languages[language]});
      if (memory) {
        PltSetPhysicalMemory(memory);
        ASSERT_EQ(MemInit(8912896, 17301504), 0);
        ASSERT_EQ(MemGetMemoryClass(), memory == kClass2 ? 2 : 4);
      }
      ASSERT_EQ(OptLoadOptions(), 0);
      std::vector<u16> expected(kDefaults, kDefaults + OPT_COUNT);
      // English alone keeps imperial units. The language and memory adjustments are independent:
      // in German with 16 MB, both the units and the five costly options are expected to be 0.
      if (language != CFG_ENGLISH) expected[OPT_IMPERIAL_UNITS] = 0;
      if (memory == kClass2)
        for (u16 number : kCostly) expected[number] = 0;
      EXPECT_EQ(All(), expected);
      EXPECT_EQ(OptGetIdCounter(), 0u);
    }
  }
}

TEST_F(OptionsTest, TheRecordIsStoredFieldByField) {
  OptLoadOptions();
  OptSetOption(OPT_PHOTO_GAMMA, 0x1234);
  for (u16 flag : {OPT_SLOPE_TILT, OPT_GREEN_GRID, OPT_SWAP_MOUSE_BUTTONS, OPT_MUSIC, OPT_SPLASHES})
    OptToggleOption(flag);
  // The five volumes get 1 to 5, all different, so two volumes stored in each other's place would
  // show in the bytes.
  for (u16 level = OPT_MASTER_VOLUME; level <= OPT_SPEECH_VOLUME; ++level)
    OptSetOption(level, level - OPT_MASTER_VOLUME + 1);
  OptSetOption(OPT_COMMENT_FREQUENCY, 6);
  OptSetOption(OPT_RATE_LEVEL, 7);
  // Setting an option does not write the file, but each step of the counter saves the whole
  // record. These two calls therefore put the changes above on disk and leave the counter at 2.
  OptAdvanceIdCounter();
  OptAdvanceIdCounter();
  // The fields add up to 2+2+3+5+1+2+4+5 = 24 bytes. The flags fill 19 bits from the lowest bit of
  // the first flag byte: FE 7F 03 leaves bits 0, 15 and 18 clear, for the three flags toggled from
  // 1 to 0, while green grid and the button swap went from 0 to 1. The length is passed to the
  // string because the literal holds NUL bytes.
  EXPECT_EQ(ReadFile("SYSOPTS.CFG"),
            std::string("\x00\x01"              // written on every save
                        "\x34\x12"              // photo gamma
                        "\xFE\x7F\x03"          // the flags
                        "\x01\x02\x03\x04\x05"  // volumes
                        "\x06"                  // commentary frequency
                        "\x07\x00"              // output rate, at an odd offset
                        "\x02\x00\x00\x00"      // id counter
                        "\x00\x00\x00\x00\x00",
                        OPT_RECORD_SIZE));
  const std::vector<u16> values = All();
  EXPECT_EQ(values[OPT_SWAP_MOUSE_BUTTONS], 1);
  // The values set above lie within the limits that loading applies, so the reload has to give
  // back the same list without any clipping.
  OptResetModule();
  OptLoadOptions();
  EXPECT_EQ(All(), values);
  EXPECT_EQ(OptGetIdCounter(), 2u);
}

TEST_F(OptionsTest, LoadingLimitsTheLevels) {
  // Each case overwrites the bytes at one file offset. A volume above 127 loads as 127, but a
  // commentary frequency above 127 falls to 100. The rate is checked as a low-byte-first word: {0,
  // 1} is 256 and becomes 100, though its low byte alone would pass.
  const struct {
    u32 offset;
    std::vector<u8> bytes;
    u16 option;
    u16 loaded;
  } cases[] = {
      {7, {200}, OPT_MASTER_VOLUME, 127},
      {7, {127}, OPT_MASTER_VOLUME, 127},
      {8, {128}, OPT_EFFECTS_VOLUME, 127},
      {9, {255}, OPT_AMBIENT_VOLUME, 127},
      {10, {0}, OPT_MUSIC_VOLUME, 0},
      {11, {201}, OPT_SPEECH_VOLUME, 127},
      {12, {120}, OPT_COMMENT_FREQUENCY, 120},  // above 100 but kept
      {12, {127}, OPT_COMMENT_FREQUENCY, 127},
      {12, {128}, OPT_COMMENT_FREQUENCY, 100},
      {12, {130}, OPT_COMMENT_FREQUENCY, 100},
      {13, {150, 0}, OPT_RATE_LEVEL, 100},
      {13, {100, 0}, OPT_RATE_LEVEL, 100},
      {13, {99, 0}, OPT_RATE_LEVEL, 99},
      {13, {0, 1}, OPT_RATE_LEVEL, 100},
      {2, {0xCD, 0xAB}, OPT_PHOTO_GAMMA, 0xABCD},  // the word has no limit
      {0, {0xAA, 0xBB}, OPT_MASTER_VOLUME, 100},   // the first two bytes are not checked
  };
  const std::string base = DefaultFile();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " value " << int(c.bytes[0]));
    // Each case starts again from the default record, so only the bytes under test differ from a
    // valid file.
    std::string bytes = base;
    for (size_t i = 0; i < c.bytes.size(); ++i) bytes[c.offset + i] = static_cast<char>(c.bytes[i]);
    LoadFile(bytes);
    EXPECT_EQ(OptGetOption(c.option), c.loaded);
  }
}

TEST_F(OptionsTest, AFileOfAnotherSizeGivesTheDefaults) {
  PltSetPhysicalMemory(16u << 20);  // class 2: the defaults are adjusted
  ASSERT_EQ(MemInit(8912896, 17301504), 0);
  std::string stored = DefaultFile();
  // Both edits differ from the class 2 defaults of 100 and 0, so a file wrongly accepted would be
  // noticed. At 23 bytes the volume and the flags are complete, and at 25 the whole valid record
  // is present; the size alone has to reject them.
  stored[7] = 50;     // master volume
  stored[4] |= 0x20;  // video
  // The figure is taken after DefaultFile() has already run a load and a save, so it covers just
  // the loads that follow, rejected and accepted.
  const u32 free_memory = MemGetFreeMemory();
  for (size_t size : {0, 1, 23, 25, 48}) {
    SCOPED_TRACE(size);
    std::string bytes = stored.substr(0, size);
    bytes.resize(size, '\x01');
    LoadFile(bytes);
    EXPECT_EQ(OptGetOption(OPT_MASTER_VOLUME), 100);
    EXPECT_EQ(OptGetOption(OPT_VIDEO), 0);
  }
  // The same bytes at their proper size are accepted, which shows that the refusals above came
  // from the size and not from the contents.
  LoadFile(stored);
  EXPECT_EQ(OptGetOption(OPT_MASTER_VOLUME), 50);
  EXPECT_EQ(OptGetOption(OPT_VIDEO), 1);
  EXPECT_EQ(MemGetFreeMemory(), free_memory);  // every loaded block was freed
}

TEST_F(OptionsTest, SettingFollowsTheRuleOfEachKind) {
  OptLoadOptions();
  // A flag keeps only bit 0 of the value, so 2 stores 0 and 3 stores 1. Rate, volumes and
  // commentary frequency keep the low byte: 300 - 256 = 44. Volumes and commentary frequency also
  // refresh the sound volumes once per call; the other cases don't.
  const struct {
    u16 option, value, stored;
    bool refresh;
  } cases[] = {
      {OPT_PHOTO_GAMMA, 0xABCD, 0xABCD, false},
      {OPT_RATE_LEVEL, 0x1234, 0x34, false},
      {OPT_VIDEO, 2, 0, false},
      {OPT_VIDEO, 3, 1, false},
      {OPT_GREEN_GRID, 1, 1, false},
      {OPT_MASTER_VOLUME, 0x1FF, 255, true},  // no limit when set
      {OPT_SPEECH_VOLUME, 0, 0, true},
      {OPT_COMMENT_FREQUENCY, 300, 44, true},
      {OPT_SOUND, 1, 0, false},  // there is no sound system to run
      {OPT_COMMENTARY, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " value " << c.value);
    // The expectation is built from the current state, since the cases run on one another's
    // results without a reset.
    std::vector<u16> expected = All();
    expected[c.option] = c.stored;
    u32 refreshes = VolumeRefreshCount();
    OptSetOption(c.option, c.value);
    EXPECT_EQ(All(), expected);
    EXPECT_EQ(VolumeRefreshCount() - refreshes, c.refresh ? 1u : 0u);
  }
  EXPECT_FALSE(FileExists("SYSOPTS.CFG"));  // nothing is saved

  const std::vector<u16> before = All();
  // OPT_COUNT is the first number past the options and 65535 the largest a u16 holds. Writing to
  // either changes nothing, and reading either gives 0.
  OptSetOption(OPT_COUNT, 1);
  OptSetOption(65535, 1);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(OptGetOption(OPT_COUNT), 0);
  EXPECT_EQ(OptGetOption(65535), 0);
}

TEST_F(OptionsTest, TogglingFlipsFlagsOnly) {
  OptLoadOptions();
  // The loop runs one past the last option on purpose, to cover an invalid number. Flags lie in
  // two separate ranges; the numbers outside them must come through a toggle unchanged.
  for (u16 number = 0; number <= OPT_COUNT; ++number) {
    SCOPED_TRACE(number);
    std::vector<u16> expected = All();
    if ((number >= OPT_SLOPE_TILT && number <= OPT_SWAP_MOUSE_BUTTONS) ||
        (number >= OPT_SOUND && number <= OPT_SPLASHES))
      expected[number] ^= 1;
    OptToggleOption(number);
    EXPECT_EQ(All(), expected);
  }
  // The sound switch: off, kept off by the setter, turned on by the toggle.
  EXPECT_EQ(OptGetOption(OPT_SOUND), 0);
  OptSetOption(OPT_SOUND, 1);
  EXPECT_EQ(OptGetOption(OPT_SOUND), 0);
  OptToggleOption(OPT_SOUND);
  EXPECT_EQ(OptGetOption(OPT_SOUND), 1);
}

TEST_F(OptionsTest, TheSoundSwitchIsStoredWhileSoundRunsAndNotAfter) {
  OptLoadOptions();
  testing::internal::CaptureStdout();
  ASSERT_EQ(StartSound(), 1);
  testing::internal::GetCapturedStdout();
  for (u16 value : {0, 1}) {
    OptSetOption(OPT_SOUND, value);
    EXPECT_EQ(OptGetOption(OPT_SOUND), value);
  }
  SndShutdown();
  // The loop above left the switch at 1. It is set to 0 first, so that the 1 that follows would
  // show if the setter still accepted it after the shutdown.
  OptSetOption(OPT_SOUND, 0);
  OptSetOption(OPT_SOUND, 1);
  EXPECT_EQ(OptGetOption(OPT_SOUND), 0);
}

TEST_F(OptionsTest, TheButtonOrderReachesTheInputLayer) {
  EXPECT_EQ(CursorButtons(), 1);
  OptLoadOptions();
  EXPECT_EQ(CursorButtons(), 1);
  OptSetOption(OPT_SWAP_MOUSE_BUTTONS, 1);
  EXPECT_EQ(CursorButtons(), 2);
  // Only bit 0 of the value counts, so 2 means not exchanged and the held button reads as 1 again.
  OptSetOption(OPT_SWAP_MOUSE_BUTTONS, 2);
  EXPECT_EQ(CursorButtons(), 1);
  OptToggleOption(OPT_SWAP_MOUSE_BUTTONS);
  EXPECT_EQ(CursorButtons(), 2);
  OptToggleOption(OPT_SWAP_MOUSE_BUTTONS);
  EXPECT_EQ(CursorButtons(), 1);

  // Loading applies the stored order, whichever it is.
  OptSetOption(OPT_SWAP_MOUSE_BUTTONS, 1);
  OptSaveOptions();
  std::string swapped = ReadFile("SYSOPTS.CFG");
  InpSetMouseButtonSwap(1);
  LoadFile(swapped);
  EXPECT_EQ(CursorButtons(), 2);
  std::string normal = swapped;
  // Bit 3 of the sixth byte is the stored swap flag. Clearing it alone makes a record that differs
  // from the exchanged one in nothing else.
  normal[5] &= ~0x08;
  LoadFile(normal);
  EXPECT_EQ(CursorButtons(), 1);
  InpSetMouseButtonSwap(0);
  std::filesystem::remove(root_ + "/SYSOPTS.CFG");
  OptResetModule();
  OptLoadOptions();
  EXPECT_EQ(CursorButtons(), 1);
}

TEST_F(OptionsTest, AnyPostShotOption) {
  OptLoadOptions();
  // The three bits of the mask run through all eight combinations. Mask 5, for instance, turns on
  // reverse view and shot analysis and leaves video off. Mask 0 alone has to give 0.
  for (u16 mask = 0; mask < 8; ++mask) {
    OptSetOption(OPT_REVERSE_VIEW, mask & 1);
    OptSetOption(OPT_VIDEO, (mask >> 1) & 1);
    OptSetOption(OPT_SHOT_ANALYSIS, (mask >> 2) & 1);
    EXPECT_EQ(OptAnyPostShotOption(), mask ? 1 : 0) << mask;
  }
}

TEST_F(OptionsTest, EachStepOfTheIdCounterIsSaved) {
  std::string file = DefaultFile();
  // The counter lies at offset 15, after 2+2+3+5+1+2 bytes, lowest byte first, so 04 03 02 01
  // reads as 0x01020304.
  file.replace(15, 4, "\x04\x03\x02\x01");
  LoadFile(file);
  EXPECT_EQ(OptGetIdCounter(), 0x01020304u);
  // With the file gone, the one read after the first step can only have been written by that step.
  // The low byte is then 5, and 6 after the second step.
  std::filesystem::remove(root_ + "/SYSOPTS.CFG");
  for (u32 step = 1; step <= 2; ++step) {
    OptAdvanceIdCounter();
    EXPECT_EQ(OptGetIdCounter(), 0x01020304u + step);
    std::string saved = ReadFile("SYSOPTS.CFG");
    ASSERT_EQ(saved.size(), OPT_RECORD_SIZE);
    EXPECT_EQ(saved.substr(15, 4), std::string(1, static_cast<char>(4 + step)) + "\x03\x02\x01");
  }
}

// The file is written beside the old one and renamed over it: a failure is fatal and leaves
// the old file byte for byte.
TEST_F(OptionsTest, AFailedSaveIsFatalAndKeepsTheOldFile) {
  const std::string old_file = DefaultFile();
  // The volume is changed so that the record to be saved differs from the one on disk. Otherwise a
  // damaged save could not be told from an untouched old file.
  OptSetOption(OPT_MASTER_VOLUME, 7);
  FilFailNextWrite(OPT_RECORD_SIZE / 2);
  EXPECT_EQ(FatalText([] { OptSaveOptions(); }), "ERROR: ERR_FWRITE in file \"SYSOPTS.CFG\"");
  EXPECT_EQ(ReadFile("SYSOPTS.CFG"), old_file);
  EXPECT_FALSE(FileExists("SYSOPTS.CFG~"));

  std::filesystem::remove(root_ + "/SYSOPTS.CFG");
  // Here the write of the temporary file succeeds and the rename fails, because a file can't
  // replace a folder. This reaches the second error text, and the temporary file has to be gone in
  // this case too.
  std::filesystem::create_directories(root_ + "/SYSOPTS.CFG");  // a folder in the file's place
  EXPECT_EQ(FatalText([] { OptSaveOptions(); }), "ERROR: ERR_FRENAME in file \"SYSOPTS.CFG\"");
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/SYSOPTS.CFG"));
  EXPECT_FALSE(FileExists("SYSOPTS.CFG~"));
}
}  // namespace
