// Kept for sources that include it by this name.
#pragma once
#include "vodex/core/localio.h"
