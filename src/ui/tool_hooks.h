// The developer's tools (src/tools) stand above the ui: the map views'
// cheat and test keys and the title's special tools menu reach them only
// through these hooks, which the tools layer fills in at start
// (InstallToolHooks, tools/tools_layer.h). A hook not filled in does
// nothing; a key's hook then gives 1.
#pragma once

class CGame;

int NoGameTool(CGame& game);
int NoFrameTool(CGame& game, int step);
void NoTitleTool();
void NoDataSetTool(int dataSet);

struct CToolHooks {
  // The map views' keys: Tab, F12, Shift+F12, F11, '=' and '-'.
  int (*toggleCheatMode)(CGame& game) = NoGameTool;
  int (*cheatMenu)(CGame& game) = NoGameTool;
  int (*scriptConsole)(CGame& game) = NoGameTool;
  int (*testKey)(CGame& game) = NoGameTool;
  int (*adjustAnimationFrame)(CGame& game, int step) = NoFrameTool;
  // The title's special tools menu.
  void (*vectorFrameDisplay)(int dataSet) = NoDataSetTool;
  void (*soundTest)() = NoTitleTool;
  void (*bitmapConversion)() = NoTitleTool;
  void (*imageViewer)() = NoTitleTool;
  void (*dataFileStripTool)() = NoTitleTool;
  void (*combinedFileTool)() = NoTitleTool;
};

void SetToolHooks(const CToolHooks& hooks);
const CToolHooks& ToolHooks();
