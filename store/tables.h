#pragma once
// The item and level tables, and the values derived from them and from chance.

void LOADTABLES();
// The four table files one by one, as LOADTABLES reads them; any fault is fatal.
void READWEAPONS();
void READARMOUR();
void READPRICES();
void READLEVELS();
// The attack and power values of a weapon, by its number as a hero holds it.
double FIND1(double WEAPON);
double FIND2(double WEAPON);
// The same of the weapon the caller's hero holds.
double FIND1();
double FIND2();
double SUPPLANT();
