// The tax register sits with the revision notes.
#pragma once

#include "cptarules/f_regrevisionappl.h"
