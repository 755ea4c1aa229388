// "DBG" output on the current text display, silent while the flag is off.
#include <cstdarg>
#include <cstdio>

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"

namespace {
unsigned char g_debugFlag = 0;
char g_debugText[512];

// Bounded: an over-long text is cut at the buffer's end.
void FormatDebugText(const char* format, va_list args) {
  if (!format) {
    g_debugText[0] = 0;
    return;
  }
  vsnprintf(g_debugText, sizeof g_debugText, format, args);
}
}  // namespace

int ToggleDebug() {
  g_debugFlag = g_debugFlag ? 0 : 1;
  return g_debugFlag;
}

int DebugMsg(const char* format, ...) {
  if (!g_debugFlag) return 1;
  va_list args;
  va_start(args, format);
  FormatDebugText(format, args);
  va_end(args);
  return TDPrintLine("DBG: %s", g_debugText);
}

int DebugMsgRaw(const char* format, ...) {
  if (!g_debugFlag) return 1;
  va_list args;
  va_start(args, format);
  FormatDebugText(format, args);
  va_end(args);
  return TDPrintLine("%s", g_debugText);
}

int DebugMsgNoNL(const char* format, ...) {
  if (!g_debugFlag) return 1;
  va_list args;
  va_start(args, format);
  FormatDebugText(format, args);
  va_end(args);
  return TDPrint("%s", g_debugText);
}

int DebugNewLine() {
  if (!g_debugFlag) return 1;
  return TDNewLine();
}
