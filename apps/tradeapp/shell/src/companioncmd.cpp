// The commands that start a companion program on the databases linked to the
// company, with the accounting user's login.
#include <cstring>
#include <vector>

#include "bizutil/records.h"
#include "cialrules/cialdatabase.h"
#include "cpta/f_protcpta.h"
#include "cpta/f_protcpta_indexes.h"
#include "cptarules/cptadatabase.h"
#include "gxcore/boundary.h"
#include "gxtk/base/message.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/windesk.h"
#include "tradeshell/companion.h"
#include "tradeshell/module.h"
#include "tradeshell/shellhooks.h"
#include "tradestate/databases.h"
#include "tradestate/userprefs.h"
#include "vodex/files/vxfile.h"

namespace {

constexpr uint32_t kLinkAccounting = CompanionCode('C', 'P', 'T', 'A');
constexpr uint32_t kLinkAssets = CompanionCode('I', 'M', 'M', 'O');
constexpr uint32_t kLinkTreasury = CompanionCode('T', 'R', 'E', 'S');

// A text holding a password: wiped when it goes.
class SECRETTEXT {
public:
    explicit SECRETTEXT(std::string text) : m_text(std::move(text)) {}
    ~SECRETTEXT() { Wipe(m_text); }
    SECRETTEXT(const SECRETTEXT&) = delete;
    SECRETTEXT& operator=(const SECRETTEXT&) = delete;
    const char* c_str() const noexcept { return m_text.c_str(); }
    bool empty() const noexcept { return m_text.empty(); }
    static void Wipe(std::string& text) noexcept
    {
        if (!text.empty()) SecureZeroMemory(&text[0], text.size());
        text.clear();
    }

private:
    std::string m_text;
};

// The path a database links under a key, when that file exists.
template <class DB> std::string LinkedFile(DB& db, uint32_t key)
{
    tagPATHREF ref = {};
    if (!db.IsOpen() || !db.GetLink(key, &ref) || !ref.szPath[0] || !FileExist(ref.szPath)) return {};
    return std::string(ref.szPath, strnlen(ref.szPath, sizeof ref.szPath));
}

// Every screen asked to close, then the company; false when it stays open.
bool CloseCompanyForCompanion()
{
    BusyCursor(2);
    struct Restore {
        ~Restore() { BusyCursor(3); }
    } restore;
    if (WinCloseAll(0, TRUE))
        if (auto close = ShellHooks().closeCompany) close();
    return !ShellCommercialOpen();
}

void Launch(WORD id)
{
    const bool keepOpen = ShellPref(SHELLPREF_KEEPOPEN) != 0;
    bool launched = false;
    if (ShellCommercialOpen()) {
        SECRETTEXT login(CompanionLogin());
        std::string file, accounting;
        if (id == IDM_COMPANION_ACCOUNTING) {
            file = LinkedFile(CommercialDatabase(), kLinkAccounting);
        } else if (id == IDM_COMPANION_ASSETS || id == IDM_COMPANION_PAYMENTS) {
            file = LinkedFile(AccountingDatabase(), id == IDM_COMPANION_ASSETS ? kLinkAssets : kLinkTreasury);
            accounting = LinkedFile(CommercialDatabase(), kLinkAccounting);
        }
        // The close step has shown why a screen stayed.
        if (!keepOpen && !CloseCompanyForCompanion()) Fail(1, 0);
        if (!file.empty()) {
            FailCbErr(FileExecuteFile(file.c_str(), login.c_str(),
                                      accounting.empty() ? nullptr : accounting.c_str(),
                                      static_cast<const char*>(nullptr)));
            launched = true;
        }
    }
    if (!launched)
        FailCbErr(id == IDM_COMPANION_OTHER ? LaunchCompanionProgram()
                                            : LaunchCompanionByCode(CompanionCodeOfCommand(id)));
    if (!keepOpen)
        if (HWND main = ModGetMainWindow()) PostMessageA(main, WM_CLOSE, 0, 0);
}

} // namespace

std::string CompanionLoginText(const char* name, const char* password)
{
    const char* pass = password ? password : "";
    if (!name || std::strchr(name, '"') || std::strchr(pass, '"')) return {};
    return std::string("\"/U") + name + "\" \"/P" + pass + '"';
}

std::string CompanionLogin()
{
    using P = CPTA::CFPROTCPTA;
    const char* user = UserPrefs.cptaLoginName;
    const short base = ShellAccountingBase();
    if (!user[0] || base < 0) return {};
    std::vector<unsigned char> image(P::IMAGE_SIZE, 0);
    struct Wipe {
        std::vector<unsigned char>& image;
        ~Wipe() { SecureZeroMemory(image.data(), image.size()); }
    } wipe{image};
    std::memcpy(image.data() + P::Off::PR_Nom, user, strnlen(user, P::Len::PR_Nom - 1));
    if (ReadRecordByKey(base, CPTA::CIPRCPTA_NOM::INDEX_NUMBER, image.data(), image.size()) != 0) return {};
    const char* record = reinterpret_cast<const char*>(image.data());
    const std::string name(record + P::Off::PR_Nom, strnlen(record + P::Off::PR_Nom, P::Len::PR_Nom));
    std::string password(record + P::Off::PR_Pwd, strnlen(record + P::Off::PR_Pwd, P::Len::PR_Pwd));
    std::string text = CompanionLoginText(name.c_str(), password.c_str());
    SECRETTEXT::Wipe(password);
    return text;
}

void CmdLaunchCompanion(WORD id) noexcept
{
    if (!WinQueryCloseActive()) return;
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail, [&] { Launch(id); })) MsgShow(nullptr, fail.GetMsg(), IDMT_SHELL);
}
