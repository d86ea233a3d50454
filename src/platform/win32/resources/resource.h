#pragma once
// Resource identifiers shared by morvane.rc and the code that loads them.
#define IDI_MORVANE 101
