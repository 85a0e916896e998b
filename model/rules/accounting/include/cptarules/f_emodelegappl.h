// Distribution model lines sit with their model.
#pragma once

#include "cptarules/f_modelegappl.h"
