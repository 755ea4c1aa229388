// The player commands and world calls the key handlers reach whose own
// subsystems are not built yet (party movement, the turn cycle, the party,
// combat, items, travel, talk, the menus and the cheat tools). Each is the
// one function its subsystem will own and then replace; until then each does
// the least that is true: it refuses as the game refuses a command it cannot
// carry out here ("-ILLEGAL COMMAND!" and the prompt, or the move's own
// refusal), and no turn passes. The CGame members among them are declared
// in game.h.
#pragma once

class CGame;

// IsPartyAllowed: whether the scenario has a party.
#include "world/party/party_active.h"
// The party command (P with a party).
#include "world/party/party_menu.h"
