// libtarquell.so: the engine with its entry point ExeMain, plus the check
// that lets the launcher refuse a bad key script before the game starts.
#include "platform/exports.h"
#include "platform/platform.h"

TARQUELL_EXPORT int TarquellCheckKeyScript(const char* text, char* error, int errorSize) {
  return plat::CheckKeyScript(text, error, errorSize);
}
