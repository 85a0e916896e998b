// The stock rows of an item per depot and per range pair: what the stock
// page's list sums, and the writes of its entry line, its deletions and its
// dropped depots, under the depot and item stock files' locks.
#include "tradeitems/stockrows.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_artstock.h"
#include "cial/f_depot.h"
#include "cial/f_gamstock.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/text/realnum.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/locks.h"
#include "tradeitems/articlestore.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using S = CIAL::CFARTSTOCK;
using GS = CIAL::CFGAMSTOCK;
using G = CIAL::CFARTGAMME;
using D = CIAL::CFDEPOT;

namespace {

constexpr short FILE_ARTGAMME = 12, FILE_ARTSTOCK = 18, FILE_GAMSTOCK = 19, FILE_DEPOT = 29;
constexpr short INDEX_IAG_REF = 32, INDEX_IAS_REF = 56, INDEX_IAS_PRINCIPAL = 58, INDEX_IGS_NODEP = 59,
                INDEX_IGS_NODEP2 = 60, INDEX_IGS_NOGAM = 61, INDEX_IGS_NOGAM2 = 62, INDEX_IDE_NO = 90;
constexpr short MODE_EQUAL_OR_GREATER = 12;
constexpr short LOCK_SHARED = 0;
constexpr short NOTICE_DELETED = 6, SCOPE_ALL_STATIONS = 3;
constexpr short REF_SIZE = 20;

bool SameRef(const void* a, const char* reference)
{
    return std::strncmp(static_cast<const char*>(a), reference, REF_SIZE) == 0;
}

void PutRef(void* record, const char* reference)
{
    std::strncpy(static_cast<char*>(record), reference, REF_SIZE - 1);
}

bool IsZero(double value)
{
    return RealCompare(value, 0) == 0;
}

// The depot file shared and the item stock file exclusive, in that order,
// for one whole operation; released depot first, on every way out.
class STOCKLOCKS {
public:
    explicit STOCKLOCKS(bool depots)
    {
        if (depots) {
            FailCbErr(LockFiles(Base(), LOCK_SHARED, FILE_DEPOT, -1));
            m_depots = true;
        }
        FailCbErr(LockFiles(Base(), LOCK_EXCLUSIVE, FILE_ARTSTOCK, -1));
        m_stocks = true;
    }
    ~STOCKLOCKS()
    {
        if (m_depots) UnlockFiles(Base(), LOCK_SHARED, FILE_DEPOT, -1);
        if (m_stocks) UnlockFiles(Base(), LOCK_EXCLUSIVE, FILE_ARTSTOCK, -1);
    }
    STOCKLOCKS(const STOCKLOCKS&) = delete;
    STOCKLOCKS& operator=(const STOCKLOCKS&) = delete;

private:
    bool m_depots = false, m_stocks = false;
};

// Runs work; its answer, or the failure's code (engine codes, refusals).
template <class WORK> short Answer(WORK&& work)
{
    GXCore::FAILINFO fail;
    short answer = 0;
    if (GXCore::Boundary(fail, [&] { answer = work(); }) != 0)
        return fail.GetMsg() ? fail.GetMsg() : fail.GetErreur();
    return answer;
}

void ReadDepot(int32_t number, unsigned char* depot)
{
    std::memset(depot, 0, D::IMAGE_SIZE);
    Put<int32_t>(depot, D::Off::DE_No, number);
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IDE_NO, depot));
    if (VX_GetFI(Base(), FILE_DEPOT) || Get<int32_t>(depot, D::Off::DE_No) != number)
        std::memset(depot, 0, D::IMAGE_SIZE);
}

// The item's row at a depot, read into `row`: its position, 0 when none.
uint32_t FindDepotRow(const char* reference, int32_t depot, unsigned char* row)
{
    std::memset(row, 0, S::IMAGE_SIZE);
    PutRef(row, reference);
    Put<int32_t>(row, S::Off::DE_No, depot);
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAS_REF, row));
    if (VX_GetFI(Base(), FILE_ARTSTOCK) || !SameRef(row, reference) ||
        Get<int32_t>(row, S::Off::DE_No) != depot)
        return 0;
    uint32_t position = 0;
    Check(VX_GetRecordPos(Base(), FILE_ARTSTOCK, &position));
    return position;
}

bool HasDepotRows(const char* reference)
{
    unsigned char row[S::IMAGE_SIZE] = {};
    PutRef(row, reference);
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAS_REF, row));
    return !VX_GetFI(Base(), FILE_ARTSTOCK) && SameRef(row, reference);
}

// The pair's row at the depot into `row`: true when it exists exactly,
// else `row` is the bare key.
bool FindRangeRow(const char* reference, int32_t depot, int32_t enum1, int32_t enum2, unsigned char* row)
{
    auto key = [&] {
        std::memset(row, 0, GS::IMAGE_SIZE);
        PutRef(row, reference);
        Put<int32_t>(row, GS::Off::DE_No, depot);
        Put<int32_t>(row, GS::Off::AG_No1, enum1);
        Put<int32_t>(row, GS::Off::AG_No2, enum2);
    };
    key();
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IGS_NODEP, row));
    if (!VX_GetFI(Base(), FILE_GAMSTOCK) && SameRef(row, reference) &&
        Get<int32_t>(row, GS::Off::DE_No) == depot && Get<int32_t>(row, GS::Off::AG_No1) == enum1 &&
        Get<int32_t>(row, GS::Off::AG_No2) == enum2)
        return true;
    key();
    return false;
}

// Clears the principal flag of the item's principal row unless it is `kept`.
void ClearOtherPrincipalDepot(const char* reference, uint32_t kept)
{
    unsigned char row[S::IMAGE_SIZE] = {};
    PutRef(row, reference);
    Put<int16_t>(row, S::Off::AS_Principal, 1);
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAS_PRINCIPAL, row));
    if (VX_GetFI(Base(), FILE_ARTSTOCK) || !SameRef(row, reference) ||
        Get<int16_t>(row, S::Off::AS_Principal) != 1)
        return;
    uint32_t position = 0;
    Check(VX_GetRecordPos(Base(), FILE_ARTSTOCK, &position));
    if (position == kept) return;
    Put<int16_t>(row, S::Off::AS_Principal, 0);
    Check(ModifyArtStock(row));
}

void PutLimits(unsigned char* record, size_t mini, size_t maxi, size_t place, size_t placeLen,
               const STOCKENTRY& e)
{
    Put<double>(record, mini, e.minimum);
    Put<double>(record, maxi, e.maximum);
    std::memset(record + place, 0, placeLen);
    if (e.location) std::strncpy(reinterpret_cast<char*>(record + place), e.location, placeLen - 1);
}

void PutRangeLimits(unsigned char* range, const STOCKENTRY& e)
{
    PutLimits(range, GS::Off::GS_QteMini, GS::Off::GS_QteMaxi, GS::Off::GS_Emplacement,
              GS::Len::GS_Emplacement, e);
}

// The numbers of the item's enumerations of one range, in index order.
std::vector<int32_t> Enumerations(const char* reference, int16_t type)
{
    std::vector<int32_t> numbers;
    unsigned char range[G::IMAGE_SIZE] = {};
    PutRef(range, reference);
    Put<int16_t>(range, G::Off::AG_Type, type);
    WalkIndex(
        INDEX_IAG_REF, FILE_ARTGAMME, range,
        [&] { return SameRef(range, reference) && Get<int16_t>(range, G::Off::AG_Type) == type; },
        [&] { numbers.push_back(Get<int32_t>(range, G::Off::AG_No)); });
    return numbers;
}

} // namespace

double PackagingQuotient(double quantity, double packaging)
{
    if (IsZero(packaging)) return 0;
    return std::floor(RealRound(quantity / packaging, 5));
}

void SumGamStock(const char* reference, int32_t depot, int32_t enum1, int32_t enum2, STOCKQTY* out)
{
    const short index = enum1 && depot   ? INDEX_IGS_NODEP
                        : enum2 && depot ? INDEX_IGS_NODEP2
                        : enum1          ? INDEX_IGS_NOGAM
                                         : INDEX_IGS_NOGAM2;
    unsigned char row[GS::IMAGE_SIZE] = {};
    PutRef(row, reference);
    Put<int32_t>(row, GS::Off::AG_No1, enum1);
    Put<int32_t>(row, GS::Off::AG_No2, enum2);
    Put<int32_t>(row, GS::Off::DE_No, depot);
    auto within = [&] {
        return SameRef(row, reference) && (!depot || Get<int32_t>(row, GS::Off::DE_No) == depot) &&
               (!enum1 || Get<int32_t>(row, GS::Off::AG_No1) == enum1) &&
               (!enum2 || Get<int32_t>(row, GS::Off::AG_No2) == enum2);
    };
    WalkIndex(index, FILE_GAMSTOCK, row, within, [&] {
        out->stock += Get<double>(row, GS::Off::GS_QteSto);
        out->ordered += Get<double>(row, GS::Off::GS_QteCom);
        out->reserved += Get<double>(row, GS::Off::GS_QteRes);
        out->prepared += Get<double>(row, GS::Off::GS_QtePrepa);
        out->value += Get<double>(row, GS::Off::GS_MontSto);
    });
    out->unitCost = IsZero(out->stock) ? 0 : out->value / out->stock;
}

void CreateDepotGamStocks(const char* reference, int32_t depot)
{
    unsigned char item[A::IMAGE_SIZE] = {};
    PutRef(item, reference);
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAR_REF, item));
    if (VX_GetFI(Base(), FILE_ARTICLE) || !SameRef(item, reference) || !Get<int16_t>(item, A::Off::AR_Gamme1))
        return;
    const std::vector<int32_t> first = Enumerations(reference, 0);
    const std::vector<int32_t> second =
        Get<int16_t>(item, A::Off::AR_Gamme2) ? Enumerations(reference, 1) : std::vector<int32_t>{0};
    for (int32_t e1 : first)
        for (int32_t e2 : second) {
            unsigned char row[GS::IMAGE_SIZE] = {};
            PutRef(row, reference);
            Put<int32_t>(row, GS::Off::DE_No, depot);
            Put<int32_t>(row, GS::Off::AG_No1, e1);
            Put<int32_t>(row, GS::Off::AG_No2, e2);
            Check(InsertGamStock(row));
        }
}

void DeleteDepotGamStocks(const char* reference, int32_t depot)
{
    std::vector<uint32_t> positions;
    unsigned char row[GS::IMAGE_SIZE] = {};
    PutRef(row, reference);
    Put<int32_t>(row, GS::Off::DE_No, depot);
    WalkIndex(
        INDEX_IGS_NODEP, FILE_GAMSTOCK, row,
        [&] { return SameRef(row, reference) && (!depot || Get<int32_t>(row, GS::Off::DE_No) == depot); },
        [&] {
            uint32_t position = 0;
            Check(VX_GetRecordPos(Base(), FILE_GAMSTOCK, &position));
            positions.push_back(position);
        });
    for (uint32_t position : positions) {
        Check(VX_SetRecordPos(Base(), INDEX_IGS_NODEP, position, row));
        Check(DeleteGamStock(row));
    }
}

short SaveStockEntry(const STOCKENTRY& e, uint32_t* written)
{
    return Answer([&]() -> short {
        STOCKLOCKS locks(true);
        unsigned char depot[D::IMAGE_SIZE] = {};
        ReadDepot(e.depot, depot);
        const char* depotName = reinterpret_cast<char*>(depot + D::Off::DE_Intitule);
        unsigned char row[S::IMAGE_SIZE] = {};
        const uint32_t held = FindDepotRow(e.reference, e.depot, row);
        if (held && held != e.selected) {
            ErrSetMessage(nullptr, 4435, ITEM_TABLE, depotName, e.reference);
            return 4435;
        }
        unsigned char range[GS::IMAGE_SIZE] = {};
        const bool ranged = e.enum1 != 0;
        bool rangeExists = ranged && FindRangeRow(e.reference, e.depot, e.enum1, e.enum2, range);
        if (RealCompare(e.minimum, e.maximum) > 0) {
            ErrSetMessage(nullptr, 4436, ITEM_TABLE, depotName, e.reference);
            return 4436;
        }
        uint32_t position = e.selected;
        if (!e.selected) {
            std::memset(row, 0, sizeof row);
            PutRef(row, e.reference);
            Put<int32_t>(row, S::Off::DE_No, e.depot);
            Put<int16_t>(row, S::Off::AS_Principal, e.principal);
            if (!ranged)
                PutLimits(row, S::Off::AS_QteMini, S::Off::AS_QteMaxi, S::Off::AS_Emplacement,
                          S::Len::AS_Emplacement, e);
            if (e.principal) ClearOtherPrincipalDepot(e.reference, 0);
            Check(InsertArtStock(row));
            Check(VX_GetRecordPos(Base(), FILE_ARTSTOCK, &position));
            CreateDepotGamStocks(e.reference, e.depot);
            if (ranged) {
                rangeExists = FindRangeRow(e.reference, e.depot, e.enum1, e.enum2, range);
                PutRangeLimits(range, e);
                Check(rangeExists ? ModifyGamStock(range) : InsertGamStock(range));
            }
        } else {
            if (e.principal) ClearOtherPrincipalDepot(e.reference, e.selected);
            if (ranged) {
                PutRangeLimits(range, e);
                Check(rangeExists ? ModifyGamStock(range) : InsertGamStock(range));
            }
            Check(VX_SetRecordPos(Base(), INDEX_IAS_REF, e.selected, row));
            if (!ranged)
                PutLimits(row, S::Off::AS_QteMini, S::Off::AS_QteMaxi, S::Off::AS_Emplacement,
                          S::Len::AS_Emplacement, e);
            Put<int16_t>(row, S::Off::AS_Principal, e.principal);
            Put<int32_t>(row, S::Off::DE_No, e.depot);
            Check(ModifyArtStock(row));
        }
        if (written) *written = position;
        return 0;
    });
}

short DeleteStockRow(uint32_t position, long rows)
{
    return Answer([&]() -> short {
        STOCKLOCKS locks(false);
        unsigned char row[S::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAS_REF, position, row));
        char reference[REF_SIZE + 1] = {};
        std::memcpy(reference, row, REF_SIZE);
        if (Get<int16_t>(row, S::Off::AS_Principal) && rows >= 2) {
            ErrSetMessage(nullptr, 4421, ITEM_TABLE);
            return 4421;
        }
        for (size_t at : {S::Off::AS_QteSto, S::Off::AS_QteRes, S::Off::AS_QteCom, S::Off::AS_MontSto,
                          S::Off::AS_QteResCM, S::Off::AS_QteComCM, S::Off::AS_QtePrepa})
            if (!IsZero(Get<double>(row, at))) {
                ErrSetMessage(nullptr, 4402, ITEM_TABLE, reference);
                return 4402;
            }
        DeleteDepotGamStocks(reference, Get<int32_t>(row, S::Off::DE_No));
        Check(VX_SetRecordPos(Base(), INDEX_IAS_REF, position, row));
        Check(DeleteArtStock(row));
        Check(VX_Notify(Base(), FILE_ARTSTOCK, NOTICE_DELETED, 0, SCOPE_ALL_STATIONS,
                        static_cast<int32_t>(position)));
        return 0;
    });
}

short InsertDroppedDepot(const char* reference, uint32_t depotPosition)
{
    return Answer([&]() -> short {
        STOCKLOCKS locks(true);
        unsigned char depot[D::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IDE_NO, depotPosition, depot));
        const int32_t number = Get<int32_t>(depot, D::Off::DE_No);
        unsigned char row[S::IMAGE_SIZE] = {};
        if (FindDepotRow(reference, number, row)) {
            ErrSetMessage(nullptr, 4435, ITEM_TABLE, reinterpret_cast<char*>(depot + D::Off::DE_Intitule),
                          reference);
            return 4435;
        }
        const int16_t principal = HasDepotRows(reference) ? 0 : 1;
        std::memset(row, 0, sizeof row);
        PutRef(row, reference);
        Put<int32_t>(row, S::Off::DE_No, number);
        Put<int16_t>(row, S::Off::AS_Principal, principal);
        Check(InsertArtStock(row));
        return 0;
    });
}
