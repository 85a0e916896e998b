// Drop-downs bound to the records of one file: an attach function binds the
// drop-down (a pop of the toolkit) to a base, a file and an index; the
// screen's window procedure passes every request of that drop-down (its
// GXM_COMMAND: the pop's number in the low word of wp, the request record in
// lp) to the member's callback with the number of the entry control beside
// it, and returns the callback's answer.
//
//   POPN_ROWCHOSEN (1424)  the record of the chosen row is written into the
//                          entry control; 0 accepts.
//   POPN_ROWTEXT (1425)    the row's label is written into the request.
//   POPN_POSITION (1426)   the engine is put on the first (mode 5) or last
//                          (mode 6) record of the range the typed text
//                          selects; 0 when it stands there, 1 when there is
//                          none (the list does not open).
//
// Other codes go to PopDefCallback. Failures are shown through the member's
// message table and answered 1; a text that selects nothing answers 1
// silently. Members marked "open test" answer 0 and do nothing while the
// commercial database is closed.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/controls/pop.h"

// The record source handed to a drop-down.
using ComboListDesc = POPSOURCE;

// Roles of the representative drop-down; any other value lists every
// representative by name.
enum : int16_t { REPRESENT_SELLER = 0, REPRESENT_CASHIER = 1, REPRESENT_BUYER = 2 };

// Commercial base.
short AttachArticleCombo(HWND window, int16_t pop);    // by reference
short AttachArticleComboAlt(HWND window, int16_t pop); // by designation
short AttachArticleComboEx(HWND window, int16_t pop, short byDesign);
short ArticleComboProc(HWND window, WPARAM wp, void* request, int16_t edit);
short ArticleComboProcAlt(HWND window, WPARAM wp, void* request, int16_t edit);
short ArticleComboProcEx(HWND window, WPARAM wp, void* request, int16_t edit, short byDesign);

short AttachRepresentCombo(HWND window, int16_t pop, short role);
short RepresentComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short role,
                         short withFirstName);

short AttachArtFournissCombo(HWND window, int16_t pop);
short ArtFournissComboProc(HWND window, WPARAM wp, void* request, int16_t edit, const char* itemRef);

short AttachAbonnementCombo(HWND window, int16_t pop);
short AbonnementComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short modelsOnly);

short AttachModeleCombo(HWND window, int16_t pop);
short ModeleComboProc(HWND window, WPARAM wp, void* request, int16_t edit);

short AttachProtCialCombo(HWND window, int16_t pop);
short ProtCialComboProc(HWND window, WPARAM wp, void* request, int16_t edit);

short AttachRessourceCombo(HWND window, int16_t pop);
short RessourceComboProc(HWND window, WPARAM wp, void* request, int16_t edit);

short AttachFamilleCombo(HWND window, int16_t pop);
short FamilleComboProc(HWND window, WPARAM wp, void* request, int16_t edit);

short AttachDepotCombo(HWND window, int16_t pop);
short DepotComboProc(HWND window, WPARAM wp, void* request, int16_t edit);

// Accounting base: analytic sections of the documents' plan.
short AttachCompteAPlanCombo(HWND window, int16_t pop);        // by number
short AttachCompteAPlanComboByClass(HWND window, int16_t pop); // by classement
short AttachCompteAPlanComboEx(HWND window, int16_t pop, short byClass);
short CompteAPlanComboProc(HWND window, WPARAM wp, void* request, int16_t edit);

// Third parties of the report criteria (their callback is the criteria's).
short AttachComptetList(HWND window, int16_t pop);

// Accounting base, shortening searches: a typed text that selects nothing is
// shortened until a prefix does. The search functions leave the engine on
// the record and answer true when found (kind 5 first, 6 last).
short AttachCompteGCombo(HWND window, int16_t pop, short type); // type -1: every account
short CompteGComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short type);
bool CompteGComboSearch(short type, const char* text, short kind);

short AttachComptetCombo(HWND window, int16_t pop, short type);
short ComptetComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short type);
bool ComptetComboSearch(short type, const char* text, short kind);

short AttachCompteACombo(HWND window, int16_t pop);
short CompteAComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short plan); // plan -1: all
bool CompteAComboSearch(short plan, const char* text, short kind);

// Type -1: every journal; below 127 one type; from 127 the lower type in
// the low byte and the upper type in the high byte.
short AttachJournalCombo(HWND window, int16_t pop, short type);
short JournalComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short type);
bool JournalComboSearch(short type, const char* text, short kind);

short AttachEnumStatCombo(HWND window, int16_t pop);
short EnumStatComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short statistic);
bool EnumStatComboSearch(short statistic, const char* text, short kind);

short AttachTaxeCombo(HWND window, int16_t pop);
short TaxeComboProc(HWND window, WPARAM wp, void* request, int16_t edit);
bool TaxeComboSearch(const char* text, short kind);

short AttachPaysCombo(HWND window, int16_t pop);
short PaysComboProc(HWND window, WPARAM wp, void* request, int16_t edit);
bool PaysComboSearch(const char* text, short kind);

// The countries as a list of their own: nothing is written on a choice.
short AttachPaysList(HWND window, int16_t pop);
short PaysListProc(HWND window, void* request, int16_t pop);

// Values of a free field with an enumerated list, on either base
// (commercial: the commercial base's number).
short AttachEnumLibreCombo(HWND window, int16_t pop, short base);
short EnumLibreComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short file, short info);
bool EnumLibreComboSearch(short base, short file, short info, const char* text, short kind);
