// The general account nearest to a number, as the account pickers and the
// accounting database object look it up.
#pragma once

// The detail general account of accounting base `base` that shares the
// longest leading part with the number (the nearest below it, or the first
// after it when that one shares more), into a 120-byte F_COMPTEG image
// cleared first: 0, or 1 when none shares even the first character or the
// engine fails.
short FindNearestCompteG(short base, const char* number, void* image);
