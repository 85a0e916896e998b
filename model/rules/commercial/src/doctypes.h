// What the document files share: the domains, the types each admits and the
// business codes their rules raise (table 23000).
#pragma once

#include <cstring>

#include "vodex/intf/objdatabase.h"

namespace DocRules {

enum : short {
    DOMAINE_VENTE = 0,
    DOMAINE_ACHAT = 1,
    DOMAINE_STOCK = 2,
    DOMAINE_TICKET = 3,
    DOMAINE_INTERNE = 4,
    DOMAINE_HORSDOC = -1, // a due date that belongs to no header
};

enum : short {
    TYPE_ARCHIVEVENTE = 8,
    TYPE_ACHATREFUSE = 10, // no purchase document of this type
    TYPE_ARCHIVEACHAT = 18,
    TYPE_TRANSFERT = 23,
    TYPE_ARCHIVESTOCK = 27,
    TYPE_TICKET = 30,
    TYPE_ARCHIVEINTERNE = 46,
};

enum : short {
    CIALMSG_DOCNOTEMPTY = 2475, // lines, due dates or allocations left: DO_Piece
    CIALMSG_NODOCENTETE = 2476, // no header of that type and number: DO_Piece
    CIALMSG_NOLIVRAISON = 2426, // no such delivery address of the third party: DO_Tiers
    CIALMSG_NOREPRESENT = 2427, // no representative of the role asked
    CIALMSG_NOCAISSE = 2433,    // no such cash desk
    CIALMSG_GAMME = 2447,       // range entries that do not fit the item: AR_Ref
    CIALMSG_NOGLOSSAIRE = 2818, // no line text of domain 2
};

// The types of the documents of the five domains.
inline bool IsDocType(short t)
{
    return (t >= 0 && t <= 8) || (t >= 11 && t <= 18) || (t >= 20 && t <= 27) || t == TYPE_TICKET ||
           (t >= 40 && t <= 46);
}

inline bool IsArchiveType(short t)
{
    return t == TYPE_ARCHIVEVENTE || t == TYPE_ARCHIVEACHAT || t == TYPE_ARCHIVESTOCK ||
           t == TYPE_ARCHIVEINTERNE;
}

template <class INDEX> INDEX& IndexOf(VodexObjet::CVXDATABASE& db)
{
    return dynamic_cast<INDEX&>(db.GetIndex(INDEX::INDEX_NUMBER));
}

inline bool Same(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

} // namespace DocRules
