// Dynamic libraries, loaded by path and searched by symbol name.
#pragma once

namespace plat {

// Loaded with the library's own directory searched for its dependencies, its
// symbols global; never unloaded. Null on failure.
void* LoadLibrary(const char* path);
void* GetSymbol(void* library, const char* name);
// The system's reason the last LoadLibrary failed; "" after a success.
const char* LibraryError();

}  // namespace plat
