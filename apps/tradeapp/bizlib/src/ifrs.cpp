#include "tradebiz/ifrs.h"

#include <cstring>
#include <memory>
#include <vector>

#include "cpta/f_compteg.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_ecriturer.h"
#include "cpta/f_ecriturer_indexes.h"
#include "cpta/f_efinancier.h"
#include "cpta/f_efinancier_indexes.h"
#include "cpta/f_journaux.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/f_journauxa.h"
#include "cpta/f_journauxa_indexes.h"
#include "cpta/p_analytique.h"
#include "cpta/p_dossier.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/p_colonncptaappl.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/controls/pop.h"
#include "gxtk/draw/draw.h"
#include "gxtk/window/dlgctrl.h"
#include "showfail.h"
#include "tradebiz/combolists.h"
#include "tradebiz/sqlqueries.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/installation.h"
#include "vodex/intf/objfile.h"
#include "vodex/intf/objrecord.h"
#include "vodex/intf/sqlimpl.h"
#include "vodex/intf/vodexintf.h"

using namespace CPTA;

namespace {

constexpr short MSG_COMPTEG_TOTAL = 2385;
constexpr short PLANS = 11;
constexpr short LEVELS = 6;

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

// The first record of the file (through the index) that `uses` accepts.
template <class USES> short WalkUses(short index, size_t size, USES&& uses)
{
    std::vector<unsigned char> image(size, 0);
    short status = VX_Acces(AccountingDbHandle, VXACC_FIRST, index, image.data());
    FailCbErr(status);
    while (status == 0) {
        if (uses(image.data())) return 1;
        status = VX_Acces(AccountingDbHandle, VXACC_NEXT, index, image.data());
        FailCbErr(status);
    }
    return 0;
}

template <class USES> short UsesIfrs(unsigned short text, short index, size_t size, USES&& uses)
{
    if (InstallationFlags.sqlServer) return RunHasIfrsQuery(text);
    return WalkUses(index, size, uses);
}

short NormeIs2(const unsigned char* image, size_t at)
{
    return At<short>(image, at) == 2;
}

} // namespace

void SetIfrsManagement(short value, unsigned char* dossier)
{
    using D = CPDOSSIER;
    if (value) {
        if (At<short>(dossier, D::Off::N_AnalytiqueIFRS) == 0)
            Put<short>(dossier, D::Off::N_AnalytiqueIFRS,
                       At<short>(dossier, D::Off::N_Analytique) == 1 ? 2 : 1);
    } else {
        Put<short>(dossier, D::Off::N_AnalytiqueIFRS, 0);
        std::memset(dossier + D::Off::JO_NumANIFRS, 0, D::Len::JO_NumANIFRS);
        std::memset(dossier + D::Off::JA_NumANIFRS, 0, D::Len::JA_NumANIFRS);
        if (At<short>(dossier, D::Off::D_GestionIFRS) != 0) {
            auto& plans =
                dynamic_cast<CPANALYTIQUE&>(AccountingDatabase().GetVrac(CPANALYTIQUE::VRAC_NUMBER));
            plans.Read();
            for (short p = 0; p < PLANS; ++p) {
                plans.SetA_Imputation(p, 0);
                for (short l = 0; l < LEVELS; ++l) plans.SetA_Type(p, l, 0);
            }
            plans.Write();
            plans.VracNotify(3, 8);
        }
    }
    Put<short>(dossier, D::Off::D_GestionIFRS, value);
}

void SetIfrsColumns(short flag)
{
    auto& columns = dynamic_cast<CPCOLONNCPTA&>(AccountingDatabase().GetVrac(CPCOLONNCPTA::VRAC_NUMBER));
    columns.Read();
    for (short k = 0; k < CPCOLONNCPTAAPPL::KINDS; ++k)
        for (short c : {27, 28})
            columns.SetC_ColonnCpta(k, c, flag ? ColonneDefaut(k, short(c + 1)) : short(2));
    columns.Write();
    columns.VracNotify(3, 8);
}

short RunHasIfrsQuery(unsigned short text)
{
    SQLQUERYSPEC q{text, {}, {{"hasIFRS", VodexCore::VXSQLTYPE_LONG, VodexCore::VXSQLDIR_OUTPUT, 4, {}, 0}}};
    return RunSqlQueryLong(q, "hasIFRS") > 0 ? 1 : 0;
}

short ComptetUsesIfrs()
{
    return UsesIfrs(kSqlIfrsComptet, CICT_NUM::INDEX_NUMBER, CFCOMPTET::IMAGE_SIZE,
                    [](const unsigned char* r) { return r[CFCOMPTET::Off::CA_NumIFRS] != 0; });
}

short JournalUsesIfrs()
{
    return UsesIfrs(kSqlIfrsJournal, CIJO_NUM::INDEX_NUMBER, CFJOURNAUX::IMAGE_SIZE,
                    [](const unsigned char* r) { return At<short>(r, CFJOURNAUX::Off::JO_IFRS) != 0; });
}

short JournalAUsesIfrs()
{
    return UsesIfrs(kSqlIfrsJournalA, CIJA_NUM::INDEX_NUMBER, CFJOURNAUXA::IMAGE_SIZE,
                    [](const unsigned char* r) { return At<short>(r, CFJOURNAUXA::Off::JA_IFRS) != 0; });
}

short EcritureUsesIfrs()
{
    return UsesIfrs(kSqlIfrsEcriture, CIEC_ECNO::INDEX_NUMBER, CFECRITUREC::IMAGE_SIZE,
                    [](const unsigned char* r) { return NormeIs2(r, CFECRITUREC::Off::EC_Norme); });
}

short EFinancierUsesIfrs()
{
    return UsesIfrs(kSqlIfrsEFinancier, CIEF_FINO::INDEX_NUMBER, CFEFINANCIER::IMAGE_SIZE,
                    [](const unsigned char* r) { return NormeIs2(r, CFEFINANCIER::Off::EF_Norme); });
}

short EcritureRUsesIfrs()
{
    return UsesIfrs(kSqlIfrsEcritureR, CIER_JANUM::INDEX_NUMBER, CFECRITURER::IMAGE_SIZE,
                    [](const unsigned char* r) { return NormeIs2(r, CFECRITURER::Off::ER_Norme); });
}

int CheckIfrsCanBeRemoved(HWND window, const unsigned char* dossier, short control)
{
    for (short file : {10, 20, 39, 57, 59, 60, 49}) {
        VodexObjet::CVXFILE& f = AccountingDatabase().GetFile(file);
        f.Lock(VXLOCK_SH);
        f.Unlock(VXLOCK_SH);
    }
    const int value = DlgGetValue(window, control);
    if (value != 0 || At<short>(dossier, CPDOSSIER::Off::D_GestionIFRS) == 0) return value;
    struct {
        short (*uses)();
        short message;
    } tests[] = {{ComptetUsesIfrs, 28940},  {JournalUsesIfrs, 28941},    {JournalAUsesIfrs, 28942},
                 {EcritureUsesIfrs, 28943}, {EFinancierUsesIfrs, 28944}, {EcritureRUsesIfrs, 28945}};
    for (const auto& t : tests) {
        if (!t.uses()) continue;
        DlgSetValue(window, control, 1);
        DlgSetFocus(window, control, 0, 0);
        Fail(t.message, t.message);
    }
    return value;
}

short CheckCompteGTotalConflict(short base, const unsigned char* dossier, const char* number, short type)
{
    using D = CPDOSSIER;
    using G = CFCOMPTEG;
    if (type != 0 || At<short>(dossier, D::Off::D_CompteGTotal) == 0 ||
        At<short>(dossier, D::Off::D_LgCg) != 0)
        return 0;
    HGLOBAL context = VX_Save();
    try {
        std::vector<unsigned char> image(G::IMAGE_SIZE, 0);
        std::strncpy(reinterpret_cast<char*>(image.data()) + G::Off::CG_Num, number, G::Len::CG_Num - 1);
        Put<short>(image.data(), G::Off::CG_Type, 1);
        FailCbErr(VX_Acces(base, VXACC_EQLESSER, CICG_TYPE::INDEX_NUMBER, image.data()));
        short answer = 0;
        const char* found = reinterpret_cast<const char*>(image.data()) + G::Off::CG_Num;
        const size_t length = std::strlen(number);
        if (!VX_GetFI(base, G::FILE_NUMBER) && At<short>(image.data(), G::Off::CG_Type) == 1 &&
            std::strncmp(found, number, length) == 0 && std::strcmp(found, number) != 0)
            answer = MsgShow(nullptr, MSG_COMPTEG_TOTAL, TradeBiz::MSGTABLE_CPTA, number) == IDYES ? 0 : 1;
        VX_Restore(context);
        return answer;
    } catch (...) {
        VX_Restore(context);
        throw;
    }
}

short GetColumnPlanNumber(short n) noexcept
{
    using A = CPANALYTIQUE;
    constexpr size_t PLAN = 210;
    short seen = 0;
    for (short p = 0; p < PLANS; ++p) {
        if (At<short>(CptaAnalytiqueTable, p * PLAN + A::Off::A_Colonne) == 0) continue;
        if (seen++ == n) return short(p + 1);
    }
    return 0;
}

short GetEcritureSyncKind(short kind, long entry)
{
    try {
        if (entry) {
            std::vector<unsigned char> image(CFECRITUREC::IMAGE_SIZE, 0);
            Put<long>(image.data(), CFECRITUREC::Off::EC_No, entry);
            FailCbErr(VX_Acces(AccountingDbHandle, VXACC_EQUAL, CIEC_ECNO::INDEX_NUMBER, image.data()));
        }
        std::unique_ptr<VodexObjet::CVXRECORD> record(
            AccountingDatabase().CreateRecord(CFECRITUREC::FILE_NUMBER));
        record->ResetPos();
        if (!record->IsSynchronize()) return kind;
        return kind == 0 ? 5 : kind == 1 ? 3 : kind == 2 ? 4 : kind;
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_CPTA);
        return kind;
    }
}

void CopyAuxFieldDefinitions(VodexObjet::CVXFILE& source, VodexObjet::CVXFILE& target)
{
    const short count = source.GetAuxDataNbField();
    for (short field = 0; field < count; ++field) {
        char formula[1025] = {}; // the engine keeps formulas of up to 1024 characters
        source.GetAuxFieldFormule(field, formula);
        target.SetAuxFieldFormule(field, *formula ? formula : nullptr);
        target.SetAuxFieldCreator(field, source.GetAuxFieldCreator(field));
    }
}

short CompteAIfrsComboProc(HWND window, WPARAM wp, void* request, int16_t edit)
{
    try {
        const int16_t code = *static_cast<const int16_t*>(request);
        short plan = 1;
        if (code == POPN_POSITION) {
            plan = At<short>(CptaDossierTable, CPDOSSIER::Off::N_AnalytiqueIFRS);
            if (plan == 0) return 1;
        }
        return CompteAComboProc(window, wp, request, edit, plan) == 0 ? 0 : 1;
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_FILES);
        return 1;
    }
}

void DrawEcritureMarks(HDC dc, const RECT* cell, short flags)
{
    constexpr WORD MARK_FIRST = 2413, MARK_SECOND = 2412;
    const int box = 2 * LOWORD(GetDialogBaseUnits());
    RECT r = {cell->left, cell->top, cell->left + box, cell->bottom};
    const bool first = flags & 1;
    if (first) DrawBitmapText(nullptr, dc, &r, MARK_FIRST, 0, "", 0);
    if (!(flags & 2)) return;
    if (first) {
        if (cell->right - cell->left < 2 * box) return;
        OffsetRect(&r, box, 0);
    }
    DrawBitmapText(nullptr, dc, &r, MARK_SECOND, 0, "", 0);
}
