// Starting and ending the system's stand-in. Two backends stand behind it (a
// real SDL2 window, and a headless one with a key script and a virtual
// clock); nothing outside src/platform sees which one runs.
#pragma once

#include <cstdint>

#include "platform/launch_options.h"

namespace plat {

// Chooses the backend from the options (null: SDL2 with defaults). 1 / 0.
int Init(const LaunchOptions* options);
// Writes the exit screenshot and the rest of the transcript, frees everything.
// 0 when the screenshot or the transcript asked for could not be written
// (after a line on the standard error).
int Shutdown();
int IsHeadless();
// Whether the game directory, the working directory, was named to the
// launcher (--chdir) rather than being where the program was started.
int GameDirectoryNamed();
// The parser of the headless key script: 1 when every line is understood,
// else 0 with "line N: ..." in the error buffer.
int CheckKeyScript(const char* text, char* error, int errorSize);
// Headless only: appends key-script lines to what is still to be played.
int HeadlessAppendScript(const char* text);
// Headless only: called when the key script is played out and nothing else
// can arrive, so that a driver outside the game (a benchmark) may append the
// next keys while the game waits for them; 1 from it plays on, 0 ends the run
// as a played-out script does. While one is set, the script's end is not a
// close. Null for none; Init clears it.
using ScriptEndHook = int (*)(void* context);
void SetScriptEndHook(ScriptEndHook hook, void* context);
// Headless only: a "seed N" line of the key script hands N to the hook when
// the script reaches it, so that a replay draws from there on the random
// numbers of the run it reproduces. Null for none (the line does nothing);
// it stays set across Init.
using SeedHook = void (*)(uint32_t seed);
void SetKeyScriptSeedHook(SeedHook hook);

}  // namespace plat
