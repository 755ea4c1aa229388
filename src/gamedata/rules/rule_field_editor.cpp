// The field editor of the full-screen character creation: a line input of
// limited length that the navigation keys end as well as Enter.
#include "framework/text/text_console.h"
#include "framework/text/text_input.h"
#include "gamedata/rules/rule_utilities.h"
#include "platform/key_codes.h"

namespace {

// As characters the codes of VK_UP and VK_DOWN are '&' and '('.
int IsFieldKey(int key) {
  return key == VK_BACK || key == VK_RETURN || key == VK_ESCAPE || key == VK_UP || key == VK_DOWN;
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
    const LineKey got = input->CGetStringGetKey(&pressed, &isCharacter);
    if (got == LineKey::kFailed) {
      input->CGetStringEnd(buffer, length);
      return 0;
    }
    if (got == LineKey::kQuit) break;  // key 0
    int full = length >= limit;
    if (full && !IsFieldKey(pressed)) continue;
    if (pressed == VK_ESCAPE) {
      endKey = VK_ESCAPE;
      break;
    }
    if ((pressed == VK_UP || pressed == VK_DOWN) && !isCharacter) {
      endKey = pressed;
      break;
    }
    if (full && pressed != VK_BACK && pressed != VK_RETURN) continue;  // '&' or '(' with no room
    const LineEdit result = input->CGetStringProcessKey(buffer, &length, pressed, isCharacter);
    if (result == LineEdit::kFailed) {
      input->CGetStringEnd(buffer, length);
      return 0;
    }
    if (result == LineEdit::kEntered) {
      endKey = VK_RETURN;
      break;
    }
  }
  input->CGetStringEnd(buffer, length);
  *key = endKey;
  return 1;
}
