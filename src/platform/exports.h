// What the engine library shows outside: everything is built hidden, and only
// functions marked TARQUELL_EXPORT are exported from libtarquell.so. Mark
// ExeMain, what the launcher calls, and the functions plug-ins call; nothing else.
#pragma once

#define TARQUELL_EXPORT extern "C" __attribute__((visibility("default")))
