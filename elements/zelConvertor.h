// Turns an integer into text: a one-byte character (ToChar) or hexadecimal
// digits (ToHex).
#pragma once

#include <string>

#include "runtime/Share.h"

class TZelConvertor {
public:
    // The numbers are the ones the scheme files have always stored; any mode
    // not listed gives the decimal text, as ToDecimal does.
    enum TConvertMode : int32_t { ToDecimal = 0, ToChar = 4, ToHex = 6 };

    int32_t Mode = ToDecimal;
    int32_t Digits = 0;  // ToHex: least number of digits, from the low 4 bits (0 still gives one)
    TPointLink Data;
    TPointLink onResult;

    // Work point 0: reads Data (no default) and forwards the text.
    void doConvert(TData& d, uint16_t index);
};

// n as an unsigned 32-bit number in capital hexadecimal digits, padded with
// zeros to at least minDigits (and at least one digit).
std::string FormatHex(uint32_t n, int minDigits);
