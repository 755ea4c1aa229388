// Names of keys in key scripts, and what each key types on a US keyboard
// (the headless backend's layout).
#include <strings.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/key_codes.h"

namespace plat {
namespace {

struct NamedKey {
  const char* name;
  int vk;
};

// Compared without regard to case; several names may share a key. Letters, digits and F1 to F12
// are missing because KeyNameToVk works them out before it looks here.
const NamedKey kNamedKeys[] = {
    {"BACKSPACE", VK_BACK}, {"BACK", VK_BACK},       {"TAB", VK_TAB},         {"RETURN", VK_RETURN},
    {"ENTER", VK_RETURN},   {"SHIFT", VK_SHIFT},     {"CTRL", VK_CONTROL},    {"CONTROL", VK_CONTROL},
    {"ESCAPE", VK_ESCAPE},  {"ESC", VK_ESCAPE},      {"SPACE", VK_SPACE},     {"PRIOR", VK_PRIOR},
    {"PAGEUP", VK_PRIOR},   {"PGUP", VK_PRIOR},      {"NEXT", VK_NEXT},       {"PAGEDOWN", VK_NEXT},
    {"PGDN", VK_NEXT},      {"END", VK_END},         {"HOME", VK_HOME},       {"LEFT", VK_LEFT},
    {"UP", VK_UP},          {"RIGHT", VK_RIGHT},     {"DOWN", VK_DOWN},       {"INSERT", VK_INSERT},
    {"INS", VK_INSERT},     {"DELETE", VK_DELETE},   {"DEL", VK_DELETE},      {"SEMICOLON", VK_OEM_1},
    {"EQUALS", VK_OEM_PLUS}, {"COMMA", VK_OEM_COMMA}, {"MINUS", VK_OEM_MINUS}, {"PERIOD", VK_OEM_PERIOD},
    {"SLASH", VK_OEM_2},    {"BACKQUOTE", VK_OEM_3}, {"LBRACKET", VK_OEM_4},  {"BACKSLASH", VK_OEM_5},
    {"RBRACKET", VK_OEM_6}, {"QUOTE", VK_OEM_7},
};

// The punctuation keys: virtual key, unshifted and shifted character.
struct PunctuationKey {
  int vk;
  char plain, shifted;
};

// Serves both directions, since UsLayoutKeyFor searches through UsLayoutChar; a new row needs no
// second entry elsewhere.
const PunctuationKey kPunctuation[] = {
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
};

// Indexed by the digit, so it starts with the one above 0: index 0 is ")", index 1 is "!".
const char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

// Tries a single character, then a function key, then the table. 0 means no such key, which
// ParseKey reports as failure.
int KeyNameToVk(const std::string& name) {
  if (name.size() == 1) {
    unsigned char ch = static_cast<unsigned char>(name[0]);
    // A letter's code is its capital in ASCII, so "a" and "A" both name key 65. Neither implies
    // SHIFT.
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return ch;
    int vk = 0, shift = 0;
    // A character that needs SHIFT is not a key name: "?" gives 0, and a script writes SHIFT+/
    // instead.
    if (UsLayoutKeyFor(ch, &vk, &shift) && !shift) return vk;
  }
  // F1 to F12: one or two digits only, so the number cannot overflow.
  if ((name[0] == 'F' || name[0] == 'f') && name.size() >= 2 && name.size() <= 3 &&
      name.find_first_not_of("0123456789", 1) == std::string::npos) {
    int number = 0;
    for (size_t i = 1; i < name.size(); ++i) number = number * 10 + (name[i] - '0');
    // F0 or F13 falls through to the table, which has neither, and ends as 0.
    if (number >= 1 && number <= 12) return FunctionKey(number);
  }
  for (const NamedKey& key : kNamedKeys)
    if (strcasecmp(key.name, name.c_str()) == 0) return key.vk;
  return 0;
}

// Gives 0 for keys outside the layout, such as the arrows and also Enter and Tab.
unsigned char UsLayoutChar(int vk, int shift) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<unsigned char>(shift ? vk : vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return static_cast<unsigned char>(shift ? kShiftedDigits[vk - '0'] : vk);
  if (vk == VK_SPACE) return ' ';
  for (const PunctuationKey& key : kPunctuation)
    if (key.vk == vk) return static_cast<unsigned char>(shift ? key.shifted : key.plain);
  return 0;
}

// Finds the key by trying codes through UsLayoutChar, so the two cannot disagree: "?" gives
// VK_OEM_2 with shift 1.
int UsLayoutKeyFor(unsigned char ch, int* vk, int* shift) {
  for (int code = 0; code < 256; ++code)
    for (int shifted = 0; shifted < 2; ++shifted)
      if ((code == VK_SPACE || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || code >= VK_OEM_1) &&
          UsLayoutChar(code, shifted) == ch) {
        *vk = code;
        *shift = shifted;
        return 1;
      }
  // The outputs are left untouched here; TypeText then sends the character without a key.
  return 0;
}

}  // namespace plat
