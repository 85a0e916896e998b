#include "tradebiz/acctchecks.h"

#include <cstring>

#include "cpta/f_comptea.h"
#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptega.h"
#include "cpta/f_comptega_indexes.h"
#include "cpta/f_comptet.h"
#include "cpta/f_contactt.h"
#include "cpta/f_contactt_indexes.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_journaux.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/p_dossier.h"
#include "cpta/p_nature.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/restext.h"
#include "gxtk/window/dlgctrl.h"
#include "shortcuts.h"
#include "vodex/intf/vodexintf.h"

using namespace bizcpta;

namespace {

short Exists(short base, short file, const char* shortcut)
{
    try {
        return ShortcutExists(base, file, shortcut) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

class SAVEDCONTEXT {
public:
    SAVEDCONTEXT() : block_(VX_Save()) {}
    ~SAVEDCONTEXT() { VX_Restore(block_); }
    SAVEDCONTEXT(const SAVEDCONTEXT&) = delete;
    SAVEDCONTEXT& operator=(const SAVEDCONTEXT&) = delete;

private:
    HGLOBAL block_;
};

// Whether an entry of the accounting base is booked on the account.
bool HasEntries(short base, const char* account)
{
    using E = CPTA::CFECRITUREC;
    unsigned char image[E::IMAGE_SIZE] = {};
    PutText(image, E::Off::CG_Num, E::Len::CG_Num, account);
    FailCbErr(VX_Acces(base, VXACC_EQGREATER, CPTA::CIEC_CGNUM::INDEX_NUMBER, image));
    return !VX_GetFI(base, E::FILE_NUMBER) && std::strcmp(Text(image, E::Off::CG_Num), account) == 0;
}

bool UsedByJournal(short base, const char* account)
{
    using J = CPTA::CFJOURNAUX;
    unsigned char image[J::IMAGE_SIZE] = {};
    PutText(image, J::Off::CG_Num, 14, account);
    FailCbErr(VX_Acces(base, VXACC_EQGREATER, CPTA::CIJO_CGNUM::INDEX_NUMBER, image));
    return !VX_GetFI(base, J::FILE_NUMBER) && std::strcmp(Text(image, J::Off::CG_Num), account) == 0;
}

} // namespace

short CompteGShortcutExists(short base, const char* shortcut)
{
    return Exists(base, kShortcutCompteG, shortcut);
}
short CompteAShortcutExists(short base, const char* shortcut)
{
    return Exists(base, kShortcutCompteA, shortcut);
}
short CompteTShortcutExists(short base, const char* shortcut)
{
    return Exists(base, kShortcutCompteT, shortcut);
}
short PieceShortcutExists(short base, const char* shortcut)
{
    return Exists(base, kShortcutPiece, shortcut);
}
short ModeleGShortcutExists(short base, const char* shortcut)
{
    return Exists(base, kShortcutModeleG, shortcut);
}
short LibelleShortcutExists(short base, const char* shortcut)
{
    return Exists(base, kShortcutLibelle, shortcut);
}

short CompteGAExists(const char* account, short plan, const char* section, void* out)
{
    using GA = CPTA::CFCOMPTEGA;
    const short base = AccountingBase();
    unsigned char image[GA::IMAGE_SIZE] = {};
    PutText(image, GA::Off::CG_Num, GA::Len::CG_Num, account);
    Put<short>(image, GA::Off::N_Analytique, plan);
    if (section) PutText(image, GA::Off::CA_Num, GA::Len::CA_Num, section);
    FailCbErr(VX_Acces(base, VXACC_EQGREATER, CPTA::CICG_ACGNUM::INDEX_NUMBER, image));
    const bool match = !VX_GetFI(base, GA::FILE_NUMBER) &&
                       std::strcmp(Text(image, GA::Off::CG_Num), account) == 0 &&
                       (plan == 0 || Get<short>(image, GA::Off::N_Analytique) == plan) &&
                       (!section || !*section || std::strcmp(Text(image, GA::Off::CA_Num), section) == 0);
    if (out) {
        if (match)
            std::memcpy(out, image, GA::IMAGE_SIZE);
        else
            std::memset(out, 0, GA::IMAGE_SIZE);
    }
    return match ? 1 : 0;
}

short FindCompteNature(short base, const char* number, CPTA::NatureCompteEntry* range)
{
    CPTA::NatureEntry natures[14];
    static_assert(sizeof natures == CPTA::CPNATURE::IMAGE_SIZE, "P_NATURE: 14 natures of 10 ranges");
    if (VX_LitVrac(base, CPTA::CPNATURE::VRAC_NUMBER, sizeof natures, natures) != 0) return 0;
    for (short n = 0; n < 14; ++n)
        for (const CPTA::NatureCompteEntry& r : natures[n].N_Nature) {
            char low[15] = {}, high[15] = {};
            std::memcpy(low, r.N_Debut, sizeof r.N_Debut);
            std::memcpy(high, r.N_Fin, sizeof r.N_Fin);
            if (std::strcmp(low, number) <= 0 && std::strcmp(number, high) <= 0) {
                if (range) *range = r;
                return static_cast<short>(n + 1);
            }
        }
    return 0;
}

short CompteAExists(const char* section, short plan)
{
    if (!*section) return 1;
    try {
        using A = CPTA::CFCOMPTEA;
        unsigned char image[A::IMAGE_SIZE] = {};
        Put<short>(image, A::Off::N_Analytique, plan);
        PutText(image, A::Off::CA_Num, A::Len::CA_Num, section);
        return VX_Acces(AccountingBase(), VXACC_TESTKEY, CPTA::CICA_TYPE::INDEX_NUMBER, image) == 0 ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

short GetTiersFaxNumber(const void* comptet, char* out)
{
    using T = CPTA::CFCOMPTET;
    using C = CPTA::CFCONTACTT;
    *out = 0;
    const short recipient = FaxRecipient();
    if (recipient <= 0) return 0;
    if (recipient == 1) {
        std::strncpy(out, Text(comptet, T::Off::CT_Telecopie), T::Len::CT_Telecopie - 1);
        out[T::Len::CT_Telecopie - 1] = 0;
        return *out ? 1 : 0;
    }
    try {
        SAVEDCONTEXT context;
        const short base = AccountingBase();
        const char* number = Text(comptet, T::Off::CT_Num);
        unsigned char image[C::IMAGE_SIZE] = {};
        PutText(image, C::Off::CT_Num, C::Len::CT_Num, number);
        FailCbErr(VX_Acces(base, VXACC_EQGREATER, CPTA::CICT_NOM::INDEX_NUMBER, image));
        while (!VX_GetFI(base, C::FILE_NUMBER) && std::strcmp(Text(image, C::Off::CT_Num), number) == 0) {
            if (Get<short>(image, C::Off::N_Service) + 1 == recipient && *Text(image, C::Off::CT_Telecopie)) {
                std::strncpy(out, Text(image, C::Off::CT_Telecopie), C::Len::CT_Telecopie - 1);
                out[C::Len::CT_Telecopie - 1] = 0;
                return 1;
            }
            FailCbErr(VX_Acces(base, VXACC_NEXT, CPTA::CICT_NOM::INDEX_NUMBER, image));
        }
    } catch (...) {
        *out = 0;
    }
    return 0;
}

short GetTiersEMail(const void* comptet, char* out)
{
    using T = CPTA::CFCOMPTET;
    std::strncpy(out, Text(comptet, T::Off::CT_EMail), T::Len::CT_EMail - 1);
    out[T::Len::CT_EMail - 1] = 0;
    return *out ? 1 : 0;
}

short IsDateOpenForComm(PACKEDDATE date)
{
    using D = CPTA::CPDOSSIER;
    const unsigned char* dossier = Dossier();
    const PACKEDDATE synchro = Get<PACKEDDATE>(dossier, D::Off::D_ComDateSynchro);
    if (Get<short>(dossier, D::Off::D_ComSens) == 0) return synchro < date ? 1 : 0;
    if (date <= Get<PACKEDDATE>(dossier, D::Off::D_DateClot)) return 0;
    return synchro == 0 || synchro >= date ? 1 : 0;
}

void FindRenumberCandidate(const char* number, char* out)
{
    using G = CPTA::CFCOMPTEG;
    *out = 0;
    const short base = AccountingBase();
    unsigned char image[G::IMAGE_SIZE] = {};
    char key[G::Len::CG_Num + 1] = {};
    std::strncpy(key, number, G::Len::CG_Num - 1);
    if (std::strlen(key) <= 12) std::strcat(key, " ");
    PutText(image, G::Off::CG_Num, G::Len::CG_Num, key);
    FailCbErr(VX_Acces(base, VXACC_GREATER, CPTA::CICG_TYPE::INDEX_NUMBER, image));
    while (!VX_GetFI(base, G::FILE_NUMBER) && Get<short>(image, G::Off::CG_Type) == 0) {
        const char* account = Text(image, G::Off::CG_Num);
        if (std::strncmp(account, number, std::strlen(account)) != 0) break;
        if (HasEntries(base, account)) {
            if (!UsedByJournal(base, account)) std::strcpy(out, account);
            return;
        }
        FailCbErr(VX_Acces(base, VXACC_NEXT, CPTA::CICG_TYPE::INDEX_NUMBER, image));
    }
}

void RenumberAccounts(const char*, short)
{
    // The question leads to the entries update of the accounting reference
    // screens, which this program does not carry: nothing is offered.
}

void SetAccountDialogNote(HWND window, short flag)
{
    char text[kResTextSize];
    ResGetString(flag ? 2394 : 2393, text);
    DlgSetText(window, 2355, text);
}

void MakeUpperBoundKey(char* text, short length)
{
    const size_t n = std::strlen(text);
    if (n == 0) {
        if (length >= 2) {
            text[0] = static_cast<char>(0xFF);
            text[1] = 0;
        }
        return;
    }
    if (n < size_t(length)) {
        text[n] = static_cast<char>(0xFF);
        text[n + 1] = 0;
    }
}
