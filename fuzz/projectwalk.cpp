// A user's sessions on a project folder (tests/support/ProjectWalk.h): the
// input steers the walk, its first two bytes choosing the families of changes
// between sessions. The invariants are the walk's: after every save the
// folder is still the project, and no file of the user's goes without the
// question.
//
// The families that fail today (qvwalk::knownFailures), and those whose
// random walks still break now and then (qvwalk::fuzzedApart), are left out,
// so that a run finds what is new; QVFUZZ_WALK_ALL=1 takes them in.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "tests/support/ProjectWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const bool all = [] {
        const char* e = std::getenv("QVFUZZ_WALK_ALL");
        return e && std::string(e) == "1";
    }();
    const unsigned allowed = all ? qvwalk::AllFamilies : qvwalk::fuzzedFamilies();
    // Every save is checked by three opens in a fresh session: a walk of
    // more steps than this would outlast the run's time for one input.
    if (const auto broken = qvwalk::walkFromBytes(qvfuzz::machine().home() / "walk", data, size, allowed, 60))
        qvfuzz::violated(broken->invariant.c_str(), broken->shown());
    return 0;
}
