// libtarquell.so: the engine with its entry point ExeMain, plus the check
// that lets the launcher refuse a bad key script before the game starts.
#include "platform/platform.h"

extern "C" int TarquellCheckKeyScript(const char* text, char* error, int errorSize) {
  return plat::CheckKeyScript(text, error, errorSize);
}
