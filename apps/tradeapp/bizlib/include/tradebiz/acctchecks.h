// Small services on the linked accounting base that the screens of
// accounts, journals, banks and the accounting transfer share: shortcuts and
// sections that exist, the nature of an account number, the fax and e-mail
// of a third party, the dates the accounting communication leaves open.
#pragma once

#include <windows.h>

#include "bizutil/accountrange.h"
#include "bizutil/ribkey.h"
#include "cpta/structs.h"
#include "gxtk/text/dates.h"

// 1 when a record of the file carries the shortcut, 0 otherwise or on an
// engine failure.
short CompteGShortcutExists(short base, const char* shortcut);
short CompteAShortcutExists(short base, const char* shortcut);
short CompteTShortcutExists(short base, const char* shortcut);
short PieceShortcutExists(short base, const char* shortcut);
short ModeleGShortcutExists(short base, const char* shortcut);
short LibelleShortcutExists(short base, const char* shortcut);
// 1 when an allocation of the general account matches (plan 0 any, section
// null or empty any); the record or zeros in out (40 bytes) when given.
// Engine failures raised.
short CompteGAExists(const char* account, short plan, const char* section, void* out);
// The nature 1 to 14 whose range holds the number (byte order), its range
// copied; 0 when none or on failure.
short FindCompteNature(short base, const char* number, CPTA::NatureCompteEntry* range);
// 1 when the number is empty or a detail section of the plan has it.
short CompteAExists(const char* section, short plan);
// 1 when a fax number was found for the third party (the user's fax
// recipient preference); out holds 22 bytes.
short GetTiersFaxNumber(const void* comptet, char* out);
// out holds 70 bytes.
short GetTiersEMail(const void* comptet, char* out);
// The key checks of the bank-details formats 1 to 4: 0 when the key is
// empty, the format unknown, or the key matches.
inline short CompareByType(const char* bank, const char* branch, const char* account, const char* key,
                           short format)
{
    return CheckRibKey(bank, branch, account, key, format);
}
// 1 when the date may still be changed under the communication settings.
short IsDateOpenForComm(PACKEDDATE date);
// The detail account, prefix of the new number, whose entries may move onto
// it: the first one found walking up from the number that has entries and
// that no journal uses; an empty out (14 bytes) when none.
void FindRenumberCandidate(const char* number, char* out);
// Offers to move the entries of the new account's parent onto it. The move
// itself belongs to the entries update of the accounting reference screens,
// which this program does not carry yet: nothing is asked then.
void RenumberAccounts(const char* number, short mode);
// Control 2355's text: string 2393 (flag 0) or 2394 (flag 1).
void SetAccountDialogNote(HWND window, short flag);
// The upper bound of a key range from a text of a field of `length`
// characters: 0xFF alone for an empty text (length 2 or more), 0xFF appended
// to a shorter one. The buffer holds length + 1 bytes.
void MakeUpperBoundKey(char* text, short length);
