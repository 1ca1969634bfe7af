#include "game/layer.h"

#include "game/aftershot.h"
#include "game/game.h"
#include "game/options.h"
#include "game/pending.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/roundflow.h"
#include "game/shot.h"
#include "game/shotview.h"
#include "game/windows.h"
#include "screens/pending.h"

void GameResetLayer() {
  PlrResetModule();
  GamResetModule();
  GopResetModule();
  GamShotViewResetModule();
  GamAfterShotResetModule();
  GamPlayWindowResetModule();
  SvrPendingResetShotEntries();
  LesPendingSetPracticeActive(0);
  GamShotResetModule();
  CmtSpeechReset();
  LesShotHooksReset();
  GamWindowsResetModule();
  GamPendingReset();
  GamFlowPendingReset();
  GamRoundFlowResetModule();
  MnuPendingReset();
  MnuPendingResetBoxes();
  SccSetRoundFlow(nullptr);
}
