// Lettering codes of accounts and piece numbers of accounting entries, the
// same as the accounting program gives: the greatest code used so far, by an
// index walk or (a company in a SQL server) by a SQL text, and its successor.
#pragma once

#include "gxtk/text/dates.h"

// A to Z, AA to ZZ, AAA to ZZZ, then A again (a to zzz without upper).
void NextLetteringCode(char* code, short upper);
// Into out (4 bytes): the greatest lettering code of the general account in
// exercise 0 to 4 among the entries lettered (lettered set) or partly
// lettered. 0 or the failure's code; an empty account is a failure.
short LastLetteringCode(const char* account, char* out, short exercise, short lettered);
short LastLetteringCodeByIndex(const char* account, char* out, short exercise, short lettered);
// kind 1 general account, 0 third party.
short LastLetteringCodeSql(const char* account, char* out, short exercise, short lettered, short kind);
// Kind 1: an account or piece number of up to 13 characters; 2 and 3: a
// number of a third party (up to 17, small letters kept). The buffer holds
// 19 bytes. The code.
char* NextCodeValue(char* code, short kind);
// The next piece number of journal `journal` for an entry dated `date` by
// the journal's numbering kind (0 the month's last number as it is, 1 the
// journal's greatest over the fiscal year + 1, 2 every journal's but the
// opening entries' + 1, 3 the month's last + 1) into out (15 bytes): 0, or
// -1 after a failure that was shown.
short NextEntryPieceNumber(short exercise, const char* journal, PACKEDDATE date, short kind, char* out,
                           void* unused);
// The greatest piece (CompareCodes) so far in out (15 bytes), raised to the
// greatest of the journal's months (or every other journal's) from start's
// month to end's. Engine failures raised.
void LastPieceOfJournal(const char* journal, PACKEDDATE start, PACKEDDATE end, char* out);
void LastPieceOtherJournals(const char* journal, PACKEDDATE start, PACKEDDATE end, char* out);
void LastPieceOfJournalSql(const char* journal, PACKEDDATE start, PACKEDDATE end, char* out);
void LastPieceOtherJournalsSql(const char* journal, PACKEDDATE start, PACKEDDATE end, char* out);
