// The sound services the lower layers call: nothing happens without a sound system, and each
// call reaches the service installed for it.
#include "core/soundhook.h"
#include "support.h"

namespace {
class SoundHookTest : public StartupTest {
 protected:
  static u32 polls, refills, refreshes;
};
u32 SoundHookTest::polls = 0, SoundHookTest::refills = 0, SoundHookTest::refreshes = 0;

TEST_F(SoundHookTest, WithoutServicesEveryCallIsHarmless) {
  polls = 0;
  SndInstallServices(nullptr);
  SndPoll();
  SndServiceStreams();
  SndRefreshStreamVolumes();
  EXPECT_EQ(SndIsAvailable(), 0);
  // A sound system that gives only some services leaves the others harmless.
  SND_SERVICES only_poll = {};
  only_poll.poll = [] { ++polls; };
  SndInstallServices(&only_poll);
  SndPoll();
  SndServiceStreams();
  SndRefreshStreamVolumes();
  EXPECT_EQ(SndIsAvailable(), 0);
  EXPECT_EQ(polls, 1u);
}

TEST_F(SoundHookTest, EachCallReachesItsServiceUntilTheyAreTakenAway) {
  polls = refills = refreshes = 0;
  const SND_SERVICES services = {[] { ++polls; }, [] { ++refills; }, [] { return u16{1}; },
                                 [] { ++refreshes; }};
  SndInstallServices(&services);
  SndPoll();
  SndPoll();
  SndServiceStreams();
  SndRefreshStreamVolumes();
  EXPECT_EQ(SndIsAvailable(), 1);
  EXPECT_EQ(polls, 2u);
  EXPECT_EQ(refills, 1u);
  EXPECT_EQ(refreshes, 1u);
  SndInstallServices(nullptr);
  SndPoll();
  EXPECT_EQ(SndIsAvailable(), 0);
  EXPECT_EQ(polls, 2u);
}
}  // namespace
