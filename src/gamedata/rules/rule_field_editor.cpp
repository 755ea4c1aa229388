// The field editor of the full-screen character creation: a line input of
// limited length that the navigation keys end as well as Enter.
#include "framework/text/text_console.h"
#include "framework/text/text_input.h"
#include "gamedata/rules/rule_utilities.h"

namespace {

constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyUp = 38;  // as characters these codes are '&' and '('
constexpr int kKeyDown = 40;

int IsFieldKey(int key) {
  return key == kKeyBackspace || key == kKeyEnter || key == kKeyEscape || key == kKeyUp || key == kKeyDown;
}

}  // namespace

int GetCCString(char* buffer, int bufferSize, int* key, CTextInput* input, int maxLength, int showPreset) {
  if (!buffer || bufferSize < 1 || !key || !input) {
    TDPrintLine("ERROR (GetCCString): Missing parameter(s)");
    return 0;
  }
  // The field never holds more than the buffer, whatever the maximum says.
  int limit = bufferSize - 1;
  if (maxLength > 0 && maxLength < limit) limit = maxLength;
  buffer[bufferSize - 1] = 0;  // a preset text ends inside the buffer
  int length = 0;
  if (!input->CGetStringInit(buffer, &length, showPreset)) return 0;
  int endKey = 0;
  for (;;) {
    int pressed = 0, isCharacter = 0;
    int got = input->CGetStringGetKey(&pressed, &isCharacter);
    if (got == 0) {
      input->CGetStringEnd(buffer, length);
      return 0;
    }
    if (got == 2) break;  // quit posted: key 0
    int full = length >= limit;
    if (full && !IsFieldKey(pressed)) continue;
    if (pressed == kKeyEscape) {
      endKey = kKeyEscape;
      break;
    }
    if ((pressed == kKeyUp || pressed == kKeyDown) && !isCharacter) {
      endKey = pressed;
      break;
    }
    if (full && pressed != kKeyBackspace && pressed != kKeyEnter) continue;  // '&' or '(' with no room
    int result = input->CGetStringProcessKey(buffer, &length, pressed, isCharacter);
    if (result == 0) {
      input->CGetStringEnd(buffer, length);
      return 0;
    }
    if (result == 2) {
      endKey = kKeyEnter;
      break;
    }
  }
  input->CGetStringEnd(buffer, length);
  *key = endKey;
  return 1;
}
