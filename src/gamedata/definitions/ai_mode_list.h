// The AI modes of creatures, one row per mode, in the order of their codes:
//   TQ_AI_MODE(constant, code, data word, script word, shown name, turn, hostile)
// - constant: the name of ai_mode::k<constant> (ai_modes.h), whose value is code;
// - data word: what the definition files, the map lists and the Def options
//   read (ParseAIMode);
// - script word: what SetCreature -BEHAVIOR takes;
// - shown name: what the cheat menu's creature display prints (AIModeName);
// - turn: what the mode does on the creature's turn, a Turn of
//   world/creatures/creature_actions.cpp (Error: the mode takes no turn of
//   its own and is reported as invalid there);
// - hostile: a hostile mode, which looks for a target in closest-target mode
//   and ends a conversation.
// nullptr where a mode has no such word. A row with a column missing does
// not compile, and ai_modes.h checks that each code is its row's position.
// No include guard: each includer expands the rows once.
TQ_AI_MODE(None, 0, "NONE", nullptr, nullptr, Error, false)
TQ_AI_MODE(Inactive, 1, "INACTIVE", nullptr, "INACTIVE", Idle, false)
TQ_AI_MODE(Static, 2, "STATIC", "STATIC", "STATIC", Idle, false)
TQ_AI_MODE(Hostile, 3, "HOSTILE", "HOSTILE", "HOSTILE", Hostile, true)
TQ_AI_MODE(Follow, 4, "FOLLOW", "FOLLOW", "FOLLOW", Follow, false)
TQ_AI_MODE(Wander, 5, "WANDER", "WANDER", "WANDER", Wander, false)
TQ_AI_MODE(Retreat, 6, "RETREAT", "RETREAT", "RETREAT", Retreat, true)
TQ_AI_MODE(Enraged, 7, "ENRAGED", nullptr, "ENRAGED", Attack, true)
TQ_AI_MODE(Attack, 8, "ATTACK", "ATTACK", "ATTACK", Attack, true)
// A character's body: the mode of its private definition.
TQ_AI_MODE(Body, 9, nullptr, nullptr, nullptr, Error, false)
// Left the map while fleeing: the turn cycle removes it.
TQ_AI_MODE(Fled, 10, nullptr, nullptr, nullptr, Error, false)
// Takes the retreat's turn, which turns it to RETREAT.
TQ_AI_MODE(Cornered, 11, "CORNERED", nullptr, "CORNERED", Retreat, true)
TQ_AI_MODE(Merchant, 12, "MERCHANT", "MERCHANT", "MERCHANT", Merchant, false)
TQ_AI_MODE(Test, 13, nullptr, "TEST", "TEST", Follow, false)
