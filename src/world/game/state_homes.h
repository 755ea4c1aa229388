// The homes of the game's state: each rule of the state is written by one
// file, its home, and only read elsewhere. A field of the game record marked
// TQ_HOMED(home) belongs to the file world/.../<home>.cpp.
//
// The build keeps the homes: the homes' check (tests/homes) compiles every
// source that names a marked field with -DTARQUELL_HOMES_CHECK and
// -DTARQUELL_HOME_<its own file name>, so that a marked field is const
// outside its home and a write from anywhere else does not compile. In the
// engine's own build every mark is empty.
#pragma once

#ifdef TARQUELL_HOMES_CHECK
#define TQ_HOMED(home) TQ_HOMED_##home
#else
#define TQ_HOMED(home)
#endif

// One line per home: const unless the file compiled is the home itself.
#if defined(TARQUELL_HOME_battle_state)
#define TQ_HOMED_battle_state
#else
#define TQ_HOMED_battle_state const
#endif
#if defined(TARQUELL_HOME_turn_timers)
#define TQ_HOMED_turn_timers
#else
#define TQ_HOMED_turn_timers const
#endif
#if defined(TARQUELL_HOME_map_entry)
#define TQ_HOMED_map_entry
#else
#define TQ_HOMED_map_entry const
#endif
#if defined(TARQUELL_HOME_border_move)
#define TQ_HOMED_border_move
#else
#define TQ_HOMED_border_move const
#endif
#if defined(TARQUELL_HOME_wind)
#define TQ_HOMED_wind
#else
#define TQ_HOMED_wind const
#endif
#if defined(TARQUELL_HOME_turn_cycle)
#define TQ_HOMED_turn_cycle
#else
#define TQ_HOMED_turn_cycle const
#endif
#if defined(TARQUELL_HOME_map_bits)
#define TQ_HOMED_map_bits
#else
#define TQ_HOMED_map_bits const
#endif
#if defined(TARQUELL_HOME_map_memory)
#define TQ_HOMED_map_memory
#else
#define TQ_HOMED_map_memory const
#endif
#if defined(TARQUELL_HOME_zm_encounter_list)
#define TQ_HOMED_zm_encounter_list
#else
#define TQ_HOMED_zm_encounter_list const
#endif
