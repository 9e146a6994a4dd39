// The INI model: line forms read and written back, repeated keys and
// sections, buffers that grow past 1024, relative names, and files the model
// must not write over.

#include <gtest/gtest.h>

#include "src/base/Vx_IniFile.h"
#include "src/base/clsItem.h"
#include "tests/base/ShellTestSupport.h"

using namespace quorvix;

namespace {

class IniFile : public shelltest::ShellTest {
protected:
    std::shared_ptr<Vx_IniFile> open(const std::string& name) {
        auto ini = std::make_shared<Vx_IniFile>();
        ini->Name(name);
        return ini;
    }
};

TEST_F(IniFile, LineFormsRoundTrip) {
    struct Case {
        const char* file;
        const char* saved;
    } cases[] = {
        {"[S]\r\nKey = Value\r\n", "[S]\r\nKey=Value\r\n"},
        {"[S]\r\nTag\r\n", "[S]\r\nTag=\r\n"},
        {"[S]\r\n# my settings\r\na=1\r\n", "[S]\r\n# my settings\r\na=1\r\n"},
        {"[S]\r\na=1\r\nb=3\r\nA=2\r\n", "[S]\r\nb=3\r\nA=2\r\n"},
        {"[S]\r\nk = a=b\r\n=x\r\n# c=d\r\n", "[S]\r\nk=a=b\r\n=x\r\n# c=d\r\n"},
        {"[S]\r\nx=1\r\n\r\n[T]\r\n\r\ny=2\r\n", "[S]\r\nx=1\r\n\r\n[T]\r\ny=2\r\n"},
        // A section that starts with a comment stays where it is, and a later
        // section of its name (which the model does not read) keeps its lines.
        {"[S]\r\n# note\r\na=1\r\n[T]\r\nb=2\r\n[s]\r\nc=3\r\n",
         "[S]\r\n# note\r\na=1\r\n[T]\r\nb=2\r\n[s]\r\nc=3\r\n"},
    };
    for (auto& c : cases) {
        put(inAddin("t.ini"), c.file);
        auto ini = open("t.ini");
        ini->Save();
        EXPECT_EQ(get(inAddin("t.ini")), c.saved) << c.file;
        // And what was written reads back the same.
        auto again = open("t.ini");
        again->Save();
        EXPECT_EQ(get(inAddin("t.ini")), c.saved) << c.file;
    }
}

TEST_F(IniFile, KeysAndSectionsIgnoreCaseAndTheFirstSectionWins) {
    put(inAddin("t.ini"), "[S]\r\na=1\r\nA=2\r\n[T]\r\nb=2\r\n[s]\r\nc=3\r\n");
    auto ini = open("t.ini");
    EXPECT_EQ(ini->Name(), inAddin("t.ini"));
    EXPECT_EQ(ini->Count(), 2);
    EXPECT_EQ(ini->Value("s", "a"), "2");
    EXPECT_EQ(ini->Item("S")->Item(1)->Name(), "A");
    EXPECT_FALSE(ini->ValueExists("S", "c"));
    EXPECT_FALSE(ini->ValueExists("None", "a"));
    EXPECT_EQ(ini->Value("None", "a"), "");
    EXPECT_EQ(ini->SectionContent("T"), "b=2");
}

TEST_F(IniFile, BuffersGrowPastTheirFirst1024Characters) {
    // Two names of 510 characters fill the list to exactly 1022 characters,
    // the count that also means "cut"; many names overflow it for real.
    std::string text;
    for (char c : {'a', 'b'}) text += "[" + std::string(510, c) + "]\r\nk=v\r\n";
    for (int i = 0; i < 120; ++i)
        text += "[Section" + std::to_string(1000 + i) + "]\r\nk=" + std::to_string(i) + "\r\n";
    text += "[Long]\r\n";
    for (int i = 0; i < 200; ++i) text += "key" + std::to_string(i) + "=value\r\n";
    put(inAddin("big.ini"), text);
    auto ini = open("big.ini");
    EXPECT_EQ(ini->Count(), 123);
    EXPECT_TRUE(ini->SectionExists(std::string(510, 'b')));
    EXPECT_EQ(ini->Value("Section1119", "k"), "119");
    EXPECT_EQ(ini->Item("Long")->Count(), 200);
    EXPECT_EQ(ini->Value("Long", "key199"), "value");
}

TEST_F(IniFile, NamesAreTakenFromTheAddinFolder) {
    EXPECT_EQ(open("qrnusr.ini")->Name(), inAddin("qrnusr.ini"));
    EXPECT_EQ(open("\\qrnusr.ini")->Name(), inAddin("qrnusr.ini"));
    auto nowhere = open("C:\\No Such Folder\\x.ini");
    EXPECT_EQ(nowhere->Name(), "");
    EXPECT_EQ(nowhere->Count(), 0);

    // A missing file in an existing folder: written on the first save.
    auto fresh = open("new.ini");
    EXPECT_EQ(fresh->Count(), 0);
    fresh->Value("Developer", "Initials", "AB");
    fresh->Add("Other", std::string("k"));
    fresh->Save();
    EXPECT_EQ(get(inAddin("new.ini")), "[Developer]\r\nInitials=AB\r\n[Other]\r\nk=\r\n");
}

TEST_F(IniFile, SplitDropsEmptyPieces) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a==b", {"a", "b"}}, {"", {""}}, {"=x", {"x"}}, {"a", {"a"}}, {"==", {""}},
    };
    for (auto& c : cases) EXPECT_EQ(Vx_IniFile::splitPieces(c.text, "="), c.pieces) << c.text;
    auto arr = Vx_IniFile::Split("a=b", "=");
    EXPECT_EQ(vb::LBound(arr), 0);
    EXPECT_EQ(vb::UBound(arr), 1);
}

TEST_F(IniFile, DeletedSectionIsWrittenWithoutLines) {
    put(inAddin("t.ini"), "[S]\r\na=1\r\n[T]\r\nb=2\r\n");
    auto ini = open("t.ini");
    ini->DeleteSection("S");
    EXPECT_THROW(ini->Item("S")->Count(), vb::Error);
    ini->Save();
    EXPECT_EQ(get(inAddin("t.ini")), "[S]\r\n[T]\r\nb=2\r\n");
}

TEST_F(IniFile, FailuresAreReportedAndLeaveTheFileAlone) {
    // A file that cannot be written (its name is taken by a folder).
    std::filesystem::create_directories(linux(inAddin("dir.ini")));
    auto ini = open("dir.ini");
    ini->Value("Developer", "Initials", "AB");
    ini->Save();
    EXPECT_NE(g().gImmediateLog.find("Unable to save INI file '" + inAddin("dir.ini") +
                                     "': it could not be read\r\nVx_IniFile.Save"),
              std::string::npos)
        << g().gImmediateLog;

    // One of the add-in's own settings files with NUL bytes (no text file
    // holds them) is kept beside it as it was, said, and read without them;
    // what it held can be saved again.
    const std::string damaged = std::string("[S]\r\na=1\r\n\0\0\x01garbage", 21);
    put(inAddin("qrnusr.ini"), damaged);
    g().gImmediateLog.clear();
    auto bad = open("qrnusr.ini");
    EXPECT_FALSE(bad->readFailed());
    EXPECT_NE(g().gImmediateLog.find("75: The INI file 'C:\\Program Files\\Quorvix\\qrnusr.ini' held NUL bytes, "
                                     "which are no text: they were left out and the rest was read. The file as it "
                                     "was is kept as 'C:\\Program Files\\Quorvix\\qrnusr (damaged).ini'."),
              std::string::npos)
        << g().gImmediateLog;
    EXPECT_EQ(get(inAddin("qrnusr (damaged).ini")), damaged);
    EXPECT_EQ(bad->Value("S", "a"), "1");
    bad->Value("S", "a", "2");
    bad->Save();
    EXPECT_EQ(get(inAddin("qrnusr.ini")), "[S]\r\na=2\r\n\x01garbage=\r\n");
    // Damaged again: the first copy stays, the second goes beside it.
    put(inAddin("qrnusr.ini"), damaged + "x");
    open("qrnusr.ini");
    EXPECT_EQ(get(inAddin("qrnusr (damaged).ini")), damaged);
    EXPECT_EQ(get(inAddin("qrnusr (damaged 2).ini")), damaged + "x");
    // A reader that names its values says a NUL in one itself: the file is
    // mended without a word, the value listed by its key.
    put(inAddin("qrntp.ini"), std::string("[S]\r\na=1\0\r\nb=2\r\n", 16));
    g().gImmediateLog.clear();
    auto named = std::make_shared<Vx_IniFile>();
    named->NulValuesNamedByReader(true);
    named->Name("qrntp.ini");
    EXPECT_EQ(g().gImmediateLog, "");
    ASSERT_EQ(named->nulValues().size(), 1u);
    EXPECT_EQ(named->nulValues()[0].section, "S");
    EXPECT_EQ(named->nulValues()[0].key, "a");
    EXPECT_EQ(get(inAddin("qrntp.ini")), "[S]\r\na=1\r\nb=2\r\n");

    // Any other file with NUL bytes (a team's file, a library a setting
    // names) is no settings text: said once, read as empty, never written.
    const std::string binary = std::string(
        "\x7F"
        "ELF\0\0[S]\r\na=1\r\n",
        16);
    put(inAddin("other.ini"), binary);
    g().gImmediateLog.clear();
    auto other = open("other.ini");
    EXPECT_TRUE(other->readFailed());
    EXPECT_FALSE(other->SectionExists("S"));
    EXPECT_NE(g().gImmediateLog.find("75: The file 'C:\\Program Files\\Quorvix\\other.ini' cannot be read as "
                                     "settings text: it holds NUL bytes, which no text holds. It is left as it is; "
                                     "nothing is read from it."),
              std::string::npos)
        << g().gImmediateLog;
    other->Value("S", "a", "2");
    other->Save();
    EXPECT_EQ(other->DamagedCopyKeep(), "");
    g().gImmediateLog.clear();
    open("other.ini");
    EXPECT_EQ(g().gImmediateLog.find("cannot be read as settings text"), std::string::npos) << g().gImmediateLog;
    EXPECT_EQ(get(inAddin("other.ini")), binary);
    EXPECT_FALSE(exists(inAddin("other (damaged).ini")));

    // An object without a file writes nowhere.
    auto nowhere = open("C:\\No Such Folder\\x.ini");
    nowhere->Value("S", "a", "1");
    nowhere->Save();
    EXPECT_FALSE(exists("C:\\Windows\\S"));
}

TEST_F(IniFile, ItemSaveWritesOneKeyAndAddLineAppends) {
    put(inAddin("t.ini"), "[S]\r\na=1\r\nb=2\r\n");
    auto ini = open("t.ini");
    ini->Item("S")->Item("b")->Value("3");
    ini->Item("S")->Item("b")->Save();
    ini->AddLine("; end");
    EXPECT_EQ(get(inAddin("t.ini")), "[S]\r\na=1\r\nb=3\r\n; end\r\n");
}

TEST(ClsItem, SubItemsAppearWithItemInit) {
    auto item = std::make_shared<clsItem>();
    EXPECT_EQ(item->SubItems(), nullptr);
    item->ItemInit();
    item->SubItems()->Add(std::make_shared<clsItem>(), "child");
    EXPECT_EQ(item->SubItems()->Count(), 1);
    item->ItemInit();
    EXPECT_EQ(item->SubItems()->Count(), 0);
}

}  // namespace
