// Records read by business key into a caller's image (the application layout
// of the file, at least its record size) on the open company's bases.
//
//  1. Readers: 0 and the record when one has exactly the key; 1 and an image
//     zeroed over the record size when none has it, or when the key is
//     empty (no engine call then; the readers of documents and archived
//     tickets always search). Engine errors raise.
//  2. Find functions of the accounting base: 1 when the key exists, else 0,
//     an engine error included; nothing raised. Without an output only the
//     key is tested.
//  3. The existence checks show their message when the key is missing.
#pragma once

#include <cstdint>

#include <windows.h>

#include "bizutil/records.h"

// Commercial base (CommercialDbHandle).
short ReadArticleByRef(void* buffer, const char* reference);
short ReadFamilleByCode(void* buffer, const char* code);
short ReadDepotByNo(void* buffer, long number);
short ReadDepotByIntitule(void* buffer, const char* name);
short ReadRepresentByNo(long number, void* buffer);
short ReadDocEnteteByPiece(void* buffer, short doType, const char* piece);
short ReadDocLigneByNo(void* buffer, long number);
short ReadAbonnementByNo(void* buffer, long number);
short ReadCaisseByNo(long number, void* buffer);
short ReadTicketArchiveByPiece(void* buffer, const char* piece);
short ReadRessourceProdByCode(void* buffer, const char* code);
// Category 0 to 29: ten sale, ten purchase, ten stock categories.
short ReadFamComptaByCategory(short category, short invoiceKind, const char* family, void* buffer);
// The range element of the number (resp. of the value, for the item and
// range type the caller has set in the buffer); the 48-byte buffer zeroed
// unless exactly that one was found.
void ReadArtGammeByNo(long number, void* buffer);
void ReadArtGammeByEnumere(const char* value, void* buffer);

// Accounting base (AccountingDbHandle).
short ReadComptetByNum(void* buffer, const char* number, short type);
short ReadLivraisonByNo(void* buffer, long number);
short FindCompteAByNum(short plan, const char* section, short type, void* output);
short FindComptetByNum(const char* number, void* output);
short FindModeleRByNo(long number, void* output);
short FindModeleRByIntitule(const char* name, void* output);

// 1 when it exists; else its message (2050; 2048 for a customer, 2049 for
// another type, table 2001; 4706, table 4899) and 0.
short CheckArticleExists(const char* reference);
short CheckComptetExists(const char* number, short type);
short CheckCompteGExists(const char* number, short type);
// AR_SuiviStock of the item; 0 for an empty reference; -1 after showing the
// failure of a missing item.
short GetArticleSuiviStock(const char* reference);
// A copy of the glossary text as a new one: its GL_No, or 0 (number 0 or
// none).
long DuplicateGlossaire(long number);

// The drop-down callback of a report criterion's account of a third party
// of a required type (-1: any), by the protocol of the record drop-downs.
short ComptetCriteriaComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short type);

// The first ',' replaced by '.'; its position, or -1 without one.
int DecimalCommaToPoint(char* text) noexcept;
