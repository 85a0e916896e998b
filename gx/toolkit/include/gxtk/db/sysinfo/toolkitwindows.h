// The database toolkit's windows bound to their ids from the program's
// start to its exit, and the language the interface runs in.
#pragma once

#include <windows.h>

// Binds the windows in order: the search windows (a failure there is
// shown and the others go on), then the export models, the format window
// and the access rights (ProtInit). 0, or GXERR_NOMEMORY after a failure of
// the later steps, with everything unbound (an id bound already fails).
short ToolkitWindowsRegister() noexcept;
// Unbinds them all; an id not bound is left alone.
void ToolkitWindowsUnregister() noexcept;

// The interface language from the first translation of the module's
// version information (the program's resource module in use); 0 when it
// has none. The language.
LANGID UiLanguageSetFromModule(HMODULE module) noexcept;
// The interface language (0 before UiLanguageSetFromModule) in *language;
// with a name buffer (256 bytes) also its name as the system gives it, and
// then the name's length. 0 without a buffer.
int GetUiLanguageName(LANGID* language, char* name) noexcept;
