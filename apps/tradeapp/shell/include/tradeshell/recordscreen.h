// The screen of a record opened from the database toolkit's lists
// (SREQ_OPENRECORD), and the search window opened for the active screen
// (command 156).
#pragma once

#include <cstdint>

#include "gxtk/db/search/search.h"

// What shows a record: a window and template on a record position, or
// nothing (window 0).
struct RECORDSCREEN {
    int16_t window;
    int16_t templateId;
    uint32_t pos; // of the record itself, or of the owner it is shown in
};

// The screen for the request; the owner of a sub-file row is read by its
// key. Engine failures raise.
RECORDSCREEN RecordScreenFor(const SEARCHOPENREQUEST& request);
// Opens it when this program has that screen; screens not built yet open
// nothing.
void HostOpenRecord(const SEARCHOPENREQUEST& request);

// The card number the search window takes as context for the window
// number of the active screen (0: none).
int16_t SearchContextOf(int16_t activeWindow) noexcept;
void SearchFromActiveScreen() noexcept;
