// The monthly statistics of an item: the query's result rows turned into
// contiguous months of sales and purchases, with their texts and margins.
#include <cstring>

#include "cial/f_article.h"
#include "cial/p_preferences.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "itempages_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/amountctrls.h"
#include "tradebiz/amounts.h"
#include "tradebiz/doctypes.h"
#include "tradeitems/itempage.h"
#include "tradeitems/itemstats.h"
#include "tradeitems/statchart.h"
#include "tradestate/cialcache.h"
#include "vodex/intf/sql.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using namespace VodexCore;

namespace {

constexpr unsigned short STAT_TEXTS = 4580;
constexpr short LABEL_PICTURE = 1, BUSY_TITLE = 2, BUSY_LINE = 3;
constexpr int16_t BUSY_TEMPLATE = 750, BUSY_TEXT = 751;
constexpr uint16_t FN_GLOBAL_COST = 12126;
constexpr double TOLERANCE = 0.00001;

bool NonZero(double value)
{
    return value > TOLERANCE || value < -TOLERANCE;
}

void CopyText(char* to, size_t size, const char* text)
{
    std::memset(to, 0, size);
    std::strncpy(to, text, size - 1);
}

void AmountText(char* to, size_t size, double amount)
{
    char text[kNumTextSize] = {};
    CopyText(to, size, RealCompare(amount, 0) ? FormatAmount(amount, text) : "");
}

bool Active(const ITEMSTATSIDE& s)
{
    return NonZero(s.net) || NonZero(s.gross) || NonZero(s.quantity) || NonZero(s.cumQuantity) ||
           NonZero(s.cost) || NonZero(s.globalCost);
}

ITEMSTATROW RowOf(short year, short month, const ITEMSTATSIDE& s)
{
    ITEMSTATROW row{};
    row.year = static_cast<int16_t>(year > 1900 ? year - 1900 : year);
    row.month = month;
    row.quantity = s.quantity;
    row.net = s.net;
    row.gross = s.gross;
    row.cumQuantity = s.cumQuantity;
    row.cost = s.cost;
    row.globalCost = s.globalCost;
    row.rate = NonZero(s.gross) ? RealRound((s.gross - s.net) / s.gross * 100, 2) : 0;
    FormatStatRowTexts(row);
    return row;
}

void Append(HDLARRAY* rows, const ITEMSTATROW& row, bool always)
{
    // Once a month is kept, every later one is, active or not.
    if (!always && HdlArrayCount(*rows) == 0) return;
    FailCbErr(HdlArrayAppend(rows, &row));
}

SQLPARAMSPEC Real(const char* name, double value)
{
    SQLPARAMSPEC p{name, VXSQLTYPE_REAL, VXSQLDIR_INPUT, 0, std::string(), 0};
    p.real = value;
    return p;
}

double WeightFactor()
{
    static const double factors[] = {1000000, 100000, 1000, 1, 0.001};
    const short unit =
        PreferencesTable ? Get<short>(PreferencesTable, CIAL::CPPREFERENCES::Off::PR_UnitePoids) : 0;
    return unit >= 0 && unit < 5 ? factors[unit] : 1;
}

ITEMSTATSIDE ReadSide(const VodexSQL::CVXFIELDS& fields, const char* net, const char* gross, const char* qty,
                      const char* cum, const char* cost, const char* global)
{
    ITEMSTATSIDE s{};
    fields[net].GetValue(&s.net);
    fields[gross].GetValue(&s.gross);
    fields[qty].GetValue(&s.quantity);
    fields[cum].GetValue(&s.cumQuantity);
    fields[cost].GetValue(&s.cost);
    fields[global].GetValue(&s.globalCost);
    return s;
}

void QueryItemStatistics(HDLARRAY* sales, HDLARRAY* purchases, const char* reference, PACKEDDATE end)
{
    const SQLQUERYSPEC spec = ItemStatQuery(reference, end);
    VodexSQL::CVXCONNECTION connection;
    FailCbErr(VX_SqlGetConnection(Base(), &connection));
    VodexSQL::CVXCOMMAND command = connection.CreateCommand();
    HINSTANCE module = ResFindModule("SQLSTR", spec.textId);
    FailNull(module);
    command.SetText(module, spec.textId);
    for (const std::string& tag : spec.tags) command.SetTagEnable(tag.c_str(), 1);
    for (const SQLPARAMSPEC& p : spec.params) {
        if (p.type == VXSQLTYPE_TEXT)
            command.AddParameter(p.text.c_str(), p.name.c_str());
        else if (p.type == VXSQLTYPE_DATE)
            command.AddParameter(static_cast<unsigned short>(p.number), p.name.c_str());
        else if (p.type == VXSQLTYPE_REAL)
            command.AddParameter(p.real, p.name.c_str());
        else
            command.AddParameter(static_cast<short>(p.number), p.name.c_str());
    }
    VodexSQL::CVXRECORDSET rows;
    command.ExecuteRequete(&rows);
    for (; !rows.GetEof(); rows.MoveNext()) {
        const VodexSQL::CVXFIELDS fields = rows.GetFields();
        ITEMSTATRESULT r{};
        fields["Annee"].GetValue(&r.year);
        fields["Mois"].GetValue(&r.month);
        r.sales = ReadSide(fields, "CAHTNetVente", "CAHTBrutVente", "QteVente", "QteCumVente",
                           "PrxRevientUVente", "PrxRevientGlobalUVente");
        r.purchases = ReadSide(fields, "CAHTNetAchat", "CAHTBrutAchat", "QteAchat", "QteCumAchat",
                               "PrxRevientUAchat", "PrxRevientGlobalUAchat");
        AppendItemStatResult(sales, purchases, r);
    }
}

struct BUSYSCOPE {
    bool on;
    ~BUSYSCOPE()
    {
        if (on) BusyEnd();
    }
};

} // namespace

PACKEDDATE ItemStatEndDate(PACKEDDATE today) noexcept
{
    const int month = DateMonth(today), year = DateYear(today);
    // The last month a packed date holds has no next month to go back from.
    if (month == 12 && DateMake(31, 12, year) == kLastPackedDate) return kLastPackedDate;
    const PACKEDDATE next = month == 12 ? DateMake(1, 1, year + 1) : DateMake(1, month + 1, year);
    return DateAddDays(next, -1);
}

SQLQUERYSPEC ItemStatQuery(const char* reference, PACKEDDATE end)
{
    SQLQUERYSPEC spec{kSqlItemStatistics, {"TagInterne"}, {}};
    spec.params.push_back({"AR_Ref", VXSQLTYPE_TEXT, VXSQLDIR_INPUT, 0, reference, 0});
    spec.params.push_back(Real("conversion", WeightFactor()));
    spec.params.push_back(Real("NbDec", CurrencyDecimalsOf(AccountCurrency())));
    spec.params.push_back(
        {"DateFin", VXSQLTYPE_DATE, VXSQLDIR_INPUT, 0, std::string(), static_cast<long>(end)});
    for (const DOCTYPECONSTANT& c : DocTypeConstants)
        spec.params.push_back({c.name, VXSQLTYPE_TEXT, VXSQLDIR_INPUT, 0, std::to_string(c.value), 0});
    return spec;
}

void AppendItemStatResult(HDLARRAY* sales, HDLARRAY* purchases, const ITEMSTATRESULT& result)
{
    const bool hideGlobalCost = ProtGetRight(FN_GLOBAL_COST) == 2;
    const ITEMSTATROW sale = RowOf(result.year, result.month, result.sales);
    ITEMSTATROW purchase = RowOf(result.year, result.month, result.purchases);
    if (hideGlobalCost) std::memset(purchase.globalCostText, 0, sizeof purchase.globalCostText);
    Append(sales, sale, Active(result.sales));
    Append(purchases, purchase, Active(result.purchases));
}

void InsertEmptyStatMonths(HDLARRAY* rows, long index, short month, short year, long count)
{
    for (long k = 0; k < count; ++k) {
        if (++month > 12) month = 1, ++year;
        ITEMSTATROW row{};
        row.month = month;
        row.year = year;
        FormatStatRowTexts(row);
        FailCbErr(HdlArrayInsert(rows, index + k, &row));
    }
}

void FillStatMonthGaps(HDLARRAY* rows, PACKEDDATE end)
{
    ITEMSTATROW previous{}, row{};
    for (long i = 0; i < HdlArrayCount(*rows); ++i) {
        FailCbErr(HdlArrayGet(*rows, i, &row));
        if (i > 0) {
            const long d = (row.year - previous.year) * 12L + row.month - previous.month;
            if (d > 1) {
                InsertEmptyStatMonths(rows, i, previous.month, previous.year, d - 1);
                i += d - 1;
            }
        }
        previous = row;
    }
    const long n = HdlArrayCount(*rows);
    if (n == 0) return;
    const long d = (DateYear(end) - 1900 - previous.year) * 12L + DateMonth(end) - previous.month;
    if (d > 0) InsertEmptyStatMonths(rows, n, previous.month, previous.year, d);
}

void FormatStatRowTexts(ITEMSTATROW& row) noexcept
{
    char text[kNumTextSize] = {};
    CopyText(row.rateText, sizeof row.rateText,
             RealCompare(row.rate, 0) ? FormatPercent(row.rate, text) : "");
    AmountText(row.netText, sizeof row.netText, row.net);
    AmountText(row.globalCostText, sizeof row.globalCostText, row.globalCost);
    AmountText(row.costText, sizeof row.costText, row.cost);
    char picture[kResTextSize] = {};
    ResGetIndString(nullptr, STAT_TEXTS, LABEL_PICTURE, picture);
    const PACKEDDATE first = DateMake(1, row.month, row.year + 1900);
    CopyText(row.label, sizeof row.label, NumFormat(picture, &first, kValuePackedDate, text));
}

void CompleteSalesMargins(HDLARRAY sales)
{
    ITEMSTATROW row{};
    char text[kNumTextSize] = {};
    for (long i = 0; i < HdlArrayCount(sales); ++i) {
        FailCbErr(HdlArrayGet(sales, i, &row));
        row.cost = row.net - row.cost;
        CopyText(row.costText, sizeof row.costText, NonZero(row.cost) ? FormatAmount(row.cost, text) : "");
        FailCbErr(HdlArraySet(sales, i, &row));
    }
}

short BuildItemStatistics(HDLARRAY* sales, HDLARRAY* purchases, const void* item) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        char title[kResTextSize] = {}, line[kResTextSize] = {};
        ResGetIndString(nullptr, STAT_TEXTS, BUSY_TITLE, title);
        ResGetIndString(nullptr, STAT_TEXTS, BUSY_LINE, line);
        BUSYSCOPE busy{BusyBegin(nullptr, BUSY_TEMPLATE, ModGetMainWindow(), title, 0, FALSE) == 0};
        if (busy.on) BusySetText(BUSY_TEXT, line);
        const PACKEDDATE end = ItemStatEndDate(Today());
        QueryItemStatistics(sales, purchases, static_cast<const char*>(item) + A::Off::AR_Ref, end);
        FillStatMonthGaps(sales, end);
        FillStatMonthGaps(purchases, end);
        CompleteSalesMargins(*sales);
    });
    if (!fail.GetErreur()) return 0;
    ShowItemPageFailure(fail);
    return fail.GetErreur();
}

short ComputeItemStatistics(HWND window) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(window, &data) || !data.position) return 0;
    // Both sides come from one query: a side still held keeps its rows.
    HDLARRAY sales = HdlArrayNew(sizeof(ITEMSTATROW), 0), purchases = HdlArrayNew(sizeof(ITEMSTATROW), 0);
    auto drop = [&] {
        for (HDLARRAY a : {sales, purchases})
            if (a) HdlArrayFree(a);
    };
    unsigned char item[A::IMAGE_SIZE] = {};
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        FailNull(sales);
        FailNull(purchases);
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
    });
    if (fail.GetErreur()) {
        ShowItemPageFailure(fail);
        drop();
        return 0;
    }
    if (BuildItemStatistics(&sales, &purchases, item)) {
        drop();
        return 0;
    }
    if (!data.salesStats) data.salesStats = sales, sales = nullptr;
    if (!data.purchaseStats) data.purchaseStats = purchases, purchases = nullptr;
    drop();
    ItemWinStore(window, data);
    return 1;
}

short ItemStatisticsChart(HWND window) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(window, &data) || !data.position) return 0;
    if ((!data.salesStats || !data.purchaseStats) && !ComputeItemStatistics(window)) return 0;
    ItemWinData(window, &data);
    if (!data.salesStats || !data.purchaseStats) return 0;
    ArticleStatChart(data.position, data.salesStats, data.purchaseStats);
    return 1;
}
