// Rights sit with their user.
#pragma once

#include "cptarules/f_protcptaappl.h"
