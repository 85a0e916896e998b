// Relative path texts by which a base stores the paths of files under its own
// folder: ".\" followed by the sub-folders and the file name.
#pragma once

#include "vodex/files/vxfile.h"

// Exported by vodexlocal.dll for the engine interface; not forwarded (C++ names).
namespace VodexFiles {

// Gives ".\sub\name" when path lies under the folder of basePath, else the
// long full form of path. out holds VXFILE_MAXPATH bytes. Returns a code.
VXFILE_API short MakeRelPath(const char* basePath, const char* path, char* out);

// Gives the folder of basePath followed by the text after ".\" for a text
// starting with '.' and longer than one character; any other text unchanged.
VXFILE_API short ResolveRelPath(const char* basePath, const char* text, char* out);

} // namespace VodexFiles
