// The data file strip tool: copies a scenario's text data files without
// their comment lines, comment blocks and empty lines, one file or every
// .dat file of a directory, with single line feeds for line ends.
#pragma once

// 1 / 0 (with a message).
int StripTextFile(const char* source, const char* destination);
// Every file of the source directory whose extension is exactly "dat", into
// the destination directory under its own name; *count the files stripped.
int StripTextFileDir(const char* sourceDirectory, const char* destinationDirectory, int* count);
