// Each rule a save's plan is made of, alone: where each component goes, what
// changed, what goes, and what is asked.

#include "platform/vbide/SavePlanRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/vbide/ProjectFolder.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "tests/platform/vbide/VbideTestSupport.h"
#include "tests/support/TestVbe.h"

namespace {

namespace fs = std::filesystem;
using namespace vbide;
using namespace vbide::projectfolder;
using vbidetest::readBytes;
using vbidetest::writeBytes;

std::string basFile(const std::string& name, const std::string& body = "") {
    return "Attribute VB_Name = \"" + name + "\"\r\nOption Explicit\r\n" + body;
}

// A folder P of two modules, basA in a subfolder, with a project file or without.
std::shared_ptr<VBProject> openP(qvtest::TestVbe& t, bool withProjectFile) {
    const auto folder = t.machine().home() / "P";
    fs::remove_all(folder);
    writeBytes(folder / (withProjectFile ? "Modules/basA.bas" : "basA.bas"), basFile("basA"));
    writeBytes(folder / "basC.bas", basFile("basC"));
    if (withProjectFile)
        writeBytes(folder / "P.vbp", "Type=Exe\r\nModule=basA; Modules\\basA.bas\r\nModule=basC; basC.bas\r\n");
    return openProjectFolder(*t.vbe(), folder);
}

// Where each component goes: with a project file a renamed component keeps
// its file; without one it goes to a file of its name, leaving its place;
// one besideTheirFile goes to a file of its name beside its own.
TEST(SavePlanRules, WhereEachComponentGoes) {
    const struct {
        bool projectFile;
        bool beside;
        const char* goes;    // basB's file, from the folder
        const char* leaves;  // the place it leaves ("": none)
    } cases[] = {
        {true, false, "Modules/basA.bas", ""},
        {true, true, "Modules/basB.bas", "Modules/basA.bas"},
        {false, false, "basB.bas", "basA.bas"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.goes));
        qvtest::TestVbe t;
        auto p = openP(t, k.projectFile);
        auto a = p->VBComponents()->Item("basA");
        a->Name("basB");
        const auto folder = t.machine().home() / "P";
        Held held{folder, {}, {}};
        if (k.beside) held.besideTheirFile.insert(a.get());
        const auto plan = planFiles(*p, folder, held);
        EXPECT_EQ(plan.file.at(a.get()), folder / k.goes);
        if (*k.leaves)
            EXPECT_EQ(plan.leaves.at(a.get()), folder / k.leaves);
        else
            EXPECT_FALSE(plan.leaves.count(a.get()));
        EXPECT_EQ(plan.file.at(p->VBComponents()->Item("basC").get()), folder / "basC.bas");
    }
}

// What changed: a module nobody changed holds its file, or leaves it as it
// is when it holds another's save of the module; a file that names another
// module now, or an edit, is written.
TEST(SavePlanRules, WhatChanged) {
    qvtest::TestVbe t;
    auto p = openP(t, false);
    const auto file = t.machine().home() / "P" / "basC.bas";
    auto c = p->VBComponents()->Item("basC");
    std::string holds;
    EXPECT_EQ(whatChanged(*p, *c, file, holds), Unchanged::HoldsIt);
    EXPECT_EQ(holds, basFile("basC"));
    writeBytes(file, basFile("basC", "' another session's edit\r\n"));
    EXPECT_EQ(whatChanged(*p, *c, file, holds), Unchanged::LeftAsItIs);
    writeBytes(file, basFile("basOther"));
    EXPECT_EQ(whatChanged(*p, *c, file, holds), Unchanged::No);
    writeBytes(file, basFile("basC"));
    c->codeModule()->InsertLines(2, "' edited");
    EXPECT_EQ(whatChanged(*p, *c, file, holds), Unchanged::No);
}

// What goes: with a project file nothing, whatever was renamed or removed;
// without one the renamed module's place and the removed module's file.
TEST(SavePlanRules, WhatGoes) {
    for (const bool projectFile : {true, false}) {
        SCOPED_TRACE(projectFile);
        qvtest::TestVbe t;
        auto p = openP(t, projectFile);
        const auto folder = t.machine().home() / "P";
        p->VBComponents()->Item("basA")->Name("basB");
        p->VBComponents()->Remove(p->VBComponents()->Item("basC"));
        const auto plan = planFiles(*p, folder, Held{folder, {}, {}});
        GoingState state;
        std::map<const VBComponent*, std::size_t> moveOf;
        const auto going = filesThatGo(*p, folder, plan, state, moveOf);
        if (projectFile) {
            EXPECT_TRUE(going.empty());
        } else {
            ASSERT_EQ(going.size(), 2u);
            EXPECT_EQ(going[0].file, folder / "basA.bas");
            EXPECT_EQ(going[1].file, folder / "basC.bas");
        }
    }
}

// What is asked: nothing for a file not there, one holding the bytes, or
// one holding what the project left; a question for the user's file, and
// one naming the other open project that has changes of its own to it.
TEST(SavePlanRules, WhatIsAsked) {
    qvtest::TestVbe t;
    auto p = openP(t, true);
    const auto folder = t.machine().home() / "P";
    const auto file = folder / "basC.bas";
    EXPECT_FALSE(questionFor(*p, folder / "none.bas", "x"));
    EXPECT_FALSE(questionFor(*p, file, basFile("basC")));
    EXPECT_FALSE(questionFor(*p, file, "new bytes"));
    writeBytes(file, basFile("basC", "' the user's\r\n"));
    EXPECT_EQ(questionFor(*p, file, "new bytes"), std::string());
    writeBytes(folder / "Q.vbp", "Type=Exe\r\nModule=basC; basC.bas\r\nName=\"Q\"\r\n");
    auto q = openProjectFolder(*t.vbe(), folder / "Q.vbp");
    q->VBComponents()->Item("basC")->codeModule()->InsertLines(2, "' Q's edit");
    const auto why = questionFor(*p, file, "new bytes");
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("the project Q"), std::string::npos) << *why;
    EXPECT_NE(why->find("has changes of its own to it"), std::string::npos) << *why;
}

}  // namespace
