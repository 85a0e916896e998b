// What the rules of documents, schedules, payments, enumerations and
// protection elements share: the domains, the types each admits, the
// business codes they raise (table 23000). The names carry a DOC prefix of
// their own, apart from the shared rule support.
#pragma once

namespace DocRules {

enum : short {
    DOCDOMAINE_VENTE = 0,
    DOCDOMAINE_ACHAT = 1,
    DOCDOMAINE_STOCK = 2,
    DOCDOMAINE_TICKET = 3,
    DOCDOMAINE_INTERNE = 4,
    DOCDOMAINE_HORSDOC = -1, // a due date that belongs to no header
};

enum : short {
    DOCTYPE_ARCHIVEVENTE = 8,
    DOCTYPE_ARCHIVEACHAT = 18,
    DOCTYPE_TRANSFERT = 23,
    DOCTYPE_ARCHIVESTOCK = 27,
    DOCTYPE_TICKET = 30,
    DOCTYPE_ARCHIVEINTERNE = 46,
};

enum : short {
    DOCMSG_DOCNOTEMPTY = 2475, // lines, due dates or allocations left: DO_Piece
    DOCMSG_NODOCENTETE = 2476, // no header of that type and number: DO_Piece
};

// The types of the documents of the five domains.
inline bool IsDocType(short t)
{
    return (t >= 0 && t <= 8) || (t >= 11 && t <= 18) || (t >= 20 && t <= 27) || t == DOCTYPE_TICKET ||
           (t >= 40 && t <= 46);
}

inline bool IsArchiveType(short t)
{
    return t == DOCTYPE_ARCHIVEVENTE || t == DOCTYPE_ARCHIVEACHAT || t == DOCTYPE_ARCHIVESTOCK ||
           t == DOCTYPE_ARCHIVEINTERNE;
}

} // namespace DocRules
