// The item picker (dialog 11584): the items by reference, designation or
// family, active ones only unless the check box asks for the dormant ones,
// or the supplier and customer references of the items; prices and stock
// shown for the calling document.
#pragma once

#include <cstdint>

#include <windows.h>

#pragma pack(push, 1)
struct ARTICLEPICK {             // 574 bytes, zeroed by the caller
    uint32_t item;               // chosen F_ARTICLE position (picker)
    uint32_t customerRow;        // chosen F_ARTCLIENT position (picker)
    uint32_t supplierRow;        // chosen F_ARTFOURNISS position (picker)
    char reference[20];          // typed reference
    char designation[70];        // typed designation
    char reserved1[40];          //
    unsigned char document[404]; // the first bytes of the calling document's header
    char reserved2[2];           //
    int16_t language;            // 0 designation, 1 and 2 the item's languages
    uint32_t caller;             // calling window (a window handle's 32 significant bits)
    int16_t callerControl;       // calling control
    int32_t supplierOffered;     // picker
    int32_t customerOffered;     // picker
    int16_t savedDormant;        // picker: the check box while a reference order is shown
    char reserved3[6];           //
    int16_t secondColumnSet;     // the document windows' second column set (tickets)
};
#pragma pack(pop)
static_assert(sizeof(ARTICLEPICK) == 574, "the item picker's block is 574 bytes");

// 1 after OK: the position of the list's file names the chosen record (all
// three 0 when no row was selected); 0 otherwise, the three positions 0.
int PickArticleRef(ARTICLEPICK* block);
