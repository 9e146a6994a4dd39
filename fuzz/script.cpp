// vbehost's script language over arbitrary text (parseScript, splitWords).
//
// Invariants: a script either parses or says where it failed; every command
// line has its command word, and indented lines belong to the command above
// them; the words of a line, each written quoted (a quote doubled), split
// back into the same words.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "host/Script.h"

namespace {

using qvfuzz::check;

std::string quoted(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) {
        out += out.empty() ? "\"" : " \"";
        for (char c : w) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += '"';
    }
    return out;
}

void checkLine(const vbehost::ScriptLine& line) {
    check(!line.words.empty(), "a script line has its command word", line.where);
    check(vbehost::splitWords(quoted(line.words), line.where) == line.words, "quoted words split back the same",
          line.where);
    for (const auto& sub : line.block) {
        check(sub.block.empty(), "a block line holds no block of its own", sub.where);
        checkLine(sub);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = qvfuzz::bytes(data, size);
    for (bool expression : {false, true}) {
        try {
            for (const auto& line : vbehost::parseScript(text, expression ? "-e" : "fuzz.vbh", expression, 3))
                checkLine(line);
        } catch (const vbehost::ScriptError& e) {
            check(std::string(e.what()).find(expression ? "-e #" : "fuzz.vbh:") == 0, "a script error says where",
                  e.what());
        }
    }
    return 0;
}
