// An item's ranges and packagings made from their enumerations: one range
// row per value, one enumerated reference per combination of values, one
// packaging row per packaging value.
#pragma once

// Creates the rows of ranges `range1` and `range2` (0: one range only), the
// enumerated references carrying the purchase prices. Raises the first
// failure; the rows made before it stay.
void CreateArticleGammes(const char* reference, short range1, short range2, double purchase,
                         double newPurchase);
// One zero-filled enumerated reference of the item with these numbers and
// prices, through the item store. Raises its failure.
void InsertEnumRefFor(const char* reference, long range1No, long range2No, double purchase,
                      double newPurchase);
// Creates the packaging rows of packaging `packaging` under the packaging
// file's lock; shows its failure itself (table 4400). 0 or the failure's code.
short CreateArticleConditions(const char* reference, short packaging);
// 1 and the composite's reference in `composite` (21 bytes) when a
// bill-of-materials line has the item as component and its composite is of
// type 2 or 3, or of type 4 when `exceptType4` is 0; else 0.
int FindCompositeUsingItem(const char* reference, int exceptType4, char* composite);

// The enumerated references that kept the item's former purchase price
// follow its new one: mode 0 the purchase price (AR_PrixAch, AE_PrixAch),
// any other mode the new-tariff purchase price (AR_PrixAchNouv,
// AE_PrixAchNouv). A reference with a price of its own keeps it. Raises the
// first failure.
void FollowEnumRefPurchasePrice(const void* article, double former, short mode);
