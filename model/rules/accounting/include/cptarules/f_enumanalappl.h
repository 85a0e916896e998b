// Analytic entries and enumerations sit with the analytic journals.
#pragma once

#include "cptarules/f_journauxaappl.h"
