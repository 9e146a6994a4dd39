#include "tests/support/KnownCompileFaults.h"

namespace qvtest {

namespace {

struct KnownFault {
    const char* where;
    const char* rule;
    const char* fault;  // what the add-in does wrong
};

// Emptied as the faults are mended; an entry goes with its fault.
// The dialog sweep (tests/builders/DialogSweepTest.cpp): where is
// "DialogSweep <dialog> | <input> | <module>".
const std::vector<KnownFault> kKnownFaults = {};

}  // namespace

bool knownCompileFault(const std::string& where, const std::string& rule) {
    for (const auto& k : kKnownFaults)
        if (where == k.where && rule == k.rule) return true;
    return false;
}

std::vector<std::string> knownCompileFaultRules(const std::string& where) {
    std::vector<std::string> out;
    for (const auto& k : kKnownFaults)
        if (where == k.where) out.push_back(k.rule);
    return out;
}

}  // namespace qvtest
