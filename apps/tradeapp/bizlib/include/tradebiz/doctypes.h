// Document types (DO_Type) and what they decide: the numbering block of a
// type (GetDocKindIndex, bizutil/doctypes.h) and back, the statuses a type
// may take and who may give them, the names shown for a type and a status,
// the stock direction of an internal document, the accounting category of
// an invoice, the regime defaults of a new header and the constants of the
// SQL texts.
//
// Domains: 0 sales (types 0 to 8), 1 purchases (10 to 18), 2 stock (20 to
// 27), 3 tickets (30), 4 internal documents (40 to 46). Statuses: 0 entered,
// 1 confirmed, 2 validated. Invoice origin (DO_Provenance): 1 returns, 2
// credit notes, 0 and 3 ordinary invoices.
#pragma once

#include "bizutil/doctypes.h"

namespace VodexSQL {
class CVXCOMMAND;
}
namespace CIAL {
class CFDOCENTETE;
}

// The DO_Type of a numbering block of a domain; 0 for domain 3 and others.
short GetDocTypeOfKindIndex(short domain, short block) noexcept;
// 1 when a document of the type and origin may take the status: the status
// is in use for its block and, for 1 and 2, the user may write the type's
// confirm or validate function. Stock types: always 1.
short IsDocStatutAllowed(short doType, short status, short origin) noexcept;
// The first status allowed of 0, 1, 2; -1 when none.
short GetDocDefaultStatut(short doType, short origin) noexcept;
// The user functions that confirm and validate a type (0 for the others).
unsigned short DocConfirmFunction(short doType) noexcept;
unsigned short DocValidateFunction(short doType) noexcept;
// The name of a status of a type (empty for archives and types without one).
char* GetDocStatutName(short doType, short status, char* out) noexcept;
// The name of a type (an invoice of another origin leaves out unchanged).
char* GetDocTypeName(short domain, short doType, short origin, char* out) noexcept;
// Item of list 18575 for the type.
char* GetDocTypeLabel(short purchase, short doType, char* out) noexcept;
// 1 returns, 2 credit notes, else the invoice origin when 1 or 2, else 0.
short GetInvoiceCategoryKind(short doType, short origin) noexcept;
// D_MvtStock of an internal document kind (types 40 to 45), -1 otherwise.
short GetInterneMvtStock(short doType) noexcept;
// +1 for movements 2 and 4, -1 for 1 and 3, 0 otherwise.
short GetMvtStockSign(short movement) noexcept;
// The 34 named constants of the document types ("DVT_DEVIS" "0" ...).
void AddDocTypeParameters(VodexSQL::CVXCOMMAND& command);
// DO_Regime and DO_Transaction of a new, converted or copied header from its
// DO_Type and DO_Provenance.
void SetDocEnteteIntrastatDefaults(CIAL::CFDOCENTETE& header);

// The constants' names and values, in their order.
struct DOCTYPECONSTANT {
    const char* name;
    short value;
};
extern const DOCTYPECONSTANT DocTypeConstants[34];
