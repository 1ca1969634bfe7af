// Pending commentary (see pending.h).
#include "game/commentary/pending.h"

#include "game/commentary/commentary.h"
#include "game/commentary/engine.h"
#include "game/flow_pending.h"

namespace {
// Nothing told yet: every variable not set.
CMT_PENDING_LOG CmtEmptyLog() {
  CMT_PENDING_LOG log{};
  for (i32& v : log.variables) v = CMT_NOT_SET;
  return log;
}
CMT_PENDING_LOG cmt_log = CmtEmptyLog();
CMT_SPEECH_LOG cmt_speech;
}  // namespace

void GamPendingReset() { cmt_log = CmtEmptyLog(); }

void CmtSetVariable(i32 id, i32 value) {
  if (id >= 0 && id < static_cast<i32>(sizeof cmt_log.variables / sizeof(i32)))
    cmt_log.variables[id] = value;
}
void CmtAddToCounter(u16 n) {
  cmt_log.counter += n;
  ++cmt_log.counter_calls;
  CmtAddAgingSteps(n);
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
void CmtOnMatchHoleClosed() { ++cmt_log.match_holes_closed; }
const CMT_PENDING_LOG* CmtPendingLog() { return &cmt_log; }

i32 CmtSpeakPending(u32 longest_ms) {
  if (cmt_speech.pending_calls < 64) cmt_speech.pending_ms[cmt_speech.pending_calls] = longest_ms;
  ++cmt_speech.pending_calls;
  return 2000;
}
const CMT_SPEECH_LOG* CmtSpeechLog() { return &cmt_speech; }
void CmtSpeechReset() { cmt_speech = CMT_SPEECH_LOG{}; }

void CmtComputeDerived(u16 section) { (void)section; }

void CmtPreShotComment(u32 longest_ms) { (void)longest_ms; }
void CmtSayOrQueue(u16 section) { (void)section; }
void CmtOnPickUp() {}
void CmtOnScorecardShown() {}
void CmtRoundStart() { ++GamFlowPendingTally()->round_starts; }
void CmtHoleEndEvent(u16 event) {
  (void)event;
  ++GamFlowPendingTally()->hole_end_events;
}
