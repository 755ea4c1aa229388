// The object-state view: the colour code of a creature under each filter,
// the command's filter choice and echo, and the demo's creatures coloured on
// the overhead view while the game waits for a key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "demo_view_fixture.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "platform/window_events.h"
#include "world/game/view/map_view.h"
#include "world/game/object_state.h"

namespace {

// Checks the object-state view at three depths: the colour code computed for one creature, the
// command that picks and remembers a filter, and the pixels drawn on the demo map. The first two
// run from tables on a bare CGame, a fresh state per row. The last needs a window: a scripted key
// ends the view's wait, and a message handler counts coloured pixels at that moment, while the
// colours are still up.
struct CreatureState {
  uint8_t aiMode = 3;  // HOSTILE
  int16_t hp = 10;
  uint8_t delay = 0, asleep = 0, arms = 0, legs = 0;
  // The default makes a foe; the rows for an ally set 8 instead.
  uint8_t targets = 2;
  bool met = false, partyBody = false;
};

struct CodeCase {
  const char* what;
  CreatureState state;
  uint8_t filter;
  uint8_t code;
};

TEST(ObjectStateCode, ByFilterAndCreature) {
  CGCreatureDef def;
  def.hpMax = 20;
  CGPC pc;
  CGCreature body;
  pc.body = &body;  // handed back below: the character would free it
  CGame game;
  game.activeChar = &pc;
  CreatureState base;
  // Each row starts from a copy of base, so it names only what differs and no change leaks into
  // the next.
  auto with = [&](auto change) {
    CreatureState state = base;
    change(state);
    return state;
  };
  // Against hpMax 20 the HP filter gives 4 for 9, 7 for 10 to 19 and 0 from 20 up. Combined
  // conditions have codes of their own: arms and legs locked give 2, arms alone 4, legs alone 8.
  // Under the not-attacking filter the party's own and allies get 6 although their mode is still
  // HOSTILE.
  const std::vector<CodeCase> cases = {
      {"not met", base, kStateNotMet, 1},
      {"met", with([](CreatureState& s) { s.met = true; }), kStateNotMet, 0},
      {"the party's own, not met", with([](CreatureState& s) { s.partyBody = true; }), kStateNotMet, 0},
      {"hostile, free", base, kStateNotAttacking, 0},
      {"the party's own", with([](CreatureState& s) { s.partyBody = true; }), kStateNotAttacking, 6},
      {"an ally", with([](CreatureState& s) { s.targets = 8; }), kStateNotAttacking, 6},
      {"peaceful (WANDER)", with([](CreatureState& s) { s.aiMode = 5; }), kStateNotAttacking, 5},
      {"hostile, delayed", with([](CreatureState& s) { s.delay = 2; }), kStateNotAttacking, 2},
      {"hostile, arms locked", with([](CreatureState& s) { s.arms = 1; }), kStateNotAttacking, 2},
      {"hostile, asleep", with([](CreatureState& s) { s.asleep = 4; }), kStateNotAttacking, 2},
      {"retreating", with([](CreatureState& s) { s.aiMode = 6; }), kStateNotAttacking, 7},
      {"cornered", with([](CreatureState& s) { s.aiMode = 11; }), kStateNotAttacking, 7},
      {"half of its HP", base, kStateHP, 7},
      {"below half", with([](CreatureState& s) { s.hp = 9; }), kStateHP, 4},
      {"unhurt", with([](CreatureState& s) { s.hp = 20; }), kStateHP, 0},
      {"above its maximum", with([](CreatureState& s) { s.hp = 25; }), kStateHP, 0},
      {"one short of unhurt", with([](CreatureState& s) { s.hp = 19; }), kStateHP, 7},
      {"delayed and asleep", with([](CreatureState& s) { s.delay = 1, s.asleep = 1; }), kStateDisabled, 5},
      {"asleep", with([](CreatureState& s) { s.asleep = 1; }), kStateDisabled, 6},
      {"arms and legs locked", with([](CreatureState& s) { s.arms = 1, s.legs = 1; }), kStateDisabled, 2},
      {"arms locked", with([](CreatureState& s) { s.arms = 1; }), kStateDisabled, 4},
      {"legs locked", with([](CreatureState& s) { s.legs = 1; }), kStateDisabled, 8},
      {"free", base, kStateDisabled, 0},
      {"delayed", with([](CreatureState& s) { s.delay = 1; }), kStateDelayed, 1},
      {"not delayed", base, kStateDelayed, 0},
      {"the party's own, allies", with([](CreatureState& s) { s.partyBody = true; }), kStateAllies, 6},
      {"an ally, allies", with([](CreatureState& s) { s.targets = 8; }), kStateAllies, 1},
      {"a foe, allies", base, kStateAllies, 0},
      {"any, creatures", base, kStateCreatures, 1},
      {"any, filter never chosen", base, 0, 1},
  };
  for (const CodeCase& c : cases) {
    CGCreature other;
    // The party's own creature is the very object the active character has as its body, so those
    // rows must use body itself and not an equal copy.
    CGCreature* creature = c.state.partyBody ? &body : &other;
    creature->def = &def;
    creature->aiMode = c.state.aiMode;
    creature->hp = c.state.hp;
    creature->delay = c.state.delay;
    creature->asleep = c.state.asleep;
    creature->armsParalysed = c.state.arms;
    creature->legsParalysed = c.state.legs;
    creature->attackTargets = c.state.targets;
    creature->flags2 = c.state.met ? kCreatureMet : 0;
    EXPECT_EQ(ObjectStateCode(&game, creature, c.filter), c.code) << c.what;
    // The definition is a local shared by all rows; it is detached before other is destroyed at
    // the end of the pass.
    creature->def = nullptr;
  }
  pc.body = nullptr;
  // The game would delete its active character, and pc is a local, so this link is cut before the
  // destructors run.
  game.activeChar = nullptr;
}

struct EchoCase {
  int kind, filter;
  uint8_t before;
  const char* echo;
  uint8_t after;
};

TEST(ShowObjectState, EchoesAndKeepsTheFilter) {
  // Kind 2 takes the filter from the call, and a 9 ends as NOT MET. Kind 0 ignores the given
  // filter and uses the kept one: {0, 1, 5} echoes DISABLED and leaves 5, while a kept 0 falls
  // back to 2.
  const std::vector<EchoCase> cases = {
      {2, 1, 0, "SHOW OBJECT STATE - CREATURES\n", 1},   {2, 3, 0, "SHOW OBJECT STATE - NOT ATTACKING\n", 3},
      {2, 4, 0, "SHOW OBJECT STATE - HP\n", 4},          {2, 5, 0, "SHOW OBJECT STATE - DISABLED\n", 5},
      {2, 6, 0, "SHOW OBJECT STATE - DELAYED\n", 6},     {2, 7, 0, "SHOW OBJECT STATE - ALLIES\n", 7},
      {2, 2, 0, "SHOW OBJECT STATE - NOT MET\n", 2},     {2, 9, 0, "SHOW OBJECT STATE - NOT MET\n", 2},
      {0, 4, 0, "SHOW OBJECT STATE - NOT MET\n", 2},  // never chosen
      {0, 1, 5, "SHOW OBJECT STATE - DISABLED\n", 5},  // the last one kept
  };
  for (const EchoCase& c : cases) {
    CGame game;
    game.objectStateFilter = c.before;
    // Without an overhead display nothing can be coloured: the failure is
    // the view's, the echo and the filter are the command's.
    const std::string printed = CaptureOutput([&] { game.ShowObjectState(c.kind, c.filter); });
    // Only the first line is compared, since the view's failure may print more after it. With no
    // line feed at all, npos + 1 wraps to 0 and the empty string fails the check.
    EXPECT_EQ(printed.substr(0, printed.find('\n') + 1), c.echo) << c.kind << " " << c.filter;
    EXPECT_EQ(game.objectStateFilter, c.after) << c.kind << " " << c.filter;
    // The prompt comes last even when the view could not be shown.
    EXPECT_EQ(printed.substr(printed.size() - 5), "CMD: ");
  }
}

TEST(ShowGObjectState, ADarkMapIsTooDark) {
  CGame game;
  game.dark = 1;
  // Darkness is an answer, not a failure: the call returns 1 and prints nothing else, though this
  // game has no display set up.
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(ShowGObjectState(&game, kStateHP), 1); });
  EXPECT_EQ(printed, "IT IS TOO DARK!\n");
}

// The demo with a console below the map; the window is looked at when the
// view's wait takes its key.
class ObjectStateViewTest : public DemoViewTest {
 protected:
  class SnapshotHandler : public CMessageHandler {
   public:
    explicit SnapshotHandler(CTextInput* input) : input_(input) {}
    std::function<void()> onKey;
    int HandleMessage(plat::WindowId, unsigned message, uint64_t wParam, int64_t, int64_t* result) override {
      *result = 0;
      if (message == WM_PAINT) ValidateWindow();
      // The hook runs before the key is passed to the input, so the pixels are counted before the
      // waiting view can take the key and redraw.
      if (message == WM_KEYDOWN && onKey) onKey();
      if (message == WM_DESTROY) PostQuit();
      return input_->HandleMessage(message, wParam) || message == WM_PAINT;
    }

   private:
    CTextInput* input_;
  };

  // One key for each of the test's two ShowGObjectState calls; without it the wait would have no
  // key to end it.
  ObjectStateViewTest() { keys = "key A\nkey A\n"; }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DemoViewTest::SetUp());
    console.Attach(GetMainWindow(), 0, 600);
    console.SetSize(80, 4);
    ASSERT_EQ(console.InitBuffer(50), 1);
    ASSERT_EQ(console.SetDefaultFont(1, nullptr), 1);
    TDSetCurrent(&console);
    TDSetInput(&input);
    SetMessageHandler(&handler);
  }
  // The text display, the input and the message handler are registered globally but are members of
  // this fixture, so they are unregistered before it goes away, the handler first.
  void TearDown() override {
    SetMessageHandler(nullptr);
    TDSetInput(nullptr);
    TDSetCurrent(nullptr);
    DemoViewTest::TearDown();
  }
  // Pixels of the colour in the screen cell (32 x 32 at scale 1).
  static int CountInCell(int column, int row, Rgb colour) {
    // A cell starts at 32 times its column and row: cell (11, 6) covers x 352 to 383 and y 192 to
    // 223. Only exact matches of the colour count.
    int count = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) count += WindowPixel(column * 32 + x, row * 32 + y) == colour;
    return count;
  }

  // The order matters: input is built on console and handler on input, so each must be declared
  // after the one it points to.
  CTextDisplay console;
  CTextInput input{&console};
  SnapshotHandler handler{&input};
};

TEST_F(ObjectStateViewTest, WoundedCreaturesShowYellowAndRedUntilAKey) {
  // Creature 1 stands at 20, 7: with the view on 18, 7 it is two cells right
  // of the centre (9, 6).
  auto* creature = static_cast<CGCreature*>(game->creatures->Get(1));
  ASSERT_NE(creature, nullptr);
  ASSERT_NE(creature->def, nullptr);
  // With a maximum of 20, the 10 HP set next are exactly half, the lowest value that still gives
  // code 7.
  creature->def->hpMax = 20;
  creature->hp = 10;
  ASSERT_EQ(SetViewPos(game, 18, 7), 1);
  ASSERT_EQ(game->RedrawAll(), 1);
  const Rgb yellow{255, 255, 0}, red{255, 0, 0};
  // No yellow beforehand, so what is counted later comes from the state view and not from the
  // map's own tiles.
  ASSERT_EQ(CountInCell(11, 6, yellow), 0);

  // The counts start at -1, so a hook that never ran fails the checks instead of passing as zero
  // pixels.
  int yellowSeen = -1, redSeen = -1, elsewhere = -1;
  handler.onKey = [&] {
    yellowSeen = CountInCell(11, 6, yellow);
    redSeen = CountInCell(11, 6, red);
    elsewhere = CountInCell(9, 6, yellow) + CountInCell(3, 3, yellow);
  };
  EXPECT_EQ(ObjectStateCode(game, creature, kStateHP), 7);
  // The call returns only after its key, so the hook has already filled the counts when they are
  // checked.
  EXPECT_EQ(ShowGObjectState(game, kStateHP), 1);
  // Every other pixel of every other row: a quarter of the cell.
  EXPECT_EQ(yellowSeen, 16 * 16);
  EXPECT_EQ(redSeen, 0);
  EXPECT_EQ(elsewhere, 0);
  // The map is drawn again after the key, its animation back on.
  EXPECT_EQ(CountInCell(11, 6, yellow), 0);
  EXPECT_EQ(overhead.GetAnimate(), 1);

  // One HP less falls below half: 9 of 20 gives code 4, drawn in red. The same hook runs again on
  // the second key and overwrites the counts.
  creature->hp = 9;
  EXPECT_EQ(ShowGObjectState(game, kStateHP), 1);
  EXPECT_EQ(redSeen, 16 * 16);
  EXPECT_EQ(yellowSeen, 0);
}

}  // namespace
