// The AI modes of creatures, one row per mode, in the order of their codes:
//   TQ_AI_MODE(constant, code, data word, script word, shown name, turn, hostile,
//              peaceful, provoked, retreat, keeps wounded, behaviour)
// - constant: the name of ai_mode::k<constant> (ai_modes.h), whose value is code;
// - data word: what the definition files, the map lists and the Def options
//   read (ParseAIMode);
// - script word: what SetCreature -BEHAVIOR takes;
// - shown name: what the cheat menu's creature display prints (AIModeName);
// - turn: what the mode does on the creature's turn, a Turn of
//   world/creatures/creature_actions.cpp (Error: the mode takes no turn of
//   its own and is reported as invalid there);
// - hostile: a hostile mode, which looks for a target in closest-target mode
//   and ends a conversation;
// - peaceful: a creature in the mode is no enemy (IsCreaturePeaceful,
//   world/combat/hostility.h): it is not fought, listens when talked to and
//   is not counted against the party; a mode that takes no hostile turn may
//   still be an enemy (FLED: it left the map fleeing, not making peace);
// - provoked: the constant of the mode a creature in this mode takes when
//   it is provoked or turns to attack (SetCreatureAttacking);
// - retreat: the creature is retreating, as the rule conditions and the
//   script's RETREAT test read it (IsRetreatState);
// - keeps wounded: a creature wounded to its retreat threshold keeps the
//   mode (it already flees or rages) instead of turning to RETREAT;
// - behaviour: what looking at the creature says of it (Staying,
//   Retreating, Attacking or None; AIBehaviourShown, ai_modes.h), which the
//   object-state view also colours by.
// nullptr where a mode has no such word. A row with a column missing does
// not compile, and ai_modes.h checks that each code is its row's position.
// No include guard: each includer expands the rows once.
TQ_AI_MODE(None, 0, "NONE", nullptr, nullptr, Error, false, true, Attack, false, false, None)
TQ_AI_MODE(Inactive, 1, "INACTIVE", nullptr, "INACTIVE", Idle, false, true, Attack, false, false, None)
TQ_AI_MODE(Static, 2, "STATIC", "STATIC", "STATIC", Idle, false, true, Attack, false, false, Staying)
TQ_AI_MODE(Hostile, 3, "HOSTILE", "HOSTILE", "HOSTILE", Hostile, true, false, Attack, false, false, None)
TQ_AI_MODE(Follow, 4, "FOLLOW", "FOLLOW", "FOLLOW", Follow, false, true, Attack, false, false, None)
TQ_AI_MODE(Wander, 5, "WANDER", "WANDER", "WANDER", Wander, false, true, Attack, false, false, None)
TQ_AI_MODE(Retreat, 6, "RETREAT", "RETREAT", "RETREAT", Retreat, true, false, Retreat, true, true, Retreating)
TQ_AI_MODE(Enraged, 7, "ENRAGED", nullptr, "ENRAGED", Attack, true, false, Enraged, false, true, Attacking)
TQ_AI_MODE(Attack, 8, "ATTACK", "ATTACK", "ATTACK", Attack, true, false, Attack, false, false, Attacking)
// A character's body: the mode of its private definition.
TQ_AI_MODE(Body, 9, nullptr, nullptr, nullptr, Error, false, true, Attack, false, false, None)
// Left the map while fleeing: the turn cycle removes it.
TQ_AI_MODE(Fled, 10, nullptr, nullptr, nullptr, Error, false, false, Attack, true, false, None)
// Takes the retreat's turn, which turns it to RETREAT.
TQ_AI_MODE(Cornered, 11, "CORNERED", nullptr, "CORNERED", Retreat, true, false, Enraged, true, true, Retreating)
TQ_AI_MODE(Merchant, 12, "MERCHANT", "MERCHANT", "MERCHANT", Merchant, false, true, Attack, false, false, None)
TQ_AI_MODE(Test, 13, nullptr, "TEST", "TEST", Follow, false, true, Attack, false, false, None)
