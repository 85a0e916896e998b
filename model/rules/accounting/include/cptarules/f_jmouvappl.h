// Journal periods sit with the general entries.
#pragma once

#include "cptarules/f_ecriturecappl.h"
