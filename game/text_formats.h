// The number formats of the game's displays.
#pragma once

#include <string>

namespace game {

/// `value` with exactly one digit after the decimal point ("30.0", "0.0").
std::string FormatOneDecimal(float value);
/// `value` rounded to the nearest whole number, halves away from zero, without
/// decimal places ("12", "13", "-3"); never "-0".
std::string FormatWhole(float value);

}  // namespace game
