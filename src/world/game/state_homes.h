// The homes of the game's state: each rule of the state is written by one
// file, its home, and only read elsewhere. A field of the game record marked
// TQ_HOMED(home) belongs to the file named beside the home below; a field
// two rules share (the light's timer) names the home both files hold.
//
// The build keeps the homes: the homes' check (tests/homes) compiles every
// source and header of the game's layers with -DTARQUELL_HOMES_CHECK and
// -DTARQUELL_HOME_<its path under src/ without ".cpp", each "/" made "_">
// (world_party_party_place), so that a marked field is const outside its
// home and a write from anywhere else does not compile. A header is no
// home: an inline writer in it would write from every file that includes
// it. In the engine's own build every mark is empty.
#pragma once

#ifdef TARQUELL_HOMES_CHECK
#define TQ_HOMED(home) TQ_HOMED_##home
#else
#define TQ_HOMED(home)
#endif

// One block per home, its files named: const unless the file compiled is
// one of them.
// battle_state: world/zoom/battle_state.cpp
#if defined(TARQUELL_HOME_world_zoom_battle_state)
#define TQ_HOMED_battle_state
#else
#define TQ_HOMED_battle_state const
#endif
// turn_timers: world/turns/turn_timers.cpp
#if defined(TARQUELL_HOME_world_turns_turn_timers)
#define TQ_HOMED_turn_timers
#else
#define TQ_HOMED_turn_timers const
#endif
// map_entry: world/maps/map_entry.cpp
#if defined(TARQUELL_HOME_world_maps_map_entry)
#define TQ_HOMED_map_entry
#else
#define TQ_HOMED_map_entry const
#endif
// border_move: world/turns/border_move.cpp
#if defined(TARQUELL_HOME_world_turns_border_move)
#define TQ_HOMED_border_move
#else
#define TQ_HOMED_border_move const
#endif
// wind: world/turns/wind.cpp
#if defined(TARQUELL_HOME_world_turns_wind)
#define TQ_HOMED_wind
#else
#define TQ_HOMED_wind const
#endif
// turn_cycle: world/turns/turn_cycle.cpp
#if defined(TARQUELL_HOME_world_turns_turn_cycle)
#define TQ_HOMED_turn_cycle
#else
#define TQ_HOMED_turn_cycle const
#endif
// map_bits: world/maps/map_bits.cpp
#if defined(TARQUELL_HOME_world_maps_map_bits)
#define TQ_HOMED_map_bits
#else
#define TQ_HOMED_map_bits const
#endif
// map_memory: world/maps/map_memory.cpp
#if defined(TARQUELL_HOME_world_maps_map_memory)
#define TQ_HOMED_map_memory
#else
#define TQ_HOMED_map_memory const
#endif
// zm_encounter_list: world/zoom/zm_encounter_list.cpp
#if defined(TARQUELL_HOME_world_zoom_zm_encounter_list)
#define TQ_HOMED_zm_encounter_list
#else
#define TQ_HOMED_zm_encounter_list const
#endif
// party_place: world/party/party_place.cpp
#if defined(TARQUELL_HOME_world_party_party_place)
#define TQ_HOMED_party_place
#else
#define TQ_HOMED_party_place const
#endif
// light: world/turns/light.cpp
#if defined(TARQUELL_HOME_world_turns_light)
#define TQ_HOMED_light
#else
#define TQ_HOMED_light const
#endif
// light_timer: world/turns/light.cpp, world/turns/turn_timers.cpp
#if defined(TARQUELL_HOME_world_turns_light) || defined(TARQUELL_HOME_world_turns_turn_timers)
#define TQ_HOMED_light_timer
#else
#define TQ_HOMED_light_timer const
#endif
// map_view: world/game/view/map_view.cpp
#if defined(TARQUELL_HOME_world_game_view_map_view)
#define TQ_HOMED_map_view
#else
#define TQ_HOMED_map_view const
#endif
