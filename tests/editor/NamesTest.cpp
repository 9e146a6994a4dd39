// Name checks: the reserved-word table, the syntax, keyword and used-name
// checks, the user's answers to CheckNewNameIsOK, ValidateVarName's numbering
// and IdentifierFromText.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basGlobal.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsVariable.h"
#include "src/resources/Resources.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestVbe.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;
namespace bg = quorvix::basGlobal;

namespace {

const std::string kQuestionTail =
    " Using it again will give a compile error.\r\nTo use this name choose Yes, to change name select No.";

// A list of variables under their names.
std::shared_ptr<VariableList> variables(const std::vector<std::string>& names) {
    auto list = std::make_shared<VariableList>();
    for (const auto& n : names) {
        auto v = std::make_shared<clsVariable>();
        v->Name(n);
        list->Add(v, n);
    }
    return list;
}

using qvtest::errorOf;

class Names : public ::testing::Test {
protected:
    void SetUp() override {
        resources::install();
        bg::KeywordsInit();
    }
    std::string& reportLog() { return bg::globals().gImmediateLog; }

    platform::Machine machine;
};

// The table holds its 77 keywords in their order, then every reserved word
// of the language it lacks, each once.
TEST_F(Names, KeywordTableIsItsKeywordsAndTheLanguagesReservedWords) {
    const auto& k = bg::namesGlobals().gKeywords;
    const auto table = bg::KeywordTableWords();
    ASSERT_EQ(table.size(), 77u);
    EXPECT_EQ(table[1], "Binary");
    EXPECT_EQ(table[76], "Rem");
    ASSERT_GE(k.size(), table.size());
    EXPECT_TRUE(std::equal(table.begin(), table.end(), k.begin()));
    const auto has = [&](std::string_view word) {
        return std::count_if(k.begin(), k.end(), [&](const std::string& w) { return vb::textEquals(w, word); });
    };
    for (std::string_view word : vb::reservedWords()) EXPECT_EQ(has(word), 1) << word;
    for (std::string_view word : table) EXPECT_EQ(has(word), 1) << word;
    const std::size_t size = k.size();
    bg::KeywordsInit();  // every connection refills it, never appends
    EXPECT_EQ(k.size(), size);
}

TEST_F(Names, SyntaxAndKeywordChecks) {
    struct Case {
        std::string name;
        long syntax;   // error of NameSyntaxCheck, 0 for none
        long keyword;  // error of NameIsKeywordCheck
    };
    const std::vector<Case> cases = {
        {"", bg::kNameMissing, 0},
        {std::string(255, 'a'), 0, 0},
        {std::string(256, 'a'), bg::kNameInvalid, 0},
        {"_Total", bg::kNameInvalid, 0},
        {"Total_2", 0, 0},
        {"1abc", bg::kNameInvalid, 0},
        {"a b", bg::kNameInvalid, 0},
        {"a-b", bg::kNameInvalid, 0},
        {"Left", 0, 0},
        // Letters of the code page are letters; anything else is not.
        {"Straße", 0, 0},
        {"éclair", 0, 0},
        {"a€", bg::kNameInvalid, 0},  // in the code page, but no letter
        // Characters outside Windows-1252: invalid wherever they stand.
        {"Ωmega", bg::kNameInvalid, 0},
        {"abΩ", bg::kNameInvalid, 0},
        {"a\xF0\x9F\x98\x80", bg::kNameInvalid, 0},
        {"x\xE2\x80\x8B", bg::kNameInvalid, 0},  // a zero-width space
        // Reserved words in any letter case; other words of the language pass.
        {"Next", 0, bg::kNameIsKeyword},
        {"next", 0, bg::kNameIsKeyword},
        {"NEXT", 0, bg::kNameIsKeyword},
        {"Nexts", 0, 0},
        {"ReDim", 0, bg::kNameIsKeyword},
        // Every reserved word of the language, not only the common ones.
        {"Do", 0, bg::kNameIsKeyword},
        {"Call", 0, bg::kNameIsKeyword},
        {"not", 0, bg::kNameIsKeyword},
        {"Mod", 0, bg::kNameIsKeyword},
        {"Like", 0, bg::kNameIsKeyword},
        {"Xor", 0, bg::kNameIsKeyword},
        {"Stop", 0, bg::kNameIsKeyword},
        {"GoSub", 0, bg::kNameIsKeyword},
        {"Return", 0, bg::kNameIsKeyword},
        {"Open", 0, bg::kNameIsKeyword},
        {"Close", 0, bg::kNameIsKeyword},
        {"Event", 0, bg::kNameIsKeyword},
        {"Implements", 0, bg::kNameIsKeyword},
        {"Currency", 0, bg::kNameIsKeyword},
        {"LBound", 0, bg::kNameIsKeyword},
        {"CLng", 0, bg::kNameIsKeyword},
        {"VB_Name", 0, bg::kNameIsKeyword},
        {"Property", 0, bg::kNameIsKeyword},
        // Every keyword of the table, a reserved word or not.
        {"Step", 0, bg::kNameIsKeyword},
        {"error", 0, bg::kNameIsKeyword},
        {"Time", 0, bg::kNameIsKeyword},
        {"Object", 0, bg::kNameIsKeyword},
        {"Collection", 0, bg::kNameIsKeyword},
        {"BINARY", 0, bg::kNameIsKeyword},
        {"Mid", 0, bg::kNameIsKeyword},
        {"Dox", 0, 0},
        {"Steps", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        EXPECT_EQ(errorOf([&] { bg::NameSyntaxCheck(c.name); }), c.syntax);
        EXPECT_EQ(errorOf([&] { bg::NameIsKeywordCheck(c.name); }), c.keyword);
    }
    // The numbers and texts the callers branch on and show.
    EXPECT_EQ(bg::kNameInvalid, -2147204204);
    EXPECT_EQ(bg::kNameMissing, -2147204201);
    try {
        bg::NameSyntaxCheck("abΩ");
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Description(), "Name is invalid.");
    }
    try {
        bg::NameIsKeywordCheck("rem");
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Description(), "Name coincides with VB keyword.");
    }
}

TEST_F(Names, UsedCheckSearchesProjectListsAndComponents) {
    auto t = qvtest::TestVbe().named("Sales").withStdModule("Module1", "").withClassModule("Order", "");
    bg::globals().gVBE = t.vbe();
    auto list = variables({"Total", "Count"});
    std::shared_ptr<VariableList> notBuilt;
    auto texts = std::make_shared<TextList>();  // items without a Name
    texts->Add("Price", "Price");
    auto components = t.vbe()->ActiveVBProject()->VBComponents();

    struct Case {
        std::string name;
        bool projectFlag;
        bool componentsFlag;
        std::vector<NameList> lists;
        bool used;
    };
    const std::vector<Case> cases = {
        {"Sales", true, false, {}, true},
        {"sales", true, false, {}, false},  // the project's name: letter case counts
        {"Sales", false, false, {}, false},
        {"Module1", false, true, {}, true},
        {"module1", false, true, {}, false},  // components: letter case counts
        {"Order", false, false, {}, false},
        {"total", false, false, {list}, true},  // list keys ignore case
        {"Totals", false, false, {list}, false},
        {"Count", false, false, {notBuilt, texts, list}, true},
        {"Price", false, false, {texts}, false},  // a key, but no record with a Name
        {"Count", false, false, {notBuilt}, false},
        {"Count", false, false, {NameList(std::vector<NameList>{texts, list})}, true},  // an array of lists
        {"module1", false, false, {components}, true},  // the components as a list: by key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long number = errorOf([&] { bg::NameIsUsedCheck(c.name, c.projectFlag, c.componentsFlag, c.lists); });
        EXPECT_EQ(number, c.used ? bg::kNameUsed : 0);
    }
    // Without an editor the project and components cannot be searched: not used.
    bg::globals().gVBE.reset();
    EXPECT_EQ(errorOf([&] { bg::NameIsUsedCheck("Sales", true, true); }), 0);
    EXPECT_TRUE(reportLog().empty());
}

// A used name may be kept (the user may shadow it in a narrower scope, which
// VBA takes); a name that is no identifier or a reserved word never compiles,
// whatever the answer, and is refused without a question.
TEST_F(Names, CheckNewNameAsksAboutAUsedNameAndRefusesWhatVbaNeverTakes) {
    auto list = variables({"Next", "Total", "x1", "x 1"});
    struct Case {
        std::string name;
        int answer;  // to the one box, 0 for none
        long outcome;
        std::string box;  // its first words
        bool question;    // Yes/No/Cancel, else OK only
    };
    const std::vector<Case> cases = {
        {"Left", 0, 0, "", false},
        {"total", vb::vbYes, vb::vbYes, "Name is already used.", true},
        {"x1", vb::vbNo, vb::vbNo, "Name is already used.", true},
        {"x1", vb::vbCancel, vb::vbCancel, "Name is already used.", true},
        {"Next", vb::vbOK, vb::vbNo, "Name coincides with VB keyword. VBA takes no reserved word", false},
        // A keyword of the table that VBA takes as a name gets the question,
        // and Yes keeps it: Error (a Sub, an argument, an Event of real code),
        // and Property, a reserved word VBA takes as an argument's name.
        {"Error", vb::vbYes, vb::vbYes, "Name coincides with VB keyword.", true},
        {"ERROR", vb::vbNo, vb::vbNo, "Name coincides with VB keyword.", true},
        {"Property", vb::vbYes, vb::vbYes, "Name coincides with VB keyword.", true},
        {"Step", vb::vbYes, vb::vbYes, "Name coincides with VB keyword.", true},
        {"time", vb::vbNo, vb::vbNo, "Name coincides with VB keyword.", true},
        {"Collection", vb::vbCancel, vb::vbCancel, "Name coincides with VB keyword.", true},
        {"1abc", vb::vbOK, vb::vbNo, "Name is invalid. A name begins with a letter", false},
        {"x 1", vb::vbOK, vb::vbNo, "Name is invalid.", false},
        // A character outside the code page makes the name invalid.
        {"abΩ", vb::vbOK, vb::vbNo, "Name is invalid.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser user;
        if (c.answer != 0) user.expectMsgBox(c.box, c.answer);
        EXPECT_EQ(bg::CheckNewNameIsOK(c.name, false, false, {list}), c.outcome);
        ASSERT_EQ(user.msgBoxes().size(), c.answer != 0 ? 1u : 0u);
        if (c.answer == 0) continue;
        const auto& box = user.msgBoxes()[0];
        EXPECT_EQ(box.prompt.rfind(c.box, 0), 0u) << box.prompt;
        if (c.question) {
            EXPECT_EQ(box.prompt, c.box + kQuestionTail);
        }
        EXPECT_EQ(box.buttons, c.question ? vb::vbYesNoCancel + vb::vbExclamation : vb::vbOKOnly + vb::vbExclamation);
        EXPECT_EQ(box.title, "Quorvix");
    }
    EXPECT_TRUE(reportLog().empty());
}

// A name its own scope holds is refused outright, OK only (VBA refuses a
// second declaration in one scope), before any question about the other
// lists; a module's level holds what its declarations section declares, of
// any accessibility and kind (an Enum's members and Events included), and its
// procedures.
TEST_F(Names, ANameOfTheNewNamesOwnScopeIsRefused) {
    auto t = qvtest::TestVbe()
                 .withClassModule("clsOrder",
                                  "Option Explicit\r\n"
                                  "Public Amount As Currency, Items(1 To 3) As Long\r\n"
                                  "Private WithEvents mApp As Application\r\n"
                                  "Dim strNote$\r\n"
                                  "Private Const kMax As Long = 3, kMin = 1 ' limits\r\n"
                                  "Private Declare PtrSafe Function GetTick Lib \"kernel32\" () As Long\r\n"
                                  "Private Type tLine: Qty As Long: End Type\r\n"
                                  "Public Enum eState\r\n    esOpen\r\n    esClosed= 2 ' shut\r\nEnd Enum\r\n"
                                  "Public Event Changed()\r\n"
                                  "Implements IOrder\r\n"
                                  "Public Property Get Total() As Long\r\nEnd Property\r\n"
                                  "Private Sub Class_Initialize()\r\n    Dim lngLocal As Long\r\nEnd Sub",
                                  false)
                 .withStdModule("Module1", "", false);
    bg::globals().gVBE = t.vbe();
    const bg::NameScope module = bg::ModuleLevelScope("clsOrder");
    EXPECT_EQ(module.where, "module clsOrder");
    const auto holds = [&](const std::string& name) { return NameList(module.lists).holds(name); };
    // An Enum's members and an Event are the module's names too; a Type's
    // members are the Type's own.
    for (const char* declared : {"Amount", "items", "mApp", "strNote", "kMax", "kMin", "GetTick", "tLine", "eState",
                                 "esOpen", "ESCLOSED", "Changed", "Total", "Class_Initialize"})
        EXPECT_TRUE(holds(declared)) << declared;
    for (const char* other : {"Qty", "IOrder", "lngLocal", "Application", "Currency", "limits", "shut", "End"})
        EXPECT_FALSE(holds(other)) << other;
    for (const char* none : {"", "<New Module>", "basMissing"})
        EXPECT_TRUE(bg::ModuleLevelScope(none).lists.empty()) << none;

    auto outer = variables({"Total", "Limit"});
    const bg::NameScope local = bg::ProcedureScope("Calc", {variables({"lngRows", "Total"})});
    struct Case {
        std::string name;
        const char* box;  // its first words, "" for none
        int answer;
        long outcome;
    };
    const std::vector<Case> cases = {
        {"lngRows", "Name lngRows is already declared in procedure Calc.\r\nVBA takes no second declaration", vb::vbOK,
         vb::vbNo},
        {"TOTAL", "Name TOTAL is already declared in procedure Calc.", vb::vbOK, vb::vbNo},
        {"Limit", "Name is already used.", vb::vbYes, vb::vbYes},
        {"Other", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser user;
        if (*c.box) user.expectMsgBox(c.box, c.answer);
        EXPECT_EQ(bg::CheckNewNameIsOK(c.name, false, false, {outer}, local), c.outcome);
        ASSERT_EQ(user.msgBoxes().size(), *c.box ? 1u : 0u);
        if (*c.box && c.answer == vb::vbOK) {
            EXPECT_EQ(user.msgBoxes()[0].buttons, vb::vbOKOnly + vb::vbExclamation);
        }
    }
    EXPECT_TRUE(reportLog().empty());
}

// The module's level as VBA compiles it: a declaration (a procedure too) in
// an #If branch that is off declares nothing for a line below the blocks;
// one in the branch the host's constants choose, one some choice of an
// undecided condition compiles, and a procedure whose twin #If headers stand
// in both branches, do. A new member of one Enum may take the name of
// another Enum's member, not of anything else of the module.
TEST_F(Names, TheModulesLevelIsReadAsVbaCompilesIt) {
    auto t = qvtest::TestVbe().withStdModule("basT",
                                             "Option Explicit\r\n"
                                             "#Const Tracing = VBA7 And Not Mac\r\n"
                                             "Public Enum Shade\r\n    shLight = 1\r\nEnd Enum\r\n"
                                             "Private Enum Tone\r\n    AddRef\r\nEnd Enum\r\n"
                                             "#If False Then\r\n    Private Const shDark = 2, AddRef = 3\r\n#End If\r\n"
                                             "#If DEBUG_BUILD Then\r\n    Private mMaybe As Long\r\n#End If\r\n"
                                             "#If Tracing Then\r\n    Private mTrace As Long\r\n#Else\r\n"
                                             "    Private mQuiet As Long\r\n#End If\r\n"
                                             "#If Mac Then\r\nPublic Function Ptr() As Long\r\n#Else\r\n"
                                             "Public Function Ptr() As LongPtr\r\n#End If\r\nEnd Function\r\n"
                                             "#If Mac Then\r\nPrivate Sub MacOnly()\r\nEnd Sub\r\n#End If\r\n"
                                             "Public Sub Main()\r\nEnd Sub\r\n");
    bg::globals().gVBE = t.vbe();
    const auto holds = [](const bg::NameScope& scope, const std::string& name) {
        return NameList(scope.lists).holds(name);
    };
    const bg::NameScope module = bg::ModuleLevelScope("basT");
    for (const char* declared : {"shLight", "AddRef", "mTrace", "Ptr", "Main", "Shade", "Tone", "mMaybe"})
        EXPECT_TRUE(holds(module, declared)) << declared;
    for (const char* not_declared : {"shDark", "mQuiet", "MacOnly", "Tracing"})
        EXPECT_FALSE(holds(module, not_declared)) << not_declared;
    // In the #Else of "#If Tracing" (line 18, 0-based 17, below mQuiet's
    // line) mTrace's branch is the other one, and mQuiet is declared.
    const bg::NameScope quiet = bg::ModuleLevelScope("basT", 17);
    EXPECT_FALSE(holds(quiet, "mTrace"));
    EXPECT_TRUE(holds(quiet, "mQuiet"));
    EXPECT_TRUE(holds(quiet, "shLight"));
    // A member of Shade: another Enum's member is VBA's to take; Shade's own,
    // a variable or a procedure is not.
    const bg::NameScope member = bg::EnumMemberScope("basT", "Shade");
    EXPECT_FALSE(holds(member, "AddRef"));
    for (const char* declared : {"shLight", "mTrace", "Main", "Tone"}) EXPECT_TRUE(holds(member, declared)) << declared;
    EXPECT_FALSE(holds(bg::EnumMemberScope("basT", ""), "shLight"));
    EXPECT_TRUE(holds(bg::EnumMemberScope("basT", "Tone"), "AddRef"));
    // What the module declares under a name, read the same way.
    EXPECT_EQ(bg::ModuleLevelNameOf("basT", "mTrace").kind, bg::ModuleLevelName::Kind::variable);
    EXPECT_EQ(bg::ModuleLevelNameOf("basT", "mQuiet").kind, bg::ModuleLevelName::Kind::none);
    EXPECT_EQ(bg::ModuleLevelNameOf("basT", "shDark").kind, bg::ModuleLevelName::Kind::none);
}

// An #If block whose choice the module does not show (a project's
// conditional argument): a name some branch declares at the module's level
// is declared for a line outside the block, as some choice compiles both; a
// local of a block inside a procedure is not.
TEST_F(Names, ANameEveryBranchOfAChoiceDeclaresIsTheModules) {
    auto t = qvtest::TestVbe().withStdModule("basT",
                                             "Option Explicit\r\n"
                                             "#If DEBUG_BUILD Then\r\n"
                                             "    Private Const LOG_LEVEL = 2: Private mOnlyDebug As Long\r\n"
                                             "    Private Enum Level\r\n        lvAll\r\n        lvDebug\r\n"
                                             "    End Enum\r\n"
                                             "#ElseIf TRACE_ON Then\r\n"
                                             "    Private Const LOG_LEVEL = 1\r\n"
                                             "    Private Enum Level\r\n        lvAll\r\n    End Enum\r\n"
                                             "#Else\r\n"
                                             "    Private Const LOG_LEVEL = _\r\n        0\r\n"
                                             "    Private Enum Level\r\n        lvAll\r\n    End Enum\r\n"
                                             "#End If\r\n"
                                             "#If DEBUG_BUILD Then\r\n    Private mNoElse As Long\r\n#End If\r\n"
                                             "#If TRACE_ON Then\r\nPrivate Sub Trace()\r\n    Dim inBody As Long\r\n"
                                             "End Sub\r\n#Else\r\nPrivate Sub Trace(): End Sub\r\n#End If\r\n"
                                             "#If TRACE_ON Then\r\nPublic Property Get Items() As Variant\r\n#Else\r\n"
                                             "Public Property Get Items() As Variant()\r\n#End If\r\n"
                                             "#If DEBUG_BUILD Then\r\n    Const cLocal = 1\r\n#Else\r\n"
                                             "    Const cLocal = 2\r\n#End If\r\nEnd Property\r\n");
    bg::globals().gVBE = t.vbe();
    const bg::NameScope module = bg::ModuleLevelScope("basT");
    for (const char* declared : {"LOG_LEVEL", "Level", "lvAll", "Trace", "Items", "mOnlyDebug", "lvDebug", "mNoElse"})
        EXPECT_TRUE(NameList(module.lists).holds(declared)) << declared;
    for (const char* free : {"inBody", "cLocal"}) EXPECT_FALSE(NameList(module.lists).holds(free)) << free;
    // A new line 16 in the #Else, below "Private Const LOG_LEVEL = _" and
    // its "0": the first branch's names are of another branch of the block.
    const bg::NameScope inElse = bg::ModuleLevelScope("basT", 15);
    EXPECT_FALSE(NameList(inElse.lists).holds("mOnlyDebug"));
    EXPECT_TRUE(NameList(inElse.lists).holds("LOG_LEVEL"));
    // lvAll is Level's own member in every branch: another Enum may take it.
    EXPECT_TRUE(NameList(bg::EnumMemberScope("basT", "Level").lists).holds("lvAll"));
    EXPECT_FALSE(NameList(bg::EnumMemberScope("basT", "Other").lists).holds("lvAll"));
}

// One reader serves every scope of a module: the members of an Enum or a
// Type in the branches of an #If inside the block are the block's (a member
// only a branch declares too, for a line outside that block); an Enum both
// branches declare is the module's, with the members both give it.
TEST_F(Names, ABlocksMembersAreReadAsEveryScopeOfTheModule) {
    auto t = qvtest::TestVbe().withStdModule(
        "basB",
        "Option Explicit\r\n"
        "Public Enum Shade\r\n#If DEBUGX Then\r\n    shBoth = 1\r\n    shDebug = 2\r\n#Else\r\n    shBoth = 3\r\n"
        "#End If\r\n#If X = 1 Then\r\n    shPair = 4\r\n#ElseIf X <> 1 Then\r\n    [shPair] = 5\r\n#End If\r\n"
        "End Enum\r\n"
        "Private Type Rec\r\n#If Win64 Then\r\n    p As LongPtr\r\n#Else\r\n    p As Long\r\n#End If\r\n"
        "#If DEBUGX Then\r\n    q As Long\r\n#Else\r\n    q() As Byte: r As Long\r\n#End If\r\nEnd Type\r\n"
        "#If DEBUGX Then\r\nPublic Enum Twin\r\n    twA\r\n    twDebug\r\nEnd Enum\r\n#Else\r\n"
        "Private Enum Twin\r\n    twA = 2\r\nEnd Enum\r\n#End If\r\n"
        "Public Sub Main()\r\nEnd Sub\r\n");
    bg::globals().gVBE = t.vbe();
    const struct {
        bool isEnum;
        const char* block;
        const char* member;
        bool declared;
    } rows[] = {
        {true, "Shade", "shBoth", true},  {true, "Shade", "[shBoth]", true}, {true, "Shade", "shPair", true},
        {true, "Shade", "shDebug", true}, {false, "Rec", "p", true},         {false, "Rec", "q", true},
        {false, "Rec", "r", true},        {true, "Rec", "q", false},         {true, "Twin", "twA", true},
        {true, "Twin", "twDebug", true},  {true, "Shade", "twA", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(bg::BlockMemberDeclared("basB", row.isEnum, row.block, row.member), row.declared)
            << row.block << "." << row.member;
    const bg::NameScope module = bg::ModuleLevelScope("basB");
    for (const char* declared : {"shBoth", "shPair", "Twin", "twA", "Rec", "Main", "shDebug", "twDebug"})
        EXPECT_TRUE(NameList(module.lists).holds(declared)) << declared;
    for (const char* free : {"p", "q", "X", "DEBUGX"}) EXPECT_FALSE(NameList(module.lists).holds(free)) << free;
    // A member written in the #Else of Shade's first block (below "shBoth =
    // 3", line 7, 0-based 6): shDebug is of the other branch.
    EXPECT_FALSE(bg::BlockMemberDeclared("basB", true, "Shade", "shDebug", 7));
    EXPECT_TRUE(bg::BlockMemberDeclared("basB", true, "Shade", "shBoth", 7));
    // A new member of Shade: its own members are taken, Twin's are VBA's to share.
    EXPECT_TRUE(NameList(bg::EnumMemberScope("basB", "Shade").lists).holds("shPair"));
    EXPECT_FALSE(NameList(bg::EnumMemberScope("basB", "Shade").lists).holds("twA"));
}

// The procedure at the caret the same way: a local of the branch VBA 7
// compiles is declared, one of its #Else or of an undecided branch is not.
TEST_F(Names, TheCaretProceduresLocalsAreReadAsVbaCompilesThem) {
    auto t = qvtest::TestVbe().withStdModule("basT",
                                             "Sub Calc()\r\n#If VBA7 Then\r\n    Dim p As LongPtr\r\n#Else\r\n"
                                             "    Dim q As Long\r\n#End If\r\n#If Tracing Then\r\n    Const r = 1\r\n"
                                             "#End If\r\n    |\r\nEnd Sub\r\n");
    bg::globals().gVBE = t.vbe();
    const bg::NameScope scope = bg::CaretProcedureScope();
    EXPECT_TRUE(NameList(scope.lists).holds("p"));
    EXPECT_FALSE(NameList(scope.lists).holds("q"));
    EXPECT_FALSE(NameList(scope.lists).holds("r"));
}

// A local every branch of such a choice declares is declared; one some
// branch lacks is not.
TEST_F(Names, ALocalEveryBranchOfAChoiceDeclaresIsTheProcedures) {
    auto t =
        qvtest::TestVbe().withStdModule("basT",
                                        "Sub Calc()\r\n#If Tracing Then\r\n    Dim s As String: Dim extra As Long\r\n"
                                        "    Const c = 1\r\n#Else\r\n    Dim s As String\r\n    10 Const c = _\r\n"
                                        "        2\r\n#End If\r\n#If Tracing Then\r\n    Dim noElse As Long\r\n"
                                        "#End If\r\n    |\r\nEnd Sub\r\n");
    bg::globals().gVBE = t.vbe();
    const bg::NameScope scope = bg::CaretProcedureScope();
    EXPECT_TRUE(NameList(scope.lists).holds("s"));
    EXPECT_TRUE(NameList(scope.lists).holds("c"));
    EXPECT_FALSE(NameList(scope.lists).holds("extra"));
    EXPECT_FALSE(NameList(scope.lists).holds("noElse"));
}

TEST_F(Names, CheckNewNameWithEmptyNameOnlySaysItIsMissing) {
    ScriptedUser user;
    user.expectMsgBox("Name is missing.", vb::vbOK);
    EXPECT_EQ(bg::CheckNewNameIsOK("", true, true), -2147204201);
    ASSERT_EQ(user.msgBoxes().size(), 1u);
    EXPECT_EQ(user.msgBoxes()[0].prompt, "Name is missing.");
    EXPECT_EQ(user.msgBoxes()[0].buttons, vb::vbExclamation + vb::vbOKOnly);
}

// VBA reads no name longer than 255 characters, whatever the user answers:
// one is refused without the question whose Yes would keep it, and the
// caller stays in its dialog as after No. 255 characters pass.
TEST_F(Names, CheckNewNameRefusesANameLongerThanVbaTakes) {
    for (const std::string& name : {std::string(256, 'a'), "Total" + std::string(300, 'x')}) {
        ScriptedUser user;
        user.expectMsgBox("Name is invalid. VBA takes at most 255 characters in a name; this one has " +
                          std::to_string(name.size()) + ".");
        EXPECT_EQ(bg::CheckNewNameIsOK(name, false, false, {variables({"Total"})}), vb::vbNo);
        ASSERT_EQ(user.msgBoxes().size(), 1u);
        EXPECT_EQ(user.msgBoxes()[0].buttons, vb::vbExclamation + vb::vbOKOnly);
    }
    ScriptedUser user;
    EXPECT_EQ(bg::CheckNewNameIsOK(std::string(255, 'a')), 0);
    EXPECT_TRUE(user.msgBoxes().empty());
    EXPECT_TRUE(reportLog().empty());
}

// Where no answer can keep a failing name (a member of a block, a setting,
// a module), only what VBA refuses is refused: a reserved word is; a keyword
// of the table VBA takes as a name (Error among them) is not. A Type's
// member may be any reserved word but Rem and a type's name.
TEST_F(Names, NameRefusalRefusesTheReservedWordsOnly) {
    for (const char* word : {"Next", "Do", "Type", "Property"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(bg::NameRefusal(word), "Name coincides with VB keyword.");
        EXPECT_EQ(errorOf([&] { bg::ComponentNameCheck(word); }), bg::kNameIsKeyword);
        EXPECT_EQ(bg::NameRefusal(word, true), "");
    }
    for (const char* word : {"Step", "Time", "Mid", "Object", "Collection", "Binary", "Error", "ERROR"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(bg::NameRefusal(word), "");
        EXPECT_EQ(bg::NameRefusal(word, true), "");
        EXPECT_EQ(errorOf([&] { bg::ComponentNameCheck(word); }), 0);
    }
    for (const char* word : {"Long", "string", "Date", "Variant", "Rem"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(bg::NameRefusal(word, true), "Name coincides with VB keyword.");
    }
}

// A Type's member named by a word of the keyword table VBA takes there is
// asked about, and Yes keeps it; one beyond the table (UBound, Call) passes
// as the table says; a type's name is refused outright.
TEST_F(Names, CheckNewNameAsksAboutAReservedWordAmongATypesMembers) {
    bg::NameScope members;
    members.typeMembers = true;
    struct Case {
        const char* name;
        int answer;
        long outcome;
        bool question;
    };
    for (const Case& c :
         {Case{"Type", vb::vbYes, vb::vbYes, true}, Case{"sUB", vb::vbNo, vb::vbNo, true},
          Case{"Error", vb::vbYes, vb::vbYes, true}, Case{"Long", vb::vbOK, vb::vbNo, false},
          Case{"Count", 0, 0, false},
          // Reserved words beyond the table: no question.
          Case{"UBound", 0, 0, false}, Case{"lbound", 0, 0, false}, Case{"Call", 0, 0, false}, Case{"Do", 0, 0, false},
          Case{"Not", 0, 0, false}, Case{"LongPtr", vb::vbOK, vb::vbNo, false}}) {
        SCOPED_TRACE(c.name);
        ScriptedUser user;
        if (c.answer != 0) user.expectMsgBox("Name coincides with VB keyword.", c.answer);
        EXPECT_EQ(bg::CheckNewNameIsOK(c.name, false, false, {}, members), c.outcome);
        ASSERT_EQ(user.msgBoxes().size(), c.answer != 0 ? 1u : 0u);
        if (c.answer != 0) {
            EXPECT_EQ(user.msgBoxes()[0].buttons,
                      c.question ? vb::vbYesNoCancel + vb::vbExclamation : vb::vbOKOnly + vb::vbExclamation);
        }
    }
    EXPECT_TRUE(reportLog().empty());
}

TEST_F(Names, ValidateVarNameAppendsTheFirstFreeNumber) {
    auto lib = std::make_shared<Vx_ProcDefs>();
    auto left = std::make_shared<Vx_ProcDef>();
    left->Name("Left");
    lib->AddProc(left, "VBA.Left");
    bg::symbolTables().gLibProcs = lib;
    auto taken = variables({"x", "x1", "n1", "n11"});

    struct Case {
        std::string name;
        bool library;
        std::vector<NameList> lists;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Dim", false, {}, "Dim1"},     {"x", false, {taken}, "x2"},
        {"X", false, {taken}, "X2"},  // the keys ignore case; the name keeps its own
        {"y", false, {taken}, "y"},     {"Left", true, {}, "Left1"},
        {"left", true, {}, "left1"},    {"Left", false, {}, "Left"},
        {"n1", false, {taken}, "n12"},  // the name passed in plus the counter
        {"1abc", false, {}, "1abc"},    // the syntax is not this check's business
        {"Step", false, {}, "Step1"},   // every keyword of the table
        {"Error", false, {}, "Error1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        bg::ValidateVarName(name, c.library, c.lists);
        EXPECT_EQ(name, c.expected);
    }
    // Library check before the tables are built: nothing counts as used there.
    bg::symbolTables().gLibProcs.reset();
    std::string name = "Left";
    bg::ValidateVarName(name, true);
    EXPECT_EQ(name, "Left");
    EXPECT_TRUE(reportLog().empty());
}

// A list that holds every name.
struct EveryName {
    struct Record {
        std::string Name() const { return "any"; }
    };
    Record Item(const std::string&) const { return {}; }
};

TEST_F(Names, ValidateVarNameEndsWhenItsCounterRunsOut) {
    EveryName all;
    std::string name = "x";
    bg::ValidateVarName(name, false, {all});
    EXPECT_EQ(name, "x");  // the name keeps its value
    EXPECT_NE(reportLog().find("basGlobal.ValidateVarName"), std::string::npos);
}

TEST_F(Names, IdentifierFromText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Order Date", "OrderDate"},
        {"#Items", "Items"},
        {"2nd Qty", "ndQty"},
        {"12ab", "ab"},  // a name begins with a letter: every leading non-letter goes
        {"D:\\Sales.xlsm", "DSalesxlsm"},
        {"Unit_Price (€)", "Unit_Price"},
        {"Größe", "Größe"},
        {"Ωmega", "mega"},
        {"aΩb", "ab"},
        {"", ""},
        {"!!", ""},
        {std::string(300, 'z'), std::string(255, 'z')},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(bg::IdentifierFromText(text), expected) << text;
}

}  // namespace

namespace {

// The words that start VBA's own statements though a procedure may be named
// by them: a statement that begins with one is that statement where its form
// follows (Error always; Mid and MidB before "("; Width before "#"; Line
// before Input), and a call of the procedure is written with Call. Ordinary
// calls, assignments and calls with Call stay as they are; blanks in front,
// continuation lines and a comment behind stay where they are.
TEST_F(Names, ACallVbaWouldReadAsItsOwnStatementGetsCall) {
    struct Case {
        const char* proc;
        const char* statement;
        const char* written;  // "" for unchanged
    };
    for (const Case& c : {
             Case{"Error", "Error s", "Call Error(s)"},
             Case{"error", "    ERROR s, 2 ' it's noted", "    Call ERROR(s, 2) ' it's noted"},
             Case{"Error", "Error", "Call Error"},
             Case{"Error", "Error(s)", "Call Error(s)"},
             Case{"Error", "Error (a), b", "Call Error((a), b)"},
             Case{"Error", "Error (a) + (b)", "Call Error((a) + (b))"},
             Case{"Error", "Error \"it's\", x", "Call Error(\"it's\", x)"},
             Case{"Error", "Error s, _\r\n      t", "Call Error(s, _\r\n      t)"},
             Case{"Mid", "Mid (s), 1", "Call Mid((s), 1)"},
             Case{"Mid", "Mid s, 1", ""},
             Case{"MidB", "MidB (s), 1", "Call MidB((s), 1)"},
             Case{"Width", "Width #1, 80", "Call Width(#1, 80)"},
             Case{"Width", "Width 80", ""},
             Case{"Line", "Line Input(1, #1)", "Call Line(Input(1, #1))"},
             Case{"Line", "Line Inputs", ""},
             Case{"Report", "Report s", ""},
             Case{"Error", "Errors s", ""},
             Case{"Error", "Ret = Error(s)", ""},
             Case{"Error", "Call Error(s)", ""},
             Case{"Time", "Time x", ""},
         }) {
        SCOPED_TRACE(c.statement);
        const std::string expected = *c.written ? c.written : c.statement;
        EXPECT_EQ(bg::CallStatementWritten(c.statement, c.proc), expected);
    }
    // Only the table's words: every other word of the keyword table a
    // procedure may be named by is called as written.
    const auto inTable = [](std::string_view word) {
        const auto rows = bg::CallStatementWords();
        return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return vb::textEquals(row.word, word); });
    };
    for (std::string_view word : bg::KeywordTableWords()) {
        if (vb::isReservedWord(word)) continue;
        SCOPED_TRACE(word);
        EXPECT_EQ(bg::CallReadAsStatement(word, "(x) #y"),
                  inTable(word) && !vb::textEquals(word, "Width") && !vb::textEquals(word, "Line"));
    }
}

// The table of VBA's statements whose first word a procedure may bear, row
// by row: each word is one a user may declare (no reserved word), and a call
// of such a procedure is written as VBA reads it, with Call where VBA would
// read its statement, for every form a builder writes: bare, with
// arguments, in brackets, before "#", before Input; an assignment to the
// name (a property's own, "Name = mName") stays as it is.
TEST_F(Names, EveryStatementWordACallCouldBeReadAsIsWrittenAsACall) {
    // The grammar's statements are rows; VBA's library procedures are none:
    // a call of one is a call.
    const auto rows = bg::CallStatementWords();
    const auto inTable = [&](std::string_view word) {
        return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return vb::textEquals(row.word, word); });
    };
    for (std::string_view statement : {"Error", "Name", "Reset", "Width", "Line", "Mid", "MidB"})
        EXPECT_TRUE(inTable(statement)) << statement;
    for (std::string_view procedure : {"SendKeys", "Kill", "FileCopy", "MkDir", "ChDir", "RmDir", "ChDrive",
                                       "SaveSetting", "DeleteSetting", "SetAttr", "AppActivate", "Randomize", "Beep"}) {
        EXPECT_FALSE(inTable(procedure)) << procedure;
        EXPECT_FALSE(bg::CallReadAsStatement(procedure, " s, 1")) << procedure;
        EXPECT_EQ(bg::CallStatementWritten(std::string(procedure) + " s", procedure), std::string(procedure) + " s");
    }
    for (const auto& row : bg::CallStatementWords()) {
        const std::string w(row.word);
        SCOPED_TRACE(w);
        EXPECT_FALSE(vb::isReservedWord(w)) << "a reserved word names no procedure";
        const bool always = row.when == bg::CallReadWhen::always;
        struct Form {
            std::string statement;
            std::string written;  // as VBA reads it right
            bool read;            // read as the statement
        };
        const Form forms[] = {
            {w, "Call " + w, always},
            {"    " + w + " n, \"a\"", "    Call " + w + "(n, \"a\")", always},
            {w + "(n)", "Call " + w + "(n)", always || row.when == bg::CallReadWhen::beforeBracket},
            {w + " #1, 80", "Call " + w + "(#1, 80)", always || row.when == bg::CallReadWhen::beforeHash},
            {w + " Input #1, s", "Call " + w + "(Input #1, s)", always || row.when == bg::CallReadWhen::beforeInput},
            {w + " = mName", w + " = mName", false},
            {"Call " + w + "(n)", "Call " + w + "(n)", false},
            {"x = " + w + "(n)", "x = " + w + "(n)", false},
        };
        for (const Form& f : forms) {
            SCOPED_TRACE(f.statement);
            EXPECT_EQ(bg::CallStatementWritten(f.statement, w), f.read ? f.written : f.statement);
        }
        // The same over a text of several statements, as an error handler's.
        const std::string handler =
            "HandleError:\r\n    " + w + " Err.Number, _\r\n        Err.Description\r\n" + "    Resume HandleExit";
        EXPECT_EQ(bg::CallStatementsWritten(handler, w), always ? "HandleError:\r\n    Call " + w +
                                                                      "(Err.Number, _\r\n        Err.Description)\r\n" +
                                                                      "    Resume HandleExit"
                                                                : handler);
    }
    // Time's statement is an assignment ("Time = t"): a call is a call.
    EXPECT_FALSE(bg::CallReadAsStatement("Time", "x"));
    EXPECT_FALSE(bg::CallReadAsStatement("Reset", "= 1"));
}

}  // namespace
