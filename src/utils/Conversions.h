#pragma once
// Conversions between the pace texts of the window and numbers. Texts are GBK
// (code page 936) byte strings; full-width digits and signs read like ASCII ones.
// Every text converts: what cannot be read gives 0. Pure functions, no locale.
#include <cstdint>
#include <string>

double textToNumber(const std::string& text);
std::int32_t textToInt(const std::string& text);  // saturates at the 32-bit limits
std::string numberToText(double value);            // "%.13g", at least three exponent digits
std::string intToText(std::int32_t value);
