// The system's clipboard, as single-byte text.
#pragma once

#include <string>

namespace plat {

int GetClipboardText(std::string* out);  // single-byte text; 0 when empty or none
int SetClipboardText(const char* text, int length);

}  // namespace plat
