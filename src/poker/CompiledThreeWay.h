#pragma once
// The three-way equity table compiled into the program (charts/equity3.bin
// as a resource), for solving tables in the window.

#include "poker/ThreeWayEquity.h"

namespace rb::poker {

// Read the first time it is asked for; safe to call from any thread.
// Throws ThreeWayTableError when it does not read.
const ThreeWayTable& compiledThreeWayTable();

} // namespace rb::poker
