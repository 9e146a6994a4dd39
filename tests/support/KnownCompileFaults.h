#pragma once
// The modules the tests write that VBA would refuse today, each for a fault of
// the add-in's output that is known and being mended: the one list of them.
// Every place that checks modules (expectBlocksClosed, the golden modules, the
// demo) leaves these problems out, and the golden and demo checks fail for an
// entry whose problem no longer shows, so that the list only shrinks.

#include <string>
#include <vector>

namespace qvtest {

// Where a module comes from: a golden file ("tests/golden/..."), a module of
// the demo ("demo <script> <module>"), or the test that checks it
// ("Suite.Name").
bool knownCompileFault(const std::string& where, const std::string& rule);

// The rules of the entries for a place, once per entry.
std::vector<std::string> knownCompileFaultRules(const std::string& where);

}  // namespace qvtest
