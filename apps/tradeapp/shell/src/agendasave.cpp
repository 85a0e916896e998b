// Saving an agenda event from its window: checks, file-group locks, the
// write and the notices to the other stations.
#include "tradeshell/agendasave.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cial/f_agenda.h"
#include "cial/f_agenda_indexes.h"
#include "cial/f_agendadet.h"
#include "cial/f_agendadet_indexes.h"
#include "cial/f_article_indexes.h"
#include "cial/f_depot.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_represent.h"
#include "cial/f_represent_indexes.h"
#include "cial/p_preferences.h"
#include "cpta/f_comptet.h"
#include "gxcore/boundary.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/pop.h"
#include "gxtk/messages.h"
#include "gxtk/text/dates.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/winstate.h"
#include "hookrec.h"
#include "tradebiz/combolists.h"
#include "tradebiz/locks.h"
#include "tradebiz/records.h"
#include "tradeshell/shellhooks.h"
#include "tradestate/cialcache.h"

using namespace hookrec;

namespace {

using G = CIAL::CFAGENDA;
using AD = CIAL::CFAGENDADET;

constexpr short kAgendaMessages = 14507;
constexpr short kMsgNoDate = 14552, kMsgDateOrder = 14553, kMsgUnknownParty = 14554, kMsgNoParty = 14555,
                kMsgNoType = 14556, kMsgNoName = 14557, kMsgCreateName = 14559, kMsgDateLength = 2068;
constexpr short kNotifyAll = 3;
constexpr int16_t kControls[] = {IDC_AGENDA_DOMAIN,     IDC_AGENDA_PARTY,   IDC_AGENDA_TYPE,
                                 IDC_AGENDA_NAME,       IDC_AGENDA_PERIOD,  IDC_AGENDA_FIRSTDATE,
                                 IDC_AGENDA_SECONDDATE, IDC_AGENDA_COMMENT, IDC_AGENDA_REMINDER};
constexpr short kDateTextLength = 6;

// A refusal that has been shown: the read answers 0.
struct REFUSED {};

AGENDAWINDATA Data(HWND w)
{
    AGENDAWINDATA d{};
    WinGetData(w, &d);
    return d;
}

int16_t PopPosition(HWND w, int16_t id) noexcept
{
    return static_cast<int16_t>(PopGetCur(DlgGetItem(w, id)));
}

std::string ControlText(HWND w, int16_t id)
{
    std::vector<char> text(4096, 0);
    DlgGetText(w, id, text.data());
    return text.data();
}

[[noreturn]] void Refuse(HWND w, short msg, int16_t select, const char* text = nullptr)
{
    MsgShow(nullptr, msg, kAgendaMessages, text);
    if (select) DlgSelectAll(w, select);
    throw REFUSED{};
}

bool Enabled(HWND w, int16_t id) noexcept
{
    HWND c = DlgGetItem(w, id);
    return c && IsWindowEnabled(c);
}

// The depot of that name: its number, 0 when none has it.
int32_t DepotByName(short base, const char* name)
{
    using D = CIAL::CFDEPOT;
    std::vector<unsigned char> d(D::IMAGE_SIZE + 8, 0);
    PutText(d.data(), D::Off::DE_Intitule, D::Len::DE_Intitule, name);
    if (Access(base, VXACC_EQGREATER, CIAL::CIDE_INTITULE::INDEX_NUMBER, d.data()) != 0) return 0;
    return Get<int32_t>(d.data(), D::Off::DE_No);
}

// The sales representative of that name: its number, 0 when none.
int32_t RepresentByName(short base, const char* name)
{
    using R = CIAL::CFREPRESENT;
    std::vector<unsigned char> r(R::IMAGE_SIZE + 8, 0);
    hookrec::Put<int16_t>(r.data(), R::Off::RE_Vendeur, 1);
    PutText(r.data(), R::Off::RE_Nom, R::Len::RE_Nom, name);
    Access(base, VXACC_EQGREATER, CIAL::CIRE_VENDEUR::INDEX_NUMBER, r.data());
    if (VX_GetFI(base, R::FILE_NUMBER) != 0 || Get<int16_t>(r.data(), R::Off::RE_Vendeur) != 1 ||
        std::strcmp(Text(r.data(), R::Off::RE_Nom), name) != 0)
        return 0;
    return Get<int32_t>(r.data(), R::Off::RE_No);
}

bool PartyExists(HWND w, const char* text)
{
    const short base = ShellCommercialBase();
    AGENDAWINDATA d = Data(w);
    switch (PopPosition(w, IDC_AGENDA_DOMAIN)) {
    case AGENDA_DEPOT:
    case AGENDA_REPRESENT: {
        if (d.partyNumber) return true;
        const bool depot = PopPosition(w, IDC_AGENDA_DOMAIN) == AGENDA_DEPOT;
        d.partyNumber = depot ? DepotByName(base, text) : RepresentByName(base, text);
        if (!d.partyNumber) return false;
        WinSetData(w, &d);
        return true;
    }
    case AGENDA_ITEM: {
        std::vector<unsigned char> item(CIAL::CFARTICLE::IMAGE_SIZE + 8, 0);
        PutText(item.data(), CIAL::CFARTICLE::Off::AR_Ref, CIAL::CFARTICLE::Len::AR_Ref, text);
        return Access(base, VXACC_TESTKEY, CIAL::CIAR_REF::INDEX_NUMBER, item.data()) == 0;
    }
    case AGENDA_CUSTOMER:
    case AGENDA_SUPPLIER: {
        std::vector<unsigned char> tiers(CPTA::CFCOMPTET::IMAGE_SIZE + 8, 0);
        const short type = PopPosition(w, IDC_AGENDA_DOMAIN) == AGENDA_CUSTOMER ? 0 : 1;
        return ReadComptetByNum(tiers.data(), text, type) == 0;
    }
    default:
        return true;
    }
}

void ReleaseGroups(int taken) noexcept
{
    const short cial = ShellCommercialBase(), cpta = ShellAccountingBase();
    if (taken >= 3) UnlockFiles(cial, VXLOCK_EX, G::FILE_NUMBER, -1);
    if (taken >= 2 && cpta >= 0) UnlockFiles(cpta, VXLOCK_SH, CPTA::CFCOMPTET::FILE_NUMBER, -1);
    if (taken >= 1) UnlockFiles(cial, VXLOCK_SH, 29, 34, 11, AD::FILE_NUMBER, -1);
}

void Check(short status)
{
    FailCbErr(status);
    if (status) Fail(status, status);
}

void ClearModified(HWND w) noexcept
{
    for (int16_t id : kControls) DlgSetModified(w, id, 0);
}

} // namespace

void AgendaEventPeriod(HWND window, uint16_t first, uint16_t second, uint16_t* start, uint16_t* end) noexcept
{
    switch (PopPosition(window, IDC_AGENDA_PERIOD)) {
    case 0:
        *start = *end = first;
        break;
    case 1:
        *start = 0;
        *end = first;
        break;
    case 2:
        *start = first;
        *end = 0;
        break;
    case 3:
        *start = first;
        *end = second;
        break;
    default:
        break;
    }
}

int AgendaCheckInteres(HWND window)
{
    const std::string text = ControlText(window, IDC_AGENDA_PARTY);
    if (text.empty()) {
        MsgShow(nullptr, kMsgNoParty, kAgendaMessages);
        DlgSelectAll(window, IDC_AGENDA_PARTY);
        return 0;
    }
    GXCore::FAILINFO fail;
    bool found = false;
    if (GXCore::Boundary(fail, [&] { found = PartyExists(window, text.c_str()); }) != 0) {
        MsgShow(nullptr, fail.GetMsg(), kAgendaMessages);
        return 0;
    }
    if (found) return 1;
    MsgShow(nullptr, kMsgUnknownParty, kAgendaMessages, text.c_str());
    DlgSelectAll(window, IDC_AGENDA_PARTY);
    return 0;
}

int AgendaEnsureEventName(HWND window)
{
    const AGENDAWINDATA d = Data(window);
    const int16_t position = PopPosition(window, IDC_AGENDA_TYPE);
    const int16_t field = position >= 0 && position < kAgendaTypes ? d.typeFields[position] : 0;
    const std::string name = ControlText(window, IDC_AGENDA_NAME);
    GXCore::FAILINFO fail;
    int answer = 1;
    GXCore::Boundary(fail, [&] {
        const short base = ShellCommercialBase();
        std::vector<unsigned char> det(AD::IMAGE_SIZE + 8, 0);
        hookrec::Put<int16_t>(det.data(), AD::Off::AD_Champ, field);
        PutText(det.data(), AD::Off::AD_Evenem, AD::Len::AD_Evenem, name.c_str());
        std::vector<unsigned char> key = det;
        if (Access(base, VXACC_EQGREATER, CIAL::CIAD_EVENEM::INDEX_NUMBER, key.data()) == 0) return;
        if (MsgShow(nullptr, kMsgCreateName, kAgendaMessages, name.c_str()) == IDNO) {
            answer = 0;
            return;
        }
        Check(VX_Acces(base, VXACC_INSERT, AD::FILE_NUMBER, det.data()));
    });
    if (fail.GetErreur()) {
        MsgShow(nullptr, fail.GetMsg(), kAgendaMessages);
        return 0;
    }
    return answer;
}

int AgendaEventRead(HWND w, void* image)
{
    const AGENDAWINDATA d = Data(w);
    if (d.reminderList) return 1;
    try {
        if (!AgendaCheckInteres(w)) throw REFUSED{};
        const AGENDAWINDATA checked = Data(w);
        const int16_t domain = PopPosition(w, IDC_AGENDA_DOMAIN);
        hookrec::Put<int16_t>(image, G::Off::AG_Domaine, domain);
        if (domain == AGENDA_DEPOT || domain == AGENDA_REPRESENT) {
            char number[32] = {};
            std::snprintf(number, sizeof number, "%ld", static_cast<long>(checked.partyNumber));
            PutText(image, G::Off::AG_Interes, G::Len::AG_Interes, number);
        } else {
            PutText(image, G::Off::AG_Interes, G::Len::AG_Interes, ControlText(w, IDC_AGENDA_PARTY).c_str());
        }
        const int16_t position = PopPosition(w, IDC_AGENDA_TYPE);
        const int16_t field = position >= 0 && position < kAgendaTypes ? checked.typeFields[position] : 0;
        hookrec::Put<int16_t>(image, G::Off::AD_Champ, field);
        if (PopGetCount(DlgGetItem(w, IDC_AGENDA_TYPE)) <= 0 || field == 0) Refuse(w, kMsgNoType, 0);
        const std::string name = ControlText(w, IDC_AGENDA_NAME);
        if (name.empty()) Refuse(w, kMsgNoName, IDC_AGENDA_NAME);
        PutText(image, G::Off::AD_Evenem, G::Len::AD_Evenem, name.c_str());
        if (!AgendaEnsureEventName(w)) throw REFUSED{};
        PutText(image, G::Off::AG_Comment, G::Len::AG_Comment, ControlText(w, IDC_AGENDA_COMMENT).c_str());
        hookrec::Put<int16_t>(image, G::Off::AG_Veille,
                              static_cast<int16_t>(DlgGetValue(w, IDC_AGENDA_REMINDER) ? 1 : 0));
        for (int16_t id : {IDC_AGENDA_FIRSTDATE, IDC_AGENDA_SECONDDATE}) {
            if (!Enabled(w, id)) continue;
            const int length = DlgGetTextLength(w, id);
            if (length == 0) Refuse(w, kMsgNoDate, id);
            if (length != kDateTextLength) Refuse(w, kMsgDateLength, id);
        }
        const uint16_t first = DlgGetDate(w, IDC_AGENDA_FIRSTDATE),
                       second = DlgGetDate(w, IDC_AGENDA_SECONDDATE);
        if (Enabled(w, IDC_AGENDA_FIRSTDATE) && Enabled(w, IDC_AGENDA_SECONDDATE) && first >= second)
            Refuse(w, kMsgDateOrder, IDC_AGENDA_SECONDDATE);
        uint16_t start = Get<uint16_t>(image, G::Off::AG_Debut), end = Get<uint16_t>(image, G::Off::AG_Fin);
        AgendaEventPeriod(w, first, second, &start, &end);
        hookrec::Put<uint16_t>(image, G::Off::AG_Debut, start);
        hookrec::Put<uint16_t>(image, G::Off::AG_Fin, end);
        return 1;
    } catch (const REFUSED&) {
        return 0;
    }
}

int CreateAgendaEvent(HWND w) noexcept
{
    AGENDAWINDATA d = Data(w);
    if (!d.lockFlag) return 0;
    bool modified = false;
    for (int16_t id : kControls) modified = modified || DlgIsModified(w, id);
    if (!modified) return 0;
    const short cial = ShellCommercialBase(), cpta = ShellAccountingBase();
    int taken = 0;
    int answer = 1;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        Check(LockFiles(cial, VXLOCK_SH, 29, 34, 11, AD::FILE_NUMBER, -1));
        taken = 1;
        if (cpta >= 0) Check(LockFiles(cpta, VXLOCK_SH, CPTA::CFCOMPTET::FILE_NUMBER, -1));
        taken = 2;
        Check(LockFiles(cial, VXLOCK_EX, G::FILE_NUMBER, -1));
        taken = 3;
        std::vector<unsigned char> image(G::IMAGE_SIZE + 8, 0);
        if (!AgendaEventRead(w, image.data())) return;
        if (d.pos != 0) {
            // The reminder list changes only the reminder flag of the stored event.
            std::vector<unsigned char> stored(G::IMAGE_SIZE + 8, 0);
            Check(VX_SetRecordPos(cial, CIAL::CIAG_INTERES::INDEX_NUMBER, d.pos, stored.data()));
            if (d.reminderList) {
                image = stored;
                hookrec::Put<int16_t>(image.data(), G::Off::AG_Veille,
                                      static_cast<int16_t>(DlgGetValue(w, IDC_AGENDA_REMINDER) ? 1 : 0));
            }
            Check(VX_Acces(cial, VXACC_REWRITE, G::FILE_NUMBER, image.data()));
            unsigned short counter = 0;
            FailCbErr(VX_GetIndMod(cial, G::FILE_NUMBER, &counter));
            ReleaseGroups(taken);
            taken = 0;
            VX_Notify(cial, G::FILE_NUMBER, VXNOTIFY_RECUPDATE, static_cast<short>(counter), kNotifyAll,
                      static_cast<int32_t>(d.pos));
            ClearModified(w);
        } else {
            Check(VX_Acces(cial, VXACC_INSERT, G::FILE_NUMBER, image.data()));
            for (int16_t id : {IDC_AGENDA_FRAME, IDC_AGENDA_DOMAIN, IDC_AGENDA_PARTY, IDC_AGENDA_PARTYPICK})
                if (HWND c = DlgGetItem(w, id)) EnableWindow(c, FALSE);
            ClearModified(w);
            FailCbErr(VX_GetRecordPos(cial, G::FILE_NUMBER, &d.pos));
            WinSetData(w, &d);
            ReleaseGroups(taken);
            taken = 0;
            VX_Notify(cial, G::FILE_NUMBER, VXNOTIFY_RECINSERT, 0, kNotifyAll, static_cast<int32_t>(d.pos));
            Check(LockRecordAt(cial, G::FILE_NUMBER, d.lockFlag, d.pos));
        }
        answer = 0;
    });
    if (taken) ReleaseGroups(taken);
    if (fail.GetErreur()) MsgShow(nullptr, fail.GetMsg(), kAgendaMessages);
    return answer;
}

short AgendaListEnd(short index, int16_t domainFilter, bool last, void* image)
{
    const short base = ShellCommercialBase();
    std::memset(image, 0, G::IMAGE_SIZE);
    const bool reminders = index == CIAL::CIAG_VEILLE::INDEX_NUMBER;
    PACKEDDATE horizon = 0;
    if (reminders) {
        const unsigned char* prefs = CialParameterImage(CIAL::CPPREFERENCES::VRAC_NUMBER);
        const int16_t delay = prefs ? Get<int16_t>(prefs, CIAL::CPPREFERENCES::Off::PR_DelaiPreAlert) : 0;
        horizon = DateAddDays(DateToday(nullptr, nullptr), delay);
    }
    short mode = last ? VXACC_LAST : VXACC_FIRST;
    if (reminders) {
        hookrec::Put<int16_t>(image, G::Off::AG_Veille, 1);
        if (last) hookrec::Put<uint16_t>(image, G::Off::AG_Debut, DateAddDays(horizon, 1));
        mode = last ? VXACC_LESSER : VXACC_EQGREATER;
    } else if (domainFilter > 0) {
        hookrec::Put<int16_t>(image, G::Off::AG_Domaine,
                              static_cast<int16_t>(last ? domainFilter : domainFilter - 1));
        mode = last ? VXACC_LESSER : VXACC_EQGREATER;
    }
    if (Access(base, mode, index, image) != 0 && (mode == VXACC_FIRST || mode == VXACC_LAST)) return 1;
    if (VX_GetFI(base, G::FILE_NUMBER) != 0) return 1;
    if (reminders) {
        if (Get<int16_t>(image, G::Off::AG_Veille) != 1) return 1;
        if (!last && Get<uint16_t>(image, G::Off::AG_Debut) > horizon) return 1;
    } else if (domainFilter > 0 && Get<int16_t>(image, G::Off::AG_Domaine) != domainFilter - 1) {
        // The row read before or after the filter's domain is another domain's.
        return 1;
    }
    return 0;
}

short AgendaListStep(HWND window, short index, short kind, void* image) noexcept
{
    const auto domain = static_cast<int16_t>(PopGetCur(DlgGetItem(window, 14502)));
    GXCore::FAILINFO fail;
    short answer = 1;
    GXCore::Boundary(
        fail, [&] { answer = AgendaListEnd(index, domain < 0 ? 0 : domain, kind == VXACC_LAST, image); });
    if (fail.GetErreur()) {
        MsgShow(nullptr, fail.GetMsg(), kAgendaMessages);
        return fail.GetErreur();
    }
    return answer;
}

short AgendaPartyProc(HWND window, WPARAM wp, void* request) noexcept
{
    const int16_t domain = PopPosition(window, IDC_AGENDA_DOMAIN);
    if (domain != AGENDA_DEPOT && domain != AGENDA_REPRESENT) return 0;
    const short answer = domain == AGENDA_DEPOT
                             ? DepotComboProc(window, wp, request, IDC_AGENDA_PARTY)
                             : RepresentComboProc(window, wp, request, IDC_AGENDA_PARTY, 1, 0);
    auto* row = static_cast<POPREQROW*>(request);
    if (answer != 0 || !row || row->code != POPN_ROWCHOSEN || !row->position) return answer;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        const short base = ShellCommercialBase();
        AGENDAWINDATA d = Data(window);
        if (domain == AGENDA_DEPOT) {
            using D = CIAL::CFDEPOT;
            std::vector<unsigned char> depot(D::IMAGE_SIZE + 8, 0);
            FailCbErr(VX_SetRecordPos(base, CIAL::CIDE_INTITULE::INDEX_NUMBER, row->position, depot.data()));
            d.partyNumber = Get<int32_t>(depot.data(), D::Off::DE_No);
        } else {
            using R = CIAL::CFREPRESENT;
            std::vector<unsigned char> rep(R::IMAGE_SIZE + 8, 0);
            FailCbErr(VX_SetRecordPos(base, CIAL::CIRE_VENDEUR::INDEX_NUMBER, row->position, rep.data()));
            d.partyNumber = Get<int32_t>(rep.data(), R::Off::RE_No);
        }
        WinSetData(window, &d);
    });
    if (fail.GetErreur() && domain == AGENDA_DEPOT) {
        MsgShow(nullptr, fail.GetMsg(), kAgendaMessages);
        return 1;
    }
    return 0;
}

short AgendaEventNameProc(HWND window, WPARAM wp, void* request) noexcept
{
    if (!request) return 0;
    const int16_t code = *static_cast<const int16_t*>(request);
    if (code != POPN_ROWCHOSEN && code != POPN_ROWTEXT && code != POPN_POSITION)
        return static_cast<short>(PopDefCallback(window, wp, reinterpret_cast<LPARAM>(request)));
    GXCore::FAILINFO fail;
    short answer = 0;
    GXCore::Boundary(fail, [&] {
        const short base = ShellCommercialBase();
        std::vector<unsigned char> name(AD::IMAGE_SIZE + 8, 0);
        if (code != POPN_POSITION) {
            auto* row = static_cast<POPREQROW*>(request);
            if (!row->position) return;
            FailCbErr(VX_SetRecordPos(base, CIAL::CIAD_EVENEM::INDEX_NUMBER, row->position, name.data()));
            if (code == POPN_ROWTEXT) {
                CopyText(row->text, sizeof row->text, Text(name.data(), AD::Off::AD_Evenem));
                return;
            }
            DlgSetText(window, IDC_AGENDA_NAME, Text(name.data(), AD::Off::AD_Evenem));
            DlgSelectAll(window, IDC_AGENDA_NAME);
            DlgSetModified(window, IDC_AGENDA_NAME, 1);
            return;
        }
        auto* where = static_cast<POPREQPOSITION*>(request);
        const AGENDAWINDATA d = Data(window);
        const int16_t position = PopPosition(window, IDC_AGENDA_TYPE);
        const int16_t field = position >= 0 && position < kAgendaTypes ? d.typeFields[position] : 0;
        const std::string text = ControlText(window, IDC_AGENDA_NAME);
        hookrec::Put<int16_t>(name.data(), AD::Off::AD_Champ, field);
        PutText(name.data(), AD::Off::AD_Evenem, AD::Len::AD_Evenem, text.c_str());
        short mode = VXACC_EQGREATER;
        if (where->mode != VXACC_FIRST) {
            // Past every name that begins with the text: its last character
            // raised by one, or the next event type for an empty text.
            if (text.empty()) {
                hookrec::Put<int16_t>(name.data(), AD::Off::AD_Champ, static_cast<int16_t>(field + 1));
            } else {
                char* last = reinterpret_cast<char*>(name.data()) + AD::Off::AD_Evenem + text.size() - 1;
                *last = static_cast<char>(static_cast<unsigned char>(*last) + 1);
            }
            mode = VXACC_LESSER;
        }
        Access(base, mode, CIAL::CIAD_EVENEM::INDEX_NUMBER, name.data());
        const bool found =
            VX_GetFI(base, AD::FILE_NUMBER) == 0 && Get<int16_t>(name.data(), AD::Off::AD_Champ) == field &&
            std::strncmp(Text(name.data(), AD::Off::AD_Evenem), text.c_str(), text.size()) == 0;
        answer = found ? 0 : 1;
    });
    if (fail.GetErreur()) {
        MsgShow(nullptr, fail.GetMsg(), kAgendaMessages);
        return 1;
    }
    return answer;
}
