// Occurrences sit with their recurring model.
#pragma once

#include "cptarules/f_modeleaappl.h"
