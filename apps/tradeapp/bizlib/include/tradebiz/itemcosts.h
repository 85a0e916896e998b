// The accounting codes of an item (general account, analytic section, three
// tax codes) for a domain, category and invoice kind, and the cost price of
// an item for a depot and a range.
#pragma once

// The CPT_ block of F_ARTCOMPTA and F_FAMCOMPTA (40 bytes).
struct COMPTACODES {
    char CPT_CompteG[14];
    char CPT_CompteA[14];
    char CPT_Taxe1[4];
    char CPT_Taxe2[4];
    char CPT_Taxe3[4];
};
static_assert(sizeof(COMPTACODES) == 40, "the accounting codes block is 40 bytes");

// 1 when one of the five codes is not empty.
short HasComptaCodes(const COMPTACODES* codes) noexcept;
// The item's own codes for the domain (0 sale, 1 purchase, 2 stock; 3 as
// 0), category 1 to 10 and invoice kind, even all empty, else its family's
// (zero when the family has none). 1 when a code is not empty, 0 when none
// is or the reference is empty, -1 after a failure that has been shown (a
// missing item: message 4429 of table 4400).
short GetArticleComptaCodes(const char* reference, short domain, short invoiceKind, short category,
                            COMPTACODES* out);
// The unit cost of the item for the range (range value 1 not 0) and depot
// (0: the principal depot): the range's purchase price, the weighted average
// cost of the stock, the last purchase prices, the main supplier's price,
// the item's purchase price, by that precedence. Engine failures raise.
double GetArticleCostPrice(const char* reference, long range1, long range2, long depot);
