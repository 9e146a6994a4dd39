// vbehost commands that have the add-in write new code into the active
// project, as its builder dialogs would:
//   build procedure KEY=VALUE ...   a procedure at the end of a module
//   build property KEY=VALUE ...    a property's member variable and its
//                                   Get and Let/Set procedures
//   build class KEY=VALUE ...       a class module, with its collection class
//                                   when asked
// The keys are the add-in's model members (ModuleName=basOrders
// Name=GetTotal ProcType=Function ...); a value with blanks goes in double
// quotes, a doubled quote inside standing for one: Arg="ByVal nCount As Long".
// The whole pair may be quoted too: "Arg=ByVal nCount As Long".
// The pairs are checked before the script runs (an unknown key, a flag that
// is not True or False ... stop it with the line's number). The add-in
// library's entry point QuorvixBuild does both the check and the writing
// (the copy the session registered, else the one built beside vbehost).

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/AddinLibrary.h"
#include "host/Host.h"

namespace vbehost {

namespace {

using BuildFn = int (*)(const char* what, int count, const char* const* keys, const char* const* values, int checkOnly,
                        EmitFn emit, void* context);

BuildFn buildEntry(const ScriptLine& line) {
    return reinterpret_cast<BuildFn>(addinEntry(line, "QuorvixBuild", "build entry"));
}

struct Pair {
    std::string key;
    std::string value;
};

// Reads a quoted text starting at text[i] == '"'; i ends after the closing quote.
std::string quoted(const std::string& text, size_t& i, const ScriptLine& line) {
    std::string out;
    for (++i; i < text.size(); ++i) {
        if (text[i] != '"') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
            out += '"';
            ++i;
        } else {
            ++i;
            return out;
        }
    }
    throw ScriptError(line.where, "unclosed quote");
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// The KEY=VALUE pairs after the kind word, from the line as written.
std::vector<Pair> pairsOf(const ScriptLine& line) {
    const std::string& text = line.rest;
    size_t i = 0;
    while (i < text.size() && !blank(text[i])) ++i;  // the kind
    std::vector<Pair> pairs;
    for (;;) {
        while (i < text.size() && blank(text[i])) ++i;
        if (i >= text.size()) break;
        std::string word;
        if (text[i] == '"') {
            word = quoted(text, i, line);
        } else {
            while (i < text.size() && !blank(text[i]) && text[i] != '"') word += text[i++];
            if (i < text.size() && text[i] == '"') {
                if (word.empty() || word.back() != '=') throw ScriptError(line.where, "a quote inside '" + word + "'");
                word += quoted(text, i, line);
            }
        }
        if (i < text.size() && !blank(text[i]))
            throw ScriptError(line.where, "no blank after the quoted value of '" + word + "'");
        const size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) throw ScriptError(line.where, "'" + word + "' is not KEY=VALUE");
        pairs.push_back({word.substr(0, eq), word.substr(eq + 1)});
    }
    return pairs;
}

// Calls the entry; a refusal becomes a script error of the line.
void callBuild(const ScriptLine& line, bool checkOnly) {
    const std::string what = line.words.size() > 1 ? line.words[1] : "";
    if (what != "procedure" && what != "property" && what != "class")
        throw ScriptError(line.where, "build takes procedure, property or class" +
                                          (what.empty() ? std::string() : ", not '" + what + "'"));
    const auto pairs = pairsOf(line);
    std::vector<const char*> keys, values;
    for (const auto& p : pairs) {
        keys.push_back(p.key.c_str());
        values.push_back(p.value.c_str());
    }
    std::ostringstream message;
    const int rc = buildEntry(line)(what.c_str(), static_cast<int>(pairs.size()), keys.data(), values.data(),
                                    checkOnly ? 1 : 0, emitLine, &message);
    if (rc != 0) {
        std::string text = message.str();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        throw ScriptError(line.where, text.empty() ? "build " + what + " failed" : text);
    }
}

// Any number of pairs; the kind word is checked with them.
const HostCommand build({"build KIND KEY=VALUE ...",
                         "the add-in writes a procedure, property or class (KIND) from its model's members", 0,
                         SIZE_MAX, false, [](Host&, const ScriptLine& line) { callBuild(line, false); },
                         [](const ScriptLine& line) { callBuild(line, true); }});

}  // namespace

}  // namespace vbehost
