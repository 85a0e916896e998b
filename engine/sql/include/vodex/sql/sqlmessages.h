// The base's message procedure as the back-end's statements reach it while
// they wait for the server.
#pragma once

#include "vodex/core/vodex.h"
#include "vodex/sql/ado.h"

namespace VodexCore::VodexRel {

// The retry hook of a base's connection (context: the base's engine object).
// Each wait of a retry loop (a deadlock or a time-out, run again a second
// later) is a wait step to the message procedure, (1, 2, file of the current
// call, 104, -1, 0, 0); its non-zero answer, once the connection's cancel
// delay has passed, ends the loop with the last failure's code.
int SqlRetryStep(void* base, HRESULT failure, int attempt, DWORD elapsed);

// Makes the base's message procedure the connection's retry hook.
void AttachRetrySteps(CADOCONNECTION& connection, CVODEX& base);

} // namespace VodexCore::VodexRel
