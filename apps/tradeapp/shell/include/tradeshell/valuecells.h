// The text of a field the application keeps, drawn in a cell of the
// database toolkit's lists (SREQ_DRAWVALUE).
#pragma once

#include <cstdint>

#include "gxtk/db/search/search.h"

// The cell's text (256 bytes) for the value of that field; empty for a
// field the application does not draw. Never fails.
void ValueCellText(bool accounting, int16_t file, int16_t listId, uint16_t fieldId, const void* value,
                   char* text) noexcept;
void HostDrawValue(const SEARCHVALUEDRAWREQUEST& request) noexcept;
