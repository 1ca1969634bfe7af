/*
 * Gives a test built on StartupTest a program folder of its own under /tmp and a process put back
 * to its starting state. SetUp makes the folder and calls ResetProcess, which swaps in hooks that
 * record launches and system calls and turn an exit into an exception; TearDown takes the hooks
 * out and deletes the folder. Between the two, the writers put settings, sound banks, speech and
 * course data below root_, and helpers such as LoadSettings and StartSound then have the program's
 * own modules read them. Golden texts are compared apart from this, against files in the source
 * tree.
 */
#include "support.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/system.h"
#include "audio/banks.h"
#include "audio/sound.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/soundhook.h"
#include "course/course.h"
#include "course/materials.h"
#include "game/commentary/engine.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/script.h"
#include "tools/harness/process.h"
#include "tools/harness/shot_harness.h"
#include "tools/kit/commentary/commentary.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/scramble.h"
#include "tools/kit/sound/stream.h"

// Static because the recorders that fill them are lambdas without a capture and have no test
// object to reach.
std::vector<std::string> StartupTest::calls_;
std::vector<Launch> StartupTest::launches_;

namespace {
// A process that ends inside a test names that test: the end may otherwise leave no trace.
const int report_exit_in_test = [] {
  std::atexit([] {
    // Null when no test is running, so an ordinary end after the last test prints nothing.
    if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info())
      std::fprintf(stderr, "The process ended during %s.%s.\n", test->test_suite_name(),
                   test->name());
  });
  return 0;
}();

// Installed as the exit hook: the exception unwinds to the test, which can catch it and look at
// the code, where a real exit would end the whole test run.
void ThrowExit(int code) { throw ExitCalled{code}; }

// Looked up at each poll, so SetPollHook takes effect without the service table being installed
// again.
void (*test_poll_hook)() = nullptr;
// These run on from test to test, as ResetProcess leaves them alone; compare a reading from before
// with one from after.
u32 test_service_count = 0, test_refresh_count = 0;
const SND_SERVICES test_sound_services = {
    [] {
      if (test_poll_hook) test_poll_hook();
    },
    [] { ++test_service_count; },
    [] { return u16{0}; },
    [] { ++test_refresh_count; },
};
}  // namespace

void SetPollHook(void (*hook)()) { test_poll_hook = hook; }
u32 ServiceStreamCount() { return test_service_count; }
u32 VolumeRefreshCount() { return test_refresh_count; }

void StartupTest::SetUp() {
  // A writable array, since mkdtemp puts the real name over the X's in place.
  char pattern[] = "/tmp/verdant-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  root_ = std::filesystem::canonical(pattern).string();  // as the drive table holds it
  ResetProcess();
}

// Leaves root_ as it is, so a test can also call this midway to begin again as a new process.
// Hooks the test had set itself are replaced by the standard ones here.
void StartupTest::ResetProcess() {
  PltReleaseInstanceLock();
  DemoResetProcess(root_.c_str());
  test_poll_hook = nullptr;
  SndInstallServices(&test_sound_services);
  PltSetExitHook(ThrowExit);
  calls_.clear();
  launches_.clear();
  PltSetLaunchRecorder([](const char* program, const char* folder) {
    launches_.push_back({program, folder});
  });
  SysSetRecorder([](const char* call) { calls_.push_back(call); });
}

// The hooks come out so that none acts outside its test, and the folder goes last, after the
// drives mapped into it are reset.
void StartupTest::TearDown() {
  SndInstallServices(nullptr);
  test_poll_hook = nullptr;
  PltResetDrives();
  PltReleaseInstanceLock();
  PltSetExitHook(nullptr);
  PltSetLaunchRecorder(nullptr);
  SysSetRecorder(nullptr);
  std::filesystem::remove_all(root_);
}

void StartupTest::WriteFile(const std::string& name, const std::string& bytes) {
  std::filesystem::path path(root_ + "/" + name);
  std::filesystem::create_directories(path.parent_path());
  // A new file rather than one cut to nothing: the file system need not write it out at once.
  std::filesystem::remove(path);
  // The temporary stream closes at the end of this statement, so the bytes can be read back as
  // soon as the method returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

void StartupTest::WriteProgramFile(const std::string& path, const std::string& bytes) {
  // A leading "C:\" stands for root_: "C:\DATA\A.TXT" becomes "DATA/A.TXT". A path without it is
  // taken as already relative.
  std::string name = path.rfind("C:\\", 0) == 0 ? path.substr(3) : path;
  std::replace(name.begin(), name.end(), '\\', '/');
  WriteFile(name, bytes);
}

std::string StartupTest::MapDrive(char letter, const std::string& folder, u32 kind) {
  std::string host = root_ + "/" + folder;
  std::filesystem::create_directories(host);
  PltMapDrive(letter, host.c_str(), kind);
  return host;
}

bool StartupTest::FileExists(const std::string& name) {
  return std::filesystem::exists(root_ + "/" + name);
}

// A missing file reads as an empty string, so use FileExists to tell it from an empty one.
std::string StartupTest::ReadFile(const std::string& name) {
  std::ifstream in(root_ + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The load at the end takes no arguments, so the file, the CD path, the course and the hole must
// all be in place before it.
void StartupTest::UseDiscHoleOne(const std::vector<std::string>& bitmap_names) {
  std::string scrambled, error;
  ASSERT_TRUE(DemoScramble(DemoMaterialsText(bitmap_names, DemoGroundMaterialNames(), 0),
                           &scrambled, &error))
      << error;
  WriteFile("DISC/course01/GENERAL/MATTER.TXT", scrambled);
  PthSetPath(PTH_CD, "DISC\\");
  CfgClearCourseInstalled(1);
  CrsSetCourseNumber(1);
  CrsSetCurrentHole(1);
  MatLoadMaterials();
}

// Lets a test go on after a fatal error. The launches are forgotten, but calls_ keeps what it has
// recorded.
void StartupTest::ResetAfterFatal() {
  std::filesystem::remove(root_ + "/error.txt");
  ErrResetModule();
  SysResetModule();
  SysInstallHooks();
  launches_.clear();
}

void StartupTest::WriteWarnings() {
  std::string text;
  for (int i = 1; i <= 13; ++i)
    text += i == 6 ? "Needs %d MB.\r\n" : "Warning " + std::to_string(i) + ".\r\n";
  WriteFile("WARNINGS.TXT", text);
}

// Replaces the whole settings file, so lines from an earlier call are gone,
// StoreMouseCalibration's included.
void StartupTest::LoadSettings(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteFile("verdant.ini", text);
  ASSERT_EQ(CfgLoadSettings(), 1);
}

void StartupTest::StoreMouseCalibration(const MOUSE_SETTINGS& m) {
  LoadSettings({"[Mouse]", "MinX=" + std::to_string(m.min_x), "MaxX=" + std::to_string(m.max_x),
                "MinY=" + std::to_string(m.min_y), "MaxY=" + std::to_string(m.max_y),
                "MouseType=" + std::to_string(m.mouse_type)});
}

void StartupTest::WriteScreenData() { ASSERT_TRUE(DemoPutScreenData(root_)); }

void StartupTest::WriteToolkitData() {
  std::string error;
  ASSERT_TRUE(DemoPutToolkitData(root_, &error)) << error;
}

void StartupTest::WriteIntroData() {
  std::string error;
  ASSERT_TRUE(DemoPutIntroData(root_, &error)) << error;
}

void StartupTest::WriteGroundEffects(const DEMO_GROUND_EFFECTS* effects) {
  std::string error;
  ASSERT_TRUE(DemoPutGroundEffects(root_, effects, &error)) << error;
}

void StartupTest::QuitByScript() {
  std::string error;
  ASSERT_TRUE(PltScriptLoadText("0 quit\n", PltClockMs(), &error)) << error;
}

void StartupTest::WriteSoundBanks(const std::vector<DEMO_BANK_ENTRY>& entries) {
  std::vector<DEMO_BANK_ENTRY> banks[SOUND_BANKS];
  // Sorted by sound number: up to 35 into bank 0, 36 and 37 into bank 1, 38 and above into bank 2.
  // A bank left without entries is still written.
  for (const DEMO_BANK_ENTRY& e : entries)
    banks[e.number < 36 ? 0 : e.number < 38 ? 1 : 2].push_back(e);
  for (u32 bank = 0; bank < SOUND_BANKS; ++bank)
    ASSERT_TRUE(DemoWriteBankFile(root_, bank, 22050, banks[bank]));
  // The start-up music the game main plays, the intro's sting, the menu music that follows it
  // and the course's ambience: a quiet tone of two blocks each.
  std::vector<i16> tone(2 * 4096);
  // The double comes first in the product, so nothing is cut to whole numbers. A wave takes 44100
  // / 330, about 134 samples: k = 0 gives 0 and k = 33, near the first peak, 2999.
  for (size_t k = 0; k < tone.size(); ++k)
    tone[k] = static_cast<i16>(std::lround(3000 * std::sin(6.283185307 * 330 * k / 44100)));
  std::string music;
  ASSERT_TRUE(DemoBuildStream(tone, 4096, 2, 0, 0, &music));
  for (const char* name : {"SFX/4B.AM4", "SFX/STING.AM4", "SFX/GLFMUSIC.AM4", "SFX/AMB01.AM2"})
    WriteFile(name, music);
}

void StartupTest::WriteCommentary(const std::string& language, bool bank,
                                  const std::map<i32, std::string>& segments) {
  // The weight is stored high byte first: 1 and 44 make 1 * 256 + 44 = 300.
  for (u16 section = 0; section < CMT_SECTIONS; ++section) {
    // "[ #300 ] V121 #section =": weight 300 when the section is asked; "P" sample 2.
    const char record[] = {'<', 'R',  'S', '>', '[',
                           '#', 1,    44,  ']', 'V',
                           0,   121,  '#', 0,   static_cast<char>(section),
                           '=', '\n', 'P', 0,   2,
                           0,   0,    '<', 'E', 'R',
                           '>'};
    std::string name = std::string("DATA/") + CmtScriptStem(section) + language;
    // The size is given because the record holds zero bytes, at which a plain C string would end.
    WriteFile(name, std::string(record, sizeof record));
  }
  const DEMO_SPEECH_BANK files = DemoAssembleSpeechBank(segments);
  WriteFile("SFX/DSIDX" + language + ".22A", files.index);
  // Removed first so that a call without the bank leaves an index alone, even after a call that
  // wrote both.
  std::filesystem::remove(root_ + "/SFX/DSFX_" + language + ".22A");
  if (bank) WriteFile("SFX/DSFX_" + language + ".22A", files.bank);
}

// Banks are written at the rate SndInit is given. Both loops rely on the option numbers between
// their ends being consecutive. The result of SndInit is handed back unchecked, for the test to
// judge.
u16 StartupTest::StartSound(const std::vector<DEMO_BANK_ENTRY>& entries) {
  WriteSoundBanks(entries);
  PltAudioKeepCapture(true);
  const u16 started = SndInit(22050);
  for (u16 level = OPT_MASTER_VOLUME; level <= OPT_SPEECH_VOLUME; ++level) OptSetOption(level, 127);
  for (u16 flag = OPT_SOUND; flag <= OPT_COMMENTARY; ++flag) OptSetOption(flag, 1);
  return started;
}

// The caller owns the block and must free it through the handle.
MEMHANDLE BlockHolding(const std::string& bytes) {
  MEMHANDLE h = 0;
  void* p = nullptr;
  EXPECT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size()), &h, &p, MID_DATA, 0), 0);
  std::memcpy(p, bytes.data(), bytes.size());
  return h;
}

void ExpectGolden(const std::string& name, const std::string& text) {
  const std::string golden = std::string(VERDANT_TEST_SOURCE) + "/" + name;
  const char* update = std::getenv("VERDANT_UPDATE_GOLDEN");
  // In update mode the text becomes the new golden file and nothing is compared, so the check
  // passes whatever the text holds. Any value other than "1" compares as usual.
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    std::ofstream(golden, std::ios::binary) << text;
    return;
  }
  std::ifstream in(golden, std::ios::binary);
  // A golden file that does not exist fails here with its path, rather than as a difference from
  // empty text.
  ASSERT_TRUE(in.good()) << golden;
  std::ostringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(text, expected.str());
}
