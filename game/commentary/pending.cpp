// Pending commentary (see pending.h).
#include "game/commentary/pending.h"

// Gives the commentary callable steps that ignore their arguments and leave all state untouched.
void CmtComputeDerived(u16 section) { (void)section; }
void CmtProjectScores(u16 mode) { (void)mode; }
void CmtUpdateStandings(u16 mode) { (void)mode; }
void CmtRoundAverages() {}
void CmtRestoreSnapshot(MEMHANDLE record) { (void)record; }
