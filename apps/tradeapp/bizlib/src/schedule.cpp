// A document's schedule from payment terms. The caller clears the schedule
// first when it replaces it: nothing here removes or changes an entry.
#include <cstring>

#include "cial/f_docentete.h"
#include "cial/f_docregl.h"
#include "cial/f_docregl_indexes.h"
#include "cpta/f_emodeler.h"
#include "cpta/f_emodeler_indexes.h"
#include "cpta/f_reglementt.h"
#include "cpta/f_reglementt_indexes.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "gxtk/text/realnum.h"
#include "tradebiz/amounts.h"
#include "tradebiz/duedates.h"
#include "vodex/intf/vodexintf.h"

using namespace bizcpta;

namespace {

using H = CIAL::CFDOCENTETE;
using R = CIAL::CFDOCREGL;

// Where the terms come from: the accounting file, its index, the offset of
// the condition in its image and the key that must stay equal.
struct TERMSOURCE {
    short file, index;
    unsigned short size;
    size_t condition;
    bool byModel;
};

const TERMSOURCE kTiersTerms = {CPTA::CFREGLEMENTT::FILE_NUMBER, CPTA::CIRT_NBJOUR::INDEX_NUMBER,
                                CPTA::CFREGLEMENTT::IMAGE_SIZE, CPTA::CFREGLEMENTT::Off::N_Reglement, false};
const TERMSOURCE kModelTerms = {CPTA::CFEMODELER::FILE_NUMBER, CPTA::CIER_NBJOUR::INDEX_NUMBER,
                                CPTA::CFEMODELER::IMAGE_SIZE, CPTA::CFEMODELER::Off::N_Reglement, true};

void DocumentKey(unsigned char* entry, const void* header)
{
    Put<short>(entry, R::Off::DO_Domaine, Get<short>(header, H::Off::DO_Domaine));
    Put<short>(entry, R::Off::DO_Type, Get<short>(header, H::Off::DO_Type));
    PutText(entry, R::Off::DO_Piece, R::Len::DO_Piece, Text(header, H::Off::DO_Piece));
}

bool SameDocument(const unsigned char* entry, const void* header)
{
    return Get<short>(entry, R::Off::DO_Domaine) == Get<short>(header, H::Off::DO_Domaine) &&
           Get<short>(entry, R::Off::DO_Type) == Get<short>(header, H::Off::DO_Type) &&
           std::strcmp(Text(entry, R::Off::DO_Piece), Text(header, H::Off::DO_Piece)) == 0;
}

bool HasBalanceEntry(short base, const void* header)
{
    unsigned char entry[R::IMAGE_SIZE] = {};
    DocumentKey(entry, header);
    FailCbErr(VX_Acces(base, VXACC_EQGREATER, CIAL::CIDR_LIGNE::INDEX_NUMBER, entry));
    while (!VX_GetFI(base, R::FILE_NUMBER) && SameDocument(entry, header)) {
        if (Get<short>(entry, R::Off::DR_Equil)) return true;
        FailCbErr(VX_Acces(base, VXACC_NEXT, CIAL::CIDR_LIGNE::INDEX_NUMBER, entry));
    }
    return false;
}

void Insert(short base, unsigned char* entry)
{
    FailCbErr(VX_Acces(base, VXACC_INSERT, R::FILE_NUMBER, entry));
}

void CreateFrom(const void* header, const TERMSOURCE& source)
{
    const short cial = CommercialBase(), cpta = AccountingBase();
    bool balance = HasBalanceEntry(cial, header);
    const PACKEDDATE date = Get<PACKEDDATE>(header, H::Off::DO_Date);
    const short provenance = Get<short>(header, H::Off::DO_Provenance);
    const short devise = Get<short>(header, H::Off::DO_Devise);

    unsigned char terms[CPTA::CFREGLEMENTT::IMAGE_SIZE > CPTA::CFEMODELER::IMAGE_SIZE
                            ? CPTA::CFREGLEMENTT::IMAGE_SIZE
                            : CPTA::CFEMODELER::IMAGE_SIZE] = {};
    const long model = Get<long>(header, H::Off::MR_No);
    const char* tiers = Text(header, H::Off::DO_Tiers);
    if (source.byModel)
        Put<long>(terms, CPTA::CFEMODELER::Off::MR_No, model);
    else
        PutText(terms, CPTA::CFREGLEMENTT::Off::CT_Num, CPTA::CFREGLEMENTT::Len::CT_Num, tiers);
    auto belongs = [&] {
        if (VX_GetFI(cpta, source.file)) return false;
        return source.byModel ? Get<long>(terms, CPTA::CFEMODELER::Off::MR_No) == model
                              : std::strcmp(Text(terms, CPTA::CFREGLEMENTT::Off::CT_Num), tiers) == 0;
    };
    FailCbErr(VX_Acces(cpta, VXACC_EQGREATER, source.index, terms));
    for (; belongs(); FailCbErr(VX_Acces(cpta, VXACC_NEXT, source.index, terms))) {
        REGLEMENTCOND c;
        std::memcpy(&c, terms + source.condition, sizeof c);
        unsigned char entry[R::IMAGE_SIZE] = {};
        DocumentKey(entry, header);
        Put<short>(entry, R::Off::DR_TypeRegl, 1);
        Put<short>(entry, R::Off::N_Reglement, c.N_Reglement);
        switch (c.RT_TRepart) {
        case 0:
            if (RealCompare(c.RT_VRepart, 0.0) == 0) continue;
            Put<double>(entry, R::Off::DR_Pourcent, c.RT_VRepart);
            break;
        case 2: {
            double amount = ConvertFromParamDevise(c.RT_VRepart);
            double inCurrency =
                devise ? ConvertAmountDevise(amount, devise, date, Get<double>(header, H::Off::DO_Cours))
                       : 0.0;
            // A document made from a return or a credit note pays back.
            if (provenance == 1 || provenance == 2) {
                amount = -amount;
                inCurrency = -inCurrency;
            }
            Put<double>(entry, R::Off::DR_Montant, amount);
            Put<double>(entry, R::Off::DR_MontantDev, inCurrency);
            break;
        }
        case 1:
            if (balance) continue;
            Put<short>(entry, R::Off::DR_Equil, 1);
            balance = true;
            break;
        default:
            break;
        }
        Put<PACKEDDATE>(entry, R::Off::DR_Date, ComputeEcheanceDate(date, c));
        Insert(cial, entry);
    }
    if (balance) return;
    unsigned char entry[R::IMAGE_SIZE] = {};
    DocumentKey(entry, header);
    Put<short>(entry, R::Off::DR_TypeRegl, 1);
    Put<short>(entry, R::Off::N_Reglement, 1);
    Put<short>(entry, R::Off::DR_Equil, 1);
    Put<PACKEDDATE>(entry, R::Off::DR_Date, date);
    Insert(cial, entry);
}

} // namespace

void CreateDocReglFromTiers(const void* header)
{
    const short domain = Get<short>(header, H::Off::DO_Domaine);
    if (domain == 2 || domain == 4) return;
    CreateFrom(header, kTiersTerms);
}

void CreateDocReglFromModele(const void* header)
{
    if (Get<short>(header, H::Off::DO_Domaine) == 2 || Get<long>(header, H::Off::MR_No) <= 0) return;
    CreateFrom(header, kModelTerms);
}
