// Pending round-play services (see pending.h). The commentary has nothing to load and does
// not start.
#include "game/pending.h"

#include <algorithm>
#include <cstdlib>

#include "audio/stream.h"
#include "core/bytes.h"
#include "core/error.h"
#include "core/maths.h"
#include "core/memory.h"
#include "course/course.h"
#include "course/flag.h"
#include "course/photochoice.h"
#include "course/placement.h"
#include "course/views.h"
#include "game/game.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/profile.h"
#include "game/roundflow.h"
#include "gfx/font.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "screens/pending.h"
#include "swing/clubs.h"
#include "swing/distances.h"
#include "swing/shot.h"

namespace {
// The answer CmtStartup gives: 0 until a test sets another through CmtPendingSetStartupResult, and
// 0 again after GamPendingReset.
u16 cmt_startup_result = 0;

// Nothing told yet: every variable not set.
CMT_PENDING_LOG CmtEmptyLog() {
  // The braces zero the counters too; the loop is needed because 0 is a value a variable may
  // really be given and so cannot mean "not set".
  CMT_PENDING_LOG log{};
  for (i32& v : log.variables) v = CMT_NOT_SET;
  return log;
}
CMT_PENDING_LOG cmt_log = CmtEmptyLog();

// The base procedures of the classes still pending; the rest take WinDefWindowProc.
struct GAM_PENDING_CLASS {
  u16 id;
  WINPROC base;
};
// Searched from the front by GamPendingClassProc. An id without a row falls to WinDefWindowProc,
// so a class that needs text, button, bitmap or slider behaviour must have its row here.
const GAM_PENDING_CLASS gam_pending_classes[] = {
    {33, WinTextProc},        {34, WinTextProc},        {35, WinTextProc},
    {36, WinTextProc},        {37, WinTextProc},        {38, WinTextProc},
    {39, WinTextProc},        {58, WinBitmapProc},      {62, WinSliderBarProc},
    {64, WinNavButtonProc},   {69, WinRadioButtonProc}, {70, WinRadioButtonProc},
    {72, WinRadioButtonProc}, {83, WinBitmapProc},      {84, WinBitmapProc},
    {142, WinSliderBarProc},  {143, WinSliderBarProc},  {145, WinNavButtonProc},
    {152, WinNavButtonProc},  {158, WinNavButtonProc},  {165, WinSliderBarProc},
    {166, WinSliderBarProc},  {169, WinButtonProc},     {172, WinButtonProc},
    {173, WinNavButtonProc},  {174, WinButtonProc},     {180, WinButtonProc},
    {184, WinSliderBarProc},  {185, WinSliderBarProc},  {202, WinButtonProc},
    {203, WinButtonProc},     {205, WinButtonProc},     {219, WinBitmapProc},
    {220, WinTextEntryProc},  {224, WinTextProc},       {225, WinTextProc},
    {228, WinBitmapProc},     {230, WinBitmapProc},     {231, WinBitmapProc},
};
}  // namespace

WINPROC GamPendingClassProc(u16 class_id) {
  for (const GAM_PENDING_CLASS& c : gam_pending_classes)
    if (c.id == class_id) return c.base;
  return WinDefWindowProc;
}
void HofRegisterClasses() {}
u16 SvrCreateSaveFolders() { return 0; }
void SvrDeleteTempFiles() {}
void SvrFreeRoundIndex() {}

// The whole automatic club choice, not a stand-in: it moves to the players' per-shot decisions
// (club, aim and scoring) once that module exists.
u8 PlrAutoSelectClub() {
  // Ball, lie and distance to the pin must already be those of the coming shot: the choice reads
  // them from the current slot, as PlrRefreshLieClubAndAim does right after setting the lie.
  const u16 lie = PlrGetBallLie();
  const u8 material = PlrLieMaterial(lie);
  if (material == PLR_MAT_GREEN) {
    PlrSetClub(CLB_PUTT);
    return CLB_PUTT;
  }
  // Returning before chip(false) leaves the chip mode of a player who picks his own clubs as he
  // set it.
  if (PlrGetAttribute(4, 0) & 1) return PlrGetClub();  // the player chooses the clubs
  // Switches only the chip bit of the stance word and keeps its other bits. The word is shared by
  // the players and not stored per slot.
  const auto chip = [](bool on) {
    u16 stance;
    PlrGetStanceWord(&stance);
    PlrSetStanceWord(static_cast<u16>(on ? stance | PLR_STANCE_CHIP : stance & ~PLR_STANCE_CHIP));
  };
  // Clears a chip mode left from an earlier shot; the distance tests below set it again where it
  // applies.
  chip(false);
  i32 distances[CLB_ALL];
  ClbDistancesOnGround(distances, lie);
  // Distances are metres in 16.16 fixed point. The aim is 5% beyond the pin: 100 m (6553600) gives
  // a target of 105 m (6881280).
  i32 target = static_cast<i32>(PlrGetDistanceToPin() * 1.05);
  // The longest club each ground allows (-1: none), 3 wood for the fairway and every other.
  i16 cap = CLB_3W;
  // Apron returns at once with the putter. The other grounds only choose how far the target may
  // reach, and a material without a case keeps the 3 wood.
  switch (material) {
    case PLR_MAT_APRON: PlrSetClub(CLB_PUTT); return CLB_PUTT;
    case PLR_MAT_TEE: cap = -1; break;
    case 5: cap = CLB_5W; break;  // light rough
    case 6: cap = CLB_5I; break;  // medium rough
    case 7: cap = CLB_7I; break;  // heavy rough
    case 8: cap = CLB_5W; break;  // sand
  }
  // The cap shortens the target instead of barring clubs. With 150 m to go and a 7 iron that
  // carries 110 m on this lie, the target becomes 110 m and the search below settles on the 7 iron
  // or the club in the bag nearest to it.
  if (cap >= 0) target = std::min(target, distances[cap]);
  // Keeps the target from going negative, so the differences below are measured from a real
  // distance.
  target = std::max(target, 0);
  const u32 bag = PlrCurrentSlot()->profile.bag;
  // From sand with less than 50 m to go the sand wedge is taken without comparing distances. When
  // it is not in the bag, chip mode stays on and the search below picks the club.
  if (material == 8 && target < 50 * 65536) {
    chip(true);
    if (bag >> CLB_SW & 1) {
      PlrSetClub(CLB_SW);
      return CLB_SW;
    }
  }
  u8 club = CLB_1W;
  i64 best = std::llabs(static_cast<i64>(target) - distances[CLB_1W]);
  // Runs from the 2 wood up to the club before the sand wedge, so neither that wedge nor the
  // putter can come out of this search. The differences are 64-bit, so the subtraction cannot
  // overflow.
  for (u8 c = CLB_2W; c < CLB_SW; ++c) {
    const i64 off = std::llabs(static_cast<i64>(target) - distances[c]);
    // Only a strictly nearer club replaces the choice, so on equal differences the lower club
    // number stays.
    if (bag >> c & 1 && off < best) {
      club = c;
      best = off;
    }
  }
  // The division drops the fraction of a metre before the change to centimetres: a target of 10.5
  // m counts as 1000, not 1050.
  const i32 centimetres = target / 65536 * 100;
  // Both limits must hold. As the value moves in steps of 100, the first admits targets below 65 m
  // (6400 passes, 6500 does not); the second is the player's own attribute.
  if (centimetres < 6412 && centimetres < PlrGetAttribute(11, 0)) chip(true);
  // Comes after chip(true) on purpose: PlrSetClub takes the chip bit off again for clubs that
  // cannot chip and for a ball on a path.
  PlrSetClub(club);
  return club;
}

// The whole stance and aim update, not a stand-in: it moves with the club choice above.
void PlrUpdateStanceAndAim(u16 club, u16* swing) {
  // Works from the club passed in, not from the slot's club, and leaves that club alone. The
  // results are kept in the slot as stance_swing and aim_bearing, and the swing is also handed
  // back through the pointer.
  PLAYER_SLOT* s = PlrCurrentSlot();
  const u16 column = GamGetAimMarkerX();
  const i32 angle = PhoViewAimAngle(s->ball, column);
  // The lie is judged at the angle of the aim marker's column, so a moved marker calls for this
  // update again even when the club is the same.
  s->stance_swing = TerChooseSwingForLie(s->ball, static_cast<u8>(club), static_cast<i16>(angle));
  *swing = s->stance_swing;
  const f64 bearing = CamBearingToScreenColumn(s->ball, static_cast<i16>(column), 0);
  // Radians to whole degrees: 1 radian is 57.29 and is stored as 57.
  s->aim_bearing = static_cast<i16>(MthTruncToI32(bearing * 180 / 3.1415927));
}

// Puts back the start-up answer and the fact log only. The speech log, the shot entries and the
// round-flow log have resets of their own.
void GamPendingReset() {
  cmt_startup_result = 0;
  cmt_log = CmtEmptyLog();
}
void GamStartMusic(u16 which) { (void)which; }
void GamStopMusic(u16 fade_speed) {
  (void)fade_speed;
  // The stream stops at once whatever fade speed is asked.
  SndStopStream();
}
void GamFadeOutMusic(u16 fade_speed) { (void)fade_speed; }

u16 CmtStartup(u32 free_memory, const char* language) {
  (void)free_memory;
  (void)language;
  return cmt_startup_result;
}
void CmtShutdown() {}
void CmtPendingSetStartupResult(u16 result) { cmt_startup_result = result; }

void CmtSetVariable(i32 id, i32 value) {
  // The log has 300 variables, so ids 0 to 299 are kept and others are dropped without an error.
  if (id >= 0 && id < static_cast<i32>(sizeof cmt_log.variables / sizeof(i32)))
    cmt_log.variables[id] = value;
}
void CmtAddToCounter(u16 n) {
  // The sum and the number of calls are kept apart, so one call with 3 can be told from three
  // calls with 1.
  cmt_log.counter += n;
  ++cmt_log.counter_calls;
}
void CmtInitPlayerRecord(MEMHANDLE record) {
  void* p = nullptr;
  // A handle that does not resolve leaves the record untouched and reports nothing.
  if (MemGetPointerFromID(record, &p) != 0) return;
  u8* slots = static_cast<u8*>(p);
  // Writes 273 slots of 4 bytes, 1092 in all, so the block behind the handle must be at least that
  // large. PlrAddSlot calls this right after it allocates the block.
  for (u32 i = 0; i < CMT_PLAYER_SLOTS; ++i) BytPutU32(slots + 4 * i, CMT_NOT_SET);
}
void CmtHoleStart() { ++cmt_log.hole_starts; }
void CmtOnStroke(MEMHANDLE record) {
  (void)record;
  ++cmt_log.strokes;
}
void CmtOnMulligan(MEMHANDLE record) {
  (void)record;
  ++cmt_log.mulligans;
}
const CMT_PENDING_LOG* CmtPendingLog() { return &cmt_log; }

// ---- region: shot ----
namespace {
CMT_SPEECH_LOG cmt_speech;
}  // namespace
i32 CmtSpeakPending(u32 longest_ms) {
  // Only the first 64 arguments are stored, but the count goes on rising. A reader must therefore
  // limit its index to 64 and not to pending_calls.
  if (cmt_speech.pending_calls < 64) cmt_speech.pending_ms[cmt_speech.pending_calls] = longest_ms;
  ++cmt_speech.pending_calls;
  return 2000;
}
u32 CmtSpeakSection(u16 section, u32 longest_ms) {
  // The section number and its time share one index, so entry i of both arrays belongs to the same
  // call; from the ninth call on only the count changes.
  if (cmt_speech.section_calls < 8) {
    cmt_speech.sections[cmt_speech.section_calls] = section;
    cmt_speech.section_ms[cmt_speech.section_calls] = longest_ms;
  }
  ++cmt_speech.section_calls;
  return 0;
}
const CMT_SPEECH_LOG* CmtSpeechLog() { return &cmt_speech; }
void CmtSpeechReset() { cmt_speech = CMT_SPEECH_LOG{}; }
// ---- end of region: shot ----

// ---- region: play window ----
namespace {
SVR_SHOT_ENTRY_READER svr_entry_reader = nullptr;
u16 svr_drop_back_steps = 0;
const u16 SVR_KIND_DROP_BACK = 5;  // the entry kind that keeps a step count
}  // namespace

void CmtPreShotComment(u32 longest_ms) { (void)longest_ms; }
void CmtSayOrQueue(u16 section) { (void)section; }
void GamStartAmbient() {}
void DrpHidePanel() {}
void SvrSetShotEntryReader(SVR_SHOT_ENTRY_READER reader) { svr_entry_reader = reader; }
// The kind is cleared before the reader runs, so a reader that leaves it alone, or no reader at
// all, gives kind 0.
u16 SvrReadShotEntry(u16 slot, u16 hole, u16 entry, u16* kind) {
  u16 steps = 0;
  *kind = 0;
  const u16 status = svr_entry_reader ? svr_entry_reader(slot, hole, entry, kind, &steps) : 0;
  // The step count is replaced only by a successful read of kind 5. After an entry of another kind
  // or a failed read, SvrGetDropBackSteps still answers with the older count.
  if (status == 0 && *kind == SVR_KIND_DROP_BACK) svr_drop_back_steps = steps;
  return status;
}
u16 SvrGetDropBackSteps() { return svr_drop_back_steps; }
i16 PnlAimMarkerProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // Here wparam is itself a message number; it is sent on with both parameters 0, and its result
  // becomes the result of this message.
  if (message == MSG_GS_SENDSELF) return WinSendMessage(window, wparam, 0, 0);
  return WinBitmapProc(window, message, wparam, lparam);
}
void SvrPendingResetShotEntries() {
  svr_entry_reader = nullptr;
  svr_drop_back_steps = 0;
}
u16 HofShowReplayResult(i32 rest[3], u16 rest_lie) {
  (void)rest;
  (void)rest_lie;
  return 0;
}
// ---- end of region: play window ----

// ---- region: clubs ----
u16 PlrNthClubInBag(u16 n) {
  const u32 bag = PlrCurrentSlot()->profile.bag;
  // Bits from CLB_ALL upwards are no clubs, so a bag with only such bits set counts as empty.
  if (!(bag & ((1u << CLB_ALL) - 1))) return 0;
  // The counter moves only for clubs in the bag. With bits 0, 3 and 5 set, n = 2 gives club 3. For
  // n = 0 the count is already 1 at its first test and never matches.
  for (u16 club = 0, seen = 0; club < CLB_ALL; ++club)
    if (bag >> club & 1 && ++seen == n) return club;
  return CLB_ALL;
}
// Counts from 0 where PlrNthClubInBag counts from 1. With clubs 0, 3 and 5 in the bag and club 5
// in hand the answer is 2, and PlrNthClubInBag(3) leads back to club 5.
u16 PlrClubIndexInBag() {
  const PLAYER_SLOT* s = PlrCurrentSlot();
  if (s->club >= CLB_ALL || !(s->profile.bag >> s->club & 1)) return 0;
  u16 before = 0;
  for (u16 club = 0; club < s->club; ++club) before += s->profile.bag >> club & 1;
  return before;
}
u16 PlrClubCategory(u16 club) {
  // The putter and the sand wedge must be tested first, because the last comparison would put them
  // among the irons. PlrShowClubName uses the result as an animation frame.
  if (club == CLB_PUTT) return 3;
  if (club == CLB_SW) return 2;
  return club >= CLB_1I ? 1 : 0;
}
// ---- end of region: clubs ----

// ---- region: drop panel ----
i16 DrpCreateDropPanel() { return 0; }
// ---- end of region: drop panel ----

// ---- region: scorecard and leaderboard ----
namespace {
enum : u16 {
  SCC_BUTTON_TEXT = 186,
  SCC_BUTTON_FLAGS = 0x1210,
  SCC_BUTTON_FONT = 6,
  LDB_MUSIC_FADE = 3,
  LDB_MENU_MUSIC = 0,
};
const i16 SCC_BUTTON_X = 524, SCC_BUTTON_Y = 416;  // wholly on the screen, in the pointer's reach
const u8 SCC_BUTTON_COLOUR = 32, SCC_BUTTON_BACKGROUND = 47;
const SCC_ROUND_FLOW scc_real_flow = {GamContinueAfterHoleOut, GamEndRound, GamQuitRound};
// A copy and not a pointer: a flow passed to SccSetRoundFlow need not outlive that call.
SCC_ROUND_FLOW scc_flow = scc_real_flow;

void SccDestroyScreen(u16 wid) {
  // A missing window is no error, so this may run before the first build and after something else
  // has already removed the screen.
  if (!WinIsWindowIDInUse(wid)) return;
  u16 screen = WinGetWinHandleFromWindowID(wid);
  WinDestroyWindow(&screen);
}

// A full-screen top window on the root (a window left of an earlier build replaced) with its
// leaving button: a text of the button's class at the foot of the screen.
u16 SccBuildScreen(u16 wid, u16 class_id, u16 button_wid, u16 button_class) {
  SccDestroyScreen(wid);
  u16 screen = 0, button = 0;
  if (u16 status =
          WinCreateWindow(&screen, wid, class_id, WSTYLE_ENABLED, 0, 0, 640, 480, WIN_ROOT, 1))
    return status;
  if (u16 status = WinCreateWindow(&button, button_wid, button_class, WSTYLE_ENABLED, SCC_BUTTON_X,
                                   SCC_BUTTON_Y, 0, 0, screen, 0))
    return status;
  // The font is selected before the text is set, since the text takes the font current at that
  // moment; font 0 is selected again at the end.
  FntSelectFont(SCC_BUTTON_FONT);
  if (u16 status = WinSetText(button, SCC_BUTTON_TEXT, SCC_BUTTON_FLAGS)) return status;
  WinSetTextColours(button, SCC_BUTTON_COLOUR, SCC_BUTTON_BACKGROUND);
  FntSelectFont(0);
  return 0;
}

// Destroys a screen when it still exists and forgets the window under the pointer.
void SccCloseScreen(u16 wid) {
  SccDestroyScreen(wid);
  // The click that closes a screen comes from a button on it, so the pointer tracking must not go
  // on naming a window that has just been destroyed.
  WinResetPreviousPointerWindow();
  WinSetPointerWindow(0);
}
}  // namespace

u16 SccBuildScorecard() {
  return SccBuildScreen(SCC_WID_SCORECARD, 192, SCC_WID_CONTINUE, SCC_CLS_CONTINUE);
}
u16 SccToggleNine() { return 0; }
void SccShowMatchResult() {}
u16 SccAskSaveRound() { return 0; }

i16 SccContinueButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinTextProc(window, message, wparam, lparam);
  // Answer 0 means no hole is left, and only then is the round ended. The flow runs before the
  // screen closes; if it has removed the window itself, closing does nothing more to it.
  if (scc_flow.continue_after_hole_out() == 0) scc_flow.end_round();
  SccCloseScreen(SCC_WID_SCORECARD);
  return 0;
}

u16 LdbBuildLeaderboard() {
  return SccBuildScreen(LDB_WID_LEADERBOARD, 193, LDB_WID_DONE, LDB_CLS_DONE);
}

i16 LdbDoneButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinTextProc(window, message, wparam, lparam);
  // The stop must come first: it ends whatever stream is playing, so in the other order it would
  // silence the menu music.
  GamStopMusic(LDB_MUSIC_FADE);
  GamStartMusic(LDB_MENU_MUSIC);
  scc_flow.quit_round();
  SccCloseScreen(LDB_WID_LEADERBOARD);
  return 0;
}

void SccSetRoundFlow(const SCC_ROUND_FLOW* flow) { scc_flow = flow ? *flow : scc_real_flow; }
// ---- end of region: scorecard and leaderboard ----

// ---- region: after shot ----
namespace {
u16 drp_mode = 0;
}
void DrpSetMode(u16 mode) { drp_mode = mode; }
u16 DrpGetMode() { return drp_mode; }
u16 DrpStartDrop(u16 from_ball, u16 test_only) {
  (void)from_ball;
  (void)test_only;
  return 0;
}
// Passing null asks only whether there is one: PlrGetPreviousPosition copies the point only when
// it is given a place for it.
u16 DrpHasPreviousPosition() { return PlrGetPreviousPosition(nullptr); }
void DrpReplayFromPrevious() {}

u16 PlrIsWithinGimmie() {
  const u8 gimmie = PlrCurrentSlot()->gimmie_distance;
  // Reads the rest lie of the physics and not the slot's lie, so the answer is about the shot that
  // has just come to rest.
  if (PlrLieGround(PhyGetRestLie()) == PLR_GND_HOLED || gimmie == 0) return 0;
  i32 rest[3];
  PhyGetRestPosition(rest);
  // Centimetres become 16.16 metres: 50 gives 32768, half a metre. A ball at exactly that distance
  // is not within it.
  return CrsDistanceToPin(rest) < static_cast<i32>(gimmie / 100.0 * 65536);
}
u16 PlrMatchHoleResult(u16 hole, u16 final_flag) {
  (void)hole;
  (void)final_flag;
  return 0;
}
void PlrSetHoleFinished(u16 flag) {
  const u8 hole = CrsGetCurrentHole();
  // Holes count from 1 and the array from 0; outside 1 to 18 nothing is written.
  if (hole >= 1 && hole <= 18) PlrCurrentSlot()->played_out[hole - 1] = static_cast<u8>(flag);
}

namespace {
void PlrPutBallInHole() {
  PLAYER_SLOT* s = PlrCurrentSlot();
  // A ball already holed is left alone, so a second call adds no further stroke.
  if (PlrLieGround(s->lie) == PLR_GND_HOLED) return;
  // The ground sits in bits 8 to 14. The mask 0x80FF keeps bit 15 and the material byte: 0x8204
  // with ground 13 becomes 0x8D04.
  PlrSetBallLie(static_cast<u16>((s->lie & 0x80FF) | PLR_GND_HOLED << 8));
  PlrSetHoleFinished(0);
  i32 pin[3];
  CrsGetPinPosition(pin);
  PlrSetBallPosition(pin);
  PlrAddStroke();
}
}  // namespace

void PlrMatchHoleOut(u16 which) {
  if (which == 0) {
    PlrPutBallInHole();
    return;
  }
  const u16 current = PlrGetCurrentIndex();
  const u16 first = PlrFindNthUsedSlot(1), second = PlrFindNthUsedSlot(2);
  if (second == PLR_NO_SLOT) {
    ErrFatalF("In a matchplay situation with only one player.");
    return;
  }
  // The helpers work on the current slot, so the opponent is made current for a moment. The 0
  // skips loading his swings, which are not needed for this.
  PlrSelect(current == first ? second : first, 0);
  PlrPutBallInHole();
  // Must come after the stroke is added, as it stores the shot number, and before the selection
  // goes back, as it writes to the current slot.
  PlrRecordHoleResult();
  PlrSelect(current, 0);
}

u16 SvrAppendShotEntry(u16 slot, u16 hole, u16 kind) {
  (void)slot;
  (void)hole;
  (void)kind;
  return 0;
}

void PlrRecordShotStats(const i32 rest[3], u16 rest_lie) {
  (void)rest;
  (void)rest_lie;
}
void CmtOnPickUp() {}
void CmtOnScorecardShown() {}
u16 ShrSaveShotToSaved() { return 0; }
void HofReturnFromReplay() {}
void GamShowSystemOptionsScreen() {}
u16 LesButtonCommand(u16 window, u16 message) {
  (void)window;
  (void)message;
  return 0;
}
// ---- end of region: after shot ----

// ---- region: round flow ----
namespace {
u16 (*shr_loader)(u16 feedback, u16 index) = nullptr;
u16 plr_match_decided = 0;
GAM_FLOW_PENDING_LOG flow_log;
}  // namespace

u16 ShrLoadSavedShot(u16 feedback, u16 index) {
  return shr_loader ? shr_loader(feedback, index) : u16{EC_SHOT_RELOAD};
}
void ShrPendingSetLoader(u16 (*loader)(u16 feedback, u16 index)) { shr_loader = loader; }

void PlrRecordHoleResult() {
  PLAYER_SLOT* s = PlrCurrentSlot();
  const u16 hole = CrsGetCurrentHole();
  // PlrOrderByLastHole reads these counts to set the order of play, so they must be stored before
  // it runs.
  if (hole >= 1 && hole <= 18) s->strokes[hole - 1] = static_cast<i8>(s->shot);
}
u16 PlrMatchIsDecided() { return plr_match_decided; }
void PlrPendingSetMatchDecided(u16 decided) { plr_match_decided = decided; }

void PlrRecordAllRoundStats() { ++flow_log.round_stats; }
void HcpStartRoundUpdates() { ++flow_log.handicap_updates; }
void CmtRoundStart() { ++flow_log.round_starts; }
void CmtHoleEndEvent(u16 event) {
  (void)event;
  ++flow_log.hole_end_events;
}
void GamStopAmbient() { ++flow_log.ambient_stops; }

void LesExitLesson() {}
u16 LesBackFromLessonsMenu() { return 0; }
u16 HofGoBack() { return 0; }
void GamShowPlayerMenuScreen() {}
u16 PlrFillPlayerFileList() { return 0; }
u16 SvrLoadRecordedRound(u16 round, u16 slot) {
  (void)round;
  (void)slot;
  return 0;
}

const GAM_FLOW_PENDING_LOG* GamFlowPendingLog() { return &flow_log; }
// Also drops the test loader and the decided flag, so one test's settings do not reach the next.
void GamFlowPendingReset() {
  shr_loader = nullptr;
  plr_match_decided = 0;
  flow_log = GAM_FLOW_PENDING_LOG{};
}
// ---- end of region: round flow ----
