// Statement lines, labels and links sit with the statements.
#pragma once

#include "cptarules/f_extraitappl.h"
