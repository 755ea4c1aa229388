// The homes of the game's state: each rule of the state is written by one
// file, its home, and only read elsewhere. A field of the game record marked
// TQ_HOMED(home) belongs to the file named beside the home below; a field
// two rules share (the light's timer) names the home both files hold. A
// field with no mark is written from several files, or from none once the
// record is made.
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
// party_split: world/party/party_split.cpp
#if defined(TARQUELL_HOME_world_party_party_split)
#define TQ_HOMED_party_split
#else
#define TQ_HOMED_party_split const
#endif
// scenario_keys: world/game/scenario/scenario_keys.cpp
#if defined(TARQUELL_HOME_world_game_scenario_scenario_keys)
#define TQ_HOMED_scenario_keys
#else
#define TQ_HOMED_scenario_keys const
#endif
// player_options: world/travel/player_options.cpp
#if defined(TARQUELL_HOME_world_travel_player_options)
#define TQ_HOMED_player_options
#else
#define TQ_HOMED_player_options const
#endif
// iterator_commands: script/commands/iterator_commands.cpp
#if defined(TARQUELL_HOME_script_commands_iterator_commands)
#define TQ_HOMED_iterator_commands
#else
#define TQ_HOMED_iterator_commands const
#endif
// container_checks: world/items/container_checks.cpp
#if defined(TARQUELL_HOME_world_items_container_checks)
#define TQ_HOMED_container_checks
#else
#define TQ_HOMED_container_checks const
#endif
// game: world/game/game.cpp
#if defined(TARQUELL_HOME_world_game_game)
#define TQ_HOMED_game
#else
#define TQ_HOMED_game const
#endif
// map_state: world/maps/map_state.cpp
#if defined(TARQUELL_HOME_world_maps_map_state)
#define TQ_HOMED_map_state
#else
#define TQ_HOMED_map_state const
#endif
// world_game_game_start: world/game/game_start.cpp
#if defined(TARQUELL_HOME_world_game_game_start)
#define TQ_HOMED_world_game_game_start
#else
#define TQ_HOMED_world_game_game_start const
#endif
// script_runners: script/runners/script_runners.cpp
#if defined(TARQUELL_HOME_script_runners_script_runners)
#define TQ_HOMED_script_runners
#else
#define TQ_HOMED_script_runners const
#endif
// turn_script: script/runners/turn_script.cpp
#if defined(TARQUELL_HOME_script_runners_turn_script)
#define TQ_HOMED_turn_script
#else
#define TQ_HOMED_turn_script const
#endif
// cheat_codes: tools/cheat/cheat_codes.cpp
#if defined(TARQUELL_HOME_tools_cheat_cheat_codes)
#define TQ_HOMED_cheat_codes
#else
#define TQ_HOMED_cheat_codes const
#endif
// object_state: world/game/object_state.cpp
#if defined(TARQUELL_HOME_world_game_object_state)
#define TQ_HOMED_object_state
#else
#define TQ_HOMED_object_state const
#endif
// party_iterator_command: script/commands/party/party_iterator_command.cpp
#if defined(TARQUELL_HOME_script_commands_party_party_iterator_command)
#define TQ_HOMED_party_iterator_command
#else
#define TQ_HOMED_party_iterator_command const
#endif
// plugin_context: script/plugins/plugin_context.cpp
#if defined(TARQUELL_HOME_script_plugins_plugin_context)
#define TQ_HOMED_plugin_context
#else
#define TQ_HOMED_plugin_context const
#endif
// game_toggles: world/game/game_toggles.cpp
#if defined(TARQUELL_HOME_world_game_game_toggles)
#define TQ_HOMED_game_toggles
#else
#define TQ_HOMED_game_toggles const
#endif
// scenario_companions: world/game/scenario/scenario_companions.cpp
#if defined(TARQUELL_HOME_world_game_scenario_scenario_companions)
#define TQ_HOMED_scenario_companions
#else
#define TQ_HOMED_scenario_companions const
#endif
// game_data: world/game/game_data.cpp
#if defined(TARQUELL_HOME_world_game_game_data)
#define TQ_HOMED_game_data
#else
#define TQ_HOMED_game_data const
#endif
// status_panel: world/party/stats/status_panel.cpp
#if defined(TARQUELL_HOME_world_party_stats_status_panel)
#define TQ_HOMED_status_panel
#else
#define TQ_HOMED_status_panel const
#endif
// map_triggers: world/turns/map_triggers.cpp
#if defined(TARQUELL_HOME_world_turns_map_triggers)
#define TQ_HOMED_map_triggers
#else
#define TQ_HOMED_map_triggers const
#endif
// combat_commands: world/combat/combat_commands.cpp
#if defined(TARQUELL_HOME_world_combat_combat_commands)
#define TQ_HOMED_combat_commands
#else
#define TQ_HOMED_combat_commands const
#endif
