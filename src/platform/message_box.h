// The modal message box.
#pragma once

namespace plat {

// Modal, OK only (headless: written to standard error).
int MessageBox(const char* text, const char* title);

}  // namespace plat
