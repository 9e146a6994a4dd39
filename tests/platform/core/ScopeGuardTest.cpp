#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/ScopeGuard.h"

using platform::FailureGuard;
using platform::ScopeGuard;

namespace {

// Leaves a scope holding a ScopeGuard and a FailureGuard, by return or by
// throw, and records which cleanups ran (in the order they ran).
std::vector<std::string> leave(bool byThrow) {
    std::vector<std::string> ran;
    try {
        ScopeGuard always([&] { ran.push_back("always"); });
        FailureGuard onFailure([&] { ran.push_back("failure"); });
        if (byThrow) throw std::runtime_error("step failed");
    } catch (const std::runtime_error& e) {
        ran.push_back(std::string("caught ") + e.what());
    }
    return ran;
}

}  // namespace

TEST(ScopeGuard, RunsOnEveryExitAndFailureGuardOnlyOnAThrow) {
    EXPECT_EQ(leave(false), (std::vector<std::string>{"always"}));
    // Reverse order of declaration, both before the handler sees the exception.
    EXPECT_EQ(leave(true), (std::vector<std::string>{"failure", "always", "caught step failed"}));
}

TEST(ScopeGuard, ACleanupThatFailsOnANormalExitReachesTheCaller) {
    EXPECT_THROW({ ScopeGuard g([] { throw std::logic_error("cleanup failed"); }); }, std::logic_error);
}

TEST(ScopeGuard, TheFirstFailureWinsOverAFailingCleanup) {
    // The guard's exception would be a second one in flight: it is dropped,
    // the step's own failure arrives, and the program goes on.
    try {
        ScopeGuard g([] { throw std::logic_error("cleanup failed"); });
        FailureGuard f([] { throw std::logic_error("undo failed"); });
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "step failed");
    }
}

TEST(ScopeGuard, AGuardMadeWhileUnwindingCountsOnlyLaterThrows) {
    // A guard inside a destructor that runs during unwinding: its scope ends
    // normally, so a FailureGuard there stays quiet and a ScopeGuard runs.
    std::vector<std::string> ran;
    struct Cleaner {
        std::vector<std::string>& ran;
        ~Cleaner() {
            FailureGuard f([&] { ran.push_back("failure"); });
            ScopeGuard g([&] { ran.push_back("always"); });
        }
    };
    try {
        Cleaner c{ran};
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"always"}));
}
