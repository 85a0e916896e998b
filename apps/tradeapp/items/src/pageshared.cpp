// The failures and title of the complements, media and statistics pages.
#include <string>

#include "cial/f_article.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "itempages_internal.h"
#include "listwindow_internal.h"

void ShowItemPageFailureIn(const GXCore::FAILINFO& fail, short table) noexcept
{
    const short msg = fail.GetMsg();
    if (msg != 0 && msg != 1) MsgShow(nullptr, msg, table);
}

void ShowItemPageFailure(const GXCore::FAILINFO& fail) noexcept
{
    ShowItemPageFailureIn(fail, ITEM_TABLE);
}

void ShowItemPageTitle(HWND page, const unsigned char* item) noexcept
{
    using A = CIAL::CFARTICLE;
    char title[kResTextSize] = {};
    ResGetString(4501, title);
    const std::string text = std::string(title) + reinterpret_cast<const char*>(item + A::Off::AR_Ref) + " " +
                             reinterpret_cast<const char*>(item + A::Off::AR_Design);
    SetWindowTextA(page, text.c_str());
}
