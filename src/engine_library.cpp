// libtarquell.so: the engine library the launcher loads. Its exports are the
// extern "C" functions the core marks TARQUELL_EXPORT: the entry point ExeMain
// (framework/app_shell.cpp) and the four calls of the plug-in API.
