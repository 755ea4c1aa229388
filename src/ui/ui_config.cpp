// main.cfg: lines of "KEY: value" read into the UI's configuration, with
// comment lines and blocks and one level of INCLUDE from the data set's
// directory.
#include "ui/ui_config.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "platform/files.h"
#include "ui/game_ui.h"

void CFontDescDeleter::operator()(CFontDesc* desc) const { DeleteFontDesc(desc); }

std::string MainConfigPath(unsigned dataSet) {
  return "DATA" + std::to_string(dataSet) + "\\main.cfg";
}

namespace {

constexpr size_t kLineMax = 4096;  // longer lines are cut; the rest is skipped

std::unique_ptr<CTextCursor> OpenConfigFile(const std::string& path) {
  if (path.empty() || plat::IsDirectory(path.c_str())) return nullptr;
  auto file = std::make_unique<CTextCursor>();
  if (!file->OpenText(path.c_str())) return nullptr;
  return file;
}

// The files being read: the current one, and the including one while an
// include is open.
struct ConfigReader {
  explicit ConfigReader(CUIConfig& config) : cfg(config) {}
  CUIConfig& cfg;
  std::unique_ptr<CTextCursor> file;
  std::unique_ptr<CTextCursor> outer;
  const char* key = "";  // of the line being read, for its messages
};

// "KEY: value": the key runs to the first colon or the line end; the value
// follows the colon and at least one blank. No blank, no value.
void SplitLine(const std::string& line, std::string* key, std::string* value) {
  size_t colon = line.find(':');
  *key = line.substr(0, colon).substr(0, kConfigKeyMax);
  value->clear();
  if (colon == std::string::npos || colon + 1 >= line.size() || line[colon + 1] != ' ') return;
  size_t start = line.find_first_not_of(' ', colon + 1);
  if (start != std::string::npos) *value = line.substr(start, kConfigValueMax);
}

// ---- Value forms ------------------------------------------------------------
// By member type: a whole number entered into its member by the rule given
// ("%d", "%hd" as the file gives them: a size held to its range, a position
// keeping its bits), or "%f".
// What does not read is named at the line (read_notes.h).
void NoteFloatsUnread(const ConfigReader& r, const char* v, int got, int wanted) {
  if (got >= wanted) return;
  char word[64] = "";
  const char* rest = v;
  for (int i = 0; i < got; ++i) {
    int used = 0;
    if (sscanf(rest, "%*s%n", &used) < 0) break;
    rest += used;
  }
  if (sscanf(rest, "%63s", word) == 1)
    NoteHere(std::string(word) + " is not a number");
  else
    NoteHere(std::string(r.key) + " line too short: " + std::to_string(got) + " of " + std::to_string(wanted) +
             " values");
}
template <FieldRule kRule, typename T>
int ScanOne(const ConfigReader& r, const char* v, T* a) {
  if constexpr (!std::is_integral_v<T>) {
    const int got = sscanf(v, "%f", a) == 1 ? 1 : 0;
    NoteFloatsUnread(r, v, got, 1);
    return got;
  } else if constexpr (kRule == FieldRule::kAmount) {
    return ScanNoted(r.key, v, 1, AsAmount(a));
  } else {
    return ScanNoted(r.key, v, 1, AsCode(a));
  }
}
template <FieldRule kRule, typename T>
int ScanTwo(const ConfigReader& r, const char* v, T* a, T* b) {
  if constexpr (!std::is_integral_v<T>) {
    const int scanned = sscanf(v, "%f %f", a, b);
    const int got = scanned < 0 ? 0 : scanned;
    NoteFloatsUnread(r, v, got, 2);
    return got;
  } else if constexpr (kRule == FieldRule::kAmount) {
    return ScanNoted(r.key, v, 2, AsAmount(a), AsAmount(b));
  } else {
    return ScanNoted(r.key, v, 2, AsCode(a), AsCode(b));
  }
}

template <auto M>
using MemberType = std::remove_reference_t<decltype(std::declval<CUIConfig&>().*M)>;

using ApplyFn = int (*)(ConfigReader&, const char* value);
using ResetFn = void (*)(CUIConfig&);

// Written straight into the member(s): a line with one value changes the first only.
template <auto M, FieldRule kRule = FieldRule::kAmount>
int Raw(ConfigReader& r, const char* v) {
  ScanOne<kRule>(r, v, &(r.cfg.*M));
  return 1;
}
template <auto A, auto B, FieldRule kRule = FieldRule::kAmount>
int RawPair(ConfigReader& r, const char* v) {
  ScanTwo<kRule>(r, v, &(r.cfg.*A), &(r.cfg.*B));
  return 1;
}
// An integer taken only when greater than 0.
template <auto M>
int Positive(ConfigReader& r, const char* v) {
  int64_t n = 0;
  if (ScanNoted(r.key, v, 1, &n) == 1 && n > 0) StoreAmountNoted(r.cfg.*M, n);
  return 1;
}
// A count of lines (a text ring's), written into the member as Raw does: a
// ring of fewer than 1 line fails its display when it is made, so the line
// is named with its key here, and one past the member is named and held.
template <auto M>
int LineCount(ConfigReader& r, const char* v) {
  int64_t n = 0;
  if (ScanNoted(r.key, v, 1, &n) != 1) return 1;
  if (n < 1) NoteHere(std::to_string(n) + " is past the range of " + r.key + " (1 line or more)");
  StoreAmountNoted(r.cfg.*M, n);
  return 1;
}
// A number that names something (a data set), taken when greater than 0;
// one past its member names nothing and leaves it as it was.
template <auto M>
int PositiveName(ConfigReader& r, const char* v) {
  int64_t n = 0;
  MemberType<M> named{};
  if (ScanNoted(r.key, v, 1, &n) == 1 && n > 0 && FitName(n, &named)) r.cfg.*M = named;
  return 1;
}
// An integer taken when 0 or more.
template <auto M>
int NonNegative(ConfigReader& r, const char* v) {
  int64_t n = -1;
  if (ScanNoted(r.key, v, 1, &n) == 1 && n >= 0) StoreCode(r.cfg.*M, n);
  return 1;
}
// Two values, each taken only when greater than 0.
template <auto A, auto B>
int PositivePair(ConfigReader& r, const char* v) {
  MemberType<A> a = 0, b = 0;
  ScanTwo<FieldRule::kAmount>(r, v, &a, &b);
  if (a > 0) r.cfg.*A = a;
  if (b > 0) r.cfg.*B = b;
  return 1;
}
// Two values taken only when both are nonzero.
template <auto A, auto B>
int NonzeroPair(ConfigReader& r, const char* v) {
  MemberType<A> a = 0, b = 0;
  ScanTwo<FieldRule::kAmount>(r, v, &a, &b);
  if (a != 0 && b != 0) {
    r.cfg.*A = a;
    r.cfg.*B = b;
  }
  return 1;
}
// 1 for a number of 1 or more, else 0.
template <auto M>
int AtLeastOne(ConfigReader& r, const char* v) {
  int64_t n = 0;
  ScanNoted(r.key, v, 1, &n);
  r.cfg.*M = n >= 1 ? 1 : 0;
  return 1;
}
template <auto M>
int Clear(ConfigReader& r, const char*) {
  r.cfg.*M = 0;
  return 1;
}

int WindowMode(ConfigReader& r, const char* v) {
  if (strcmp(v, "FULL") == 0) r.cfg.fullScreen = 1;
  else if (strcmp(v, "WINDOW") == 0) r.cfg.fullScreen = 0;
  else NoteUnknownWordHere(v, "window mode (FULL or WINDOW)");
  return 1;
}

int Title(ConfigReader& r, const char* v) {
  if (strcmp(v, "<NULL>") == 0) r.cfg.title.reset();
  else r.cfg.title = v;
  return 1;
}

int InputMode(ConfigReader&, const char* v) {
  int known = 0;
  static const struct {
    const char* word;
    int mode;
  } kModes[] = {{"ORIGINAL", 1}, {"OVERTYPE", 2}, {"INSERT", 3}};
  for (const auto& m : kModes)
    if (strcmp(v, m.word) == 0) {
      TDSetInputMode(m.mode);
      known = 1;
    }
  if (!known) NoteUnknownWordHere(v, "input mode");
  return 1;
}

// FONT: "face" height weight. The description is made at its first use.
int Font(ConfigReader& r, const char* v) {
  if (!r.cfg.fontDesc) {
    r.cfg.fontDesc.reset(new (std::nothrow) CFontDesc());
    if (!r.cfg.fontDesc) return 0;
  }
  CFontDesc* desc = r.cfg.fontDesc.get();
  if (v[0] != '"' || v[1] == '"' || v[1] == '\0') return 1;
  const char* close = strchr(v + 1, '"');
  size_t length = close ? static_cast<size_t>(close - (v + 1)) : strlen(v + 1);
  desc->faceName.assign(v + 1, length < kFaceNameMax ? length : kFaceNameMax);
  if (!close) return 1;
  int64_t height = 0;
  uint16_t weight = 0;
  int n = ScanNoted(r.key, close + 1, 0, AsAmount(&height), AsAmount(&weight));
  if (n >= 1) desc->height = FitAmount<uint8_t>(height);
  if (n >= 2) desc->weight = weight;
  return 1;
}

template <unsigned char Flag>
int FontFlag(ConfigReader& r, const char*) {
  if (r.cfg.fontDesc) r.cfg.fontDesc->flags |= Flag;
  return 1;
}

// Opens DATA<n>\<name> in place of the current file; one level only.
int Include(ConfigReader& r, const char* v) {
  std::string path;
  if (r.outer || !DataSetFilePath(r.cfg.dataSet, v, &path)) return 0;
  if (path.size() > kConfigPathMax) path.resize(kConfigPathMax);
  std::unique_ptr<CTextCursor> included = OpenConfigFile(path);
  if (!included) return 0;
  r.outer = std::move(r.file);
  r.file = std::move(included);
  return 1;
}

// The reading, then each member held to -Limit..Limit: sizes, positions and
// scales from the file stay where the layout's products fit in 32 bits and
// the screen in memory.
template <ApplyFn Apply, int Limit, auto... M>
int Within(ConfigReader& r, const char* v) {
  const int result = Apply(r, v);
  auto hold = [](auto& member) {
    const int64_t held = std::clamp<int64_t>(member, -Limit, Limit);
    // A value at its type's edge was named by the scan already.
    using T = std::remove_reference_t<decltype(member)>;
    if (held != member && member != std::numeric_limits<T>::max() && member != std::numeric_limits<T>::min())
      NotePastFieldHere(member);
    member = static_cast<T>(held);  // narrow: held within Limit
  };
  (hold(r.cfg.*M), ...);
  return result;
}
// A screen of cells at least 16 pixels wide stays within the dimension cap.
constexpr int kMaxScreenCells = kMaxDimension / 16;
// A scale that takes a 256-pixel picture to the dimension cap.
constexpr int kMaxScale = kMaxDimension / 256;

// Back to the defaults of the given members.
template <auto... M>
void Restore(CUIConfig& c) {
  const CUIConfig defaults;
  ((c.*M = defaults.*M), ...);
}

struct ConfigKey {
  const char* key;
  ApplyFn apply;
  ResetFn reset;  // null: kept by ResetConfig
};

using C = CUIConfig;
const ConfigKey kConfigKeys[] = {
    {"INCLUDE", Include, nullptr},
    {"WINDOW", WindowMode, nullptr},
    {"WINDOWSIZE", Within<PositivePair<&C::windowWidth, &C::windowHeight>, kMaxDimension, &C::windowWidth, &C::windowHeight>,
     nullptr},
    {"RELWINDOWSIZE", PositivePair<&C::relWindowWidth, &C::relWindowHeight>, nullptr},
    {"SCALE", Within<Positive<&C::scale>, kMaxScale, &C::scale>, Restore<&C::scale>},
    {"SCALERATIO", RawPair<&C::scaleRatioX, &C::scaleRatioY>, Restore<&C::scaleRatioX, &C::scaleRatioY>},
    {"FPSCALE", Within<Positive<&C::fpScale>, kMaxScale, &C::fpScale>, Restore<&C::fpScale>},
    {"VMSCALE", Within<Positive<&C::vmScale>, kMaxScale, &C::vmScale>, Restore<&C::vmScale>},
    {"FONTSIZE", Raw<&C::fontSize>, nullptr},
    {"TDNOAUTO", Clear<&C::tdAuto>, Restore<&C::tdAuto>},
    {"TDPOS", RawPair<&C::tdPosX, &C::tdPosY, FieldRule::kCode>, nullptr},
    {"TDSIZE", RawPair<&C::tdColumns, &C::tdRows>, nullptr},
    {"TDBUFFER", LineCount<&C::tdBuffer>, nullptr},
    {"FSFONTSIZE", Raw<&C::fsFontSize>, nullptr},
    {"FSBUFFER", LineCount<&C::fsBuffer>, nullptr},
    {"SBFONTSIZE", Raw<&C::sbFontSize>, Restore<&C::sbFontSize>},
    {"SBNOAUTO", Clear<&C::sbAuto>, Restore<&C::sbAuto>},
    {"SBPOS", RawPair<&C::sbPosX, &C::sbPosY, FieldRule::kCode>, Restore<&C::sbPosX, &C::sbPosY>},
    {"SBSIZE", RawPair<&C::sbColumns, &C::sbRows>, nullptr},
    {"SCREENPOS", Within<RawPair<&C::screenPosX, &C::screenPosY, FieldRule::kCode>, kMaxDimension, &C::screenPosX, &C::screenPosY>,
     Restore<&C::screenPosX, &C::screenPosY>},
    {"SCREENPOSREL", RawPair<&C::screenPosRelX, &C::screenPosRelY, FieldRule::kCode>,
     Restore<&C::screenPosRelX, &C::screenPosRelY>},
    {"SCREENSIZE", Within<NonzeroPair<&C::screenSizeX, &C::screenSizeY>, kMaxScreenCells, &C::screenSizeX, &C::screenSizeY>,
     Restore<&C::screenSizeX, &C::screenSizeY>},
    {"FSDRAW", NonNegative<&C::fsDraw>, Restore<&C::fsDraw>},
    {"DATASET", PositiveName<&C::dataSet>, nullptr},
    {"TITLE", Title, Restore<&C::title>},
    {"TIMER", Positive<&C::timerPeriod>, Restore<&C::timerPeriod>},
    {"TIMERCOUNTMAX", Raw<&C::timerCountMax>, nullptr},
    {"OHANIMFREQ", Positive<&C::ohAnimFreq>, Restore<&C::ohAnimFreq>},
    {"FPANIMFREQ", Positive<&C::fpAnimFreq>, Restore<&C::fpAnimFreq>},
    {"VMANIMFREQ", Positive<&C::vmAnimFreq>, Restore<&C::vmAnimFreq>},
    {"FONT", Font, nullptr},
    {"FONTGCW", FontFlag<1>, nullptr},
    {"FONTFIXED", FontFlag<2>, nullptr},
    {"INPUTMODE", InputMode, nullptr},
    {"PDISP", AtLeastOne<&C::partyDisplayWanted>, nullptr},
};

}  // namespace

int CGameUI::ReadConfig(const char* path) {
  if (path) return ReadConfigFile(path);
  return ReadConfigFile(MainConfigPath(config_.dataSet).c_str());
}

int CGameUI::ReadConfigFile(const char* path) {
  ConfigReader reader(config_);
  reader.file = OpenConfigFile(path ? path : "");
  if (!reader.file) return 0;
  std::string line, key, value;
  bool inBlock = false;
  // The line being read, for the messages about it.
  std::string where;
  CReadingPlace place([&where] { return where; });
  for (;;) {
    const size_t start = reader.file->Position();
    if (!reader.file->ReadLine(&line, kLineMax)) {
      if (!reader.outer) return 1;
      reader.file = std::move(reader.outer);  // closes the included file
      continue;
    }
    SplitLine(line, &key, &value);
    where = reader.file->Where(start);
    if (inBlock) {
      if (key == "*/") inBlock = false;
      continue;
    }
    if (key.empty() || key[0] == '#') continue;
    if (key == "/*") {
      inBlock = true;
      continue;
    }
    const ConfigKey* found = nullptr;
    for (const ConfigKey& entry : kConfigKeys)
      if (!found && key == entry.key) found = &entry;
    if (!found) {
      NoteUnknownKeyword(where, key.c_str());
      continue;
    }
    reader.key = found->key;
    keyLines_[found->key] = where;
    if (!found->apply(reader, value.c_str())) return 0;
  }
}

void CGameUI::NoteConfigKey(const char* key, const std::string& why) const {
  const auto line = keyLines_.find(key);
  const std::string where = line != keyLines_.end() ? line->second
                            : configPath_         ? configPath_
                                                  : MainConfigPath(config_.dataSet);
  NoteUnreadLine(where, std::string(key) + " " + why);
}

void CGameUI::ResetConfig() {
  for (const ConfigKey& entry : kConfigKeys)
    if (entry.reset) entry.reset(config_);
}
