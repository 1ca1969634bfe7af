#include "swing/mouse.h"

namespace {
MOU_SWING mou_swing;
MOU_PLAYER_HOOKS mou_player;

u16 MouNoAnswer() { return 0; }
void MouNothing() {}
void MouNoIndex(u16) {}
void MouNoClassify(u16, i16, i16) {}
void MouNoRecord(i16) {}
void MouNoPlot(u16, f32) {}
void MouNoFeedback(u16) {}

// Unset entries answer that no lesson runs.
const MOU_LESSON_HOOKS mou_no_lesson = {
    MouNoAnswer, MouNoAnswer, MouNoAnswer,   MouNothing,    MouNothing,  MouNothing,
    MouNoIndex,  MouNoAnswer, MouNoClassify, MouNoRecord,   MouNoAnswer, MouNothing,
    MouNothing,  MouNoPlot,   MouNoPlot,     MouNoFeedback,
};

MOU_LESSON_HOOKS mou_lesson = mou_no_lesson;

template <typename F>
void MouTakeHook(F* slot, F given, F unset) {
  *slot = given ? given : unset;
}
}  // namespace

MOU_SWING* MouGetSwing() { return &mou_swing; }

void MouSetPlayerHooks(const MOU_PLAYER_HOOKS* hooks) {
  mou_player = hooks ? *hooks : MOU_PLAYER_HOOKS{};
}

u16 MouPlayerIsLeftHanded() { return mou_player.is_left_handed ? mou_player.is_left_handed() : 0; }

u16 MouPlayerAttribute(u16 attribute) {
  if (mou_player.attribute) return mou_player.attribute(attribute);
  if (attribute == 6) return MouPlayerIsLeftHanded();
  return attribute == 7 ? 2000 : 0;
}

u16 MouPlayerIsRecorded() { return mou_player.is_recorded ? mou_player.is_recorded() : 0; }
u8 MouPlayerClub() { return mou_player.club ? mou_player.club() : 0; }

void MouShotViewFrame(u16 start) {
  if (mou_player.shot_view_frame) mou_player.shot_view_frame(start);
}

i16 MouAimMarkerX() { return mou_player.aim_marker_x ? mou_player.aim_marker_x() : 320; }

void MouSetFact(u16 id, i32 value) {
  if (mou_player.set_fact) mou_player.set_fact(id, value);
}

void MouSetLessonHooks(const MOU_LESSON_HOOKS* hooks) {
  const MOU_LESSON_HOOKS given = hooks ? *hooks : MOU_LESSON_HOOKS{};
  const MOU_LESSON_HOOKS& u = mou_no_lesson;
  MouTakeHook(&mou_lesson.is_active, given.is_active, u.is_active);
  MouTakeHook(&mou_lesson.opcode, given.opcode, u.opcode);
  MouTakeHook(&mou_lesson.check_swing_timeout, given.check_swing_timeout, u.check_swing_timeout);
  MouTakeHook(&mou_lesson.end_swing_feedback, given.end_swing_feedback, u.end_swing_feedback);
  MouTakeHook(&mou_lesson.step_feedback_text, given.step_feedback_text, u.step_feedback_text);
  MouTakeHook(&mou_lesson.step_text_channels, given.step_text_channels, u.step_text_channels);
  MouTakeHook(&mou_lesson.set_swing_sample_index, given.set_swing_sample_index,
              u.set_swing_sample_index);
  MouTakeHook(&mou_lesson.is_early_section, given.is_early_section, u.is_early_section);
  MouTakeHook(&mou_lesson.classify_swing, given.classify_swing, u.classify_swing);
  MouTakeHook(&mou_lesson.record_swing_sample, given.record_swing_sample, u.record_swing_sample);
  MouTakeHook(&mou_lesson.is_swing_aborted, given.is_swing_aborted, u.is_swing_aborted);
  MouTakeHook(&mou_lesson.wait_after_swing, given.wait_after_swing, u.wait_after_swing);
  MouTakeHook(&mou_lesson.reset_swing_samples, given.reset_swing_samples, u.reset_swing_samples);
  MouTakeHook(&mou_lesson.plot_gauge_peak, given.plot_gauge_peak, u.plot_gauge_peak);
  MouTakeHook(&mou_lesson.plot_gauge, given.plot_gauge, u.plot_gauge);
  MouTakeHook(&mou_lesson.give_swing_feedback, given.give_swing_feedback, u.give_swing_feedback);
}

const MOU_LESSON_HOOKS* MouLessons() { return &mou_lesson; }

u16 MouLessonRuns() { return MouLessons()->is_active(); }
u16 MouLessonOpcode() { return MouLessonRuns() ? MouLessons()->opcode() : 0xFFFF; }

void MouResetModule() {
  mou_swing = MOU_SWING{};
  mou_swing.interval_ticks = MOU_DEFAULT_INTERVAL;
  mou_swing.side_count = 1;
}
