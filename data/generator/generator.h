// The demo data set's binary files made from their readable sources:
//   palette.txt + tiles/*.txt  ->  <id>.til and VM<id>.til (the view map's small frames)
//   maps/legend.txt + maps/<name>.txt  ->  <name>.map
//   sounds.txt  ->  <id>.wav
#pragma once

#include <string>
#include <vector>

namespace demo {

// Writes every file into outputDir (which must exist) and lists their names
// in the order written. 1 / 0 with the reason in *error.
int GenerateDemoData(const std::string& sourceDir, const std::string& outputDir, std::vector<std::string>* written,
                     std::string* error);

}  // namespace demo
