/*
 * Brings the game up in a fixed order, hands control to the main loop and takes everything down
 * again in fifteen numbered stages. SysInstallHooks has to come first: it gives the lower layers
 * pointers to functions of the layers above, the fatal-error path among them. SysGameMain then
 * makes its service calls through SYS_CALL, which tells an optional recorder about a call before
 * running it. Each return from SysGameMain follows RestoreMachineState, whose progress is kept in
 * sys_shutdown_stage so that a fatal error raised during the shutdown picks up where it stood.
 */
#include "app/system.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "app/winmain.h"
#include "audio/sound.h"
#include "audio/stream.h"
#include "core/cdrom.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/port.h"
#include "core/prefetch.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/install.h"
#include "course/scene/loader.h"
#include "course/views.h"
#include "game/commentary/commentary.h"
#include "game/game.h"
#include "game/hofpanels.h"
#include "game/install.h"
#include "game/music.h"
#include "game/options.h"
#include "game/player.h"
#include "game/roundflow.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/typewriter.h"
#include "platform/msgbox.h"
#include "platform/platform.h"
#include "platform/sysinfo.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/lessons/media.h"
#include "screens/lessons/feedback.h"
#include "screens/lessons/swingmeters.h"
#include "screens/lessons/scripts.h"
#include "screens/framework.h"
#include "screens/intro.h"
#include "swing/calibration.h"
#include "swing/clubs.h"
#include "swing/mouse.h"
#include "swing/wind.h"
#include "video/clip.h"
#include "video/named.h"
#include "video/presentation.h"

namespace {
const u32 SYS_MEMORY_MINIMUM = 8912896;   // 8.5 MB
const u32 SYS_MEMORY_MAXIMUM = 17301504;  // 16.5 MB
// On a machine of this class a stored sound or commentary option of 0 does not by itself turn the
// feature off; see the tests in SysGameMain.
const u16 SYS_FULL_MEMORY_CLASS = 4;
const u16 SYS_WARNING_NO_COURSE_DISC = 5;

u16 sys_memory_mode = 0;
// The next stage to run: 0 before any shutdown, 15 once every stage has begun.
u16 sys_shutdown_stage = 0;
SYS_RECORDER sys_recorder = nullptr;

void SysNote(const char* call) {
  if (sys_recorder) sys_recorder(call);
}

// A non-zero status of a start-up step ends the program.
void SysCheck(u16 status) {
  if (status) ErrFatal(status);
}

// A step's argument as the recorder shows it.
template <typename T>
std::string SysArgument(T value) {
  if constexpr (std::is_convertible_v<T, const char*>)
    return '"' + std::string(value) + '"';
  else
    return std::to_string(value);
}

// Records the step with the values it is given, then runs it.
template <typename R, typename... P, typename... A>
R SysStep(const char* name, R (*step)(P...), A... arguments) {
  if (sys_recorder) {
    // Each argument is appended behind a comma and a space, and the first two characters are cut
    // off again: 22050 and 60 give ", 22050, 60" and the record "SndSetOutputFormat(22050, 60)".
    // Without arguments the text is empty and the cut starts at 0.
    std::string call;
    ((call += ", " + SysArgument(arguments)), ...);
    sys_recorder((name + ("(" + call.substr(call.empty() ? 0 : 2)) + ")").c_str());
  }
  // The argument types are deduced apart from the step's parameter types, so each argument is cast
  // to the parameter it fills.
  return step(static_cast<P>(arguments)...);
}
// The ## before __VA_ARGS__ removes the comma when a step takes no arguments. Arguments are
// evaluated before the record is made, so a call among them, such as MemGetFreeMemory(), runs
// first and is recorded by its value.
#define SYS_CALL(step, ...) SysStep(#step, step, ##__VA_ARGS__)

void SysStageGuardFatalErrors() {
  SYS_CALL(ErrSetShutdownGuard);
  PrtTraceHook("Start of RestoreMachineState");
}
// Fills stages 1 and 11, which have no work, so that the stages after them keep their numbers.
void SysStageNothing() {}
void SysStageCommentary() { SYS_CALL(CmtShutdown); }
// Runs one stage ahead of SysStageSound, so the music is told to stop before the sound system is
// shut down.
void SysStageMusic() {
  SYS_CALL(GamStopMusic, 2);
  SYS_CALL(sound_hook_shutdown);
}
void SysStageSound() {
  PrtTraceHook("Before SndShutdown()");
  SYS_CALL(SndShutdown);
  PrtTraceHook2();
}
void SysStageGame() { SYS_CALL(GamShutdown); }
void SysStageCourse() { SYS_CALL(CrsShutdown); }
void SysStagePrefetch() { SYS_CALL(PreShutdown); }
void SysStageScreen() { SYS_CALL(ScrShutdown); }
void SysStageKeyboard() {
  // A shutdown can begin before InpInstallKeyboard has run, for example when the disc prompt is
  // cancelled, hence the test.
  if (InpIsKeyboardInstalled()) SYS_CALL(InpRemoveKeyboard);
}
void SysStageMouse() { SYS_CALL(InpRemoveMouse); }
void SysStageMemory() {
  // Memory goes back at stage 12, after the game, course and screen that were started later than
  // it. The test covers a shutdown that begins before the memory is set up.
  if (MemIsInitialised()) SYS_CALL(MemRestore);
}
void SysStageOpenFiles() { SYS_CALL(FilReportOpenFiles); }
void SysStageCdHookAndStreams() {
  SYS_CALL(CdrStopHook);
  // Flushes every open output stream of the C library, so that text still buffered by printf is
  // written before the process ends.
  std::fflush(nullptr);
  PrtTraceHook("End of RestoreMachineState");
  PrtTraceHook3();
}

// The position in this table is the stage number, and the entries run from top to bottom. Moving
// one changes both the order of the shutdown and the number the recorder reports for it.
void (*const sys_shutdown_steps[SYS_SHUTDOWN_STAGES])() = {
    SysStageGuardFatalErrors,
    SysStageNothing,
    SysStageCommentary,
    SysStageMusic,
    SysStageSound,
    SysStageGame,
    SysStageCourse,
    SysStagePrefetch,
    SysStageScreen,
    SysStageKeyboard,
    SysStageMouse,
    SysStageNothing,
    SysStageMemory,
    SysStageOpenFiles,
    SysStageCdHookAndStreams,
};

const char* const sys_stage_names[SYS_SHUTDOWN_STAGES] = {
    "stage 0", "stage 1", "stage 2",  "stage 3",  "stage 4",  "stage 5",  "stage 6",  "stage 7",
    "stage 8", "stage 9", "stage 10", "stage 11", "stage 12", "stage 13", "stage 14",
};

// The lessons' answers in the swing controller's shapes.
u16 SysLessonOpcode() { return LesGetCurrentOpcode(); }
void SysStepLessonText() { LesStepTextChannels(); }
void SysStepFeedbackText() { LesStepFeedbackText(); }
}  // namespace

// The hook records are static because their addresses are handed over and have to stay valid after
// this returns. Their fields are filled by position, so the functions must stand in the order in
// which each struct declares them.
void SysInstallHooks() {
  // A fatal error is given the same two functions as a normal end of the game: the staged shutdown
  // and the process exit.
  ErrSetExitPath(RestoreMachineState, PrtExitProgram);
  PrtSetRepaintHook(ScrAddDirtyRect);
  static const SCR_HOOKS screen = {CamSetViewport, CamPinScreenY, IntMarkStartTime};
  ScrSetHooks(&screen);
  WinSetScreenQuery(MnuGetCurrentScreen);
  static const TYP_PROVIDER typewriter = {LesStepTextChannels, QcbIsRunning};
  TypSetProvider(&typewriter);
  static const VID_SCREEN_HOOKS video = {LesGetVideoWindow, IntIsIntroPlaying, IntGetIntroWindow};
  VidSetScreenHooks(&video);
  CdrSetCourseTitleHook(CrsGetCourseTitle);
  static const CRS_HOOKS course = {
      GopGetOption,       LesPlaceBallForLesson, HofGetSavedShotPosition, PlrSetupForHole,
      PlrCopyPhotoNumber, VidClose};
  CrsSetHooks(&course);
  static const MOU_LESSON_HOOKS lesson = {
      SysLessonOpcode,       LesCheckSwingTimeout,   LesEndSwingFeedback, SysStepFeedbackText,
      SysStepLessonText,     LesSetSwingSampleIndex, LesIsEarlySection,   LesClassifySwing,
      LesRecordSwingSample,  LesIsSwingAborted,      LesWaitAfterSwing,   LesResetSwingSamples,
      LesPlotSwingGaugePeak, LesPlotSwingGauge,      LesGiveSwingFeedback};
  MouSetLessonHooks(&lesson);
  ScnInstallHooks();
  GamInstallHooks();
}

u16 SysSkipIntro() { return 0; }

// The platform call takes the two results in the opposite order.
void SysGetDirectXVersion(u32* version, u32* platform) { PltGetSystemVersion(platform, version); }

u16 SysGetShutdownStage() { return sys_shutdown_stage; }

void SysSetRecorder(SYS_RECORDER recorder) { sys_recorder = recorder; }

// Runs the stages that have not begun yet, so a second call after a full shutdown does nothing
// until SysResetModule sets the counter back.
u16 RestoreMachineState() {
  // The counter moves on before each step, so a call made from inside a step carries on
  // with the steps after it and no step runs twice.
  for (u16 stage = 0; stage < SYS_SHUTDOWN_STAGES; ++stage) {
    // If stage 4 raises a fatal error, the counter already stands at 5: the nested call runs 5 to
    // 14 and leaves 15. Should control come back to the outer loop, no later stage matches.
    if (sys_shutdown_stage != stage) continue;
    sys_shutdown_stage = stage + 1;
    SysNote(sys_stage_names[stage]);
    sys_shutdown_steps[stage]();
  }
  return 0;
}

// Returns 1 when the display or the input devices cannot be set up, which PrtExitProgram turns
// into the exit status, and 0 after the main loop has ended. Settings and options are loaded ahead
// of the tests that read them.
u16 SysGameMain() {
  u16 no_sound = 0;
  u16 commentary = 1;
  u16 speech = 1;

  SYS_CALL(PlrClearAllSlots, 0);
  SYS_CALL(IntSetIntroPending);
  sys_memory_mode = SYS_CALL(MemSelectMode);
  SysCheck(SYS_CALL(InpMouseReset));
  SYS_CALL(CdrStartHook);
  std::printf("Initialising memory.\n");
  SysCheck(SYS_CALL(MemInit, SYS_MEMORY_MINIMUM, SYS_MEMORY_MAXIMUM));
  SYS_CALL(CfgLoadSettings);
  // PrtParseCommandLine clears the switch for a command line ending in " -j", which leaves this
  // scan out.
  if (SysCourseDataSwitch == 1) SYS_CALL(CdrScanDrives);
  SYS_CALL(OptLoadOptions);
  SYS_CALL(OptSetOption, OPT_PHOTO_GAMMA, 0);

  // Each Retry identifies the disc again, and any other answer shuts down and exits with status 0.
  // Results other than EC_NO_VALID_CD let the start-up go on.
  while (SYS_CALL(CdrIdentifyCourseDisc) == EC_NO_VALID_CD) {
    if (ErrMessageBox(SYS_WARNING_NO_COURSE_DISC, MBX_RETRYCANCEL | MBX_ICONEXCLAMATION) !=
        MBX_IDRETRY) {
      RestoreMachineState();
      PltExit(0);
    }
  }

  if (!SYS_CALL(DspInit, PrtFullScreen, 0)) {
    PltMessageBox("Error in Direct Draw", "The Verdant", MBX_OK);
    SYS_CALL(PrtDestroyMainWindow);
    RestoreMachineState();
    return 1;
  }
  if (!SYS_CALL(InpInitDirectInput)) {
    std::fprintf(stderr, "The Verdant: the keyboard and mouse could not be set up.\n");
    SYS_CALL(PrtDestroyMainWindow);
    RestoreMachineState();
    return 1;
  }

  // Both conditions are needed to go without sound: class 3 with the option at 0 has none, while
  // class 3 with it at 1, or class 4 with either value, gets it.
  if (MemGetMemoryClass() != SYS_FULL_MEMORY_CLASS && OptGetOption(OPT_SOUND) == 0) no_sound = 1;
  if (!no_sound) {
    PrtTraceHook("Before SndInit()");
    SYS_CALL(SndInit, 22050);
    PrtTraceHook2();
  }
  if (no_sound) {
    SYS_CALL(OptSetOption, OPT_SOUND, 0);
    commentary = 0;
    speech = 0;
  } else {
    SYS_CALL(SndSetOutputFormat, 22050, 60);
  }
  if (MemGetMemoryClass() != SYS_FULL_MEMORY_CLASS && OptGetOption(OPT_COMMENTARY) == 0)
    commentary = 0;
  if (commentary) {
    char language[4];
    CfgGetCommentaryLanguageCode(language);
    // A result of 0 means no commentary; the option is then cleared below, so that later readers
    // of OPT_COMMENTARY find it off.
    if (SYS_CALL(CmtStartup, MemGetFreeMemory(), language) == 0) commentary = 0;
  }
  if (!commentary) SYS_CALL(OptSetOption, OPT_COMMENTARY, 0);
  // Speech is 1 exactly when there is sound, and commentary is cleared without it, so this block
  // runs whenever SndInit was called.
  if (commentary || speech) {
    SYS_CALL(sound_hook_startup);
    if (speech) SYS_CALL(LesEnableSpeech);
  }

  SYS_CALL(ClbLoadGroundEffects);
  SYS_CALL(ClbStartup);
  SYS_CALL(TerBuildSplineTable);
  SysCheck(SYS_CALL(InpInstallKeyboard));
  SysCheck(static_cast<u16>(SYS_CALL(ScrInit)));
  if (OptGetOption(OPT_MUSIC) == 1 && OptGetOption(OPT_SOUND) == 1) {
    SYS_CALL(SndSetOutputFormat, 44100, 6);
    SYS_CALL(SndPlayStream, "sfx\\4b.am4", 1, 1, 1);
  }

  // The start-up music streams only while these long steps poll it.
  SndPoll();
  SYS_CALL(CrsClearCourseData);
  SndPoll();
  SysCheck(SYS_CALL(GamInit));
  SndServiceStreams();
  SndPoll();
  SndPoll();
  SysCheck(SYS_CALL(PlrResetAll));
  SndPoll();
  SndPoll();
  SYS_CALL(PreInit);
  SndPoll();
  SndServiceStreams();
  SndServiceStreams();
  SndPoll();
  SYS_CALL(CrsClearCourseData);
  SndPoll();
  SndServiceStreams();
  SndPoll();

  SYS_CALL(WndSetActive, 1);
  if (OptGetOption(OPT_MUSIC) == 1) SYS_CALL(GamFadeOutMusic, 3);
  SYS_CALL(GamStartMusic, 0);

  // A non-zero result brings up the calibration screen before the lesson or the menu starts, and
  // the windows are redrawn after it.
  if (SYS_CALL(MouLoadCalibration) != 0) {
    SysCheck(SYS_CALL(MouCalibrationScreen, 1));
    SYS_CALL(WinRedrawAll);
  }

  if (SYS_CALL(LesIsLessonMarkerPresent)) {
    SYS_CALL(WinKillTimers, 32767, 32767);
    // A lesson that does not start (0) falls back to the main menu.
    if (SYS_CALL(LesStartLessonMode) == 0) SYS_CALL(GamGoToMainMenu);
  } else {
    SYS_CALL(GamGoToMainMenu);
  }

  if (SysSkipIntro() == 0) SYS_CALL(IntCloseIntro);
  SYS_CALL(WinRunMainLoop);
  RestoreMachineState();
  return 0;
}

// Setting the stage counter back to 0 lets RestoreMachineState run all its stages again.
void SysResetModule() {
  sys_memory_mode = 0;
  sys_shutdown_stage = 0;
  sys_recorder = nullptr;
}
