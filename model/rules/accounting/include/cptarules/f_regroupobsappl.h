// Declared with the other working papers of the revision.
#pragma once

#include "cptarules/f_cycleobsappl.h"
