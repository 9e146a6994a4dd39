#pragma once
// Shared by the code model's tests: an editor given to the add-in as its
// gVBE, fixture files, and the check that nothing was reported.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "tests/support/TestVbe.h"

namespace qvtest {

// Hands the test editor to the add-in, as the connection does.
inline void connect(const TestVbe& t) {
    quorvix::basGlobal::globals().gVBE = t.vbe();
}

inline std::string fixtureText(const std::string& relative) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    // Module text as the editor holds it: no line break after the last line.
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    return text;
}

inline void expectNoReport() {
    const auto& log = quorvix::basErrHandler::reportLog();
    EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.front());
}

}  // namespace qvtest
