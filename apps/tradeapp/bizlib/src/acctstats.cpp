#include "tradebiz/acctstats.h"

#include <cstring>
#include <string>
#include <vector>

#include "cial/p_dossiercial.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_ecriturea.h"
#include "cpta/f_ecriturea_indexes.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_journaux.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/p_dossier.h"
#include "cptarules/cptadatabase.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/db/criteria/crittest.h"
#include "gxtk/db/criteria/textrange.h"
#include "showfail.h"
#include "sqlrun.h"
#include "tradebiz/amounts.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"
#include "vodex/intf/sql.h"
#include "vodex/intf/sqlimpl.h"
#include "vodex/intf/vodexintf.h"

using namespace CPTA;

namespace {

constexpr short MSG_NATURE_MISMATCH = 2391;
constexpr unsigned short LIST_TIERS_TYPES = 2354;
constexpr short IFRS_NORME = 2;

template <class T> T At(const void* image, size_t at)
{
    T v;
    std::memcpy(&v, static_cast<const char*>(image) + at, sizeof v);
    return v;
}

template <class T> void Put(void* image, size_t at, T v)
{
    std::memcpy(static_cast<char*>(image) + at, &v, sizeof v);
}

PACKEDDATE ExerciseDate(size_t field, short exercise)
{
    return At<PACKEDDATE>(CptaDossierTable, field + exercise * sizeof(PACKEDDATE));
}

PACKEDDATE CurrentStart()
{
    return ExerciseDate(CPDOSSIER::Off::D_DebutExo, CptaCurrentExercise);
}

PACKEDDATE CurrentEnd()
{
    return ExerciseDate(CPDOSSIER::Off::D_FinExo, CptaCurrentExercise);
}

PACKEDDATE MonthOf(PACKEDDATE d)
{
    return static_cast<PACKEDDATE>((d & ~0x1F) | 1);
}

// The entry's date: its month's date with the entry's day.
PACKEDDATE EntryDate(const void* entry)
{
    const PACKEDDATE month = At<PACKEDDATE>(entry, CFECRITUREC::Off::JM_Date);
    return static_cast<PACKEDDATE>((month & ~0x1F) | (At<short>(entry, CFECRITUREC::Off::EC_Jour) & 0x1F));
}

short Cpta()
{
    return AccountingDbHandle;
}

short Access(short mode, short index, void* image)
{
    const short status = VX_Acces(Cpta(), mode, index, image);
    FailCbErr(status);
    return status;
}

void PutText(void* image, size_t at, size_t width, const char* text)
{
    char* p = static_cast<char*>(image) + at;
    std::memset(p, 0, width);
    std::strncpy(p, text, width - 1);
}

// The entry key of an account at a date.
void EntryKey(void* image, const char* account, PACKEDDATE date)
{
    using E = CFECRITUREC;
    std::memset(image, 0, E::IMAGE_SIZE);
    PutText(image, E::Off::CT_Num, E::Len::CT_Num, account);
    Put<PACKEDDATE>(image, E::Off::JM_Date, MonthOf(date));
    Put<short>(image, E::Off::EC_Jour, short(date & 0x1F));
}

short JournalType(const char* journal)
{
    std::vector<unsigned char> image(CFJOURNAUX::IMAGE_SIZE, 0);
    PutText(image.data(), CFJOURNAUX::Off::JO_Num, CFJOURNAUX::Len::JO_Num, journal);
    if (Access(VXACC_EQGREATER, CIJO_NUM::INDEX_NUMBER, image.data()) != 0) return -1;
    return At<short>(image.data(), CFJOURNAUX::Off::JO_Type);
}

SQLPARAMSPEC In(const char* name, short type, const std::string& text, long number)
{
    return {name, type, VodexCore::VXSQLDIR_INPUT, 0, text, number};
}

template <class READ> void RunRow(const SQLQUERYSPEC& spec, READ&& read)
{
    TradeBiz::RunSqlRow(AccountingDatabase(), spec, read);
}

// An amount of the accounting currency as shown.
double ShownCptaAmount(double amount)
{
    const short p = AccountingCurrency();
    const short e = EquivalenceCurrency();
    if (EquivDisplayFlag && e != p) return ConvertAmountToParamDevise(amount, e, 0, GetDeviseRate(e, 0));
    if (AccountCurrency() != p) return ConvertAmountDeviseDated(amount, p, 0, GetDeviseRate(p, 0));
    return amount;
}

} // namespace

short IsEcritureNormeCounted(short norme) noexcept
{
    return norme == IFRS_NORME ? 0 : 1;
}

short GetExerciceIndex(PACKEDDATE date) noexcept
{
    for (short i = 0; i < 5; ++i) {
        const PACKEDDATE start = ExerciseDate(CPDOSSIER::Off::D_DebutExo, i);
        const PACKEDDATE end = ExerciseDate(CPDOSSIER::Off::D_FinExo, i);
        if (start && end && start <= date && date <= end) return i;
    }
    return -1;
}

void GetComptetLastDates(short kind, const char* account, short* saleFound, PACKEDDATE* saleDate,
                         short* paymentFound, PACKEDDATE* paymentDate)
{
    using E = CFECRITUREC;
    *saleFound = *paymentFound = 0;
    *saleDate = *paymentDate = 0;
    std::vector<unsigned char> entry(E::IMAGE_SIZE);
    EntryKey(entry.data(), account, CurrentEnd());
    std::memset(entry.data() + E::Off::EC_Piece, 0xFF, E::Len::EC_Piece - 1);
    const PACKEDDATE start = CurrentStart();
    short status = Access(VXACC_LESSER, CIEC_CTNUM::INDEX_NUMBER, entry.data());
    while (status == 0 && !VX_GetFI(Cpta(), E::FILE_NUMBER)) {
        const char* number = reinterpret_cast<const char*>(entry.data()) + E::Off::CT_Num;
        if (std::strcmp(number, account) != 0 || EntryDate(entry.data()) < start) break;
        if (*saleFound && *paymentFound) break;
        if (IsEcritureNormeCounted(At<short>(entry.data(), E::Off::EC_Norme))) {
            const short journal = JournalType(reinterpret_cast<const char*>(entry.data()) + E::Off::JO_Num);
            const short sens = At<short>(entry.data(), E::Off::EC_Sens);
            const PACKEDDATE date = EntryDate(entry.data());
            auto sale = [&] {
                if (!*saleFound) {
                    *saleFound = 1;
                    *saleDate = date;
                }
            };
            auto payment = [&] {
                if (!*paymentFound) {
                    *paymentFound = 1;
                    *paymentDate = date;
                }
            };
            if (kind == 0) {
                if (journal == 1) sale();
                if (journal == 2 && sens == 1) payment();
            } else if (kind == 1) {
                if (journal == 0) sale();
                if (journal == 2 && sens == 0) payment();
            } else if (journal != 2 && journal != 4) {
                sale();
                *paymentFound = 1; // with date 0: nothing else is looked for
            }
        }
        status = Access(VXACC_PREVIOUS, CIEC_CTNUM::INDEX_NUMBER, entry.data());
    }
}

SQLQUERYSPEC ComptetLastDateQuery(short kind, const char* account, bool payment, PACKEDDATE start,
                                  PACKEDDATE end)
{
    using namespace VodexCore;
    SQLQUERYSPEC q{kSqlComptetLastDate, {"whereNorme"}, {}};
    q.params.push_back(In("CT_NumPayeur", VXSQLTYPE_TEXT, account, 0));
    q.params.push_back(In("dateDeb", VXSQLTYPE_DATE, "", start));
    q.params.push_back(In("dateFin", VXSQLTYPE_DATE, "", end));
    if (kind == 0 || kind == 1) {
        q.tags.push_back("whereJO_TypeEq");
        if (payment) {
            q.tags.push_back("whereEC_Sens");
            q.params.push_back(In("JO_Type", VXSQLTYPE_SHORT, "", 2));
            q.params.push_back(In("EC_Sens", VXSQLTYPE_SHORT, "", kind == 0 ? 1 : 0));
        } else {
            q.params.push_back(In("JO_Type", VXSQLTYPE_SHORT, "", kind == 0 ? 1 : 0));
        }
    } else {
        q.tags.push_back("whereJO_TypeNotEq");
    }
    q.params.push_back(In("EC_Norme", VXSQLTYPE_SHORT, "", IFRS_NORME));
    return q;
}

void GetComptetLastSaleDateSql(short kind, const char* account, short* found, PACKEDDATE* date)
{
    *found = 0;
    *date = 0;
    RunRow(ComptetLastDateQuery(kind, account, false, CurrentStart(), CurrentEnd()),
           [&](const VodexSQL::CVXFIELDS& fields) { fields["dateEc"].GetValue(date); });
    *found = *date != 0;
}

void GetComptetLastPaymentDateSql(short kind, const char* account, short* found, PACKEDDATE* date)
{
    *found = 0;
    *date = 0;
    RunRow(ComptetLastDateQuery(kind, account, true, CurrentStart(), CurrentEnd()),
           [&](const VodexSQL::CVXFIELDS& fields) { fields["dateEc"].GetValue(date); });
    *found = *date != 0;
}

void GetComptetBalance(short kind, const char* account, PACKEDDATE date, COMPTETBALANCE* out)
{
    using E = CFECRITUREC;
    *out = COMPTETBALANCE{};
    const PACKEDDATE d1 = DateAddMonths(date, -1), d2 = DateAddMonths(date, -2);
    std::vector<unsigned char> entry(E::IMAGE_SIZE);
    EntryKey(entry.data(), account, CurrentStart());
    short status = Access(VXACC_EQGREATER, CIEC_CTNUM::INDEX_NUMBER, entry.data());
    while (!VX_GetFI(Cpta(), E::FILE_NUMBER) && status >= 0) {
        const char* number = reinterpret_cast<const char*>(entry.data()) + E::Off::CT_Num;
        if (std::strcmp(number, account) != 0 || EntryDate(entry.data()) > date) break;
        if (IsEcritureNormeCounted(At<short>(entry.data(), E::Off::EC_Norme))) {
            const double amount = ConvertFromParamDevise(At<double>(entry.data(), E::Off::EC_Montant));
            const bool credit = At<short>(entry.data(), E::Off::EC_Sens) == 1;
            out->balance += credit ? -amount : amount;
            if (At<short>(entry.data(), E::Off::EC_Lettre) == 0 && kind != 3) {
                const bool due = kind == 0 ? !credit : credit;
                if (!due) {
                    (kind == 0 ? out->customersCumul : out->suppliersCumul) += amount;
                } else {
                    const PACKEDDATE echeance = At<PACKEDDATE>(entry.data(), E::Off::EC_Echeance);
                    if (echeance <= date) out->overdue1 += amount;
                    if (echeance <= d1) out->overdue2 += amount;
                    if (echeance <= d2) out->overdue3 += amount;
                }
            }
        }
        status = Access(VXACC_NEXT, CIEC_CTNUM::INDEX_NUMBER, entry.data());
    }
}

SQLQUERYSPEC ComptetBalanceQuery(short kind, const char* account, PACKEDDATE date, PACKEDDATE start)
{
    using namespace VodexCore;
    SQLQUERYSPEC q{kSqlComptetBalance, {}, {}};
    if (kind != 3) {
        q.tags.push_back("selNotAutre");
        q.params.push_back(In("EC_SensCumul", VXSQLTYPE_SHORT, "", kind == 0 ? 1 : 0));
        q.params.push_back(In("EC_SensEchu", VXSQLTYPE_SHORT, "", kind == 0 ? 0 : 1));
    }
    q.tags.push_back("whereNorme");
    q.params.push_back(In("dateSolde", VXSQLTYPE_DATE, "", date));
    q.params.push_back(In("prec1date", VXSQLTYPE_DATE, "", DateAddMonths(date, -1)));
    q.params.push_back(In("prec2date", VXSQLTYPE_DATE, "", DateAddMonths(date, -2)));
    q.params.push_back(In("CT_NumPayeur", VXSQLTYPE_TEXT, account, 0));
    q.params.push_back(In("dateDeb", VXSQLTYPE_DATE, "", start));
    q.params.push_back(In("dateSolde", VXSQLTYPE_DATE, "", date));
    q.params.push_back(In("EC_Norme", VXSQLTYPE_SHORT, "", IFRS_NORME));
    return q;
}

void GetComptetBalanceSql(short kind, const char* account, PACKEDDATE date, COMPTETBALANCE* out)
{
    *out = COMPTETBALANCE{};
    RunRow(ComptetBalanceQuery(kind, account, date, CurrentStart()), [&](const VodexSQL::CVXFIELDS& fields) {
        auto value = [&](const char* name) {
            double v = 0;
            fields[name].GetValue(&v);
            return ConvertFromParamDevise(v);
        };
        out->balance = value("solde");
        if (kind == 3) return;
        (kind == 0 ? out->customersCumul : out->suppliersCumul) = value("cumulSens");
        out->overdue1 = value("echu1");
        out->overdue2 = value("echu2");
        out->overdue3 = value("echu3");
    });
}

double GetComptetBalanceToday(short kind, const char* account)
{
    COMPTETBALANCE b;
    GetComptetBalanceSql(kind, account, DateToday(nullptr, nullptr), &b);
    return b.balance;
}

short CheckTiersNatureMatch(const void* comptet, const void* compteg)
{
    const short type = At<short>(comptet, CFCOMPTET::Off::CT_Type);
    const short nature = At<short>(compteg, CFCOMPTEG::Off::N_Nature);
    const short expected = type == 0 ? 1 : type == 1 ? 2 : type == 2 ? 3 : 0;
    if (expected == 0 || nature == expected) return 0;
    char typeName[kResTextSize];
    ResGetIndString(nullptr, LIST_TIERS_TYPES, static_cast<unsigned short>(type + 1), typeName);
    const char* tiers = static_cast<const char*>(comptet) + CFCOMPTET::Off::CT_Num;
    const char* general = static_cast<const char*>(compteg) + CFCOMPTEG::Off::CG_Num;
    return MsgShow(nullptr, MSG_NATURE_MISMATCH, TradeBiz::MSGTABLE_CPTA, typeName, tiers, general) == IDNO
               ? 1
               : 0;
}

short GetNextEcritureALigne(long entry, short plan, short* line)
{
    using A = CFECRITUREA;
    *line = 1;
    try {
        std::vector<unsigned char> image(A::IMAGE_SIZE, 0);
        Put<long>(image.data(), A::Off::EC_No, entry);
        Put<short>(image.data(), A::Off::N_Analytique, short(plan + 1));
        Put<short>(image.data(), A::Off::EA_Ligne, 0);
        if (Access(VXACC_EQLESSER, CIEA_LIGNE::INDEX_NUMBER, image.data()) <= 1 &&
            !VX_GetFI(Cpta(), A::FILE_NUMBER) && At<long>(image.data(), A::Off::EC_No) == entry &&
            At<short>(image.data(), A::Off::N_Analytique) == plan)
            *line = short(At<short>(image.data(), A::Off::EA_Ligne) + 1);
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_CPTA);
        return 1;
    }
}

void GetEcritureFirstSection(long entry, short plan, char* out)
{
    using A = CFECRITUREA;
    *out = 0;
    if (plan == 0) return;
    std::vector<unsigned char> image(A::IMAGE_SIZE, 0);
    Put<long>(image.data(), A::Off::EC_No, entry);
    Put<short>(image.data(), A::Off::N_Analytique, plan);
    Put<short>(image.data(), A::Off::EA_Ligne, 1);
    if (Access(VXACC_EQGREATER, CIEA_LIGNE::INDEX_NUMBER, image.data()) == 0)
        std::strcpy(out, reinterpret_cast<const char*>(image.data()) + A::Off::CA_Num);
}

short TestCptaAmountCriterion(const CRITTEST* criterion, double amount)
{
    return CritTestReal(criterion, ShownCptaAmount(amount));
}

short TestCptaAmountInRangeLocale(const char* from, const char* to, double amount)
{
    return RealInTextRangeCmp(from, to, ShownCptaAmount(amount));
}

short TestCptaAmountInRange(const char* from, const char* to, double amount)
{
    std::string low = from, high = to;
    return RealInTextRange(&low[0], &high[0], ShownCptaAmount(amount));
}
