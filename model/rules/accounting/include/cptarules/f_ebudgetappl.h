// Budget lines sit with their budget.
#pragma once

#include "cptarules/f_budgetappl.h"
