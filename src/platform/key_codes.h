// Virtual-key codes. They are the Windows ones, because key maps and data
// files store them.
#pragma once

inline constexpr int VK_BACK = 8;
inline constexpr int VK_TAB = 9;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_SHIFT = 16;
inline constexpr int VK_CONTROL = 17;
// The Alt key.
inline constexpr int VK_MENU = 18;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_SPACE = 32;
// Page Up; VK_NEXT is Page Down.
inline constexpr int VK_PRIOR = 33;
inline constexpr int VK_NEXT = 34;
inline constexpr int VK_END = 35;
inline constexpr int VK_HOME = 36;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_INSERT = 45;
inline constexpr int VK_DELETE = 46;
// F1 to F12 are consecutive, and FunctionKey counts on it: F5 is 112 + 5 - 1 = 116. It does not
// check its number; KeyNameToVk passes only 1 to 12.
inline constexpr int VK_F1 = 112;
inline constexpr int VK_F12 = 123;
// F1 to F12 by number.
inline constexpr int FunctionKey(int number) { return VK_F1 + number - 1; }
// 186-192 and 219-222: ; = , - . / ` [ \ ] '
inline constexpr int VK_OEM_1 = 186;
// Named after its shifted character: unshifted, this key types "=".
inline constexpr int VK_OEM_PLUS = 187;
inline constexpr int VK_OEM_COMMA = 188;
inline constexpr int VK_OEM_MINUS = 189;
inline constexpr int VK_OEM_PERIOD = 190;
inline constexpr int VK_OEM_2 = 191;
inline constexpr int VK_OEM_3 = 192;
// The codes jump from 192 to 219 here, so a loop over the punctuation keys also meets numbers that
// have no name in this list.
inline constexpr int VK_OEM_4 = 219;
inline constexpr int VK_OEM_5 = 220;
inline constexpr int VK_OEM_6 = 221;
inline constexpr int VK_OEM_7 = 222;
