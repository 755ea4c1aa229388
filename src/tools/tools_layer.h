// The tools as the ui reaches them (ui/tool_hooks.h).
#pragma once

// Fills in the ui's tool hooks with the cheat and test keys and the
// authoring tools. Once at start (engine_layers.cpp); again changes nothing.
void InstallToolHooks();
