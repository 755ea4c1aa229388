// The cheat menu's benchmarks (code 1): free moves, player moves, a sound,
// tile-set lookups. Each loop is timed by the local time before and after
// it and by the platform's monotonic clock, whose difference stays right
// across midnight and clock changes.
#pragma once

class CGame;

int CheatBenchmarks(CGame* game);
