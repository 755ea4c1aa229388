/*
 * Reads one console line, using up the preset request each time and treating a failed read as
 * empty.
 */
#include "tools/consoles/console_line.h"

#include "framework/text/text_console.h"

int CConsoleHistory::ReadLine(std::string* line) {
  TDPrint("> ");
  char* text = nullptr;
  const int got = TDInputDefaultMode(&text, preset_ ? previous_.c_str() : nullptr, 2);
  preset_ = false;
  if (!got || !text || !text[0]) return 0;
  *line = text;
  return 1;
}
