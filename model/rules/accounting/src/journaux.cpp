// Journals, reporting accounts and countries.
#include <string>

#include "cpta/f_banque.h"
#include "cpta/f_compteg.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_ebanque_indexes.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_efinancier_indexes.h"
#include "cpta/f_efinancierec.h"
#include "cpta/f_financier_indexes.h"
#include "cpta/f_jmouv_indexes.h"
#include "cpta/f_modelea_indexes.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_compterappl.h"
#include "cptarules/f_journauxappl.h"
#include "cptarules/f_paysappl.h"
#include "cptarules/p_dossierappl.h"
#include "cptarules/p_lettrageappl.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    JOURNAL_TRESORERIE = 2,
    NORME_IFRS = 2,
    LETTRAGE_ENTRIES = 5,
};

enum : short {
    CPTAMSG_NOCOMPTEG = 27701,        // no detail general account: the number
    CPTAMSG_COMPTERUSED = 27802,      // a reporting account in use: its number
    CPTAMSG_JOURNALMOUV = 27803,      // a journal with periods
    CPTAMSG_JOURNALCOMPTE = 27804,    // the account of a treasury journal with periods
    CPTAMSG_JOURNALBANQUE = 27805,    // the journal of a bank account
    CPTAMSG_JOURNALMODELEA = 27806,   // the journal of a recurring model
    CPTAMSG_JOURNALLETTRAGE = 27807,  // a journal of the matching adjustments
    CPTAMSG_JOURNALAN = 27808,        // the carry-forward journal
    CPTAMSG_JOURNALESCOMPTE = 28907,  // a discount journal of reconciliation
    CPTAMSG_JOURNALAUTRE = 28933,     // the other-difference journal of a financial link
    CPTAMSG_JOURNALANIFRS = 28955,    // the IFRS carry-forward journal
    CPTAMSG_IFRSECRITURE = 28956,     // an entry of another standard
    CPTAMSG_IFRSFINANCIER = 28957,    // a financial entry line of another standard
    CPTAMSG_IFRSAN = 28958,           // IFRS on the carry-forward journal
    CPTAMSG_NONIFRSMOUV = 28959,      // IFRS off with periods
    CPTAMSG_NONIFRSFINANCIER = 28960, // IFRS off with financial entries
    CPTAMSG_NONIFRSAN = 28961,        // IFRS off on the IFRS carry-forward journal
    CPTAMSG_IFRSNOTMANAGED = 28968,   // an IFRS journal while the company manages none
};

bool HasPeriod(VodexObjet::CVXDATABASE& db, const char* journal)
{
    CFJMOUV period(&db);
    return ReadAtOrAfter<CIJM_JONUM>(period, journal, 0) && SameText(period.GetJO_Num(), journal);
}

bool HasFinancial(VodexObjet::CVXDATABASE& db, const char* journal)
{
    CFFINANCIER header(&db);
    return ReadAtOrAfter<CIFI_JONUM>(header, journal) && SameText(header.GetJO_Num(), journal);
}

void CheckTreasuryAccount(CCPTADATABASEAPPL& db, const char* account)
{
    if (!db.ReadCompteGNearest(account, 0)) Message(CPTAMSG_NOCOMPTEG, account);
}

void CheckIfrsManaged(CFJOURNAUXAPPL& journal)
{
    auto& dossier = VracOf<CPDOSSIERAPPL>(journal.GetDatabase());
    if (dossier.GetD_GestionIFRS() == 0 && journal.GetJO_IFRS() != 0)
        Message(CPTAMSG_IFRSNOTMANAGED, journal.GetJO_Num());
}

// Turning IFRS on: every entry and financial entry line of the journal is
// of that standard already, and it is not the ordinary carry-forward.
void CheckIfrsOn(CFJOURNAUXAPPL& journal)
{
    VodexObjet::CVXDATABASE& db = journal.GetDatabase();
    const char* code = journal.GetJO_Num();
    CFECRITUREC entry(&db);
    const auto& entries = IndexOf<CIEC_JOUR>(db);
    entries.ReadEqGreater(entry, code, 0, 0, 0, 0);
    for (; !entries.GetFI() && SameText(entry.GetJO_Num(), code); entry.Next(entries))
        if (entry.GetEC_Norme() != NORME_IFRS) Message(CPTAMSG_IFRSECRITURE, code);

    CFFINANCIER header(&db);
    const auto& headers = IndexOf<CIFI_JONUM>(db);
    const auto& lines = IndexOf<CIEF_FINO>(db);
    headers.ReadEqGreater(header, code);
    for (; !headers.GetFI() && SameText(header.GetJO_Num(), code); header.Next(headers)) {
        CFEFINANCIER line(&db);
        lines.ReadEqGreater(line, header.GetFI_No(), 0);
        for (; !lines.GetFI() && line.GetFI_No() == header.GetFI_No(); line.Next(lines))
            if (line.GetEF_Norme() != NORME_IFRS) Message(CPTAMSG_IFRSFINANCIER, code);
    }
    if (SameText(VracOf<CPDOSSIERAPPL>(db).GetJO_NumAN(), code)) Message(CPTAMSG_IFRSAN, code);
}

void CheckIfrsOff(CFJOURNAUXAPPL& journal)
{
    VodexObjet::CVXDATABASE& db = journal.GetDatabase();
    auto& dossier = VracOf<CPDOSSIERAPPL>(db);
    if (dossier.GetD_SaisieIFRS() != 0) return;
    const char* code = journal.GetJO_Num();
    if (HasPeriod(db, code)) Message(CPTAMSG_NONIFRSMOUV, code);
    if (HasFinancial(db, code)) Message(CPTAMSG_NONIFRSFINANCIER, code);
    if (SameText(dossier.GetJO_NumANIFRS(), code)) Message(CPTAMSG_NONIFRSAN, code);
}

} // namespace

void CFJOURNAUXAPPL::ValidFields()
{
    if (Empty(GetJO_Num()) || Empty(GetJO_Intitule())) FailCoherErr(kLength, nullptr);
    const short type = GetJO_Type();
    const bool account = !Empty(GetCG_Num());
    RefuseIf((type == 0 || type == 1) && account);
    RefuseIf(type == JOURNAL_TRESORERIE && (!account || GetJO_NotCalcTot() != 0));
    RefuseIf(type != JOURNAL_TRESORERIE && (GetJO_Contrepartie() != 0 || GetJO_Rappro() != 0));
}

void CFJOURNAUXAPPL::BeforeWrite()
{
    LockFiles(*this, {CFCOMPTEG::FILE_NUMBER, CFJMOUV::FILE_NUMBER});
    if (!Empty(GetCG_Num())) CheckTreasuryAccount(GetRecordCptaDatabase(*this), GetCG_Num());
    CheckIfrsManaged(*this);
}

void CFJOURNAUXAPPL::BeforeUpdate()
{
    LockFiles(*this, {CFCOMPTEG::FILE_NUMBER, CFJMOUV::FILE_NUMBER, CFECRITUREC::FILE_NUMBER,
                      CFFINANCIER::FILE_NUMBER, CFEFINANCIER::FILE_NUMBER});
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    const auto& old = dynamic_cast<const CFJOURNAUX&>(GetOldValue());
    if (!Empty(GetCG_Num())) {
        CheckTreasuryAccount(db, GetCG_Num());
        if (!SameText(GetCG_Num(), old.GetCG_Num()) && GetJO_Type() == JOURNAL_TRESORERIE &&
            HasPeriod(db, GetJO_Num()))
            Message(CPTAMSG_JOURNALCOMPTE);
    }
    CheckIfrsManaged(*this);
    if (GetJO_IFRS() != old.GetJO_IFRS()) {
        if (GetJO_IFRS() != 0)
            CheckIfrsOn(*this);
        else
            CheckIfrsOff(*this);
    }
}

void CFJOURNAUXAPPL::BeforeDelete()
{
    LockFiles(*this, {CFBANQUE::FILE_NUMBER, CFEBANQUE::FILE_NUMBER, CFMODELEA::FILE_NUMBER,
                      CFJMOUV::FILE_NUMBER, CFEFINANCIEREC::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    VodexObjet::CVXDATABASE& db = GetDatabase();
    const char* code = GetJO_Num();

    const auto& lettrage = VracOf<CPLETTRAGEAPPL>(db);
    for (short i = 0; i < LETTRAGE_ENTRIES; ++i) {
        if (SameText(lettrage.GetJO_Num(i), code) || SameText(lettrage.GetJO_NumChange(i), code) ||
            SameText(lettrage.GetJO_NumConv(i), code))
            Message(CPTAMSG_JOURNALLETTRAGE, code);
    }
    const auto& dossier = VracOf<CPDOSSIERAPPL>(db);
    if (SameText(dossier.GetJO_NumAN(), code)) Message(CPTAMSG_JOURNALAN, code);
    if (SameText(dossier.GetJO_NumRapproEscCl(), code) || SameText(dossier.GetJO_NumRapproEscFr(), code))
        Message(CPTAMSG_JOURNALESCOMPTE, code);
    if (SameText(dossier.GetJO_NumANIFRS(), code)) Message(CPTAMSG_JOURNALANIFRS, code);

    CFEBANQUE account(&db);
    if (ReadAtOrAfter<CIEB_JONUM>(account, code, "", "", "", 0) && SameText(account.GetJO_Num(), code))
        Message(CPTAMSG_JOURNALBANQUE, code);

    if (HasPeriod(db, code)) Message(CPTAMSG_JOURNALMOUV, code);

    CFMODELEA model(&db);
    if (ReadAtOrAfter<CIMA_JONUM>(model, code, "") && SameText(model.GetJO_Num(), code))
        Message(CPTAMSG_JOURNALMODELEA, code);

    VodexObjet::CVXINDEX& links = db.GetFile(CFEFINANCIEREC::FILE_NUMBER).GetIndex(0);
    CFEFINANCIEREC link(&db);
    for (link.First(links); !links.GetFI(); link.Next(links))
        if (SameText(link.GetJO_NumAutre(), code)) Message(CPTAMSG_JOURNALAUTRE, code);
}

void CFJOURNAUXAPPL::SetJO_Num(const char* value)
{
    MaxLength(value, 6, Id::JO_Num);
    CFJOURNAUX::SetJO_Num(value);
}

void CFJOURNAUXAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFJOURNAUX::SetCG_Num(value);
}

void CFJOURNAUXAPPL::SetJO_Type(short value)
{
    Range(value, 0, 4, Id::JO_Type);
    CFJOURNAUX::SetJO_Type(value);
}

void CFJOURNAUXAPPL::SetJO_NumPiece(short value)
{
    Range(value, 0, 3, Id::JO_NumPiece);
    CFJOURNAUX::SetJO_NumPiece(value);
}

void CFJOURNAUXAPPL::SetJO_Contrepartie(short value)
{
    Range(value, 0, 1, Id::JO_Contrepartie);
    CFJOURNAUX::SetJO_Contrepartie(value);
}

void CFJOURNAUXAPPL::SetJO_SaisAnal(short value)
{
    Range(value, 0, 1, Id::JO_SaisAnal);
    CFJOURNAUX::SetJO_SaisAnal(value);
}

void CFJOURNAUXAPPL::SetJO_NotCalcTot(short value)
{
    Range(value, 0, 1, Id::JO_NotCalcTot);
    CFJOURNAUX::SetJO_NotCalcTot(value);
}

void CFJOURNAUXAPPL::SetJO_Rappro(short value)
{
    Range(value, 0, 2, Id::JO_Rappro);
    CFJOURNAUX::SetJO_Rappro(value);
}

void CFJOURNAUXAPPL::SetJO_Sommeil(short value)
{
    Range(value, 0, 1, Id::JO_Sommeil);
    CFJOURNAUX::SetJO_Sommeil(value);
}

void CFJOURNAUXAPPL::SetJO_IFRS(short value)
{
    Range(value, 0, 1, Id::JO_IFRS);
    CFJOURNAUX::SetJO_IFRS(value);
}

void CFCOMPTERAPPL::ValidFields()
{
    if (Empty(GetCR_Num()) || Empty(GetCR_Intitule())) FailCoherErr(kLength, nullptr);
}

void CFCOMPTERAPPL::BeforeWrite()
{
    const short code = GetRecordCptaDatabase(*this).CheckCompteRNumber(GetCR_Num(), GetCR_Type());
    if (code != 0) Message(code);
}

void CFCOMPTERAPPL::BeforeDelete()
{
    LockFiles(*this, {CFCOMPTEG::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    if (GetCR_Type() != 0) return;
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFCOMPTEG account(&db);
    const auto& byReporting = IndexOf<CICG_CRNUM>(db);
    // A code part sorts a longer value before its prefix, so the empty
    // number would come after every account of this reporting account.
    const std::string lowest(CFCOMPTEG::Len::CG_Num - 1, '\x01');
    byReporting.ReadEqGreater(account, GetCR_Num(), lowest.c_str());
    if (!byReporting.GetFI() && SameText(account.GetCR_Num(), GetCR_Num()))
        Message(CPTAMSG_COMPTERUSED, GetCR_Num());
}

void CFCOMPTERAPPL::SetCR_Num(const char* value)
{
    Alnum(value, Id::CR_Num);
    CFCOMPTER::SetCR_Num(value);
}

void CFCOMPTERAPPL::SetCR_Type(short value)
{
    Range(value, 0, 1, Id::CR_Type);
    CFCOMPTER::SetCR_Type(value);
}

void CFCOMPTERAPPL::SetCR_Saut(short value)
{
    Range(value, 0, 99, Id::CR_Saut);
    CFCOMPTER::SetCR_Saut(value);
}

void CFPAYSAPPL::SetPA_CodeISO2(const char* value)
{
    MaxLength(value, 2, Id::PA_CodeISO2);
    CFPAYS::SetPA_CodeISO2(value);
}
