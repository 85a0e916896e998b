// Bank accounts and contacts sit with their banks.
#pragma once

#include "cptarules/f_banqueappl.h"
