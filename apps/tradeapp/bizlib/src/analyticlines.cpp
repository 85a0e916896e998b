// Two walks over the distribution: the first sums the percentage and
// fixed-amount lines so that the balancing line (or the plan's waiting
// section) takes what they leave of the entry.
#include "tradebiz/analyticlines.h"

#include <cstring>
#include <vector>

#include "cial/p_parametrecial.h"
#include "cpta/f_compteg.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptega.h"
#include "cpta/f_comptega_indexes.h"
#include "cpta/f_ecriturea.h"
#include "cpta/f_ecriturea_indexes.h"
#include "cpta/f_ecriturec.h"
#include "cpta/p_dossier.h"
#include "cpta/structs.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "gxtk/text/realnum.h"
#include "showfail.h"
#include "tradebiz/acctstats.h"
#include "tradebiz/amounts.h"
#include "tradestate/session.h"
#include "vodex/intf/vodexintf.h"

using namespace bizcpta;

namespace {

using E = CPTA::CFECRITUREC;
using EA = CPTA::CFECRITUREA;
using G = CPTA::CFCOMPTEG;
using GA = CPTA::CFCOMPTEGA;
using D = CPTA::CPDOSSIER;

enum : short { kPercentage = 0, kBalancing = 1, kFixedAmount = 2 };
// Plans 1 to 5 keep their unbalanced distributions out without a waiting
// section.
constexpr short kLastStrictPlan = 5;

struct SHARE {
    double amount, second;
};

struct DISTRIBUTION {
    std::vector<std::vector<unsigned char>> lines;
};

DISTRIBUTION ReadDistribution(short base, const char* account, short plan)
{
    DISTRIBUTION d;
    unsigned char image[GA::IMAGE_SIZE] = {};
    PutText(image, GA::Off::CG_Num, GA::Len::CG_Num, account);
    Put<short>(image, GA::Off::N_Analytique, plan);
    FailCbErr(VX_Acces(base, VXACC_EQGREATER, CPTA::CICG_ACGNUM::INDEX_NUMBER, image));
    while (!VX_GetFI(base, GA::FILE_NUMBER) && std::strcmp(Text(image, GA::Off::CG_Num), account) == 0 &&
           Get<short>(image, GA::Off::N_Analytique) == plan) {
        d.lines.emplace_back(image, image + GA::IMAGE_SIZE);
        FailCbErr(VX_Acces(base, VXACC_NEXT, CPTA::CICG_ACGNUM::INDEX_NUMBER, image));
    }
    return d;
}

class SPREAD {
public:
    SPREAD(const void* entry, short currency) : currency_(currency)
    {
        const unsigned char* dossier = Dossier();
        m_ = Get<double>(entry, E::Off::EC_Montant);
        date_ = Get<PACKEDDATE>(entry, E::Off::EC_Date);
        const short devise = Get<short>(entry, E::Off::N_Devise);
        amountDecimals_ = CurrencyDecimalsOf(Get<short>(dossier, D::Off::N_DeviseCompte));
        accountCurrency_ = Get<short>(dossier, D::Off::N_DeviseCompte);
        if (Get<short>(dossier, D::Off::D_Ventil) == 2 && devise != 0) {
            q_ = Get<double>(entry, E::Off::EC_Devise);
            secondDecimals_ = CurrencyDecimalsOf(devise);
        } else {
            q_ = Get<double>(entry, E::Off::EC_Quantite);
            secondDecimals_ = QuantityDecimals;
        }
    }
    double Amount() const { return m_; }
    double Second() const { return q_; }
    SHARE Of(const std::vector<unsigned char>& line) const
    {
        const double v = Get<double>(line.data(), GA::Off::CG_AVRepart);
        SHARE s = {0, 0};
        switch (Get<short>(line.data(), GA::Off::CG_ATRepart)) {
        case kPercentage:
            s.amount = RealRound(v * m_ / 100.0, amountDecimals_);
            s.second = RealCompare(q_, 0.0) ? RealRound(v * q_ / 100.0, secondDecimals_) : 0.0;
            break;
        case kFixedAmount:
            s.amount = currency_ == accountCurrency_
                           ? v
                           : ConvertAmountToParamDevise(v, currency_, date_, GetDeviseRate(currency_, date_));
            s.second = RealCompare(q_, 0.0) && RealCompare(m_, 0.0)
                           ? RealRound(s.amount * q_ / m_, secondDecimals_)
                           : 0.0;
            break;
        default:
            break;
        }
        return s;
    }

private:
    short currency_;
    double m_ = 0, q_ = 0;
    PACKEDDATE date_ = 0;
    short amountDecimals_ = 2, secondDecimals_ = 2, accountCurrency_ = 0;
};

void Notify(short base, short kind, short changed, uint32_t position)
{
    FailCbErr(VX_Notify(base, EA::FILE_NUMBER, kind, changed, VXSCOPE_ALL, static_cast<int32_t>(position)));
}

void InsertLine(short base, unsigned char* line)
{
    FailCbErr(VX_Acces(base, VXACC_INSERT, EA::FILE_NUMBER, line));
    uint32_t position = 0;
    FailCbErr(VX_GetRecordPos(base, EA::FILE_NUMBER, &position));
    Notify(base, VXNOTIFY_RECINSERT, 0, position);
}

void MakeLine(unsigned char* line, long entryNo, short plan, const char* section, const SHARE& share)
{
    std::memset(line, 0, EA::IMAGE_SIZE);
    Put<long>(line, EA::Off::EC_No, entryNo);
    Put<short>(line, EA::Off::N_Analytique, plan);
    short number = 1;
    // Its failure was shown already: it ends the spreading.
    if (GetNextEcritureALigne(entryNo, plan, &number) != 0) Fail(1, 0);
    Put<short>(line, EA::Off::EA_Ligne, number);
    PutText(line, EA::Off::CA_Num, EA::Len::CA_Num, section);
    Put<double>(line, EA::Off::EA_Montant, share.amount);
    Put<double>(line, EA::Off::EA_Quantite, share.second);
}

// The rest goes onto the entry's line of the waiting section when it has
// one, else onto a new line: true when a line was inserted.
bool AddToWaitingSection(short base, long entryNo, short plan, const char* section, const SHARE& rest)
{
    unsigned char line[EA::IMAGE_SIZE] = {};
    Put<long>(line, EA::Off::EC_No, entryNo);
    Put<short>(line, EA::Off::N_Analytique, plan);
    FailCbErr(VX_Acces(base, VXACC_EQGREATER, CPTA::CIEA_LIGNE::INDEX_NUMBER, line));
    while (!VX_GetFI(base, EA::FILE_NUMBER) && Get<long>(line, EA::Off::EC_No) == entryNo &&
           Get<short>(line, EA::Off::N_Analytique) == plan) {
        if (std::strcmp(Text(line, EA::Off::CA_Num), section) == 0) {
            Put<double>(line, EA::Off::EA_Montant, Get<double>(line, EA::Off::EA_Montant) + rest.amount);
            Put<double>(line, EA::Off::EA_Quantite, Get<double>(line, EA::Off::EA_Quantite) + rest.second);
            FailCbErr(VX_Acces(base, VXACC_REWRITE, EA::FILE_NUMBER, line));
            unsigned short changed = 0;
            FailCbErr(VX_GetIndMod(base, EA::FILE_NUMBER, &changed));
            uint32_t position = 0;
            FailCbErr(VX_GetRecordPos(base, EA::FILE_NUMBER, &position));
            Notify(base, VXNOTIFY_RECUPDATE, static_cast<short>(changed), position);
            return false;
        }
        FailCbErr(VX_Acces(base, VXACC_NEXT, CPTA::CIEA_LIGNE::INDEX_NUMBER, line));
    }
    MakeLine(line, entryNo, plan, section, rest);
    InsertLine(base, line);
    return true;
}

} // namespace

short WriteEntryAnalyticLines(short exportFlag, short currency, const void* entry, short, short plan)
{
    const unsigned char* dossier = Dossier();
    const unsigned char* cial = ParametreCial();
    using PC = CIAL::CPPARAMETRECIAL;
    if (plan == Get<short>(cial, PC::Off::P_ChpAnal) || plan == Get<short>(cial, PC::Off::P_ChpAnalDoc))
        return 0;
    if (Get<short>(dossier, D::Off::D_GestionIFRS) && Get<short>(cial, PC::Off::P_TransfertIFRS) &&
        plan == Get<short>(dossier, D::Off::N_AnalytiqueIFRS))
        return 0;
    // The export file's writer belongs to the parameterised export.
    if (exportFlag) return 0;
    short inserted = 0;
    try {
        const short base = AccountingBase();
        const char* account = Text(entry, E::Off::CG_Num);
        unsigned char general[G::IMAGE_SIZE] = {};
        PutText(general, G::Off::CG_Num, G::Len::CG_Num, account);
        const short found = VX_Acces(base, VXACC_EQUAL, CPTA::CICG_NUM::INDEX_NUMBER, general);
        FailCbErr(found);
        if (found != 0 || Get<short>(general, G::Off::CG_Analytique) == 0) return 0;

        const SPREAD spread(entry, currency);
        const DISTRIBUTION d = ReadDistribution(base, account, plan);
        SHARE sum = {0, 0};
        bool balancing = false;
        for (const auto& line : d.lines) {
            if (Get<short>(line.data(), GA::Off::CG_ATRepart) == kBalancing) {
                balancing = true;
                continue;
            }
            const SHARE s = spread.Of(line);
            sum.amount += s.amount;
            sum.second += s.second;
        }
        const SHARE rest = {spread.Amount() - sum.amount, spread.Second() - sum.second};
        const auto* plans = reinterpret_cast<const CPTA::AnalytiqueEntry*>(Analytique());
        char waiting[sizeof plans->CA_Num + 1] = {};
        if (plan >= 1 && plan <= 11) std::memcpy(waiting, plans[plan - 1].CA_Num, sizeof plans->CA_Num);
        if (!balancing && plan <= kLastStrictPlan && RealCompare(rest.amount, 0.0) != 0 && !*waiting)
            return 0;

        const long entryNo = Get<long>(entry, E::Off::EC_No);
        bool firstBalancing = true;
        for (const auto& line : d.lines) {
            SHARE s = {0, 0};
            if (Get<short>(line.data(), GA::Off::CG_ATRepart) == kBalancing) {
                if (firstBalancing) s = rest;
                firstBalancing = false;
            } else {
                s = spread.Of(line);
            }
            if (RealCompare(s.amount, 0.0) == 0) continue;
            unsigned char analytic[EA::IMAGE_SIZE];
            MakeLine(analytic, entryNo, plan, Text(line.data(), GA::Off::CA_Num), s);
            InsertLine(base, analytic);
            inserted = 1;
        }
        if (!balancing && *waiting && RealCompare(rest.amount, 0.0) != 0) {
            if (AddToWaitingSection(base, entryNo, plan, waiting, rest)) inserted = 1;
        }
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_CPTA);
    }
    return inserted;
}
