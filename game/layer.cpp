/*
 * Puts the game floor and the screens it uses back to their starting state by calling one module
 * reset after another. The function returns nothing and tests nothing. Of the modules it calls,
 * the match set-up goes back to its defaults, the leaderboard to its detailed view and the music
 * to its real services with both flags clear. The music reset sends no stop to the stream, so
 * sound that must end has to be stopped beforehand.
 */
#include "game/layer.h"

#include "game/aftershot.h"
#include "game/commentary/commentary.h"
#include "game/drop.h"
#include "game/game.h"
#include "game/halloffame.h"
#include "game/handicap.h"
#include "game/leaderboard.h"
#include "game/music.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playerlists.h"
#include "game/playwindow.h"
#include "game/quickstart.h"
#include "game/roundflow.h"
#include "game/savedrounds.h"
#include "game/scorecard.h"
#include "game/shot.h"
#include "game/shotfiles.h"
#include "game/shotrecords.h"
#include "game/shotview.h"
#include "game/windows.h"
#include "screens/lessons/lessonmode.h"
#include "screens/framework.h"
#include "screens/aimpanel.h"
#include "screens/gamescreen.h"
#include "screens/install.h"
#include "screens/intro.h"
#include "screens/swingtest.h"

void GameResetLayer() {
  PlrResetModule();
  GamResetModule();
  GopResetModule();
  GamShotViewResetModule();
  GamAfterShotResetModule();
  DrpResetModule();
  GamPlayWindowResetModule();
  SvrResetModule();
  GamShotResetModule();
  CmtResetModule();
  GamWindowsResetModule();
  ShrResetModule();
  HofResetModule();
  GamRoundFlowResetModule();
  GamMusicResetModule();
  IntResetModule();
  LesResetModules();
  MnuResetScreens();
  InsResetModule();
  PnlGameScreenResetModule();
  PnlAimPanelResetModule();
  PnlSwingTestResetModule();
  SccResetModule();
  LdbResetModule();
  HcpResetModule();
  QckResetModule();
  PlrResetListsModule();
  SvrResetRoundsModule();
}
