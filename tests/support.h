// Shared test fixture: a fresh process state, a temporary folder as drive C:, recorded
// exits, viewer launches and service calls.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/formats/groundfx.h"
#include "tools/kit/sound/sound.h"

struct DEMO_GROUND_EFFECTS;
struct MOUSE_SETTINGS;

// Thrown by the exit hook in place of ending the process.
struct ExitCalled {
  int code;
};

struct Launch {
  std::string program;
  std::string folder;
};

// The fixture installs sound services that watch the lower layers' calls: the poll runs the
// hook given here (none when null); the stream refills and volume refreshes are counted; sound
// is not available. A test that starts sound (StartSound) has the sound layer's own services
// from then on.
void SetPollHook(void (*hook)());
u32 ServiceStreamCount();
u32 VolumeRefreshCount();
// A new MID_DATA block holding these bytes.
MEMHANDLE BlockHolding(const std::string& bytes);
// Compares text with a golden file of the project's own run (a path below tests/); with
// VERDANT_UPDATE_GOLDEN=1 writes the file afresh instead.
void ExpectGolden(const std::string& name, const std::string& text);

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Every module as at a new start of the program on the same drive C:, with the test's hooks
  // (a second run of the program in one test; the instance lock released).
  void ResetProcess();

  // A file in the temporary drive C: (its folders are created).
  void WriteFile(const std::string& name, const std::string& bytes);
  // The same by the program's name for it: "C:\..." or relative to C:\ (the current folder).
  void WriteProgramFile(const std::string& path, const std::string& bytes);
  // Maps a drive to a new folder below drive C:'s host folder; the host folder.
  std::string MapDrive(char letter, const std::string& folder, u32 kind);
  bool FileExists(const std::string& name);
  std::string ReadFile(const std::string& name);
  // Writes "verdant.ini" of these lines into C:\ (the current folder) and reads it.
  void LoadSettings(const std::vector<std::string>& lines);
  // Course 1's hole 1 on the disc at "DISC\" (not installed) made current, its materials
  // written with these bitmap names and read.
  void UseDiscHoleOne(const std::vector<std::string>& bitmap_names);
  // Writes "verdant.ini" holding this mouse calibration (the other settings at their
  // defaults) and reads it.
  void StoreMouseCalibration(const MOUSE_SETTINGS& mouse);
  // The standard warnings file: 13 lines, "Warning n." each, line 6 with one %d.
  void WriteWarnings();
  // What the screen layer loads at its start (fonts, palettes, logo, cursors), in "DATA\".
  void WriteScreenData();
  // What the window toolkit and the game load at their start (the English game text, the ball
  // sprite and the ball marker, skins, control art and the flag's pictures), in "DATA\".
  void WriteToolkitData();
  void WriteIntroData();  // the intro's clip and pictures
  // A ground-effect file, "GROUNDFX.TXT" in C:\ (scrambled): the installation's when null.
  void WriteGroundEffects(const DEMO_GROUND_EFFECTS* effects = nullptr);
  // An input script that ends the main loop as soon as the toolkit can take its quit.
  void QuitByScript();
  // The three sample banks at 22050 Hz in "SFX\", each entry in the bank of its sample number
  // (0-35 PHYSICAL, 36-37 AMBIENTS, 38-57 COMMENTS), and the start-up music "SFX\4B.AM4".
  void WriteSoundBanks(const std::vector<DEMO_BANK_ENTRY>& entries = {});
  // The commentary of a language at 22050 Hz: in "DATA\" its six scripts, each of one record
  // that says sample 2 (the test phrase) when asked for its section; in "SFX\" its index and,
  // unless bank is false, its bank of these segments by sample number (every other sample a
  // silent word).
  void WriteCommentary(const std::string& language = "ENG", bool bank = true,
                       const std::map<i32, std::string>& segments = {});
  // Writes them and starts sound on the virtual device, keeping its capture, with every sound
  // switch on and every level at 127; SndInit's result.
  u16 StartSound(const std::vector<DEMO_BANK_ENTRY>& entries = {});

  // Runs f, expecting it to end through the exit path; the exit status.
  template <class F>
  int ExpectExit(F f) {
    try {
      f();
    } catch (const ExitCalled& e) {
      return e.code;
    }
    ADD_FAILURE() << "the process did not exit";
    return -1;
  }

  // Runs f, which must end the program with status 1 after a fatal error; the text left in
  // "error.txt" for the error viewer. The fatal-error state is reset for the next one.
  template <class F>
  std::string FatalText(F f) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ExpectExit(f), 1);
    testing::internal::GetCapturedStdout();
    std::string text = ReadFile("error.txt");
    ResetAfterFatal();
    return text;
  }
  void ResetAfterFatal();

  std::string root_;  // host folder of drive C:
  static std::vector<std::string> calls_;
  static std::vector<Launch> launches_;
};
