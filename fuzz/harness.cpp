/*
 * Runs a reader of outside data on one input, inside a temporary folder that stands for drive C:.
 * FuzzPutFile writes the input and its companion files there and records in fuzz_saved what they
 * replaced. FuzzInput then resets the process state, starts the program up to the asked level,
 * runs the body, checks for open files, resets again and puts the files back. A fatal error
 * travels as a FUZZ_EXIT exception and counts as a refusal, while a broken promise goes to
 * FuzzFault and aborts. The sound, commentary, practice-ground and hole-clip entries put their
 * companion files first and end in FuzzInput, so that the input, written last, wins over a
 * companion of the same name.
 */
#include "fuzz/harness.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "audio/banks.h"
#include "audio/datafile.h"
#include "audio/dsound.h"
#include "audio/sound.h"
#include "core/bytes.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/port.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/viewtable.h"
#include "course/zbuffer.h"
#include "game/commentary/commentary.h"
#include "game/commentary/engine.h"
#include "game/player.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "swing/objecthits.h"
#include "tools/harness/clip_samples.h"
#include "tools/harness/process.h"
#include "tools/kit/commentary/commentary.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"
#include "tools/kit/sound/sound.h"
#include "video/clip.h"
#include "video/hole_clip.h"

namespace {
// The host folder of drive C:, made and filled with the demo data at the first run.
std::string fuzz_root;
// Files written for one run, with what they held before (absent: removed after the run).
struct FUZZ_SAVED {
  std::string path;
  bool existed;
  std::string bytes;
};
// In the order written. One path may stand here twice, when an input replaces a companion file put
// just before it.
std::vector<FUZZ_SAVED> fuzz_saved;
bool fuzz_refused = false;
std::string fuzz_refusal;

// The exception unwinds from wherever the program asked to exit up to FuzzSurvives, so code after
// that point in a body does not run.
void FuzzThrowExit(int code) { throw FUZZ_EXIT{code}; }
void FuzzIgnoreLaunch(const char*, const char*) {}

void FuzzRemoveRoot() {
  // The overload with an error code is used because this runs at exit, where an exception would
  // have nobody to catch it.
  std::error_code ignored;
  std::filesystem::remove_all(fuzz_root, ignored);
}

// When the file cannot be opened `bytes` is left as it was, which is why FuzzReadFile gives "" and
// a new FUZZ_SAVED entry keeps its empty string.
bool FuzzReadHost(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The quick demo data the screen layer and the toolkit load at their start.
void FuzzMakeRoot() {
  // An array and not a pointer to a literal, since mkdtemp writes the chosen name over the X's in
  // place.
  char pattern[] = "/tmp/verdant-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) FuzzFault("cannot make a temporary folder");
  fuzz_root = std::filesystem::canonical(pattern).string();
  // Registered while the program runs, after the global fuzz_root was constructed, so the handler
  // runs before that string is destroyed.
  std::atexit(FuzzRemoveRoot);
  DEMO_TARGET target{fuzz_root, fuzz_root + "/cd", true};
  std::string text, error;
  // The chain stops at the first failure, and its order matters at the end: DemoBuildGameText
  // fills `text` before the last call writes it out.
  if (!DemoWritePalettes(target) || !DemoWriteLogo(target) || !DemoWriteCursors(target) ||
      !DemoWriteFonts(target) || !DemoWriteToolkitArt(target) || !DemoWriteStartupFiles(target) ||
      !DemoWriteFlagPictures(target) || !DemoBuildGameText(0, &text, &error) ||
      !DemoWriteFile(fuzz_root + "/DATA/GOLFTXT.ENG", text))
    FuzzFault("cannot write the demo data");
}

// Needs fuzz_root to be set, so a file must have been put before the first call. It installs the
// throwing exit hook each time, also when it is called after a run.
void FuzzResetProcess() {
  DemoResetProcess(fuzz_root.c_str());
  PltSetExitHook(FuzzThrowExit);
  PltSetLaunchRecorder(FuzzIgnoreLaunch);
  PltClockSetVirtual(0, 1);
}

// The levels build on one another, each returning early once its part is done. It must run under
// FuzzSurvives: some failed steps throw FUZZ_EXIT and count as a refusal of the input, while the
// others are faults and abort.
void FuzzStart(u32 level) {
  if (MemInit(8912896, 17301504) != 0) FuzzFault("the memory manager did not start");
  if (level < FUZZ_SCREEN) return;
  if (PrtCreateMainWindow(nullptr) != 1 || DspInit(1, 0) != 1)
    FuzzFault("the display did not start");
  CfgLoadSettings();
  // A start-up step that fails without a fatal error is a refusal too.
  if (ScrInit() != 0) throw FUZZ_EXIT{1};
  ScrFlushDirtyRects();
  if (level < FUZZ_TOOLKIT) return;
  if (InpInitDirectInput() != 1) FuzzFault("the input devices did not start");
  if (WinStartup() != 0) throw FUZZ_EXIT{1};
  WinCreateRootWindow(8);
}

// Files left open: a fault after a run that ended normally; after a refusal the handles its
// fatal error left open are closed (a stream cannot be reached: it stays).
void FuzzCheckOpenFiles(bool refused) {
  i16 handles = 0, streams = 0;
  FilGetOpenCounts(&handles, &streams);
  if (!refused && (handles || streams)) FuzzFault("a file was left open");
  for (i16 handle = 0; handle < 256; ++handle) PltClose(handle);
}

void FuzzRestoreFiles() {
  // Newest first, so that for a path written twice the oldest contents are put back last. With an
  // empty bank put and then the input over it, the second entry restores the empty bank and the
  // first then restores or removes the file as it was before both.
  for (auto s = fuzz_saved.rbegin(); s != fuzz_saved.rend(); ++s) {
    if (s->existed)
      DemoWriteFile(s->path, s->bytes);
    else
      std::filesystem::remove(s->path);
  }
  fuzz_saved.clear();
  std::filesystem::remove(fuzz_root + "/error.txt");
}
}  // namespace

const char* FuzzDataPath(const char* name) {
  static std::string path;
  path = std::string("C:\\DATA\\") + name;
  return path.c_str();
}

void FuzzPutFile(const char* file, const void* bytes, size_t size) {
  if (fuzz_root.empty()) FuzzMakeRoot();
  FUZZ_SAVED saved{fuzz_root + "/" + file, false, ""};
  // The old contents must be read before the write below replaces them.
  saved.existed = FuzzReadHost(saved.path, &saved.bytes);
  fuzz_saved.push_back(saved);
  if (!DemoWriteFile(saved.path, std::string(static_cast<const char*>(bytes), size)))
    FuzzFault("cannot write the input");
}

// The flag decides and not the text, so a refusal that left no message still gives a non-null,
// empty string. The pointer holds until the next FuzzInput changes the text.
const char* FuzzLastRefusal() { return fuzz_refused ? fuzz_refusal.c_str() : nullptr; }

std::string FuzzHostPath(const char* file) { return fuzz_root + "/" + file; }

std::string FuzzReadFile(const char* file) {
  std::string bytes;
  FuzzReadHost(FuzzHostPath(file), &bytes);
  return bytes;
}

int FuzzInput(u32 level, const char* file, const uint8_t* data, size_t size, FUZZ_BODY body) {
  FuzzPutFile(file, data, size);  // the first makes the folder
  FuzzResetProcess();
  // A refusal leaves the body in the middle, so the clean-up and leak checks at the end of a body
  // are reached only by runs that end normally.
  fuzz_refused = !FuzzSurvives([&] {
    FuzzStart(level);
    body(data, size);
  });
  fuzz_refusal = ErrGetKeptText();
  // Cuts line ends and spaces off the tail: in "Bad file\r\n" the last other character is at 7, so
  // the text is erased from 8. If there is none, npos + 1 wraps to 0 and the whole text goes.
  fuzz_refusal.erase(fuzz_refusal.find_last_not_of("\r\n ") + 1);
  FuzzCheckOpenFiles(fuzz_refused);
  FuzzResetProcess();
  FuzzRestoreFiles();
  // Last of the steps, because the reset above installs the throwing hook again.
  PltSetExitHook(nullptr);
  return 0;
}

u16 FuzzWindow(u16 class_id, u16 width, u16 height) {
  u16 window = 0;
  if (WinCreateWindow(&window, WinAllocWindowID(), class_id, WSTYLE_ENABLED, 0, 0, width, height,
                      WIN_ROOT, 2) != 0)
    FuzzFault("cannot make a window");
  return window;
}

void FuzzPaint() {
  WinRedrawAll();
  ScrUpdate();
}

// abort does not run the atexit handlers, so the temporary folder, with the input in it, stays on
// the host after a fault.
void FuzzFault(const char* what) {
  std::fprintf(stderr, "fuzz target: %s\n", what);
  std::abort();
}

void FuzzShowPicture(const char* name) {
  const u16 window = FuzzWindow(CLS_BITMAP, 0, 0);
  // The result is not looked at: the window is painted whether or not the picture was taken.
  WinSetBitmapFromFile(window, PTH_DEFAULT, name, 1);
  FuzzPaint();
}

void FuzzShowStrip(const char* name) {
  const u16 window = FuzzWindow(CLS_BITMAP, 0, 0);
  WinSetAnimBitmapFromFile(window, PTH_DEFAULT, name, 1);
  u16 frames = 0;
  WinGetAnimFrame(window, &frames, 1);
  // Asked for whatever the strip holds: a count of 5 gives 0, 1, 2, 4 and 5, and a count of 0
  // makes frames - 1 wrap to 65535.
  for (u16 frame : {u16{0}, u16{1}, u16{2}, static_cast<u16>(frames - 1), frames}) {
    WinSetAnimFrame(window, frame);
    FuzzPaint();
  }
}

void FuzzExpectSame(const std::string& first, const std::string& second, const char* what) {
  if (first == second) return;
  std::fprintf(stderr, "first:  %s\nsecond: %s\n", first.c_str(), second.c_str());
  FuzzFault(what);
}

int FuzzSoundInput(const char* file, const uint8_t* data, size_t size, FUZZ_BODY body) {
  const std::string empty = DemoBuildBank({});
  for (u32 bank = 0; bank < SOUND_BANKS; ++bank)
    FuzzPutFile(sound_data_file_path(static_cast<u32>(dsound_bank_file(bank, 22050, 1))),
                empty.data(), empty.size());
  // FUZZ_BODY is a plain function pointer, so the lambda below cannot capture `body`; it reaches
  // it through this static, set anew at each call.
  static FUZZ_BODY sound_body = nullptr;
  sound_body = body;
  return FuzzInput(FUZZ_MEMORY, file, data, size, [](const u8* bytes, size_t length) {
    if (SndInit(22050) != 1) FuzzFault("sound did not start");
    for (u16 level = OPT_MASTER_VOLUME; level <= OPT_SPEECH_VOLUME; ++level)
      OptSetOption(level, 127);
    for (u16 flag = OPT_SOUND; flag <= OPT_COMMENTARY; ++flag) OptSetOption(flag, 1);
    sound_body(bytes, length);
    SndShutdown();
  });
}

void FuzzPlayOut(u32 ms) {
  auto playing = [] {
    for (u32 v = 0; v < DS_VOICES; ++v)
      if (dsound_is_playing(v)) return true;
    return false;
  };
  // Returns at once, without moving the clock, when nothing plays. Time goes in whole steps of 10
  // ms, so 30000 allows at most 3000 polls and 25 would allow three, 30 ms in all.
  for (u32 waited = 0; waited < ms && playing(); waited += 10) {
    PltClockAdvance(10);
    SndPoll();
  }
}

int FuzzCommentaryInput(const char* file, const uint8_t* data, size_t size) {
  // The commentary, and a bank of tones for its samples, made once.
  static const struct FIRST {
    CMC_COMMENTARY commentary;
    DEMO_SPEECH_BANK bank;
  }& first = *[] {
    // Made at the first call and never freed, so the reference stays good for all later runs.
    FIRST* f = new FIRST;
    CMC_INPUT input;
    std::string error;
    if (!DemoCommentarySources(&input, &error) || !CmcCompile(input, &f->commentary, &error))
      FuzzFault("the commentary does not compile");
    std::map<i32, std::string> segments;
    for (const auto& text : f->commentary.languages[0].texts) {
      // 441 samples are 20 ms at 22050 Hz, which keeps playing every phrase to its end short.
      std::vector<i16> tone(441);
      for (size_t k = 0; k < tone.size(); ++k)
        tone[k] = static_cast<i16>(4000 * std::sin(0.1 * static_cast<f64>(k) * text.first));
      segments[text.first] = DemoEncodeSegment(DemoAdpcmEncode(tone.data(), 441));
    }
    f->bank = DemoAssembleSpeechBank(segments);
    return f;
  }();
  for (u16 s = 0; s < CMT_SECTIONS; ++s) {
    std::string name = std::string("DATA/") + CmtScriptStem(s) + "ENG";
    const std::string& script = first.commentary.languages[0].scripts[s];
    FuzzPutFile(name.c_str(), script.data(), script.size());
  }
  const char* const index = "SFX/DSIDXENG.22A";
  const char* const bank = "SFX/DSFX_ENG.22A";
  const bool both = std::strcmp(file, index) == 0;
  // An input shorter than CMT_INDEX_BYTES goes wholly to the index and leaves the bank empty,
  // since size - split is then 0.
  const size_t split = both ? std::min<size_t>(size, CMT_INDEX_BYTES) : 0;
  FuzzPutFile(index, both ? data : reinterpret_cast<const u8*>(first.bank.index.data()),
              both ? split : first.bank.index.size());
  if (!both) FuzzPutFile(bank, first.bank.bank.data(), first.bank.bank.size());
  return FuzzSoundInput(
      both ? bank : file, data + split, size - split, [](const u8* bytes, size_t length) {
        SndSetOutputFormat(22050, 60);
        PLAYER_SLOT slot{};
        PlrInitNewSlot(&slot);
        slot.in_use = 1;
        u16 player = PLR_FIRST_FREE;
        if (PlrAddSlot(&slot, &player) != 0 || PlrSelect(player, 0) != 0) FuzzFault("no player");
        MEMHANDLE record = PlrGetCommentaryHandle();
        // The record's slots from the input: small values, some not set.
        void* p = nullptr;
        MemGetPointerFromID(record, &p);
        for (u32 i = 0; i < CMT_PLAYER_SLOTS && length; ++i) {
          // The body's bytes serve a second time here, repeated when there are fewer than the
          // slots. Multiples of 8 mean not set; the others give b - 100, so 101 stores 1, and 99
          // wraps to 0xFFFFFFFF, which is -1 as a signed value. An empty input leaves the record
          // as it was made.
          const u8 b = bytes[i % length];
          BytPutU32(static_cast<u8*>(p) + 4 * i, b % 8 == 0 ? u32{CMT_NOT_SET} : b - 100u);
        }
        // Leaves only this body: FuzzSoundInput still shuts the sound down after it.
        if (!CmtStartup(0, "ENG")) return;
        CmtSetPlayerList(&record, 1);
        for (int round = 0; round < 3; ++round)
          for (u16 section = 0; section < CMT_SECTIONS + 1; ++section) {
            CmtSpeakSection(section, round == 1 ? 800u : u32{CMT_NO_LIMIT_MS});
            const CMT_TRACE* trace = CmtTrace();
            if (!trace->phrases.empty() && trace->phrases.back().samples.size() > CMT_LIST_SAMPLES)
              FuzzFault("a phrase of more than twenty samples");
            FuzzPlayOut(30000);
            CmtAddAgingSteps(1);
            CmtAgePhrases();
          }
        CmtPlayTestPhrase();
        FuzzPlayOut(30000);
        CmtShutdown();
        for (u8 id : {MID_CMNTRULE, MID_CMNTDSFX1, MID_CMNTDSFX2, MID_CMNTSLIST})
          if (MemCountBlocks(id)) FuzzFault("the commentary left a block");
      });
}

int FuzzPracticeGroundInput(const char* name, const uint8_t* data, size_t size, FUZZ_BODY body) {
  // The file of the given name is left out here, as FuzzInput writes the input in its place.
  for (const DEMO_FILE& f : DemoPracticeGroundFiles())
    if (f.name != name) FuzzPutFile(("DATA/" + f.name).c_str(), f.bytes.data(), f.bytes.size());
  return FuzzInput(FUZZ_MEMORY, (std::string("DATA/") + name).c_str(), data, size, body);
}

void FuzzSeeObjects() {
  SolSelectForPhoto(0);
  // Positions are in units of 1/65536 m: the eye stands 2 m up at z = 30 m and looks at a point on
  // the ground at z = -30 m.
  const i32 eye[3] = {0, 2 * 65536, 30 * 65536}, target[3] = {0, 0, -30 * 65536};
  CamSetViewport(640, 480, 0, 0, 0);
  CamLookAt(eye, target, 1.0f, 0);
  SolBuildViewObjectTable(0);
}

void FuzzShootThrough(const i32 at[3], u32 axes, i64 reach) {
  // The ends are summed in 64 bits and then held to the i32 range, because a position taken from
  // the input may lie near either limit, where a 32-bit sum would overflow.
  auto clamp = [](i64 v) { return static_cast<i32>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); };
  const i64 metres3 = 3 * 65536;
  for (u32 axis = 0; axis < 3; ++axis) {
    if (!(axes >> axis & 1)) continue;
    for (i64 side : {-1, 1}) {
      i32 a[3] = {at[0], at[1], at[2]}, b[3] = {at[0], at[1], at[2]};
      a[axis] = clamp(at[axis] + side * metres3);
      // The far end stops one unit short of the full 6 m: around 0 with side 1 the path runs from
      // 196608 to -196607.
      b[axis] = clamp(at[axis] - side * metres3 + side);
      // The call below may move b to where the ball ends up, so the end as given is kept for the
      // box.
      const i32 given[3] = {b[0], b[1], b[2]};
      f64 velocity[3] = {0, 0, 0}, spin[3] = {1, 2, 3};
      // Points from a to b: with side 1 the path runs down the axis and the speed is negative.
      velocity[axis] = -30.0 * static_cast<f64>(side);
      if (!SolSegmentHitsObjects(a, b, spin, velocity, 0)) continue;
      for (u32 i = 0; i < 3; ++i) {
        // On the two axes the path does not run along, low and high are both the point's own
        // coordinate, so there the ball may stray by no more than `reach`.
        const i64 low = std::min(a[i], given[i]), high = std::max(a[i], given[i]);
        if (b[i] < low - reach || b[i] > high + reach) FuzzFault("a hit moved the ball far off");
        if (!std::isfinite(velocity[i]) || !std::isfinite(spin[i]))
          FuzzFault("a hit left the ball's velocity or spin not a number");
      }
    }
  }
}

int FuzzHoleClipInput(const char* suffix, const uint8_t* data, size_t size) {
  static DEMO_HOLE_CLIP_SAMPLE sample;
  std::string error;
  if (sample.list.empty() && !DemoSampleHoleClip(&sample, &error)) FuzzFault(error.c_str());
  const std::string folder = "course01/GENERAL/HOLE03";  // the demo's course is installed
  const std::pair<const char*, const std::string*> files[] = {
      {".LST", &sample.list}, {"B.VID", &sample.cameras}, {"B.QVF", &sample.clip.bytes}};
  // The sample's own file: its clip must open.
  static const std::string* own = nullptr;
  // Cleared at each call, since the static may still point at the file matched by an earlier one.
  // With a suffix that matches none of the three, all the sample's files are put and it stays
  // null.
  own = nullptr;
  for (const auto& f : files) {
    if (std::string(f.first) != suffix)
      FuzzPutFile((folder + f.first).c_str(), f.second->data(), f.second->size());
    else
      own = f.second;
  }
  return FuzzInput(FUZZ_SCREEN, (folder + suffix).c_str(), data, size, [](const u8* d, size_t n) {
    CrsSetCourseNumber(1);
    CrsSetCurrentHole(3);
    CamSetViewport(256, 192, 364, 28, VID_CLIP_VIEW);
    // A nonzero result is a fault, whereas a clip that was merely turned down shows as VidIsOpen
    // being false and skips the work below.
    if (VidLoadClipList() != 0 || VidOpenHoleClip() != 0) FuzzFault("a memory code from a clip");
    // When the input is byte for byte the sample's own file, the clip has to open; otherwise the
    // decoding below would go untested without anyone noticing.
    if (own && own->size() == n && std::memcmp(own->data(), d, n) == 0 && !VidIsOpen())
      FuzzFault("the sample clip does not open");
    if (VidIsOpen()) {
      u16 w = 0, h = 0;
      VidGetFramePixels(&w, &h);
      MEMHANDLE target = 0;
      void* pixels = nullptr;
      if (MemAllocateMemory((2u * w + 8) * (h + 8u) * 2, &target, &pixels, MID_BITMAP, 0) != 0)
        FuzzFault("cannot make a target");
      for (u16 n = 0; n < VidGetClip()->header.frames; ++n) VidDecodeFrame(target, n);
      MemFreeMemory(&target);
      CAMERA_VIEW camera;
      for (u16 n = 0; n <= VidGetFrameCount(); ++n) VidGetFrameCamera(&camera, n);
      const i32 m = 65536;
      const i32 points[][3] = {{0, 0, -50 * m}, {0, 2 * m, -150 * m}, {30 * m, 0, -120 * m}};
      // All nine pairs of the three points, so a shot that ends where it starts is tried as well.
      for (const i32* start : points)
        for (const i32* end : points) VidChooseClip(start, end);
      u16 first = 0, last = 0;
      i16 duration = 0;
      VidFindShotFrames(points[1], 1500, &first, &last, &duration);
    }
    VidClose();
    ZbfFreeFlightSlot();
    // Counted after the clip is closed and the flight slot freed, so a block still held under
    // either id was left behind.
    if (MemCountBlocks(MID_VID) || MemCountBlocks(MID_HUFF)) FuzzFault("a closed clip kept blocks");
  });
}
