// Business codes of table 23000 that the rules of items' sub-files and of
// price lists raise, beside the shared ones of rulesupport.h; the arguments
// of their texts follow each.
#pragma once

namespace CialRules {

enum : short {
    CIALMSG_NOREPRESENT = 2427,  // no such representative
    CIALMSG_REFINUSE = 2438,     // a reference of a packaging or a combination: it, AR_Ref holding it
    CIALMSG_BADRANGES = 2447,    // range elements that do not fit the item: AR_Ref
    CIALMSG_NOMODELE = 2462,     // no such document model
    CIALMSG_TARIFUSED = 2806,    // a price list still selected, banded or bound: TF_Intitule
    CIALMSG_BARCODEUSED = 2807,  // a bar code of another range price: it, AR_Ref of that price
    CIALMSG_NOFAMILLE = 2810,    // no such family: the code
    CIALMSG_NOTAXE = 2816,       // no such tax code: the code
    CIALMSG_BADGLOSSAIRE = 2818, // no glossary text of that domain
};

} // namespace CialRules
