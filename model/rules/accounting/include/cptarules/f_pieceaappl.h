// Model lines sit with their header.
#pragma once

#include "cptarules/f_pieceappl.h"
