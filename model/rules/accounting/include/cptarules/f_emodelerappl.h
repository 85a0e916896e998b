// Payment model lines sit with their model.
#pragma once

#include "cptarules/f_modelerappl.h"
