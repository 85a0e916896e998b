// Amounts in controls, percentages as text, amounts against criteria texts,
// and the pops of currencies, payment methods and contact services of the
// linked accounting file. C, E and P as in amounts.h.
#pragma once

#include <windows.h>

// Amount edit controls (the amount controls of the formatted edit class;
// the setters and preparers leave any other control alone).
void SetCtrlAmount(HWND window, short id, double amount);         // amount of C
void SetCtrlAmountDevise(HWND window, short id, double price);    // unit price of C
void SetCtrlAmountNoDevise(HWND window, short id, double amount); // amount of P
double GetCtrlAmountDeviseRound(HWND window, short id);           // -> C
double GetCtrlAmountDevise(HWND window, short id);                // -> unit price of C
double GetCtrlAmountPrintDevise(HWND window, short id);           // -> P
void CheckCtrlAmount(HWND window, short id);
void CheckCtrlAmountAlias(HWND window, short id);
void CheckCtrlAmountDevise(HWND window, short id);
// Texts into static or edit controls.
void SetCtrlAmountText(HWND window, short id, double amount);
void SetCtrlAmountDeviseText(HWND window, short id, double price);
// The text shortened with "..." to the control's width.
void SetCtrlLongText(HWND window, short id, const char* text);
// An empty picture or "Standard" takes format index 1's; empty for zero.
void SetCtrlDoubleFormatted(HWND window, short id, double value, const char* picture);
// Index 5 as FormatAmountPrintDevise, any other with its picture.
void SetCtrlNumberByFormat(HWND window, short id, double value, short index);

// Percentages: the locale's decimal character in the pictures of list 2013.
char* FormatPercent(double value, char* out) noexcept;
char* FormatPercentRatio(double value, char* out) noexcept;

// An amount of C, in E when shown in E, within the bounds of the texts.
bool DrawAmountDevise(const char* low, const char* high, double amount);
bool AmountDeviseInTextRange(const char* low, const char* high, double amount);

// Pops: flags 1 a leading row "none", 2 another leading row; then the 32
// currencies, so that currency n is row n - 1 plus the leading rows. The
// methods and services are appended. 0 or the code of the failure.
short FillDeviseCombo(HWND window, short id, short flags);
short FillReglementCombo(HWND window, short id);
short FillServiceCptaCombo(HWND window, short id);
