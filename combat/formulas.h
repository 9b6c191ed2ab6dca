#pragma once
// The blow formulas of every fight. A damage value is a real holding a whole number.

double PLAYERATTACK();
double PLAYERATTACK2();
double OPPONENTATTACK();
double OPPONENTATTACK2();
