// libtarquell.so: the engine library the launcher loads. Its exports are the
// extern "C" functions the core marks TARQUELL_EXPORT: the entry point
// ExeMain, here, and the four calls of the plug-in API.
#include "engine_layers.h"
#include "framework/app_shell.h"
#include "platform/exports.h"
#include "ui/app_start.h"

// instance: the launcher's LaunchOptions (null: a real window with defaults).
TARQUELL_EXPORT int ExeMain(void* instance, void*, const char* commandLine) {
  ConnectEngineLayers();
  return RunExeMain(AppStart, AppEnd, instance, commandLine);
}
