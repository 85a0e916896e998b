// The two databases of the open company: the program-wide database objects
// and the engine base numbers that every engine call on them passes.
//
//  1. CommercialDbHandle is set when the commercial parameters are loaded and
//     is kept after the file closes: whether the file is open is asked of
//     CommercialDatabase().IsOpen(), never of the number.
//  2. AccountingDbHandle is set once the accounting database is open and
//     linked; it too outlives the closing.
//  3. The objects live for the whole run; they are opened and closed, never
//     replaced, so a reference taken from them stays valid.
#pragma once

class CCIALDATABASEAPPL;
class CCPTADATABASEAPPL;

extern short CommercialDbHandle;
extern short AccountingDbHandle;

CCIALDATABASEAPPL& CommercialDatabase();
CCPTADATABASEAPPL& AccountingDatabase();
