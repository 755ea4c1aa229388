// soak_keys SEED COUNT: writes a key script of COUNT key presses drawn from
// SEED to standard output, one action a line and no comments, so that a
// runner can resume a script the game quit part-way through by its last
// lines. The same seed gives the same script on every machine: the generator
// and its reductions are our own, not the standard library's distributions.
//
// The stream leans on the keys of play (moves, attacks, the commands and
// the answers their prompts take), but every key the key script can name
// comes up, plain and with Ctrl, Shift or both; and now and then it walks
// the menus: a new game, a save and a load under a name, the return to the
// title, a quit. Waits let the game's timers and pauses run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// splitmix64: small, fast and fully specified.
class CSoakRandom {
 public:
  explicit CSoakRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to count - 1.
  unsigned Below(unsigned count) { return static_cast<unsigned>(Next() % count); }
  int Percent(unsigned chance) { return Below(100) < chance; }

 private:
  uint64_t state_;
};

// Every key the key script names (letters, digits, F1 to F12, the named keys).
std::vector<std::string> AllKeys() {
  std::vector<std::string> keys;
  for (char c = 'A'; c <= 'Z'; ++c) keys.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) keys.emplace_back(1, c);
  for (int f = 1; f <= 12; ++f) keys.push_back("F" + std::to_string(f));
  for (const char* name : {"BACKSPACE", "TAB", "RETURN", "SHIFT", "CTRL", "ESCAPE", "SPACE", "PRIOR", "NEXT",
                           "END", "HOME", "LEFT", "UP", "RIGHT", "DOWN", "INSERT", "DELETE", "SEMICOLON",
                           "EQUALS", "COMMA", "MINUS", "PERIOD", "SLASH", "BACKQUOTE", "LBRACKET",
                           "BACKSLASH", "RBRACKET", "QUOTE"})
    keys.emplace_back(name);
  return keys;
}

// The keys of play, with their weights: moves most, then the commands and
// the answers their prompts and menus take.
struct WeightedKey {
  const char* name;
  unsigned weight;
};

const WeightedKey kPlayKeys[] = {
    {"UP", 40},    {"DOWN", 40},  {"LEFT", 40}, {"RIGHT", 40}, {"SPACE", 12}, {"RETURN", 12}, {"Y", 10},
    {"N", 6},      {"A", 10},     {"C", 6},     {"M", 6},      {"Z", 5},      {"G", 5},      {"R", 4},
    {"W", 4},      {"T", 5},      {"L", 4},     {"U", 4},      {"E", 4},      {"D", 3},      {"K", 3},
    {"J", 3},      {"B", 3},      {"V", 3},     {"X", 3},      {"I", 3},      {"O", 3},      {"S", 3},
    {"P", 4},      {"H", 3},      {"F", 3},     {"1", 8},      {"2", 6},      {"3", 5},      {"4", 4},
    {"5", 2},      {"6", 2},      {"7", 1},     {"8", 1},      {"9", 1},      {"0", 2},      {"ESCAPE", 4},
    {"BACKSPACE", 2}, {"COMMA", 2}, {"SLASH", 2}, {"EQUALS", 1}, {"MINUS", 1},
};

// Save names: mostly a few that are used again, so that loads find them;
// now and then one that a careless or hostile player might type.
const char* const kSaveNames[] = {"alpha", "beta", "gamma", "alpha", "beta", "gamma",
                                  "..\\..\\outside", "../outside", "a\\b\\c", "save", "CON", "*?<>|",
                                  "very long name of a saved game that goes on and on past any field"};

class CStreamWriter {
 public:
  CStreamWriter(uint64_t seed, uint64_t count) : random_(seed), remaining_(count), all_(AllKeys()) {
    for (const WeightedKey& key : kPlayKeys) playWeight_ += key.weight;
  }

  void Run() {
    NewGame();
    while (remaining_ > 0) Step();
  }

 private:
  void Key(const std::string& name) {
    if (remaining_ == 0) return;
    printf("key %s\n", name.c_str());
    --remaining_;
  }
  void Text(const std::string& text) {
    if (remaining_ < text.size()) return;
    printf("text %s\n", text.c_str());
    remaining_ -= text.size();
  }
  void Wait(unsigned ms) { printf("wait %u\n", ms); }

  std::string PlayKey() {
    unsigned pick = random_.Below(playWeight_);
    for (const WeightedKey& key : kPlayKeys) {
      if (pick < key.weight) return key.name;
      pick -= key.weight;
    }
    return "SPACE";
  }

  std::string AnyKey() {
    const std::string& name = all_[random_.Below(static_cast<unsigned>(all_.size()))];
    switch (random_.Below(6)) {
      case 0: return "CTRL+" + name;
      case 1: return "SHIFT+" + name;
      case 2: return "CTRL+SHIFT+" + name;
      default: return name;
    }
  }

  std::string SaveName() { return kSaveNames[random_.Below(sizeof kSaveNames / sizeof kSaveNames[0])]; }

  // Printable text as a prompt might be given it; now and then characters
  // beyond the keyboard's.
  std::string RandomText() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCXYZ0123456789 -_.,\\/:;'\"!?*%$#@()[]{}<>|~`^&+=";
    std::string text;
    unsigned length = 1 + random_.Below(random_.Percent(5) ? 200 : 12);
    for (unsigned i = 0; i < length; ++i) text += kChars[random_.Below(sizeof kChars - 1)];
    if (random_.Percent(10)) text += "\xc3\xa9\xe2\x82\xac";  // é and € (UTF-8)
    // A trailing blank would be lost from the script line.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? "x" : text;
  }

  void NewGame() {
    Key("1");
    Key("Y");
    Wait(2000);
  }

  // One step of the stream: mostly a play key, sometimes any key, a line of
  // text or a walk through a menu.
  void Step() {
    unsigned roll = random_.Below(1000);
    if (roll < 700) {
      Key(PlayKey());
    } else if (roll < 900) {
      Key(AnyKey());
    } else if (roll < 930) {
      Text(random_.Percent(50) ? SaveName() : RandomText());
      Key("RETURN");
    } else if (roll < 945) {
      NewGame();
    } else if (roll < 955) {  // a new game with a character made at the title
      Key("2");
      Wait(500);
    } else if (roll < 963) {  // save under a name
      Key("F3");
      Text(SaveName());
      Key("RETURN");
      Wait(500);
    } else if (roll < 971) {  // load a named save in play
      Key("F4");
      Text(SaveName());
      Key("RETURN");
      Wait(2000);
    } else if (roll < 979) {  // back to the title, then load a named or the current game
      Key("F2");
      Key("M");
      Key("Y");
      Wait(500);
      if (random_.Percent(50)) {
        Key("4");
        Text(SaveName());
        Key("RETURN");
      } else {
        Key("3");
      }
      Wait(2000);
    } else if (roll < 984) {  // the options menu's own save and load
      Key("F2");
      Key(random_.Percent(50) ? "S" : "L");
      Text(SaveName());
      Key("RETURN");
      Wait(1000);
    } else if (roll < 985 && random_.Percent(25)) {  // now and then a quit, saving or not
      Key(random_.Percent(50) ? "CTRL+Q" : "Q");
      Key("Y");
      Key("Y");
      Wait(500);
    } else {
      Wait(random_.Percent(10) ? 5000 + random_.Below(20000) : random_.Below(1000));
    }
  }

  CSoakRandom random_;
  uint64_t remaining_;
  std::vector<std::string> all_;
  unsigned playWeight_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: soak_keys SEED COUNT\n");
    return 2;
  }
  char* end = nullptr;
  uint64_t seed = strtoull(argv[1], &end, 10);
  if (*argv[1] == '\0' || *end != '\0') {
    fprintf(stderr, "soak_keys: the seed must be a number\n");
    return 2;
  }
  uint64_t count = strtoull(argv[2], &end, 10);
  if (*argv[2] == '\0' || *end != '\0') {
    fprintf(stderr, "soak_keys: the count must be a number\n");
    return 2;
  }
  CStreamWriter(seed, count).Run();
  return 0;
}
