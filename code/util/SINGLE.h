// Single-precision constants in double arithmetic.
//
// Many of the model's constants have always been single-precision literals
// used in double-precision arithmetic: 0.15 enters the computation as
// 0.15000000596046448. Writing such a constant as sp(0.15f) keeps that widened
// value and makes it visible at the place of use, so results follow the model
// to the last digit.
#pragma once

constexpr double sp(float value) { return static_cast<double>(value); }
