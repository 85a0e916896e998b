// The notification interface that the back-end manager of the interface
// library hands to every engine object it makes. The engine object reaches
// the program's message procedure and the wait messages only through it.
#pragma once

#include <cstdint>

namespace VodexCore {

class VODEXNOTIFMANAGERINTF {
public:
    virtual ~VODEXNOTIFMANAGERINTF() {}
    // A message to the base's owner and the program's message procedure;
    // with cancel set a non-zero answer asks the sender to stop. lParam is
    // pointer-sized: some messages hand the program the address of a text
    // or a record, and every other value keeps its sign.
    virtual short MessProc(short nBase, short cancel, short message, short file, short wParam,
                           intptr_t lParam, short user, uint32_t modif) = 0;
    // A wait begins on a base (message 1 at the outermost level).
    virtual short WaitBegin(short nBase, short file, short operation, short waitFlag) = 0;
    // A wait ends (message 3 when the outermost wait closes).
    virtual void WaitEnd(short nBase, short file, short operation, short waitFlag) = 0;
    virtual int IsWaiting() = 0;
};

} // namespace VodexCore
