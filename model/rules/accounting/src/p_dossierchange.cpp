// The company parameters compared with the stored record before a rewrite:
// what the data already in the base forbids to change.
#include <cstring>
#include <string>

#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_cyclecons_indexes.h"
#include "cpta/f_cycleobs_indexes.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_ecriturer_indexes.h"
#include "cpta/f_efinancier_indexes.h"
#include "cpta/f_etableau_indexes.h"
#include "cpta/f_financier_indexes.h"
#include "cpta/f_jmouv_indexes.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/f_journauxa_indexes.h"
#include "cpta/f_piece_indexes.h"
#include "cpta/f_regroupobs_indexes.h"
#include "cpta/p_analytique.h"
#include "cptarule.h"
#include "cptarules/p_deviseappl.h"
#include "cptarules/p_dossierappl.h"

using namespace CPTA;
using namespace cptarule;

namespace {

// The files whose content depends on the company parameters, locked in
// this order before anything is read.
const short kLockedFiles[] = {1, 3, 6, 7, 9, 10, 20, 24, 38, 39, 49, 50, 51, 52, 53, 57, 59, 60};

enum : short {
    FILE_COMPTEG = 1,
    FILE_COMPTEGBUDGET = 3,
    FILE_COMPTEA = 6,
    FILE_COMPTEABUDGET = 7,
    FILE_COMPTER = 9,
    FILE_ECRITUREC = 39,
    FILE_ECRITURER = 49,
};

unsigned long Count(VodexObjet::CVXDATABASE& db, short file)
{
    return db.GetFile(file).GetNbElem();
}

PACKEDDATE Day1(PACKEDDATE date)
{
    return static_cast<PACKEDDATE>((date & ~0x1F) | 1);
}

bool Changed(const char* now, const char* before)
{
    return !Empty(now) && !SameText(now, before);
}

// Walks a file in the order of an index; stop answers true to end the walk
// with a refusal.
template <class R, class Stop>
void Walk(VodexObjet::CVXDATABASE& db, const VodexObjet::CVXINDEX& index, Stop&& stop)
{
    R record(&db);
    record.First(index);
    while (!index.GetFI()) {
        if (stop(record)) return Refuse();
        record.Next(index);
    }
}

template <class R, class Test>
void WalkFirstIndex(VodexObjet::CVXDATABASE& db, short file, short code, Test&& test)
{
    const VodexObjet::CVXINDEX& index = db.GetFile(file).GetIndex(0);
    R record(&db);
    record.First(index);
    while (!index.GetFI()) {
        if (test(record)) Message(code);
        record.Next(index);
    }
}

} // namespace

void CPDOSSIERAPPL::BeforeWrite()
{
    for (short file : kLockedFiles) LockFiles(*this, {file});
    if (!Exist()) return;

    VodexObjet::CVXDATABASE& db = GetDatabase();
    const CPDOSSIERAPPL& old = dynamic_cast<const CPDOSSIERAPPL&>(GetOldValue());

    // Structure lengths and options.
    const unsigned long accounts = Count(db, FILE_COMPTEG);
    if (GetD_LgCg() != old.GetD_LgCg() && (accounts != 0 || Count(db, FILE_COMPTER) != 0)) Message(27709);
    if (GetD_Edi() != old.GetD_Edi() && accounts != 0) Message(27706);
    if (GetD_LgAn() != old.GetD_LgAn()) {
        const CPANALYTIQUE& plans = VracOf<CPANALYTIQUE>(db);
        bool levels = false;
        for (short p = 0; p < 11 && !levels; ++p) {
            for (short l = 0; l < 6 && !levels; ++l) levels = plans.GetA_Lg(p, l) != 0;
        }
        if (levels || Count(db, FILE_COMPTEA) != 0) Message(27710);
    }
    if (GetD_Budget() != old.GetD_Budget() &&
        (Count(db, FILE_COMPTEGBUDGET) != 0 || Count(db, FILE_COMPTEABUDGET) != 0))
        ::FailCoherFieldErr(kCoher, FIELD_BASE | 0x1A, nullptr);

    // Journals and accounts that the parameters name, tested when changed.
    const CIJO_NUM& journals = IndexOf<CIJO_NUM>(db);
    const CIJA_NUM& analyticJournals = IndexOf<CIJA_NUM>(db);
    const CIPI_NO& models = IndexOf<CIPI_NO>(db);
    CFJOURNAUX journal(&db);
    CFJOURNAUXA analyticJournal(&db);
    auto readJournal = [&](const char* code) {
        if (!journals.Exist(code)) Message(27703, code);
        journals.ReadEqual(journal, code);
    };
    auto readAnalyticJournal = [&](const char* code) {
        if (!analyticJournals.Exist(code)) Message(27877, code);
        analyticJournals.ReadEqual(analyticJournal, code);
    };
    if (Changed(GetJO_NumAN(), old.GetJO_NumAN())) {
        readJournal(GetJO_NumAN());
        if (journal.GetJO_Type() != 3) Message(28934, GetJO_NumAN());
        if (journal.GetJO_IFRS() != 0) Message(28935, GetJO_NumAN());
    }
    if (Changed(GetJA_NumAN(), old.GetJA_NumAN())) {
        readAnalyticJournal(GetJA_NumAN());
        if (analyticJournal.GetJA_IFRS() != 0) Message(28936, GetJA_NumAN());
    }
    if (Changed(GetJO_NumANIFRS(), old.GetJO_NumANIFRS())) {
        readJournal(GetJO_NumANIFRS());
        if (journal.GetJO_Type() != 3) Message(28937, GetJO_NumANIFRS());
        if (GetD_SaisieIFRS() == 0 && journal.GetJO_IFRS() == 0) Message(28938, GetJO_NumANIFRS());
    }
    if (Changed(GetJA_NumANIFRS(), old.GetJA_NumANIFRS())) {
        readAnalyticJournal(GetJA_NumANIFRS());
        if (GetD_SaisieIFRS() == 0 && analyticJournal.GetJA_IFRS() == 0) Message(28939, GetJA_NumANIFRS());
    }
    const CICG_TYPE& detail = IndexOf<CICG_TYPE>(db);
    const char* named[][2] = {
        {GetCG_NumANOuv(), old.GetCG_NumANOuv()},
        {GetCG_NumANBenef(), old.GetCG_NumANBenef()},
        {GetCG_NumANPerte(), old.GetCG_NumANPerte()},
        {GetCG_NumImportDebit(), old.GetCG_NumImportDebit()},
        {GetCG_NumImportCredit(), old.GetCG_NumImportCredit()},
        {GetCG_NumRappro(), old.GetCG_NumRappro()},
    };
    for (auto& account : named) {
        if (Changed(account[0], account[1]) && !detail.Exist(0, account[0])) Message(27701, account[0]);
    }
    if (Changed(GetJO_NumRapproEscCl(), old.GetJO_NumRapproEscCl()) &&
        !journals.Exist(GetJO_NumRapproEscCl()))
        Message(27703, GetJO_NumRapproEscCl());
    if (GetPI_NoRapproEscCl() != 0 && GetPI_NoRapproEscCl() != old.GetPI_NoRapproEscCl() &&
        !models.Exist(GetPI_NoRapproEscCl()))
        Message(27704, GetPI_NoRapproEscCl());
    if (Changed(GetJO_NumRapproEscFr(), old.GetJO_NumRapproEscFr()) &&
        !journals.Exist(GetJO_NumRapproEscFr()))
        Message(27703, GetJO_NumRapproEscFr());
    if (GetPI_NoRapproEscFr() != 0 && GetPI_NoRapproEscFr() != old.GetPI_NoRapproEscFr() &&
        !models.Exist(GetPI_NoRapproEscFr()))
        Message(27704, GetPI_NoRapproEscFr());

    // Discount journals and their models agree on every write.
    CFPIECE model(&db);
    auto sameType = [&](const char* code, long number) {
        if (Empty(code) || number == 0) return;
        journals.ReadEqual(journal, code);
        models.ReadEqual(model, number);
        if (journal.GetJO_Type() != model.GetJO_Type())
            Message(27711, journal.GetJO_Num(), model.GetPI_Intitule());
    };
    sameType(GetJO_NumRapproEscCl(), GetPI_NoRapproEscCl());
    sameType(GetJO_NumRapproEscFr(), GetPI_NoRapproEscFr());

    // IFRS management switched off: no IFRS data may remain.
    if (GetD_GestionIFRS() == 0 && old.GetD_GestionIFRS() != 0) {
        WalkFirstIndex<CFCOMPTET>(db, 10, 28940, [](CFCOMPTET& r) { return !Empty(r.GetCA_NumIFRS()); });
        WalkFirstIndex<CFJOURNAUX>(db, 20, 28941, [](CFJOURNAUX& r) { return r.GetJO_IFRS() != 0; });
        WalkFirstIndex<CFJOURNAUXA>(db, 57, 28942, [](CFJOURNAUXA& r) { return r.GetJA_IFRS() != 0; });
        WalkFirstIndex<CFECRITUREC>(db, 39, 28943, [](CFECRITUREC& r) { return r.GetEC_Norme() == 2; });
        WalkFirstIndex<CFEFINANCIER>(db, 60, 28944, [](CFEFINANCIER& r) { return r.GetEF_Norme() == 2; });
        WalkFirstIndex<CFECRITURER>(db, 49, 28945, [](CFECRITURER& r) { return r.GetER_Norme() == 2; });
    }

    // IFRS entry switched off while IFRS management stays on: the journals
    // that are not IFRS ones may hold no IFRS entry.
    if (GetD_GestionIFRS() != 0 && GetD_SaisieIFRS() != old.GetD_SaisieIFRS() && GetD_SaisieIFRS() == 0) {
        const CIEC_JOUR& byJournal = IndexOf<CIEC_JOUR>(db);
        const CIFI_JONUM& statements = IndexOf<CIFI_JONUM>(db);
        const CIEF_FINO& statementLines = IndexOf<CIEF_FINO>(db);
        const VodexObjet::CVXINDEX& journalOrder = db.GetFile(20).GetIndex(0);
        CFJOURNAUX j(&db);
        for (j.First(journalOrder); !journalOrder.GetFI(); j.Next(journalOrder)) {
            if (j.GetJO_IFRS() != 0) continue;
            CFECRITUREC entry(&db);
            byJournal.ReadEqGreater(entry, j.GetJO_Num(), 0, 0, 0, 0);
            for (; !byJournal.GetFI() && SameText(entry.GetJO_Num(), j.GetJO_Num()); entry.Next(byJournal)) {
                if (entry.GetEC_Norme() == 2) Message(28946);
            }
            CFFINANCIER statement(&db);
            statements.ReadEqGreater(statement, j.GetJO_Num());
            for (; !statements.GetFI() && SameText(statement.GetJO_Num(), j.GetJO_Num());
                 statement.Next(statements)) {
                CFEFINANCIER line(&db);
                statementLines.ReadEqGreater(line, statement.GetFI_No(), 0);
                for (; !statementLines.GetFI() && line.GetFI_No() == statement.GetFI_No();
                     line.Next(statementLines)) {
                    if (line.GetEF_Norme() == 2) Message(28947);
                }
            }
            if (SameText(j.GetJO_Num(), GetJO_NumANIFRS())) Message(28948);
        }
        const CIER_JANUM& byAnalyticJournal = IndexOf<CIER_JANUM>(db);
        const VodexObjet::CVXINDEX& analyticOrder = db.GetFile(57).GetIndex(0);
        CFJOURNAUXA ja(&db);
        for (ja.First(analyticOrder); !analyticOrder.GetFI(); ja.Next(analyticOrder)) {
            if (ja.GetJA_IFRS() != 0) continue;
            CFECRITURER entry(&db);
            byAnalyticJournal.ReadEqGreater(entry, ja.GetJA_Num(), 0, "");
            for (; !byAnalyticJournal.GetFI() && SameText(entry.GetJA_Num(), ja.GetJA_Num());
                 entry.Next(byAnalyticJournal)) {
                if (entry.GetER_Norme() == 2) Message(28949);
            }
            if (SameText(ja.GetJA_Num(), GetJA_NumANIFRS())) Message(28950);
        }
    }

    // Fiscal years.
    bool yearsChanged = false;
    for (short i = 0; i < YEARS; ++i)
        yearsChanged =
            yearsChanged || GetD_DebutExo(i) != old.GetD_DebutExo(i) || GetD_FinExo(i) != old.GetD_FinExo(i);
    const short n0 = old.GetNbExercices();
    const short n1 = GetNbExercices();
    const short L0 = old.GetLastExercice();
    const short L1 = GetLastExercice();
    // The year removed from the stored table when one is: the oldest when
    // the start moved, else the latest.
    const short removed = GetD_DebutExo(0) == old.GetD_DebutExo(0) ? static_cast<short>(n0 - 1) : 0;
    if (yearsChanged) {
        RefuseIf(n0 - n1 > 1 || n1 - n0 > 1);
        const short shift = GetD_DebutExo(0) != old.GetD_DebutExo(0) ? 1 : 0;
        if (n0 == n1 && n0 != 1) {
            for (short i = 1; i < YEARS; ++i)
                RefuseIf(GetD_DebutExo(i) != 0 && GetD_DebutExo(i) != old.GetD_DebutExo(i));
            for (short i = 0; i <= n0 - 2; ++i)
                RefuseIf(GetD_FinExo(i) != 0 && GetD_FinExo(i) != old.GetD_FinExo(i));
        } else if (n1 == n0 - 1) {
            for (short i = 0; i < n1; ++i) {
                const short s = static_cast<short>(i + shift);
                RefuseIf(GetD_DebutExo(i) != old.GetD_DebutExo(s) || GetD_FinExo(i) != old.GetD_FinExo(s));
            }
        } else if (n1 == n0 + 1) {
            for (short i = 0; i < n0; ++i) {
                const short s = static_cast<short>(i + shift);
                RefuseIf(GetD_DebutExo(s) != old.GetD_DebutExo(i) || GetD_FinExo(s) != old.GetD_FinExo(i));
            }
        }
    }

    // General entries outside the new years, probed per journal and month.
    if (yearsChanged && Count(db, FILE_ECRITUREC) != 0) {
        const CIJM_DATE& months = IndexOf<CIJM_DATE>(db);
        const CIEC_JOUR& entries = IndexOf<CIEC_JOUR>(db);
        CFJMOUV month(&db);
        CFECRITUREC entry(&db);
        bool fault = false;
        // The entry read belongs to journal j and month m.
        auto belongs = [&](const std::string& j, PACKEDDATE m) {
            return !entries.GetFI() && SameText(entry.GetJO_Num(), j.c_str()) && entry.GetJM_Date() == m;
        };
        // The first entry after (j, m, type, l) lies past the new end E.
        auto pastEnd = [&](const std::string& j, PACKEDDATE m, short type, short l, PACKEDDATE E) {
            entries.ReadGreater(entry, j.c_str(), m, type, l, 0);
            return belongs(j, m) && (m != E || entry.GetEC_Jour() > l);
        };
        // The last entry before (j, m, type, l) lies before the new start S.
        auto beforeStart = [&](const std::string& j, PACKEDDATE m, short type, short l, PACKEDDATE S) {
            entries.ReadLesser(entry, j.c_str(), m, type, l, 0);
            return belongs(j, m) && (m != S || entry.GetEC_Jour() < l);
        };
        const PACKEDDATE newEnd = GetD_FinExo(L1);
        if (newEnd < old.GetD_FinExo(L0)) {
            const PACKEDDATE E = Day1(newEnd);
            months.ReadEqLesser(month, Day1(old.GetD_FinExo(L0)), "\xff");
            for (; !fault && !months.GetFI() && month.GetJM_Date() >= E; month.Previous(months)) {
                const PACKEDDATE M = month.GetJM_Date();
                const short l = M == E ? static_cast<short>(DateDay(newEnd)) : 0;
                const std::string j = month.GetJO_Num();
                fault = pastEnd(j, M, 1, l, E) || pastEnd(j, M, 0, l, E);
            }
        }
        if (!fault && old.GetD_DebutExo(0) < GetD_DebutExo(0)) {
            const PACKEDDATE S = Day1(GetD_DebutExo(0));
            months.ReadEqGreater(month, Day1(old.GetD_DebutExo(0)), "");
            for (; !fault && !months.GetFI() && month.GetJM_Date() <= S; month.Next(months)) {
                const PACKEDDATE M = month.GetJM_Date();
                const short l = M == S ? static_cast<short>(DateDay(GetD_DebutExo(0))) : 32;
                const std::string j = month.GetJO_Num();
                fault = beforeStart(j, M, 1, l, S) || beforeStart(j, M, 0, l, S);
            }
        }
        RefuseIf(fault);
    }

    // Analytic entries outside the new years.
    if (yearsChanged && Count(db, FILE_ECRITURER) != 0) {
        const CIER_DATE& byDate = IndexOf<CIER_DATE>(db);
        CFECRITURER entry(&db);
        if (n0 == n1) {
            if (GetD_DebutExo(0) > old.GetD_DebutExo(0)) {
                byDate.ReadEqLesser(entry, GetD_DebutExo(0), 0, "", "");
                RefuseIf(!byDate.GetFI() && entry.GetER_Date() < GetD_DebutExo(0));
            }
            const PACKEDDATE end = GetD_FinExo(static_cast<short>(n1 - 1));
            if (end < old.GetD_FinExo(static_cast<short>(n0 - 1))) {
                byDate.ReadEqGreater(entry, end, 32767, "", "");
                RefuseIf(!byDate.GetFI() && entry.GetER_Date() > end);
            }
        } else if (n1 == n0 - 1) {
            byDate.ReadEqGreater(entry, old.GetD_DebutExo(removed), 0, "", "");
            RefuseIf(!byDate.GetFI() && entry.GetER_Date() <= old.GetD_FinExo(removed));
        }
    }

    // Revision data of a removed year.
    if (yearsChanged && n1 == n0 - 1) {
        const short m = static_cast<short>(n0 - removed);
        if (Count(db, 50) != 0)
            Walk<CFCYCLEOBS>(db, IndexOf<CICO_CYNUM>(db),
                             [&](CFCYCLEOBS& r) { return r.GetCO_Exercice() == m; });
        if (Count(db, 51) != 0)
            Walk<CFREGROUPOBS>(db, IndexOf<CIRO_RGNUM>(db),
                               [&](CFREGROUPOBS& r) { return r.GetRO_Exercice() == m; });
        if (Count(db, 52) != 0)
            Walk<CFCYCLECONS>(db, IndexOf<CICC_CONUM>(db),
                              [&](CFCYCLECONS& r) { return r.GetCC_Exercice() == m - 1; });
        if (Count(db, 53) != 0)
            Walk<CFETABLEAU>(db, IndexOf<CIET_LIGNE>(db),
                             [&](CFETABLEAU& r) { return r.GetET_Exercice() == m - 1; });
    }

    // The account-keeping currency and the default plan, on their new values.
    if (GetN_DeviseCompte() != old.GetN_DeviseCompte()) {
        const CPDEVISE& currencies = VracOf<CPDEVISE>(db);
        const short n = GetN_DeviseCompte();
        RefuseIf(Empty(currencies.GetD_Intitule(static_cast<short>(n - 1))));
        RefuseIf(CPDEVISEAPPL::CheckDeviseQuotation(currencies, n) != 1);
    }
    if (GetN_Analytique() != old.GetN_Analytique()) {
        const CPANALYTIQUE& plans = VracOf<CPANALYTIQUE>(db);
        RefuseIf(Empty(plans.GetA_Intitule(static_cast<short>(GetN_Analytique() - 1))));
    }
}
