// The user's preference block: loaded from the registry before the main
// window is made, changed by the preferences dialog, written back at the
// end of the run. The shell's preference functions fill and save it; every
// other reader only reads it.
#pragma once

#include <windows.h>

const short PREF_KIND_VALUES = 9; // numeric values per document kind
const short PREF_KIND_SLOTS = 32; // document kinds of the four domains
const size_t PREF_TEXT_SIZE = 256;

struct USERPREFS {
    short screenRequest;                // option of the screen-opening requests
    short windowArrangement;            // tile or cascade
    char cptaLoginName[PREF_TEXT_SIZE]; // user name of the accounting login
    char cialLoginName[PREF_TEXT_SIZE]; // user name of the commercial login
    short deleteConfirmation;           // 2: ask before a deletion
    short marginDisplay;                // margin shown in document entry
    short stockDisplay;                 // stock shown in document entry
    short listMode;                     // 0 or 1, the list screens' toggle
    short sixthOption;
    short largeButtons;            // large tool-bar buttons
    short mailingService;          // contact service of the mail fields, from 0
    char freeText[PREF_TEXT_SIZE]; // read by the reports
    short secondService;           // contact service from 1
    short assistedMode;
    short pollingInterval;                            // seconds between engine polls
    short keepCompanyOpen;                            // a companion program keeps the company open
    HGLOBAL prepPrinterSetup;                         // printer set-up of the preparation sheet
    short docKind[PREF_KIND_VALUES][PREF_KIND_SLOTS]; // value j of slot k
};

extern USERPREFS UserPrefs;

// The block zeroed, then the defaults of a first start (list mode 0,
// assisted mode 1, polling every 5 seconds); a printer set-up held is freed.
void ResetUserPrefs() noexcept;
