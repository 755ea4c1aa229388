/*
 * Fills one table of hooks and hands it to the ui in a single call. The game entries forward to
 * the CGame passed with each call, so the table holds no game; the authoring tools are entered
 * directly as functions.
 */
#include "tools/tools_layer.h"

#include "tools/authoring/authoring_tools.h"
#include "ui/tool_hooks.h"
#include "world/game/game.h"

void InstallToolHooks() {
  CToolHooks hooks;
  hooks.toggleCheatMode = [](CGame& game) { return game.ToggleCheatMode(); };
  hooks.cheatMenu = [](CGame& game) { return game.CheatMenu(); };
  hooks.scriptConsole = [](CGame& game) { return game.ScriptConsoleKey(); };
  hooks.testKey = [](CGame& game) { return game.TestKey(); };
  hooks.adjustAnimationFrame = [](CGame& game, int step) { return game.AdjustAnimationFrame(step); };
  hooks.vectorFrameDisplay = UIVectorFrameDisplay;
  hooks.soundTest = UISoundTest;
  hooks.bitmapConversion = UIBitmapConversion;
  hooks.imageViewer = UIImageViewer;
  hooks.dataFileStripTool = UIDataFileStripTool;
  hooks.combinedFileTool = UICombinedFileTool;
  SetToolHooks(hooks);
}
