// Tax register lines of accounting entries: their chronological number
// within a calendar year, and the entry of a piece that carries the line.
#pragma once

// Sets the register line image's (F_REGTAXE, 264 bytes) period to that of
// entry `entryNo` and its number to the next of its type in the period's
// calendar year, 1 for the first. Silent on failure (the number found so
// far, at least 1).
void NextTaxRegisterNumber(short base, long entryNo, void* line);
// The position of the entry of entryNo's piece line group (its own first,
// then the entries of its piece on the same day) that carries a register
// line, that line read into `line`; 0 when none or on failure.
unsigned long FindEntryTaxRegister(long entryNo, void* line);
