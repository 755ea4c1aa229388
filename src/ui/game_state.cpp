// game.dat in the saves root: the name of the last named save, offered again
// by the next run's load prompts.
#include <cstring>
#include <string>

#include "framework/files/atomic_file.h"
#include "framework/files/data_file.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/saves/save_area.h"
#include "ui/game_ui.h"

namespace {
const std::string kGameStatePath = FormatGameStatePath();
}

int LoadGameState(CGameUI* ui) {
  if (!ui) return 1;
  CDataFile file;
  if (!file.Open(kGameStatePath.c_str())) return 1;
  while (const char* keyword = file.NextKeyword()) {
    if (strcmp(keyword, "LOADNAME:") == 0) {
      const char* text = file.ReadLine();
      if (text) {
        SkipSpaces(&text, 8);
        // A name that could not be a save (a path, the save area's own
        // folders) is not offered: the load prompt would act on it.
        if (CheckSaveName(text) && !UpdateAllocString(ui->LoadNameHolder(), text))
          TDPrintLine("ERROR (LoadGameState LOADNAME): Failed");
      }
    } else {
      file.NotePassedOver(keyword);
    }
    file.SkipLine();
  }
  file.Close();
  return 1;
}

int SaveGameState(const CGameUI* ui) {
  if (!ui) return 0;
  std::string text = "KESTRELVAN1987 DATA V1\n\n";
  if (const char* name = ui->LoadName()) {
    // The reader passes over up to eight blanks after the keyword: a name
    // that begins with a blank gets all eight, so it keeps its own.
    text += std::string("LOADNAME:") + std::string(name[0] == ' ' ? 8 : 1, ' ') + name + "\n";
  }
  if (VerifyCreateBaseDirs() && WriteFileAtomically(kGameStatePath.c_str(), text)) return 1;
  TDPrintLine("ERROR (SaveGameState): Could not open %s", kGameStatePath.c_str());
  return 0;
}
