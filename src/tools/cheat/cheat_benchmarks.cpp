/*
 * Asks for one of four benchmarks and its counts, then runs the chosen action in a loop and prints
 * how long it took. All input is read before TimeLoop is entered, so typing time is not measured.
 * TimeLoop calls the body once, and the repetition is in the body itself. A count of 0 or below
 * runs no rounds and still prints its times.
 */
#include "tools/cheat/cheat_benchmarks.h"

#include <cinttypes>
#include <cstdint>
#include <functional>

#include "display/maps/tile.h"
#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "platform/timers.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"

namespace {

void TimeLoop(const std::function<void()>& body) {
  char stamp[64];
  FormatLocalTime(stamp, static_cast<int>(sizeof stamp));
  TDPrintLine("Start time: %s", stamp);
  const uint64_t start = plat::TickCount();
  body();
  // Read before the end stamp is formatted and printed, so the console output stays outside the
  // measured span.
  const uint64_t elapsed = plat::TickCount() - start;
  FormatLocalTime(stamp, static_cast<int>(sizeof stamp));
  TDPrintLine("End time: %s", stamp);
  TDPrintLine("Elapsed: %" PRIu64 " ms", elapsed);
}

int AskCount(const char* question, int* value) {
  TDPrint("%s", question);
  return TDInputInt(value);
}

// Gives 1 only for a tile other than 0; the caller drops the benchmark otherwise.
int AskTile(const char* question, uint16_t* tile) {
  TDPrint("%s", question);
  if (!TDInputWord(tile)) return 0;
  if (*tile == 0) {
    TDPrintLine("Invalid tile");
    return 0;
  }
  return 1;
}

}  // namespace

// An abandoned entry or an unknown choice counts as handled and gives 1; 0 comes only from choice
// 4 without overhead tiles.
int CheatBenchmarks(CGame* game) {
  TDPrintLine("*** Benchmarks ***");
  TDPrintLine("1) Multi-freemove (East)");
  TDPrintLine("2) Multi-move");
  TDPrintLine("3) Sound");
  TDPrintLine("4) Tileset access");
  TDPrint("Choice: ");
  int choice = 0;
  if (!TDInputInt(&choice)) return 1;
  int count = 0;
  switch (choice) {
    case 1:
      if (!AskCount("Moves? ", &count)) return 1;
      // Capturing by reference is sound because TimeLoop runs the body before it returns.
      TimeLoop([&] {
        for (int i = 0; i < count; ++i) game->CheatMove(1, 0, "EAST");
      });
      return 1;
    case 2:
      if (!AskCount("Moves? ", &count)) return 1;
      TimeLoop([&] {
        for (int i = 0; i < count; ++i) {
          // East and west alternate, so an even count of unblocked steps ends where it began.
          if (i % 2 == 0) game->MoveStep(1, 0, "EAST");
          else game->MoveStep(-1, 0, "WEST");
        }
      });
      return 1;
    case 3: {
      uint16_t sound = 0;
      TDPrint("Sound? ");
      if (!TDInputWord(&sound) || !AskCount("Repeat? ", &count)) return 1;
      TimeLoop([&] {
        for (int i = 0; i < count; ++i) PlaySoundID(game, sound, 1);
      });
      return 1;
    }
    case 4: {
      uint16_t first = 0, second = 0;
      if (!AskCount("Iterations? ", &count) || !AskTile("Tile 1? ", &first) || !AskTile("Tile 2? ", &second)) return 1;
      if (!game->overheadTiles) return 0;
      TimeLoop([&] {
        // Counting from 1 gives the odd rounds to the first tile: 5 iterations look it up 3 times
        // and the second tile twice.
        for (int i = 1; i <= count; ++i) game->overheadTiles->Find(i % 2 ? first : second);
      });
      return 1;
    }
    default: return 1;
  }
}
