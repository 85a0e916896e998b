// The message and locale services the window core uses.
#pragma once

#include "gxtk/message.h"
#include "gxtk/numformat.h"
#include "gxtk/restext.h"
