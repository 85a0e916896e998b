// Drop-downs over the accounting base that shorten the typed text (rule C):
// general accounts, third parties, analytic sections, journals, statistic
// values, tax codes, countries and free-field values. A text that selects
// no record is cut one character at a time until a prefix does, so typing
// 4019 with no such account opens the list on the accounts that begin with
// 401. The search functions answer found or not; the callback answers 0 or 1.
#include <cstring>
#include <functional>

#include "cial/f_enumlibrecial.h"
#include "cial/f_enumlibrecial_indexes.h"
#include "comboframe.h"
#include "cpta/f_comptea.h"
#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_enumlibrecpta.h"
#include "cpta/f_enumlibrecpta_indexes.h"
#include "cpta/f_enumstat.h"
#include "cpta/f_enumstat_indexes.h"
#include "cpta/f_journaux.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/f_pays.h"
#include "cpta/f_pays_indexes.h"
#include "cpta/f_taxe.h"
#include "cpta/f_taxe_indexes.h"
#include "cptarules/p_analytiqueappl.h"
#include "gxcore/boundary.h"
#include "gxtk/base/message.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/window/dlgctrl.h"
#include "pickstate.h"
#include "tradebiz/combolists.h"
#include "vodex/intf/vodexintf.h"

using namespace pickers;

namespace {

constexpr char kUpper = static_cast<char>(0xFF);

// One member of rule C.
struct RULEC {
    short base;
    short file;
    short index;
    size_t recordSize;
    size_t keyAt;
    size_t keyWidth;
    int upperLimit;  // kind 6 appends 0xFF below this length; 0 never, -1 always
    bool blankFirst; // kind 5 appends one blank below 13 characters
    bool cutShorter; // kind 6 shortens by cutting instead of 0xFF
    std::function<void(RecImage&, bool last)> filters;
    std::function<bool(const RecImage&, bool last)> match; // the loop's condition beyond the prefix
    std::function<bool(const RecImage&)> final;
    bool loops = true;
};

bool RuleCWork(const RULEC& m, const char* typed, short kind)
{
    RecImage image(m.recordSize);
    char text[260];
    lstrcpynA(text, typed, static_cast<int>(m.keyWidth));
    size_t n = std::strlen(text);
    const bool last = kind == VXACC_LAST;
    auto search = [&](const char* key) {
        image.Clear();
        m.filters(image, last);
        image.SetText(m.keyAt, m.keyWidth, key);
        Access(m.base, last ? VXACC_EQLESSER : VXACC_EQGREATER, m.index, image.data());
    };
    auto matches = [&] {
        if (AtEnd(m.base, m.file)) return false;
        if (std::strncmp(image.Text(m.keyAt), text, n) != 0) return false;
        return !m.match || m.match(image, last);
    };
    char key[262];
    if (!last) {
        auto firstKey = [&] {
            lstrcpynA(key, text, static_cast<int>(n + 1));
            if (m.blankFirst && n < 13) std::strcat(key, " ");
        };
        firstKey();
        search(key);
        while (m.loops && n > 0 && !matches()) {
            --n;
            firstKey();
            search(key);
        }
    } else {
        std::strcpy(key, text);
        if (m.upperLimit < 0 || static_cast<int>(n) < m.upperLimit) {
            key[n] = kUpper;
            key[n + 1] = 0;
        }
        search(key);
        while (m.loops && n > 0 && !matches()) {
            --n;
            lstrcpynA(key, text, static_cast<int>(n + 1));
            if (!m.cutShorter) {
                key[n] = kUpper;
                key[n + 1] = 0;
            }
            search(key);
        }
    }
    if (AtEnd(m.base, m.file)) return false;
    return !m.final || m.final(image);
}

// Engine failures are shown through the accounting table and count as not
// found.
bool RuleC(const RULEC& m, const char* typed, short kind) noexcept
{
    bool found = false;
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail, [&] { found = RuleCWork(m, typed, kind); }) != 0) {
        MsgShow(nullptr, fail.GetMsg(), MT_CPTA);
        return false;
    }
    return found;
}

// The frame of a rule C callback: rereads through `rowIndex`, writes the
// edit text and the label given by the member; 1426 runs the search.
struct CMEMBER {
    short base;
    short rowIndex;
    size_t recordSize;
    bool validateFocus;
    std::function<const char*(const RecImage&)> edit;
    std::function<void(POPREQROW&, const RecImage&)> label;
    std::function<bool(const char* text, short kind)> search;
};

short RuleCProc(HWND window, WPARAM wp, void* request, int16_t edit, const CMEMBER& c)
{
    RecImage image(c.recordSize);
    ComboMember m{MT_CPTA, false,
                  [&](POPREQROW& row) {
                      RereadRow(c.base, c.rowIndex, row, image);
                      WriteEdit(window, edit, c.edit(image));
                  },
                  [&](POPREQROW& row) {
                      RereadRow(c.base, c.rowIndex, row, image);
                      c.label(row, image);
                  },
                  [&](int16_t mode) -> short {
                      if (c.validateFocus && !DlgValidateFocused()) return 1;
                      char text[256];
                      EditText(window, edit, text, sizeof text);
                      return c.search(text, mode) ? 0 : 1;
                  }};
    return ComboDispatch(window, wp, request, m);
}

} // namespace

// ---- General accounts ---------------------------------------------------------------------

namespace {
using G = CPTA::CFCOMPTEG;
short CompteGIndex(short type)
{
    return type == -1 ? CPTA::CICG_NUM::INDEX_NUMBER : CPTA::CICG_TYPE::INDEX_NUMBER;
}
} // namespace

short AttachCompteGCombo(HWND window, int16_t pop, short type)
{
    return AttachCombo(window, pop, CptaBase(), G::FILE_NUMBER, CompteGIndex(type), 0, MT_CPTA);
}

bool CompteGComboSearch(short type, const char* text, short kind)
{
    auto typeOk = [type](const RecImage& im) { return type == -1 || im.Short(G::Off::CG_Type) == type; };
    RULEC m{CptaBase(),
            G::FILE_NUMBER,
            CompteGIndex(type),
            G::IMAGE_SIZE,
            G::Off::CG_Num,
            G::Len::CG_Num,
            0,
            true,
            true,
            [type](RecImage& im, bool last) {
                im.SetShort(G::Off::CG_Type, type == -1 ? (last ? 0x7FFF : 0) : type);
            },
            [typeOk](const RecImage& im, bool) { return typeOk(im); },
            typeOk};
    return RuleC(m, text, kind);
}

short CompteGComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short type)
{
    CMEMBER c{CptaBase(),
              CompteGIndex(type),
              G::IMAGE_SIZE,
              true,
              [](const RecImage& im) { return im.Text(G::Off::CG_Num); },
              [](POPREQROW& row, const RecImage& im) {
                  WriteLabel(row, im.Text(G::Off::CG_Num), im.Text(G::Off::CG_Intitule));
              },
              [type](const char* text, short kind) { return CompteGComboSearch(type, text, kind); }};
    return RuleCProc(window, wp, request, edit, c);
}

// ---- Third parties ------------------------------------------------------------------------

namespace {
using T = CPTA::CFCOMPTET;
short ComptetIndex(short type)
{
    return type < 0 ? CPTA::CICT_NUM::INDEX_NUMBER : CPTA::CICT_TYPE::INDEX_NUMBER;
}
} // namespace

short AttachComptetCombo(HWND window, int16_t pop, short type)
{
    return AttachCombo(window, pop, CptaBase(), T::FILE_NUMBER, ComptetIndex(type), 0, MT_CPTA);
}

short AttachComptetList(HWND window, int16_t pop)
{
    return AttachCombo(window, pop, CptaBase(), T::FILE_NUMBER, CPTA::CICT_TYPE::INDEX_NUMBER, 0, MT_CPTA);
}

bool ComptetComboSearch(short type, const char* text, short kind)
{
    auto typeOk = [type](const RecImage& im) { return type < 0 || im.Short(T::Off::CT_Type) == type; };
    RULEC m{CptaBase(),
            T::FILE_NUMBER,
            ComptetIndex(type),
            T::IMAGE_SIZE,
            T::Off::CT_Num,
            T::Len::CT_Num,
            17,
            false,
            false,
            [type](RecImage& im, bool) {
                if (type >= 0) im.SetShort(T::Off::CT_Type, type);
            },
            [typeOk](const RecImage& im, bool) { return typeOk(im); },
            typeOk};
    return RuleC(m, text, kind);
}

short ComptetComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short type)
{
    CMEMBER c{CptaBase(),
              ComptetIndex(type),
              T::IMAGE_SIZE,
              true,
              [](const RecImage& im) { return im.Text(T::Off::CT_Num); },
              [](POPREQROW& row, const RecImage& im) {
                  WriteLabel(row, im.Text(T::Off::CT_Num), im.Text(T::Off::CT_Intitule));
              },
              [type](const char* text, short kind) { return ComptetComboSearch(type, text, kind); }};
    return RuleCProc(window, wp, request, edit, c);
}

// ---- Analytic sections --------------------------------------------------------------------

namespace {
using CA = CPTA::CFCOMPTEA;
}

short AttachCompteACombo(HWND window, int16_t pop)
{
    return AttachCombo(window, pop, CptaBase(), CA::FILE_NUMBER, CPTA::CICA_TYPE::INDEX_NUMBER, 0, MT_CPTA);
}

bool CompteAComboSearch(short plan, const char* text, short kind)
{
    auto planOk = [plan](const RecImage& im) {
        return plan == -1 || im.Short(CA::Off::N_Analytique) == plan;
    };
    RULEC m{CptaBase(),
            CA::FILE_NUMBER,
            CPTA::CICA_TYPE::INDEX_NUMBER,
            CA::IMAGE_SIZE,
            CA::Off::CA_Num,
            CA::Len::CA_Num,
            0,
            true,
            true,
            [plan](RecImage& im, bool last) {
                im.SetShort(CA::Off::N_Analytique, plan != -1 ? plan : (last ? GetNbPlansAna() : 1));
                im.SetShort(CA::Off::CA_Type, 0);
            },
            [planOk](const RecImage& im, bool) { return im.Short(CA::Off::CA_Type) == 0 && planOk(im); },
            planOk};
    return RuleC(m, text, kind);
}

short CompteAComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short plan)
{
    CMEMBER c{CptaBase(),
              CPTA::CICA_TYPE::INDEX_NUMBER,
              CA::IMAGE_SIZE,
              true,
              [](const RecImage& im) { return im.Text(CA::Off::CA_Num); },
              [](POPREQROW& row, const RecImage& im) {
                  WriteLabel(row, im.Text(CA::Off::CA_Num), im.Text(CA::Off::CA_Intitule));
              },
              [plan](const char* text, short kind) { return CompteAComboSearch(plan, text, kind); }};
    return RuleCProc(window, wp, request, edit, c);
}

// ---- Journals -----------------------------------------------------------------------------

namespace {
using J = CPTA::CFJOURNAUX;
short JournalIndex(short type)
{
    return type == -1 ? CPTA::CIJO_NUM::INDEX_NUMBER : CPTA::CIJO_TYPE::INDEX_NUMBER;
}
} // namespace

short AttachJournalCombo(HWND window, int16_t pop, short type)
{
    return AttachCombo(window, pop, CptaBase(), J::FILE_NUMBER, JournalIndex(type), 0, MT_CPTA);
}

bool JournalComboSearch(short type, const char* text, short kind)
{
    short lower = 0, upper = 0x7FFF;
    if (type != -1) {
        if (type < 127) {
            lower = upper = type;
        } else {
            lower = static_cast<short>(type & 0xFF);
            upper = static_cast<short>((type >> 8) & 0xFF);
            if (*text) upper = lower;
        }
    }
    RULEC m{CptaBase(),
            J::FILE_NUMBER,
            JournalIndex(type),
            J::IMAGE_SIZE,
            J::Off::JO_Num,
            J::Len::JO_Num,
            6,
            false,
            false,
            [=](RecImage& im, bool last) { im.SetShort(J::Off::JO_Type, last ? upper : lower); },
            [=](const RecImage& im, bool last) {
                return type == -1 || im.Short(J::Off::JO_Type) == (last ? upper : lower);
            },
            [=](const RecImage& im) {
                const short t = im.Short(J::Off::JO_Type);
                return type == -1 || (t >= lower && t <= upper);
            },
            type == -1 || lower == upper};
    return RuleC(m, text, kind);
}

short JournalComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short type)
{
    CMEMBER c{CptaBase(),
              JournalIndex(type),
              J::IMAGE_SIZE,
              false,
              [](const RecImage& im) { return im.Text(J::Off::JO_Num); },
              [](POPREQROW& row, const RecImage& im) {
                  WriteLabel(row, im.Text(J::Off::JO_Num), im.Text(J::Off::JO_Intitule));
              },
              [type](const char* text, short kind) { return JournalComboSearch(type, text, kind); }};
    return RuleCProc(window, wp, request, edit, c);
}

// ---- Statistic values ---------------------------------------------------------------------

namespace {
using ES = CPTA::CFENUMSTAT;
}

short AttachEnumStatCombo(HWND window, int16_t pop)
{
    return AttachCombo(window, pop, CptaBase(), ES::FILE_NUMBER, CPTA::CIES_INT::INDEX_NUMBER, 0, MT_CPTA);
}

bool EnumStatComboSearch(short statistic, const char* text, short kind)
{
    auto same = [statistic](const RecImage& im) { return im.Short(ES::Off::N_Statistique) == statistic; };
    RULEC m{CptaBase(),
            ES::FILE_NUMBER,
            CPTA::CIES_INT::INDEX_NUMBER,
            ES::IMAGE_SIZE,
            ES::Off::ES_Intitule,
            ES::Len::ES_Intitule,
            21,
            false,
            false,
            [statistic](RecImage& im, bool) { im.SetShort(ES::Off::N_Statistique, statistic); },
            [same](const RecImage& im, bool) { return same(im); },
            same};
    return RuleC(m, text, kind);
}

short EnumStatComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short statistic)
{
    CMEMBER c{
        CptaBase(),
        CPTA::CIES_INT::INDEX_NUMBER,
        ES::IMAGE_SIZE,
        false,
        [](const RecImage& im) { return im.Text(ES::Off::ES_Intitule); },
        [](POPREQROW& row, const RecImage& im) { WriteLabel(row, im.Text(ES::Off::ES_Intitule)); },
        [statistic](const char* text, short kind) { return EnumStatComboSearch(statistic, text, kind); }};
    return RuleCProc(window, wp, request, edit, c);
}

// ---- Tax codes ----------------------------------------------------------------------------

namespace {
using TA = CPTA::CFTAXE;
}

short AttachTaxeCombo(HWND window, int16_t pop)
{
    return AttachCombo(window, pop, CptaBase(), TA::FILE_NUMBER, CPTA::CITA_CODE::INDEX_NUMBER, 0, MT_CPTA);
}

bool TaxeComboSearch(const char* text, short kind)
{
    RULEC m{CptaBase(),
            TA::FILE_NUMBER,
            CPTA::CITA_CODE::INDEX_NUMBER,
            TA::IMAGE_SIZE,
            TA::Off::TA_Code,
            TA::Len::TA_Code,
            -1,
            false,
            false,
            [](RecImage&, bool) {},
            nullptr,
            nullptr};
    return RuleC(m, text, kind);
}

short TaxeComboProc(HWND window, WPARAM wp, void* request, int16_t edit)
{
    CMEMBER c{CptaBase(),
              CPTA::CITA_CGNUM::INDEX_NUMBER,
              TA::IMAGE_SIZE,
              true,
              [](const RecImage& im) { return im.Text(TA::Off::TA_Code); },
              [](POPREQROW& row, const RecImage& im) {
                  WriteLabel(row, im.Text(TA::Off::TA_Code), im.Text(TA::Off::TA_Intitule));
              },
              [](const char* text, short kind) { return TaxeComboSearch(text, kind); }};
    return RuleCProc(window, wp, request, edit, c);
}

// ---- Countries ----------------------------------------------------------------------------

namespace {
using PA = CPTA::CFPAYS;
}

short AttachPaysCombo(HWND window, int16_t pop)
{
    return AttachCombo(window, pop, CptaBase(), PA::FILE_NUMBER, CPTA::CIPA_INTITULE::INDEX_NUMBER, 0,
                       MT_CPTA);
}

short AttachPaysList(HWND window, int16_t pop)
{
    return AttachPaysCombo(window, pop);
}

bool PaysComboSearch(const char* text, short kind)
{
    RULEC m{CptaBase(),
            PA::FILE_NUMBER,
            CPTA::CIPA_INTITULE::INDEX_NUMBER,
            PA::IMAGE_SIZE,
            PA::Off::PA_Intitule,
            PA::Len::PA_Intitule,
            35,
            false,
            false,
            [](RecImage&, bool) {},
            nullptr,
            nullptr};
    return RuleC(m, text, kind);
}

short PaysComboProc(HWND window, WPARAM wp, void* request, int16_t edit)
{
    CMEMBER c{CptaBase(),
              CPTA::CIPA_INTITULE::INDEX_NUMBER,
              PA::IMAGE_SIZE,
              true,
              [](const RecImage& im) { return im.Text(PA::Off::PA_Intitule); },
              [](POPREQROW& row, const RecImage& im) { WriteLabel(row, im.Text(PA::Off::PA_Intitule)); },
              [](const char* text, short kind) { return PaysComboSearch(text, kind); }};
    return RuleCProc(window, wp, request, edit, c);
}

short PaysListProc(HWND window, void* request, int16_t pop)
{
    const WPARAM wp = static_cast<uint16_t>(pop);
    RecImage image(PA::IMAGE_SIZE);
    const short index = CPTA::CIPA_INTITULE::INDEX_NUMBER;
    switch (*static_cast<int16_t*>(request)) {
    case POPN_ROWCHOSEN:
        if (static_cast<POPREQROW*>(request)->position) DlgSetModified(window, pop, 1);
        return 0;
    case POPN_ROWTEXT:
        return ComboRun(MT_CPTA, [&]() -> short {
            auto& row = *static_cast<POPREQROW*>(request);
            if (RereadRow(CptaBase(), index, row, image)) WriteLabel(row, image.Text(PA::Off::PA_Intitule));
            return 0;
        });
    default:
        return static_cast<short>(PopDefCallback(window, wp, reinterpret_cast<LPARAM>(request)));
    }
}

// ---- Free-field values --------------------------------------------------------------------

namespace {

// The file, index and layout of the values on either base.
struct ENUMLIBRE {
    short file;
    short index;
    size_t size;
    size_t info, fileAt, title, width;
};
ENUMLIBRE EnumLibreOf(short base)
{
    using EC = CIAL::CFENUMLIBRECIAL;
    using EA = CPTA::CFENUMLIBRECPTA;
    if (base == CialBase())
        return {EC::FILE_NUMBER,     CIAL::CIELCIAL_INT::INDEX_NUMBER,
                EC::IMAGE_SIZE,      EC::Off::N_Info,
                EC::Off::N_File,     EC::Off::EL_Intitule,
                EC::Len::EL_Intitule};
    return {EA::FILE_NUMBER,     CPTA::CIELCPTA_INT::INDEX_NUMBER,
            EA::IMAGE_SIZE,      EA::Off::N_Info,
            EA::Off::N_File,     EA::Off::EL_Intitule,
            EA::Len::EL_Intitule};
}

// The text of the value at the row's position, written into the edit.
void EnumLibreComboShow(HWND window, short base, const POPREQROW& row, int16_t edit)
{
    const ENUMLIBRE e = EnumLibreOf(base);
    RecImage image(e.size);
    if (RereadRow(base, e.index, row, image)) WriteEdit(window, edit, image.Text(e.title));
}

void EnumLibreComboLabel(short base, POPREQROW& row)
{
    const ENUMLIBRE e = EnumLibreOf(base);
    RecImage image(e.size);
    if (RereadRow(base, e.index, row, image)) WriteLabel(row, image.Text(e.title));
}

} // namespace

short AttachEnumLibreCombo(HWND window, int16_t pop, short base)
{
    const ENUMLIBRE e = EnumLibreOf(base);
    return AttachCombo(window, pop, base, e.file, e.index, 0, MT_CPTA);
}

bool EnumLibreComboSearch(short base, short file, short info, const char* text, short kind)
{
    const ENUMLIBRE e = EnumLibreOf(base);
    auto same = [=](const RecImage& im) { return im.Short(e.fileAt) == file && im.Short(e.info) == info; };
    RULEC m{base,
            e.file,
            e.index,
            e.size,
            e.title,
            e.width,
            21,
            false,
            false,
            [=](RecImage& im, bool) {
                im.SetShort(e.info, info);
                im.SetShort(e.fileAt, file);
            },
            [same](const RecImage& im, bool) { return same(im); },
            same};
    return RuleC(m, text, kind);
}

short EnumLibreComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short file, short info)
{
    auto* code = static_cast<int16_t*>(request);
    switch (*code) {
    case POPN_ROWCHOSEN:
        return ComboRun(MT_CPTA, [&]() -> short {
            auto* row = static_cast<POPREQROW*>(request);
            EnumLibreComboShow(window, row->base, *row, edit);
            return 0;
        });
    case POPN_ROWTEXT:
        return ComboRun(MT_CPTA, [&]() -> short {
            auto* row = static_cast<POPREQROW*>(request);
            EnumLibreComboLabel(row->base, *row);
            return 0;
        });
    case POPN_POSITION: {
        auto* r = static_cast<POPREQPOSITION*>(request);
        char text[256];
        EditText(window, edit, text, sizeof text);
        return EnumLibreComboSearch(r->base, file, info, text, r->mode) ? 0 : 1;
    }
    default:
        return static_cast<short>(PopDefCallback(window, wp, reinterpret_cast<LPARAM>(request)));
    }
}
