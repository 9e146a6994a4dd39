#pragma once
// basGlobal: what the builders check before they write, beside the names
// (basGlobal_names): a type typed into a type box, the bounds of an array, the
// length of a fixed-length String, and the code itself against VBA's limits on
// a line. VBA refuses each of them as the editor reads the line, so a builder
// says so and stays open with the user's input instead of writing it.

//
// Each check has a file of its own, named by what it checks:
//   basGlobal_checks_types      a type box's type, a String's length
//   basGlobal_checks_values     the constant-expression reader: bounds, values
//   basGlobal_checks_seen       the constants a module sees
//   basGlobal_checks_placement  what a Public member of an object module may be
//   basGlobal_checks_lines      VBA's limits on lines, the characters a module
//                               holds, a line that goes into a body

#include "src/editor/basGlobal_checks_lines.h"
#include "src/editor/basGlobal_checks_placement.h"
#include "src/editor/basGlobal_checks_seen.h"
#include "src/editor/basGlobal_checks_types.h"
#include "src/editor/basGlobal_checks_values.h"
