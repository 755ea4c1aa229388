// The engine's layers joined. Each folder of src/ is a library that sees and
// calls only the folders below it (platform, framework, gamedata, display,
// world, script, ui, tools); where a lower layer must reach up, it holds an
// interface that the layer above fills in. Here, the one place that sees
// them all, each is filled in.
#pragma once

// The script layer into the world's games (world/game/script_runs.h) and the
// tools into the ui's keys and menus (ui/tool_hooks.h). Done before main by
// every program that links tarquell_core, and by the library's entry point.
void ConnectEngineLayers();
