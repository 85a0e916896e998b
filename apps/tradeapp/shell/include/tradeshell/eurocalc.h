// The euro calculator driven as a companion window: creation, its five
// events and their sink, release.
#pragma once

#include <windows.h>

void EuroCalcShow(const char* amountLabel, short amountDecimals, const char* currencyLabel,
                  short currencyDecimals, double rate, short quotationMode);
void EuroCalcRelease();
// 1 when the target window's focused control is an amount field.
int GetFocusedAmount(double* value);
void SetFocusedAmount(double value);
