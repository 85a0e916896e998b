#include "showfail.h"

#include "gxtk/base/message.h"

namespace TradeBiz {

void ShowFailure(const GXCore::FAILINFO& fail, short table) noexcept
{
    const short msg = fail.GetMsg();
    if (msg == 0 || msg == 1) return;
    MsgShow(nullptr, msg, table);
}

} // namespace TradeBiz
