// Document and payment numbering. A document number (DO_Piece) holds at most
// 9 characters, a payment number (RG_Piece) at most 13. The next number of
// each document kind and numbering series lives in the organisation records
// (P_ORGAVEN, P_ORGAACH, P_ORGASTO, P_INTERNE), that of payments in
// P_COLREGLEMENT; proposals read the shell's cached copies, stores lock,
// read, change, write and announce the stored record.
//
// Calling order of a new document: GetNextDocPiece proposes; the caller
// increments while ExistsDocPiece reports the number used; once the header
// is written, NextDocPieceNumber stores the successor of the number used.
//
// Domains: 0 sales, 1 purchases, 2 stock (one series), 3 tickets (no
// numbering record), 4 internal documents.
#pragma once

#include "tradebiz/sqlqueries.h"

// Document and payment number lengths (their fields hold one more byte).
constexpr int DOC_PIECE_LENGTH = 9;
constexpr int PAYMENT_PIECE_LENGTH = 13;

// The successor in place: the last character that is neither '9' nor 'Z'
// takes the next code, '9' and 'Z' roll to '0' and carry left; a carry out
// of the first character puts a '1' in front, except at 8 characters, where
// the number rolls over (99999999 -> 00000000). Empty gives "1". 0, or 1
// when the successor would not fit DOC_PIECE_LENGTH characters (the text is
// then left as it was).
short IncrementPieceNumber(char* number);
// The same, rolling over at 13 characters, never beyond PAYMENT_PIECE_LENGTH.
short IncrementPaymentNumber(char* number);

// The proposal for a new document (DOC_PIECE_LENGTH + 1 bytes): the next
// number of the kind and series, or, when that one is used, the successor
// of the greatest number used in its numbering scope. 1, or 0 after a
// failure that has been shown.
short GetNextDocPiece(char* out, short domain, short doType, short series, short origin);
// The successor of the number (resp. the number itself) stored as the next
// number of the kind and series; a failure (a refused lock) is dropped.
void NextDocPieceNumber(const char* number, short domain, short doType, short series, short origin);
void SetDocPieceCounter(const char* number, short domain, short doType, short series, short origin);
// 1 when the cached next number of the kind and series is not empty (stock:
// always 1; tickets and unknown domains: 0).
short HasDocPieceCounter(short domain, short doType, short series, short origin);
// 1 when a document of the type (or the lines of its domain, by type) uses
// the number; under a shared lock of the header and line files. A failure is
// shown and raised again.
short ExistsDocPiece(const char* number, short domain, short doType);

// Payments. payer: 0 customer, 1 supplier. An empty number (14 bytes) gets
// the next free number, and with store its successor becomes the next
// number; manual numbering leaves it alone. 1, or 0 after a shown failure.
short GetCounterDefaultNumber(char* number, short payer, short store);
short SetPaymentCounter(const char* number, short payer);

enum : unsigned short {
    kSqlDocPieceLines = 18798,
    kSqlDocPieceInvoices = 18801,
    kSqlDocPieceArchives = 18802,
    kSqlDocPieceOthers = 18803,
};

// The SQL text that gives (field "DOPiece" of its one row) the greatest
// number used in the scope of the type when `proposal` is used; no row, or
// an empty DOPiece, when it is free.
SQLQUERYSPEC DocPieceQuery(short domain, short doType, short series, short origin, const char* proposal);
