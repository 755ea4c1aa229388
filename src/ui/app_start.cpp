// The application's start and end, called by the shell's entry point: the one
// CGameUI lives between them.
#include "ui/app_start.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "framework/app_shell.h"
#include "framework/run_checks.h"
#include "framework/utilities/utilities.h"
#include "gamedata/saves/save_area.h"
#include "platform/files.h"
#include "platform/output_guard.h"
#include "platform/startup.h"
#include "platform/run_end.h"
#include "platform/system_errors.h"
#include "ui/game_ui.h"
#include "world/checks/save_round_trip.h"

namespace {
const char* g_commandLine = nullptr;  // the launcher's, not owned
CGameUI* g_gameUI = nullptr;
}  // namespace

const char* GetCommandArg() { return g_commandLine && g_commandLine[0] ? g_commandLine : nullptr; }

CGameUI* RunningGameUI() { return g_gameUI; }

namespace {

// --check-state: when the keys are played out, the game's state is checked
// and, between commands, its save must load back; a failure fails the run.
void CheckStateAtRunEnd() {
  CGame* game = g_gameUI ? g_gameUI->Game() : nullptr;
  if (!game) return;
  const std::vector<std::string> failures = CheckGameAndSave(game);
  for (const std::string& failure : failures) fprintf(stderr, "state check: %s\n", failure.c_str());
  if (!failures.empty()) FailRun();
}

}  // namespace

int CreateGameUI() {
  g_gameUI = new (std::nothrow) CGameUI();
  if (!g_gameUI) {
    ShowMessageBox("ERROR: Could not instantiate CGameUI object");
    return 0;
  }
  g_gameUI->SetConfigPath(GetCommandArg());
  return g_gameUI->Init();
}

int AppStart(const char* commandLine) {
  g_commandLine = commandLine;
  SeedRandom();
  plat::SetKeyScriptSeedHook(SeedRandomWith);
  // A second copy on this game directory would clear the first one's stage
  // in its recovery and pair its files with the first one's saves: it ends
  // before it touches anything.
  if (!LockSaveArea()) {
    const std::string message = plat::LastError() == EWOULDBLOCK
                                    ? "ERROR: This game directory is in use by another copy of the game"
                                    : "ERROR: Could not lock this game directory: " + plat::ErrorText(plat::LastError());
    // The headless message box is a line on the standard error already.
    if (!plat::IsHeadless()) fprintf(stderr, "%s\n", message.c_str());
    ShowMessageBox(message.c_str());
    return 0;
  }
  // The key script's own screenshots, the help file, the character files
  // and the tools' outputs replace no save, no configuration and no file
  // of a data set.
  plat::GuardArea(GetSaveDir(), "the save area");
  plat::GuardDataSets(".");
  if (const char* config = GetCommandArg()) plat::GuardInput(plat::MapPath(config).c_str(), "the configuration");
  // What a run cut off at a bad moment left is put right once, before
  // anything asks whether a save exists.
  RecoverSaveArea();
  if (plat::RunEndChecksAsked()) plat::SetRunEndCheck(CheckStateAtRunEnd);
  return CreateGameUI();
}

void AppEnd() {
  delete g_gameUI;
  g_gameUI = nullptr;
  UnlockSaveArea();
}
