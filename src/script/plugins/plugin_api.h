/* The plug-in interface, for the engine and for plug-in libraries alike.
 *
 * A plug-in is a shared library (built with -shared -fPIC) that exports
 * APIPlugInMain and APIPlugInCommand with C linkage. The engine calls them on
 * its one thread; while it is inside such a call, the plug-in may call the
 * four functions the engine exports. Every text handed either way is valid
 * only during the call that hands it over: copy what you keep. */
#ifndef TARQUELL_PLUGIN_API_H
#define TARQUELL_PLUGIN_API_H

#define TARQUELL_PLUGIN_FUNCTION __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ---- What a plug-in exports ---- */
/* Non-zero: the plug-in is ready; 0: it failed to start and is not used. */
TARQUELL_PLUGIN_FUNCTION int APIPlugInMain(void);
/* A reply to the command text, or null when the plug-in does not answer it;
 * the reply must stay valid until the plug-in is called again. */
TARQUELL_PLUGIN_FUNCTION const char* APIPlugInCommand(const char* command);

/* ---- What the engine exports ---- */
/* Prints the line "APIAppTest". The print's result. */
TARQUELL_PLUGIN_FUNCTION int APIAppTest(void);
/* Prints the text as it is: as a line when newline is non-zero. */
TARQUELL_PLUGIN_FUNCTION int APIMessage(const char* text, unsigned char newline);
/* Answers a query about the game (Message, Input, InputKey, RandomInt,
 * GetScriptTag, GetScriptState, GetWorkDir, GetDataDir, GetFlag, GetDarkness,
 * GetItemCount) with a text that stays valid until the next call into the
 * engine, or null. */
TARQUELL_PLUGIN_FUNCTION const char* APICommand(const char* command, int argc, const char* const* argv);
/* Runs one script statement on the game's own engine. 1 when it ran
 * without failure, else 0. */
TARQUELL_PLUGIN_FUNCTION int APIScriptCommand(const char* keyword, int argc, const char* const* argv);

#ifdef __cplusplus
}
#endif

#endif
