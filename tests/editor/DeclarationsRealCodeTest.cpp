// The rule for a second declaration over real code that compiles, the
// folders of ../shared/realcode beside the repository (skipped without
// them): every declaration of a module's level (a constant, a variable, an
// Enum's member), taken out of its line and written back there, is taken:
// no other declaration of its name compiles together with its place, also
// where the other build's twin stands in another #If branch.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/ModuleFiles.h"
#include "src/base/basGlobal.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/clsConstant.h"
#include "src/model/clsVariable.h"
#include "src/model/modelText.h"
#include "src/resources/Resources.h"
#include "tests/support/RealCode.h"
#include "tests/support/TestVbe.h"

namespace {

namespace fs = std::filesystem;
namespace bg = quorvix::basGlobal;
namespace mt = quorvix::modelText;

using qvtest::realCodeRoot;

// The names one line of a declarations section declares at the module's
// level (a member line of an Enum with `enumName`), as the declaration
// dialogs write them: one statement a line.
std::vector<std::string> lineNames(const std::string& line, std::string& enumName, bool& inType) {
    std::vector<std::string> names;
    std::string text = mt::blankTrimmed(line.substr(0, line.find('\'')));
    if (text.empty() || text[0] == '#' || text.find(':') != std::string::npos || mt::endsInContinuation(line))
        return names;
    std::string rest = text;
    for (const char* word : {"Public", "Private", "Global", "Dim"})
        if (mt::startsWithKeyword(rest, word)) rest = mt::blankTrimmed(rest.substr(std::string(word).size()));
    if (mt::startsWithKeyword(rest, "End Enum") || mt::startsWithKeyword(rest, "End Type")) {
        enumName.clear();
        inType = false;
        return names;
    }
    if (inType) return names;
    if (!enumName.empty()) {
        std::string name, after;
        if (bg::EnumMemberRead(text, name)) names.push_back(name);
        return names;
    }
    if (mt::startsWithKeyword(rest, "Enum")) {
        enumName = mt::blankTrimmed(rest.substr(4));
        return names;
    }
    if (mt::startsWithKeyword(rest, "Type")) {
        inType = true;
        return names;
    }
    for (const char* other : {"Sub", "Function", "Property", "Declare", "Event", "Implements", "Option", "Attribute",
                              "DefBool", "DefLng", "DefInt", "DefStr", "DefObj", "DefVar"})
        if (mt::startsWithKeyword(rest, other)) return names;
    if (mt::startsWithKeyword(rest, "Const")) {
        for (const auto& item : mt::declarationItems(rest.substr(5))) {
            quorvix::clsConstant constant;
            constant.init(item);
            if (!constant.Name().empty()) names.push_back(constant.Name());
        }
        return names;
    }
    if (rest == text && !mt::startsWithKeyword(text, "Dim")) return names;  // no declaration
    if (mt::startsWithKeyword(rest, "WithEvents")) rest = mt::blankTrimmed(rest.substr(10));
    for (const auto& item : mt::declarationItems(rest)) {
        quorvix::clsVariable variable;
        variable.init(item);
        if (!variable.Name().empty()) names.push_back(variable.Name());
    }
    return names;
}

TEST(DeclarationsRealCode, EveryRealDeclarationWrittenBackWhereItStandsIsTaken) {
    const fs::path root = realCodeRoot();
    if (root.empty()) GTEST_SKIP() << "no ../shared/realcode beside " << QV_SOURCE_DIR;
    platform::Machine session;
    quorvix::resources::install();
    std::size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".bas" && ext != ".cls" && ext != ".frm" && ext != ".ctl")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> code;
        try {
            code = vbide::parseModuleText(vbide::decodeModuleBytes(bytes)).code;
        } catch (...) {
            continue;
        }
        std::string text;
        for (const auto& line : code) text += line + "\r\n";
        auto t = qvtest::TestVbe().withStdModule("basReal", text, false);
        bg::globals().gVBE = t.vbe();
        auto module = t.vbe()->ActiveVBProject()->VBComponents()->Item("basReal")->CodeModule();
        const long section = module->CountOfDeclarationLines();
        std::string enumName;
        bool inType = false;
        for (long line = 1; line <= section; ++line) {
            const std::string original = module->Lines(line, 1);
            const std::string enumAbove = enumName;
            const auto names = lineNames(original, enumName, inType);
            if (names.empty()) continue;
            // The line taken out: a blank line where the dialog writes it back.
            module->ReplaceLine(line, "");
            const auto place = static_cast<std::size_t>(line - 1);
            for (const auto& name : names) {
                const bool refused =
                    enumAbove.empty()
                        ? quorvix::NameList(bg::ModuleLevelScope("basReal", place).lists).holds(name)
                        : bg::BlockMemberDeclared("basReal", true, enumAbove, name, place) ||
                              quorvix::NameList(bg::EnumMemberScope("basReal", enumAbove, place).lists).holds(name);
                EXPECT_FALSE(refused) << entry.path() << ":" << line << " " << name;
                ++checked;
            }
            module->ReplaceLine(line, original);
        }
    }
    EXPECT_GT(checked, 0u);
}

}  // namespace
