// A whole round by script: two players of the installation play the 18 holes of the demo course
// in the real game main and its main loop, headless on the virtual clock, played by the round
// driver; their files then hold the round's statistics, and the commentary, the only sound of
// the round, is heard at its moments. The per-hole summary is compared with the golden file;
// VERDANT_ROUND_WINDOW=1 plays in a real window, VERDANT_ROUND_TRACE=1 prints what the driver does.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/system.h"
#include "audio/stream.h"
#include "core/bytes.h"
#include "core/maths.h"
#include "core/options.h"
#include "core/port.h"
#include "course/areas.h"
#include "course/course.h"
#include "game/aftershot.h"
#include "game/commentary/commentary.h"
#include "game/commentary/engine.h"
#include "game/commentary/facts.h"
#include "game/drop.h"
#include "game/game.h"
#include "game/leaderboard.h"
#include "game/music.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/roundflow.h"
#include "game/shotfiles.h"
#include "game/shotrecords.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/platform.h"
#include "screens/framework.h"
#include "tools/harness/pointer.h"
#include "tools/harness/round_driver.h"
#include "tools/kit/command/saved_round.h"
#include "support.h"
#include "swing/clubs.h"
#include "swing/impact.h"
#include "swing/mouse.h"
#include "tools/kit/commentary/commentary.h"
#include "tools/kit/course/files.h"
#include "tools/kit/sound/sound.h"
#include "swing/shot.h"

namespace {

class WholeRoundTest : public StartupTest {
 protected:
  static std::string PlayerFile(u16 number) {
    char name[32];
    std::snprintf(name, sizeof name, "SAVED/PLAYERS/%08u.PLR", number);
    return name;
  }
  // The player file as the data tool wrote it.
  static std::string DemoPlayerFile(u16 number) {
    std::ifstream in(std::string(VERDANT_DEMO_DATA) + "/verdant/" + PlayerFile(number),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The game main on a copy of the demo installation, the driver playing: its status. Without
  // music the installation's system options have it off; speech only also turns the effects and
  // the ambience off.
  int Play(ROUND_DRIVER* d, bool music = true, bool speech_only = false) {
    const std::string demo = std::string(VERDANT_DEMO_DATA) + "/verdant";
    EXPECT_TRUE(std::filesystem::exists(demo + "/verdant.ini")) << demo;
    std::filesystem::copy(demo, root_,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    for (const auto& [name, bytes] : overrides_) WriteFile(name, bytes);
    if (!commentary_language_.empty()) UseCommentaryLanguage();
    if (!music || speech_only || !options_.empty()) {
      OptLoadOptions();
      for (u16 option : {u16{OPT_MUSIC}, u16{OPT_SOUND_EFFECTS}, u16{OPT_AMBIENT}})
        if (OptGetOption(option) && (option == OPT_MUSIC || speech_only)) OptToggleOption(option);
      for (const auto& o : options_) OptSetOption(o.first, o.second);
      OptSaveOptions();
      OptResetModule();
    }
    return RoundDriverRunGame(d, (std::string(VERDANT_DEMO_DATA) + "/cd").c_str());
  }
  // The commentary's language in the installation's settings, and the units in metres.
  void UseCommentaryLanguage() {
    std::string ini = ReadFile("verdant.ini");
    const size_t at = ini.find("CommentLang=");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, ini.find_first_of("\r\n", at) - at, "CommentLang=" + commentary_language_);
    WriteFile("verdant.ini", ini);
    OptLoadOptions();
    if (OptGetOption(OPT_IMPERIAL_UNITS)) OptToggleOption(OPT_IMPERIAL_UNITS);
    OptSaveOptions();
    OptResetModule();
  }
  std::string commentary_language_;  // a settings name ("Deutsch"); the installation's when empty

  // System options the run's installation is given (option, value).
  std::vector<std::pair<u16, u16>> options_;
  // Files of the installation replaced for the run (by their names below drive C:).
  std::map<std::string, std::string> overrides_;
  // The run went to its end: no failure of the driver (the hole's lines printed when there
  // was one), status 0 and no fatal error.
  void ExpectCleanEnd(ROUND_DRIVER& d, int status) {
    EXPECT_EQ(d.failure, "");
    if (!d.failure.empty())
      for (const std::string& line : d.holes[d.last_hole].lines)
        std::printf("  %s\n", line.c_str());
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(FileExists("error.txt"));
  }
};

// The first shot of hole 1 in the real main loop, after the hole's presentation: the play
// window is clicked, the swing is live on the mouse's reports, and the ball's rest is shown on
// the after-shot bar. The commentary starts from the installation, so the presentation speaks
// its captions (the speech the commentary option gates): with the music off, the capture is
// heard before the swing.
TEST_F(WholeRoundTest, TheFirstShotIsPlayedFromThePlayWindow) {
  ROUND_DRIVER d;
  d.swing_limit = 1;
  d.presentation = true;
  static size_t heard_before_swing;
  static u32 rate;
  static bool swung;
  heard_before_swing = rate = 0;
  swung = false;
  d.watch = [] {
    if (swung || !MouIsSwingActive()) return;
    swung = true;
    rate = PltAudioDeviceRate();
    const std::vector<i16>& c = PltAudioCaptured();
    for (size_t i = 0; i + 1 < c.size(); i += 2) heard_before_swing += c[i] != 0 || c[i + 1] != 0;
  };
  PltAudioKeepCapture(true);
  const int status = Play(&d, false);
  EXPECT_EQ(OptGetOption(OPT_COMMENTARY), 1);
  EXPECT_TRUE(swung);
  EXPECT_GT(heard_before_swing, 2u * rate) << "two seconds of captions";
  EXPECT_GT(rate, 0u);
  EXPECT_EQ(d.failure, "");
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(FileExists("error.txt"));
  EXPECT_EQ(d.holes_started, std::vector<u16>{1});
  ASSERT_EQ(d.holes[1].order, std::vector<u16>{0}) << "one swing, of the first player";
  ASSERT_EQ(d.shots.size(), 1u);
  const ROUND_SHOT& shot = d.shots[0];
  EXPECT_EQ(shot.mode, MOU_MODE_LIVE);
  EXPECT_GT(shot.passes, 40u) << "the swing ran on the golfer window's reports";
  EXPECT_TRUE(shot.struck);
  // The rest the bar shows is where the flight ended, away from the tee.
  EXPECT_GT(std::hypot(shot.rest[0] - shot.from[0], shot.rest[2] - shot.from[2]) / 65536.0, 10.0);
}

// What the quick-start run's stream did, by the sound clock of the capture.
struct QUICK_START_SOUND {
  std::vector<std::string> streams;  // "play <name>" and "stop", in order
  size_t ambience_from = 0;          // the capture's frame when the ambience started
  u32 fade_steps = 0;
  bool swung = false;
  size_t heard = 0;  // frames heard from the ambience's start to the swing
  size_t span = 0;   // of frames captured in that time
  u16 players = 0, hole = 0, screen = 0;
  bool menu_left = false;  // window 2 destroyed
  u32 rate = 0;
};
QUICK_START_SOUND quick;

const GAM_MUSIC_SERVICES quick_start_recorder = {
    nullptr,
    [] {
      quick.streams.push_back("stop");
      SndStopStream();
    },
    nullptr,
    [](const char* name, u16 kind, u16 loop, u16 limit) {
      quick.streams.push_back(std::string("play ") + name);
      if (kind == STREAM_AMBIENT) quick.ambience_from = PltAudioCaptured().size() / 2;
      SndPlayStream(name, kind, loop, limit);
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](u16 option, i32 fade) {
      ++quick.fade_steps;
      SndSetStreamVolume(option, fade);
    },
    nullptr,
};

// The demo installation's quick start from the main menu, by the pointer and a click: its
// two-player round starts on hole 1, the menu music fades out and the course's ambience is
// heard (the commentary and the effects off, so that nothing else sounds) until the first
// player's tee shot is swung, and the run ends with status 0. Frames of the menu and the tee.
TEST_F(WholeRoundTest, TheQuickStartPlaysTheFirstTeeShotToTheCoursesAmbience) {
  quick = QUICK_START_SOUND{};
  ROUND_DRIVER d;
  d.quick_start = true;
  d.swing_limit = 1;
  d.watch = [] {
    if (quick.swung || !MouIsSwingActive()) return;
    quick.swung = true;
    quick.players = PlrGetPlayerCount();
    quick.hole = CrsGetCurrentHole();
    quick.screen = MnuGetCurrentScreen();
    quick.menu_left = !WinIsWindowIDInUse(WID_MAINMENU);
    quick.rate = PltAudioDeviceRate();
    const std::vector<i16>& c = PltAudioCaptured();
    for (size_t f = quick.ambience_from; 2 * f + 1 < c.size(); ++f)
      quick.heard += c[2 * f] != 0 || c[2 * f + 1] != 0;
    quick.span = c.size() / 2 - std::min(c.size() / 2, quick.ambience_from);
  };
  options_ = {{OPT_MUSIC, 1}, {OPT_AMBIENT, 1}, {OPT_COMMENTARY, 0}, {OPT_SOUND_EFFECTS, 0}};
  GamSetMusicServices(&quick_start_recorder);
  PltAudioKeepCapture(true);
  const int status = Play(&d);
  GamSetMusicServices(nullptr);
  ExpectCleanEnd(d, status);
  EXPECT_TRUE(quick.swung);
  EXPECT_EQ(quick.players, 2);
  EXPECT_EQ(quick.hole, 1);
  EXPECT_EQ(quick.screen, WID_GAMESCREEN);
  EXPECT_TRUE(quick.menu_left);
  EXPECT_EQ(d.holes_started, std::vector<u16>{1});
  ASSERT_EQ(d.holes[1].order, std::vector<u16>{0}) << "one swing, of the first player";
  ASSERT_EQ(d.shots.size(), 1u);
  EXPECT_TRUE(d.shots[0].struck);
  // The menu music, then its fade and the ambience of course 1 at the mixer rate.
  const std::vector<std::string>& s = quick.streams;
  auto at = [&s](const std::string& call) {
    return static_cast<size_t>(std::find(s.begin(), s.end(), call) - s.begin());
  };
  const size_t music = at("play sfx\\glfmusic.am4"), ambience = at("play sfx\\amb01.am2");
  ASSERT_LT(music, s.size());
  ASSERT_LT(ambience, s.size());
  EXPECT_LT(music, ambience);
  EXPECT_EQ(s[ambience - 1], "stop") << "the music's fade ends the stream";
  EXPECT_GT(quick.fade_steps, 100u) << "the music faded";
  EXPECT_GT(quick.rate, 0u);
  EXPECT_GT(quick.span, static_cast<size_t>(quick.rate) / 4) << "a quarter of a second";
  EXPECT_GT(quick.heard, quick.span * 9 / 10) << "the ambience heard to the swing";
  std::printf("ambience: %zu of %zu frames heard at %u Hz\n", quick.heard, quick.span, quick.rate);
}

// What the commentary says during holes 1 and 2, and its records at each hole's end, watched on
// every sound poll of the round.
enum HEARD_PHASE : u8 { HEARD_BEFORE_PREPARATION, HEARD_PREPARED, HEARD_SWING, HEARD_AT_REST };
struct HEARD_PHRASE {
  u16 hole;
  i16 section;
  HEARD_PHASE phase;
  u32 start_tick;
  f64 last_sample_ms, length_ms;  // where its last sample starts, and its end, after its start
};
struct HEARD_HOLE_END {
  u16 hole;
  i32 strokes[kRoundPlayers], to_par[kRoundPlayers], count[kRoundPlayers];
};
// Every phrase of the run, with its hole.
struct SAID_PHRASE {
  u16 hole;
  CMT_TRACE_PHRASE phrase;
};
struct HEARD_ROUND {
  std::vector<HEARD_PHRASE> phrases;
  std::vector<SAID_PHRASE> said;
  std::vector<std::pair<u32, size_t>> frames;  // (tick, capture frames) whenever they grew
  std::vector<HEARD_HOLE_END> hole_ends;
  HEARD_PHASE phase = HEARD_BEFORE_PREPARATION;
  u32 preparations = 0;
  size_t phrases_seen = 0;
  bool keeping = true;
  u32 rate = 0;  // the device's, while it is open
};
HEARD_ROUND heard;

void WatchTheCommentary() {
  HEARD_ROUND& h = heard;
  const CMT_TRACE* trace = CmtTrace();
  const u16 hole = CrsGetCurrentHole();
  // Kept to the end of the last phrase of hole 2.
  if (h.keeping && hole > 2 && CmtSpeechTimeLeft() < 0) {
    PltAudioKeepCapture(false);
    h.keeping = false;
  }
  if (PltAudioDeviceRate()) h.rate = PltAudioDeviceRate();
  if (h.keeping) {
    const size_t frames = PltAudioCaptured().size() / 2;
    if (h.frames.empty() || h.frames.back().second != frames)
      h.frames.push_back({TimGetTicks(), frames});
  }
  if (trace->calls[CMT_CALL_PRE_SHOT] != h.preparations) {
    h.preparations = trace->calls[CMT_CALL_PRE_SHOT];
    h.phase = HEARD_PREPARED;
  }
  if (MouIsSwingActive())
    h.phase = HEARD_SWING;
  else if (h.phase == HEARD_SWING)
    h.phase = HEARD_AT_REST;
  for (; h.phrases_seen < trace->phrases.size(); ++h.phrases_seen) {
    const CMT_TRACE_PHRASE& p = trace->phrases[h.phrases_seen];
    const u32 last = p.samples.empty() ? 0 : CmtSampleBytes(p.samples.back());
    h.said.push_back({hole, p});
    if (h.keeping)
      h.phrases.push_back({hole, p.section, h.phase, p.start_tick,
                           (p.bytes - std::min(last, p.bytes)) / CMT_BYTES_PER_MS,
                           p.bytes / CMT_BYTES_PER_MS});
  }
  // A hole's end once its hook has run (the hook's memory reads poll the sound: this runs inside
  // it too); the holes played are counted last.
  const u32 ends = trace->calls[CMT_CALL_HOLE_END];
  if (ends != h.hole_ends.size() && CmtGetShared(38) == static_cast<i32>(ends)) {
    HEARD_HOLE_END end{hole, {}, {}, {}};
    const CMT_PLAYER_LIST* list = CmtPlayerList();
    for (u16 p = 0; p < kRoundPlayers && p < list->count; ++p) {
      const MEMHANDLE r = list->records[p];
      end.strokes[p] = CmtGetSlot(r, CMT_SLOT_LAST_STROKES);
      end.to_par[p] = CmtGetSlot(r, CMT_SLOT_LAST_TO_PAR);
      const i32 k = end.to_par[p];
      end.count[p] =
          CmtGetSlot(r, k >= -2 && k <= 2 ? static_cast<u16>(CMT_SLOT_RESULTS + k + 2) : u16{140});
    }
    h.hole_ends.push_back(end);
  }
}

// The capture's frame at a tick: from the nearest poll's frames (the clock runs 1193.0465 ticks
// a millisecond).
size_t FrameAt(u32 tick) {
  if (heard.frames.empty()) return 0;
  auto nearest = heard.frames.front();
  for (const auto& entry : heard.frames) {
    if (static_cast<i32>(entry.first - tick) > 0) break;
    nearest = entry;
  }
  const f64 ms = static_cast<i32>(tick - nearest.first) / 1193.0465;
  return static_cast<size_t>(std::max(0.0, nearest.second + ms * heard.rate / 1000.0));
}

// Each phrase of holes 1 and 2 is heard from its start to its end, alone, at its moment.
void ExpectPhrasesHeardAtTheirMoments() {
  const std::vector<i16>& c = PltAudioCaptured();
  ASSERT_GT(heard.rate, 0u);
  const f64 per_ms = heard.rate / 1000.0;
  const size_t tolerance = static_cast<size_t>(30 * per_ms);
  // A phrase's tail may come a little late when the mix fell behind a late poll during it (the
  // same phrase elsewhere ends within a millisecond of its end): at most one mix buffer, which
  // holds a sixth of a second while no swing runs, after its end.
  const size_t tail = static_cast<size_t>(170 * per_ms);
  auto loud = [&c](size_t f) { return c[2 * f] != 0 || c[2 * f + 1] != 0; };
  const size_t frames = c.size() / 2;
  std::vector<u8> inside(frames, 0);
  size_t previous_end = 0;
  u16 at_hole[3][CMT_SECTIONS] = {};
  for (size_t i = 0; i < heard.phrases.size(); ++i) {
    const HEARD_PHRASE& p = heard.phrases[i];
    SCOPED_TRACE(::testing::Message()
                 << "phrase " << i << " of hole " << p.hole << ", section " << p.section);
    ASSERT_GE(p.section, 0);
    const size_t start = FrameAt(p.start_tick);
    const size_t end = start + static_cast<size_t>(p.length_ms * per_ms);
    // The run's last phrase may be cut by the program's end.
    if (i + 1 == heard.phrases.size() && end + tail >= frames) {
      for (size_t f = start > tolerance ? start - tolerance : 0; f < frames; ++f) inside[f] = 1;
      break;
    }
    ASSERT_LT(end + tail, frames) << "the capture holds the whole phrase";
    EXPECT_GE(start + tolerance, previous_end) << "after the phrase before it";
    previous_end = end;
    // Heard from within 30 ms of its start to its last sample, ending soon after its end.
    const size_t from = start > tolerance ? start - tolerance : 0;
    size_t first = from;
    while (first < end && !loud(first)) ++first;
    EXPECT_LE(first, start + tolerance) << "heard from its start";
    size_t last = end + tail;
    while (last > first && !loud(last)) --last;
    EXPECT_GE(last, start + static_cast<size_t>(p.last_sample_ms * per_ms)) << "its last sample";
    for (size_t f = from; f <= end + tail; ++f) inside[f] = 1;
    const HEARD_PHASE expected = p.section == 0   ? HEARD_PREPARED
                                 : p.section <= 3 ? HEARD_SWING
                                                  : HEARD_AT_REST;
    EXPECT_EQ(p.phase, expected);
    if (p.hole <= 2) ++at_hole[p.hole][p.section];
  }
  size_t heard_outside = 0, first_outside = frames;
  for (size_t f = 0; f < frames; ++f)
    if (!inside[f] && loud(f)) {
      ++heard_outside;
      first_outside = std::min(first_outside, f);
    }
  EXPECT_EQ(heard_outside, 0u) << "silence outside the phrases; first at frame " << first_outside
                               << " of " << frames;
  for (u16 hole : {1, 2}) {
    EXPECT_GT(at_hole[hole][0], 0) << "before the shots of hole " << hole;
    EXPECT_GT(at_hole[hole][4], 0) << "after the shots of hole " << hole;
  }
}

// The run's phrases one after another: none starts before the one before it has ended; what is
// said once a hole (the hole's announcement, its rating, the close match's last hole) or once
// a run (negative rest times) is not said again; a round in metres
// says no number of feet or yards. The text of every phrase is written beside the frames
// (section, records, words), with the first minute of the capture, and the records said are
// compared with the golden file.
void ExpectTheCommentaryTrace(const std::string& code, bool metric) {
  CMC_INPUT input;
  CMC_COMMENTARY content;
  std::string error;
  ASSERT_TRUE(DemoCommentarySources(&input, &error)) << error;
  ASSERT_TRUE(CmcCompile(input, &content, &error)) << error;
  u32 k = 0;
  while (k < DEMO_LANGUAGES && code != demo_language_codes[k]) ++k;
  ASSERT_LT(k, DEMO_LANGUAGES);
  const std::set<std::string> once_a_hole = {"rating_hardest", "rating_easiest", "rating_longest",
                                             "last_hole_close"};
  const std::set<std::string> once_a_run = {"result_ace", "result_last_putt", "summary_round_good",
                                            "summary_round_mixed"};
  auto key = [&](i32 sample) {
    const auto found = content.keys.find(sample);
    return found != content.keys.end() ? found->second : "@" + std::to_string(sample);
  };
  std::map<std::pair<u16, std::string>, u32> hole_counts;
  std::map<std::string, u32> run_counts;
  std::ostringstream text, records;
  u32 previous_end = 0;
  ASSERT_FALSE(heard.said.empty());
  for (size_t i = 0; i < heard.said.size(); ++i) {
    const SAID_PHRASE& said = heard.said[i];
    const CMT_TRACE_PHRASE& p = said.phrase;
    SCOPED_TRACE(::testing::Message() << "phrase " << i << " of hole " << said.hole);
    if (i > 0) {
      EXPECT_GE(static_cast<i32>(p.start_tick - previous_end), 0) << "overlaps the one before";
    }
    previous_end = p.start_tick + static_cast<u32>(p.ms * 1193.0465);
    std::set<std::string> keys;
    text << "hole " << said.hole << " section " << p.section << " record " << p.records[0];
    if (p.records[1] >= 0) text << "+" << p.records[1];
    text << ":";
    for (i32 sample : p.samples) {
      keys.insert(sample >= 1000 && sample <= 1053 ? "announcement" : key(sample));
      const auto words = content.languages[k].texts.find(sample);
      text << " "
           << (words != content.languages[k].texts.end() ? DemoCodePage850ToUtf8(words->second)
                                                          : key(sample));
      if (metric) {
        EXPECT_TRUE(sample < 113 || (sample > 151 && sample < 749) || sample > 851)
            << "a number in feet or yards: " << sample;
      }
    }
    text << "\n";
    records << "hole " << said.hole << " section " << p.section << " record " << p.records[0]
            << " " << p.records[1] << "\n";
    for (const std::string& name : keys) {
      if (name == "announcement" || once_a_hole.count(name)) {
        EXPECT_EQ(++hole_counts[std::make_pair(said.hole, name)], 1u) << name << " twice on the hole";
      }
      if (once_a_run.count(name)) {
        EXPECT_EQ(++run_counts[name], 1u) << name << " twice in the run";
      }
    }
  }
  const std::string folder = DemoFramesFolder();
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/commentary_" + code + ".txt", std::ios::binary) << text.str();
  const std::vector<i16>& capture = PltAudioCaptured();
  if (heard.rate && !capture.empty()) {
    std::vector<i16> minute;
    for (size_t f = 0; 2 * f + 1 < capture.size() && f < 60u * heard.rate; ++f)
      minute.push_back(static_cast<i16>((capture[2 * f] + capture[2 * f + 1]) / 2));
    std::ofstream(folder + "/commentary_" + code + ".wav", std::ios::binary)
        << DemoEncodeWav(minute, heard.rate);
  }
  if (std::getenv("VERDANT_ROUND_WINDOW") || RoundDriverTracing()) return;
  ExpectGolden("game/golden/commentary_" + code + ".txt", records.str());
}

// A tee shot short along the strip whose rest is made out of play (as where no photo shows it):
// the bar offers the drop, which puts the ball on the line from the pin through the flight's
// last point in play, on its first legal yard; two steps back move it a legal yard each, the
// confirm adds the shot and the penalty, and the next shot is played from there.
TEST_F(WholeRoundTest, ABallOutOfPlayIsDroppedSteppedAndConfirmed) {
  ROUND_DRIVER d;
  d.players = 1;
  d.hole_count = 1;
  d.swing_limit = 2;
  d.drop = true;
  d.first_swing_distance = 60 * 65536;
  // Once the first swing's flight is simulated to its end, its rest lie out of play.
  static ROUND_DRIVER* driver;
  static bool made_out;
  driver = &d;
  made_out = false;
  d.watch = [] {
    BALL_STATE* b = PhyGetBallState();
    if (made_out || driver->shots.size() != 1 || !MouGetSwing()->struck ||
        b->motion != BALL_SHOT_DONE || b->sample_count == 0)
      return;
    made_out = true;
    b->rest_lie = b->recorded_rest_lie = static_cast<u16>((b->rest_lie & 0xFF) | 22 << 8);
  };
  const int status = Play(&d);
  ExpectCleanEnd(d, status);
  ASSERT_EQ(d.shots.size(), 2u);
  EXPECT_EQ(d.shots[0].rest_lie & LIE_IN_PLAY, 0);
  ASSERT_EQ(d.drop_yards.size(), 3u) << "the panel before each of two steps and the confirm";
  EXPECT_GE(d.drop_yards[0], 1);
  EXPECT_EQ(d.drop_yards[1], d.drop_yards[0] + 1);
  EXPECT_EQ(d.drop_yards[2], d.drop_yards[1] + 1);
  EXPECT_TRUE(d.drop_steps_offered[0].second);
  EXPECT_TRUE(d.drop_steps_offered[1].first) << "a legal yard nearer the hole after a step";
  // The drop point lies on the line from the pin through the reference point, behind it.
  const i32* pin = d.drop_pin;
  const f64 px = pin[0] - d.drop_reference[0], pz = pin[2] - d.drop_reference[2];
  const f64 bx = d.drop_ball[0] - d.drop_reference[0], bz = d.drop_ball[2] - d.drop_reference[2];
  EXPECT_NEAR((px * bz - pz * bx) / std::hypot(px, pz) / 65536.0, 0.0, 0.05);
  EXPECT_LT(px * bx + pz * bz, 0.0);
  // The shot and the penalty, and the next shot from the drop point.
  EXPECT_EQ(d.shot_after_drop, d.shot_before_drop + 2);
  EXPECT_EQ(d.shots[1].from[0], d.drop_ball[0]);
  EXPECT_EQ(d.shots[1].from[2], d.drop_ball[2]);
}

TEST_F(WholeRoundTest, TwoPlayersPlayTheDemoCourseByScript) {
  ROUND_DRIVER d;
  heard = HEARD_ROUND{};
  d.watch = WatchTheCommentary;
  PltAudioKeepCapture(true);
  ExpectCleanEnd(d, Play(&d, false, true));
  ExpectPhrasesHeardAtTheirMoments();
  ExpectTheCommentaryTrace("ENG", false);
  // At each hole's end every record holds its strokes, its result and the count of that result.
  ASSERT_EQ(heard.hole_ends.size(), 18u);
  i32 results[kRoundPlayers][8] = {};  // by result + 2 (-2 .. 2), then over par
  for (const HEARD_HOLE_END& e : heard.hole_ends) {
    const ROUND_HOLE_TRACE& t = d.holes[e.hole];
    for (u16 p = 0; p < kRoundPlayers; ++p) {
      SCOPED_TRACE(::testing::Message() << "hole " << e.hole << " player " << p);
      const i32 strokes = d.strokes[p][e.hole - 1];
      EXPECT_EQ(e.strokes[p], strokes);
      EXPECT_EQ(e.to_par[p], strokes - t.par);
      const i32 k = strokes - t.par;
      if (k >= -2 && k <= 2) ++results[p][k + 2];
      if (k > 0) ++results[p][7];
      EXPECT_EQ(e.count[p], k >= -2 && k <= 2 ? results[p][k + 2] : results[p][7]);
    }
  }
  std::vector<u16> in_order;
  for (u16 h = 1; h <= 18; ++h) in_order.push_back(h);
  EXPECT_EQ(d.holes_started, in_order);
  EXPECT_EQ(d.scorecards, 19) << "after holes 1 to 17, and after each hole-out on hole 18";
  EXPECT_EQ(d.leaderboards, 1);
  EXPECT_EQ(d.holes_left_start, 18);
  EXPECT_EQ(d.holes_left_end, 0);
  EXPECT_EQ(d.playable_left, 0);
  EXPECT_EQ(d.screen_after_done, WID_MAINMENU);
  EXPECT_TRUE(d.quit_confirmed);
  EXPECT_EQ(d.scorecard_faults, 0);

  // On hole 18 each hole-out asked whether to save the finished round: each player's round file,
  // new beside the installation's, checked whole, names him, carries his running score and
  // holds his temporary shot data byte for byte. The leaderboard lists the lower score first.
  EXPECT_EQ(d.save_questions, kRoundPlayers);
  std::vector<std::string> round_files;
  for (const auto& f : std::filesystem::directory_iterator(root_ + "/SAVED/ROUNDS"))
    if (!std::filesystem::exists(std::string(VERDANT_DEMO_DATA) + "/verdant/SAVED/ROUNDS/" +
                                 f.path().filename().string()))
      round_files.push_back("SAVED/ROUNDS/" + f.path().filename().string());
  std::sort(round_files.begin(), round_files.end());
  ASSERT_EQ(round_files.size(), size_t{kRoundPlayers});
  std::vector<std::string> names;
  for (u16 p = 0; p < kRoundPlayers; ++p) {
    PLAYER_PROFILE player{};
    ASSERT_EQ(PlrDecodeProfile(reinterpret_cast<const u8*>(DemoPlayerFile(p + 1).data()), &player),
              0);
    names.push_back(player.name);
  }
  std::set<std::string> saved_for;
  for (const std::string& name : round_files) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadFile(name);
    SVR_ROUND_FILE round{};
    ASSERT_EQ(SvrCheckRoundFile(reinterpret_cast<const u8*>(bytes.data()),
                                static_cast<u32>(bytes.size()), &round),
              0);
    const size_t p =
        std::find(names.begin(), names.end(), round.header.player_name) - names.begin();
    ASSERT_LT(p, names.size()) << round.header.player_name;
    saved_for.insert(names[p]);
    EXPECT_EQ(round.header.running_score, d.holes[18].running[p]);
    EXPECT_EQ(bytes.substr(round.temp_at, round.temp_size), d.temp_files[p]);
  }
  EXPECT_EQ(saved_for.size(), size_t{kRoundPlayers});
  ASSERT_EQ(d.leaderboard_names.size(), size_t{kRoundPlayers});
  const size_t first =
      std::find(names.begin(), names.end(), d.leaderboard_names[0]) - names.begin();
  ASSERT_LT(first, names.size()) << d.leaderboard_names[0];
  EXPECT_NE(d.leaderboard_names[0], d.leaderboard_names[1]);
  EXPECT_LE(d.holes[18].running[first], d.holes[18].running[1 - first]);

  // The two players' files took the round; the installation's other two are as it wrote them.
  for (u16 number = 1; number <= 4; ++number) {
    SCOPED_TRACE(number);
    const std::string installed = DemoPlayerFile(number), now = ReadFile(PlayerFile(number));
    if (number > kRoundPlayers) {
      EXPECT_EQ(now, installed);
      continue;
    }
    PLAYER_PROFILE before{}, after{};
    ASSERT_EQ(installed.size(), PLR_PROFILE_BYTES);
    ASSERT_EQ(now.size(), PLR_PROFILE_BYTES);
    ASSERT_EQ(PlrDecodeProfile(reinterpret_cast<const u8*>(installed.data()), &before), 0);
    ASSERT_EQ(PlrDecodeProfile(reinterpret_cast<const u8*>(now.data()), &after), 0);
    const i8* strokes = d.strokes[number - 1];
    u32 total = 0;
    for (u16 h = 0; h < 18; ++h) {
      total += static_cast<u32>(strokes[h]);
      EXPECT_EQ(after.best_hole[0][h], strokes[h]) << "hole " << h + 1;
    }
    EXPECT_EQ(after.rounds_played, before.rounds_played + 1);
    EXPECT_EQ(after.holes_played, before.holes_played + 18);
    EXPECT_EQ(after.strokes, before.strokes + total);
    EXPECT_EQ(after.holes_by_par[0] + after.holes_by_par[1] + after.holes_by_par[2], 18u);
    EXPECT_EQ(after.strokes_by_par[0] + after.strokes_by_par[1] + after.strokes_by_par[2], total);
    EXPECT_EQ(after.best_round[0], static_cast<i16>(total));
    EXPECT_EQ(after.unique_id, before.unique_id);
  }

  // Each player's temporary file at the leaderboard: whole, with an entry for every swing of
  // every hole (a pick-up's as such, an out-of-play swing as a penalty followed by its mark),
  // each record naming the player and the hole; none is left once the round is done.
  EXPECT_FALSE(d.temp_left_after_done);
  for (u16 p = 0; p < kRoundPlayers; ++p) {
    SCOPED_TRACE(p);
    PLAYER_PROFILE player{};
    ASSERT_EQ(PlrDecodeProfile(reinterpret_cast<const u8*>(DemoPlayerFile(p + 1).data()), &player),
              0);
    const std::string& file = d.temp_files[p];
    const u8* bytes = reinterpret_cast<const u8*>(file.data());
    u32 size = 0;
    ASSERT_TRUE(SvrCheckTempFile(bytes, static_cast<u32>(file.size()), &size));
    EXPECT_EQ(size, file.size());
    SVR_TEMP_HEADER h;
    SvrDecodeTempHeader(bytes, &h);
    for (const auto& [hole, t] : d.holes) {
      SCOPED_TRACE(hole);
      const u32 n = h.count[hole - 1];
      const u32 table = h.offset[hole - 1] + h.bytes[hole - 1] - SVR_ENTRY_BYTES * n;
      u16 swings = 0, penalties = 0, pick_ups = 0;
      for (u32 k = 0; k < n; ++k) {
        SHOT_ENTRY e;
        SvrDecodeShotEntry(bytes + table + SVR_ENTRY_BYTES * k, &e);
        if (e.kind == SHT_PENALTY_MARK) continue;
        ++swings;
        ASSERT_TRUE(e.kind == SHT_NORMAL || e.kind == SHT_PICKUP || e.kind == SHT_PENALTY)
            << e.kind;
        if (e.kind == SHT_PICKUP) ++pick_ups;
        if (e.kind == SHT_PENALTY) {
          ++penalties;
          SHOT_ENTRY mark;
          ASSERT_LT(k + 1, n);
          SvrDecodeShotEntry(bytes + table + SVR_ENTRY_BYTES * (k + 1), &mark);
          EXPECT_EQ(mark.kind, u32{SHT_PENALTY_MARK});
        }
        SHOT_RECORD_HEADER record;
        ShrDecodeHeader(bytes + h.offset[hole - 1] + e.offset, &record);
        EXPECT_EQ(record.hole, hole);
        EXPECT_STREQ(record.player_name, player.name);
      }
      EXPECT_EQ(swings, t.swings[p]);
      EXPECT_EQ(penalties, t.penalties[p]);
      EXPECT_EQ(pick_ups, t.pick_ups[p]);
    }
  }

  // The strokes the slots counted: a swing each, a penalty's two strokes standing for the
  // uncounted swing and the penalty, and one for a pick-up; the running score after each hole
  // the sum of strokes less par so far.
  std::ostringstream summary;
  i32 to_par[kRoundPlayers] = {};
  for (const auto& [hole, t] : d.holes) {
    summary << "hole " << hole << ":";
    EXPECT_TRUE(t.scored) << "hole " << hole;
    for (u16 p = 0; p < kRoundPlayers; ++p) {
      EXPECT_EQ(d.strokes[p][hole - 1], t.swings[p] + t.penalties[p] + t.pick_ups[p])
          << "hole " << hole << " player " << p;
      to_par[p] += d.strokes[p][hole - 1] - t.par;
      EXPECT_EQ(t.running[p], to_par[p]) << "hole " << hole << " player " << p;
      summary << " p" << p << " strokes " << int{d.strokes[p][hole - 1]} << " penalties "
              << t.penalties[p] << " pick-ups " << t.pick_ups[p] << " score " << t.running[p]
              << ";";
    }
    summary << " order";
    for (u16 p : t.order) summary << ' ' << p;
    summary << '\n';
  }
  // The summary of the project's own headless run: it catches unintended change only. A round
  // in a window plays a little differently (the window's events take time of their own).
  std::ofstream(root_ + "/ROUND.TXT", std::ios::binary) << summary.str();
  if (std::getenv("VERDANT_ROUND_WINDOW") || RoundDriverTracing()) {
    std::printf("%s", summary.str().c_str());
    return;
  }
  ExpectGolden("game/golden/round.txt", summary.str());
}

// Match play over holes 1 to 3: each hole goes to the fewer strokes (the loser's ball put in
// for him once the hole is decided), the running scores count holes won less holes lost, and
// the round ends once one player leads by more holes than are left, or after hole 3.
TEST_F(WholeRoundTest, TwoPlayersPlayAShortMatchByScript) {
  ROUND_DRIVER d;
  d.match_type = 1;
  d.hole_count = 3;
  // Commented in German, in metres, the speech alone heard on holes 1 and 2.
  commentary_language_ = "Deutsch";
  heard = HEARD_ROUND{};
  d.watch = WatchTheCommentary;
  PltAudioKeepCapture(true);
  ExpectCleanEnd(d, Play(&d, false, true));
  ExpectPhrasesHeardAtTheirMoments();
  ExpectTheCommentaryTrace("GER", true);
  EXPECT_EQ(d.holes_left_start, 3);
  EXPECT_EQ(d.leaderboards, 1);
  EXPECT_TRUE(d.quit_confirmed);
  i32 lead = 0;  // the first player's holes up
  std::vector<u16> expected_holes;
  for (u16 hole = 1; hole <= 3; ++hole) {
    SCOPED_TRACE(hole);
    expected_holes.push_back(hole);
    const ROUND_HOLE_TRACE& t = d.holes[hole];
    ASSERT_TRUE(t.scored);
    lead += t.strokes[0] < t.strokes[1] ? 1 : t.strokes[0] > t.strokes[1] ? -1 : 0;
    EXPECT_EQ(t.running[0], lead);
    EXPECT_EQ(t.running[1], -lead);
    std::printf("hole %u: strokes %d and %d, the first player %d up\n", hole, t.strokes[0],
                t.strokes[1], lead);
    if (std::abs(lead) > 3 - hole) break;
  }
  EXPECT_EQ(d.holes_started, expected_holes);
  EXPECT_EQ(d.scorecards, expected_holes.size());
  EXPECT_EQ(d.scorecard_faults, 0);
  EXPECT_EQ(d.save_questions, 0) << "a match is not saved as a round";
  EXPECT_EQ(d.match_results, 1) << "the decided match's result, at the latest after hole 3";
}


// ---- a recorded round played against ----

// What the round file holds of each hole: its strokes by its entries (a shot played on counts
// one, one picked up, out of play or dropped two, a return to the previous position one, the
// drop-back steps and the mark after a penalty none), its
// swings (the entries that store one) and whether it ended picked up; and the kinds of entry
// the round holds.
struct RECORDED_HOLE {
  i8 strokes = 0;
  u16 swings = 0;
  bool picked_up = false;
};
struct RECORDED_ROUND {
  SVR_ROUND_FILE file;
  std::map<u16, RECORDED_HOLE> holes;  // by hole number, the holes played
  std::set<u32> kinds;
  size_t swing_after_drop = SIZE_MAX;  // of the round's swings in order, the first after a drop
  u16 drop_yards = 0;  // that drop's yards behind its reference point (the entry's count plus one)
};
// Round file n of the installation, read whole by the program's reader (the game main's data
// still loaded).
RECORDED_ROUND ReadRecordedRound(u16 n) {
  std::vector<u8> bytes;
  RECORDED_ROUND r;
  SvrReadRoundFile(n, &r.file, &bytes);
  SVR_TEMP_HEADER h;
  SvrDecodeTempHeader(bytes.data() + r.file.temp_at, &h);
  size_t swings = 0;
  const std::map<u32, i8> strokes = {{SHT_NORMAL, 1}, {SHT_PICKUP, 2},   {SHT_PENALTY, 2},
                                      {SHT_DROP, 2},   {SHT_PREVIOUS, 1}, {SHT_DROPBACK, 0},
                                      {SHT_PENALTY_MARK, 0}};
  for (u16 i = 0; i < SVR_HOLES; ++i) {
    if (h.count[i] == 0) continue;
    RECORDED_HOLE& hole = r.holes[static_cast<u16>(i + 1)];
    const u32 table = r.file.temp_at + h.offset[i] + h.bytes[i] - SVR_ENTRY_BYTES * h.count[i];
    for (u16 n = 0; n < h.count[i]; ++n) {
      SHOT_ENTRY e;
      SvrDecodeShotEntry(bytes.data() + table + SVR_ENTRY_BYTES * n, &e);
      r.kinds.insert(e.kind);
      if (e.kind == SHT_DROPBACK && r.swing_after_drop == SIZE_MAX) {
        r.swing_after_drop = swings;
        r.drop_yards = static_cast<u16>(
            BytGetU16(bytes.data() + r.file.temp_at + h.offset[i] + e.offset) + 1);
      }
      EXPECT_TRUE(strokes.count(e.kind)) << "an entry of kind " << e.kind;
      if (strokes.count(e.kind)) hole.strokes = static_cast<i8>(hole.strokes + strokes.at(e.kind));
      if (e.kind == SHT_NORMAL || e.kind == SHT_PICKUP || e.kind == SHT_PENALTY ||
          e.kind == SHT_DROP) {
        ++hole.swings;
        ++swings;
      }
      hole.picked_up = e.kind == SHT_PICKUP;
    }
  }
  return r;
}

// What the recorded opponent did in the replay: where its ball lay while the program waited to
// play its turn (between messages), against where its next swing, once read from the file,
// starts; its swings by hole, the rest of its last swing on each hole, and its slot at the
// leaderboard.
struct REPLAY_WATCH {
  bool waiting = false;  // a position was seen since the last swing
  i32 ball[3] = {};
  u16 lie = 0;
  bool swinging = false;
  u16 yards = 0;  // behind the last drop's reference point
  struct SWING {
    u16 hole;
    i32 before[3], start[3];
    u16 lie_before, lie_start;
    u16 yards_before;
  };
  std::vector<SWING> swings;
  std::map<u16, u16> swings_by_hole, last_rest_lie;
  bool rest_unseen = false;
  i8 strokes[18] = {};
  i16 running_score = 0;
  bool at_leaderboard = false;
  std::string name;
  std::vector<std::string> leaderboard;
};
REPLAY_WATCH replay;
const f64 kReplayedRestSpread = 0.5;  // metres, less than a yard

void WatchTheRecordedPlayer() {
  if (MnuGetCurrentScreen() == WID_GAMESCREEN && PlrIsRecorded()) {
    if (MouIsSwingActive()) {
      if (!replay.swinging && replay.waiting) {
        REPLAY_WATCH::SWING s{CrsGetCurrentHole(), {}, {}, replay.lie, PlrGetBallLie(),
                              replay.yards};
        std::copy(replay.ball, replay.ball + 3, s.before);
        PlrGetBallPosition(s.start);
        replay.swings.push_back(s);
        ++replay.swings_by_hole[s.hole];
        replay.rest_unseen = true;
      }
      replay.swinging = true;
      replay.waiting = false;
    } else if (WinGetMessageDepth() == 0) {
      replay.swinging = false;
      replay.waiting = true;
      PlrGetBallPosition(replay.ball);
      replay.lie = PlrGetBallLie();
      replay.yards = DrpYardCount(replay.ball);
    }
    // The rest the bar first shows after a swing (a pick-up then holes the ball).
    if (replay.rest_unseen && WinIsWindowIDInUse(WID_AFTERSHOTBAR) &&
        WinIsShownByID(WID_AFTERSHOTBAR)) {
      replay.last_rest_lie[CrsGetCurrentHole()] = PhyGetRestLie();
      replay.rest_unseen = false;
    }
  }
  if (!replay.at_leaderboard && WinIsWindowIDInUse(WID_LEADERBOARDDONE) &&
      WinIsShownByID(WID_LEADERBOARDDONE)) {
    for (u16 slot = 0; slot < kRoundPlayers; ++slot) {
      if (!PlrSlotIsRecorded(slot)) continue;
      replay.at_leaderboard = true;
      std::copy(PlrGetSlot(slot)->strokes, PlrGetSlot(slot)->strokes + 18, replay.strokes);
      replay.running_score = PlrGetSlot(slot)->running_score;
      replay.name = PlrGetSlot(slot)->profile.name;
    }
    // The names the leaderboard's rows show.
    for (u16 wid = LDB_WID_FIRST_ROW; WinIsWindowIDInUse(wid); ++wid) {
      char text[PLR_NAME_BYTES] = "";
      WinGetText(WinGetChildSlot(WinGetWinHandleFromWindowID(wid), LDB_ROW_NAME), text,
                 sizeof text);
      replay.leaderboard.push_back(text);
    }
  }
}

// Where each replayed swing starts: as the ball lay (on the same ground), to the little by which
// a replayed flight or roll may differ (the ground's contacts draw on the process's random
// numbers); the drop as many yards behind its reference point as the player's, to a yard.
void ExpectSwingsStartWhereTheBallLay(const RECORDED_ROUND& recorded) {
  for (const REPLAY_WATCH::SWING& s : replay.swings) {
    SCOPED_TRACE("a swing of hole " + std::to_string(s.hole));
    EXPECT_LT(std::hypot(std::hypot(s.before[0] - s.start[0], s.before[1] - s.start[1]),
                         s.before[2] - s.start[2]) / 65536.0,
              kReplayedRestSpread);
    EXPECT_EQ(s.lie_before, s.lie_start);
  }
  ASSERT_LT(recorded.swing_after_drop, replay.swings.size());
  // Counted from the replay's own reference point, which moves with the replayed flight by as
  // little as the rest does: a yard's boundary may lie between the two.
  EXPECT_NEAR(replay.swings[recorded.swing_after_drop].yards_before, recorded.drop_yards, 1);
}

// The demo installation's saved round, played by the right-handed demo man (28.0) with every
// case the driver shows, is the opponent of the right-handed woman (15.0: the round, worse than
// 12.0, passes the filter; the quick installation films the right-handed swings only) over its
// holes: the program plays the recorded player's turns, and each of its swings
// starts where its ball lay, as the player's did (every rest, every return to the previous
// position and the drop), so that it takes the file's strokes on each hole and ends each hole as
// the file does, with the file's running score at the leaderboard.
TEST_F(WholeRoundTest, ASavedRoundReplaysAsAnOpponentWithItsStrokes) {
  ROUND_DRIVER d;
  d.players = 1;
  d.first_file = 2;
  d.recorded_round = 1;
  d.hole_count = DEMO_ROUND_QUICK_HOLES;
  d.between_messages = true;
  d.most_meter = 85;
  replay = REPLAY_WATCH{};
  d.watch = WatchTheRecordedPlayer;
  ExpectCleanEnd(d, Play(&d, false, true));
  const RECORDED_ROUND recorded = ReadRecordedRound(1);
  ASSERT_EQ(recorded.holes.size(), DEMO_ROUND_QUICK_HOLES);
  ASSERT_TRUE(replay.at_leaderboard);
  EXPECT_EQ(replay.name, std::string(recorded.file.header.player_name));
  EXPECT_EQ(replay.leaderboard.size(), 2u);
  EXPECT_NE(std::find(replay.leaderboard.begin(), replay.leaderboard.end(), replay.name),
            replay.leaderboard.end());
  EXPECT_EQ(d.holes_left_start, recorded.file.header.holes);
  u16 expected_swings = 0;
  for (const auto& [number, hole] : recorded.holes) {
    SCOPED_TRACE("hole " + std::to_string(number));
    expected_swings = static_cast<u16>(expected_swings + hole.swings);
    EXPECT_EQ(replay.strokes[number - 1], hole.strokes);
    EXPECT_EQ(replay.swings_by_hole[number], hole.swings);
    ASSERT_TRUE(replay.last_rest_lie.count(number));
    EXPECT_EQ(PlrLieGround(replay.last_rest_lie[number]) == PLR_GND_HOLED, !hole.picked_up);
  }
  EXPECT_EQ(replay.running_score, recorded.file.header.running_score);
  // The round shows the cases to replay: a ball out of play played again and one dropped and
  // stepped back, a return to the previous position and a pick-up.
  for (u32 kind : {SHT_PENALTY, SHT_DROP, SHT_DROPBACK, SHT_PREVIOUS, SHT_PICKUP})
    EXPECT_TRUE(recorded.kinds.count(kind)) << "an entry of kind " << kind;
  ASSERT_EQ(replay.swings.size(), expected_swings);
  ExpectSwingsStartWhereTheBallLay(recorded);
}

// The quick installation's hole 1 with water across the line of play: a stretch from 50 to 70 m
// out, where a tee shot comes to rest, and in front of it stripes of 1 m every 2.5 m from 20 m
// on, so that a drop behind the stretch, stepped back, meets yards it cannot take. The hole's
// own areas follow (a special area first met gives the ground): the tee is at the origin and
// the line of play runs along -z, as on every hole of the quick course.
std::string HoleOneWithStripedWater() {
  std::ifstream in(std::string(VERDANT_DEMO_DATA) + "/verdant/course01/GENERAL/HOLE01.BRD",
                   std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  const u8* b = reinterpret_cast<const u8*>(file.data());
  EXPECT_GT(file.size(), TER_AREAS_OFFSET);
  // Water 40 m wide from near to far along the line: counter-clockwise, a vertex every metre
  // (the side of an outline is decided at its nearest vertex).
  const auto across = [](f64 near, f64 far) {
    DEMO_AREA a{0, 18, {}, {}};
    const f64 corners[5][2] = {{-20, -far}, {20, -far}, {20, -near}, {-20, -near}, {-20, -far}};
    for (int c = 0; c < 4; ++c) {
      const f64 length = std::hypot(corners[c + 1][0] - corners[c][0],
                                    corners[c + 1][1] - corners[c][1]);
      for (int k = 0; k < static_cast<int>(length); ++k) {
        const f64 t = k / std::floor(length);
        a.outline.push_back(
            {static_cast<i32>((corners[c][0] + t * (corners[c + 1][0] - corners[c][0])) * 65536),
             static_cast<i32>((corners[c][1] + t * (corners[c + 1][1] - corners[c][1])) * 65536)});
      }
    }
    return a;
  };
  std::vector<DEMO_AREA> areas = {across(50, 70)};
  for (f64 near = 20; near < 48; near += 2.5) areas.push_back(across(near, near + 1));
  const u16 count = BytGetU16(b + 4);
  for (u16 i = 0; i < count; ++i) {
    const u8* r = b + TER_AREAS_OFFSET + TER_AREA_BYTES * i;
    DEMO_AREA a{r[18], r[19], {}, {}};
    for (u16 k = 0; k < 4; ++k) a.box.push_back(BytGetI32(r + 2 + 4 * k));
    const u8* v = b + BytGetU32(r + 20);
    for (u16 k = 0; k < BytGetU16(r); ++k)
      a.outline.push_back({BytGetI32(v + 8 * k), BytGetI32(v + 8 * k + 4)});
    areas.push_back(a);
  }
  return DemoEncodeAreaList(b[6], b[7], areas);
}

// A drop whose step back skips a yard it cannot take, recorded and replayed: the right-handed
// demo man plays hole 1 of that course into the water, drops behind it and steps back past a
// stripe, and his round is saved at the leaderboard; in a second run that round is the
// opponent of the right-handed woman, and its drop is replayed where he dropped.
TEST_F(WholeRoundTest, ARecordedDropThatSkipsAYardIsReplayedWhereItWasDropped) {
  overrides_["course01/GENERAL/HOLE01.BRD"] = HoleOneWithStripedWater();
  ROUND_DRIVER first;
  first.players = 1;
  first.hole_count = 1;
  first.drop = true;
  first.drop_steps = 4;
  first.first_swing_distance = 60 * 65536;
  first.between_messages = true;
  first.most_meter = 85;
  static bool saved;
  saved = false;
  first.watch = [] {
    if (saved || !WinIsWindowIDInUse(WID_LEADERBOARDDONE) || !WinIsShownByID(WID_LEADERBOARDDONE))
      return;
    saved = true;
    PlrSelect(PlrFindNthUsedSlot(1), 0);
    EXPECT_EQ(SvrWriteRound(), 0);
  };
  ExpectCleanEnd(first, Play(&first, false, true));
  ASSERT_TRUE(saved);
  ASSERT_TRUE(first.dropped);
  // The panel's yard count before each step and before the confirm: one step went two yards.
  bool skipped = false;
  for (size_t i = 1; i < first.drop_yards.size(); ++i)
    skipped = skipped || first.drop_yards[i] > first.drop_yards[i - 1] + 1;
  EXPECT_TRUE(skipped) << "no yard was skipped";
  const u16 round = 2;  // after the installation's own
  ASSERT_TRUE(FileExists("SAVED/ROUNDS/RND00002.RND"));

  ResetProcess();
  ROUND_DRIVER second;
  second.players = 1;
  second.first_file = 2;
  second.recorded_round = round;
  second.hole_count = 1;
  second.between_messages = true;
  second.most_meter = 85;
  replay = REPLAY_WATCH{};
  second.watch = WatchTheRecordedPlayer;
  ExpectCleanEnd(second, Play(&second, false, true));
  const RECORDED_ROUND recorded = ReadRecordedRound(round);
  ASSERT_EQ(recorded.holes.size(), 1u);
  ASSERT_EQ(replay.swings.size(), recorded.holes.at(1).swings);
  EXPECT_EQ(recorded.drop_yards, first.drop_yards.back());
  ASSERT_LT(recorded.swing_after_drop, replay.swings.size());
  const REPLAY_WATCH::SWING& after = replay.swings[recorded.swing_after_drop];
  EXPECT_EQ(std::vector<i32>(after.start, after.start + 3),
            std::vector<i32>(first.drop_ball, first.drop_ball + 3));
  ExpectSwingsStartWhereTheBallLay(recorded);
  EXPECT_EQ(replay.strokes[0], recorded.holes.at(1).strokes);
}

}  // namespace
