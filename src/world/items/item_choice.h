// A command that asks the player for one item of the inventory: the
// listing it shows (CGame::ListInvItems' format) and the digits the typed
// answer may have.
#pragma once

inline constexpr int kListingFormat = 4;
inline constexpr int kChoiceDigits = 5;
