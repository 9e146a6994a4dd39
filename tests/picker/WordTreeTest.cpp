// The picker's Word tree from open documents and loaded templates (a golden
// listing), the names of a document, a template and a few collections, the
// dialogs from the library's enumeration, and a template that is also open as
// a document.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/office/Word.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/colEnums.h"
#include "src/picker/frmObjectName.h"
#include "tests/picker/PickerTestSupport.h"
#include "tests/support/Golden.h"
#include "tests/support/ZipFixture.h"

namespace {

using namespace quorvix;
using qvtest::ZipParts;

// A macro rather than a constant, because adjacent string literals are joined at compile time:
// "<w:document" W_NS R"(>...)" becomes one start tag. The leading blank separates the attributes
// from the element name.
#define W_NS                                                                     \
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")" \
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"

// Content types are given by extension alone, so every XML part has the same plain type. What a
// part is follows from the relationship that points to it.
const char* kTypes = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/></Types>)";
// Both packages share this root relationship, so each of them must keep its main part at
// word/document.xml.
const char* kRootRels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>)";

// The letter holds what the name lists are checked against: the bookmarks Summary and Address, in
// that order, and the variable Client. Its settings attach Memo.dotm, which brings that template
// into Word without a test opening it.
ZipParts letterParts() {
    // Relationship ids count within one part. rId1 is the styles part in document.xml.rels but the
    // template in settings.xml.rels, and the r:id of attachedTemplate is looked up in the latter.
    return {
        {"[Content_Types].xml", kTypes},
        {"_rels/.rels", kRootRels},
        {"word/document.xml", "<w:document" W_NS R"(><w:body>
<w:p><w:bookmarkStart w:id="0" w:name="Summary"/><w:r><w:t>Hello</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p>
<w:p><w:bookmarkStart w:id="1" w:name="Address"/><w:bookmarkEnd w:id="1"/></w:p><w:sectPr/></w:body></w:document>)"},
        {"word/_rels/document.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>
</Relationships>)"},
        {"word/styles.xml", "<w:styles" W_NS R"(>
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/></w:style></w:styles>)"},
        {"word/settings.xml", "<w:settings" W_NS R"(><w:attachedTemplate r:id="rId1"/>
<w:docVars><w:docVar w:name="Client" w:val="Northwind"/></w:docVars></w:settings>)"},
        {"word/_rels/settings.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/attachedTemplate" Target="file:///C:\Docs\Memo.dotm" TargetMode="External"/>
</Relationships>)"},
    };
}

// A template with an empty body and one AutoText entry, "Signature", which sits in the glossary
// document under the gallery autoTxt. The same parts are written as Letters.dotm and Memo.dotm, so
// the two differ by path alone.
ZipParts templateParts() {
    return {
        {"[Content_Types].xml", kTypes},
        {"_rels/.rels", kRootRels},
        {"word/document.xml", "<w:document" W_NS "><w:body><w:p/><w:sectPr/></w:body></w:document>"},
        {"word/_rels/document.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/glossaryDocument" Target="glossary/document.xml"/>
</Relationships>)"},
        {"word/glossary/document.xml", "<w:glossaryDocument" W_NS R"(><w:docParts>
<w:docPart><w:docPartPr><w:name w:val="Signature"/><w:category><w:name w:val="General"/><w:gallery w:val="autoTxt"/></w:category></w:docPartPr>
<w:docPartBody><w:p><w:r><w:t>Yours</w:t></w:r></w:p></w:docPartBody></w:docPart></w:docParts></w:glossaryDocument>)"},
    };
}

// SetUp writes the files but opens none. A test opens the documents it needs before ui::Load,
// since the tree is built during the load.
class WordPicker : public ::testing::Test {
protected:
    void SetUp() override {
        // Drive C: of the simulated machine is the folder "C" below its home, so the files written
        // here are the ones the tests open as C:\Docs\...
        const auto docs = machine.home() / "C" / "Docs";
        std::filesystem::create_directories(docs);
        qvtest::writeZip(docs / "Letter.docx", letterParts());
        qvtest::writeZip(docs / "Letters.dotm", templateParts());
        qvtest::writeZip(docs / "Memo.dotm", templateParts());
        basGlobal::globals().HostWordApp = word;
        // The class is registered up front, so the picker binds at its first attempt and no
        // registration program is needed.
        com::registerInProcClass("Dravelin.CWord", [] { return std::make_shared<pickertest::FakeWordEnumerator>(); });
    }
    // The node is selected first and then passed to the handler, the state a real click leaves.
    // The result is whatever the list holds afterwards, so clicking the node that is already
    // listed returns the old list.
    std::vector<std::string> listAfterClick(const std::string& key) {
        ui::Node& n = picker->tvObjects.Nodes().Item(key);
        picker->tvObjects.SelectedItem(&n);
        picker->tvObjects_NodeClick(&n);
        return pickertest::listItems(picker->lvNames);
    }
    using Items = std::vector<std::string>;

    platform::Machine machine;
    std::shared_ptr<office::Application> word = std::make_shared<office::Application>(office::OfficeHost::Word);
    std::shared_ptr<frmObjectName> picker = std::make_shared<frmObjectName>();
};

// A template open as a document too comes after it among the templates; its
// node is keyed under "Templates", and the templates after it are listed.
TEST_F(WordPicker, TreeOfDocumentsAndTemplates) {
    // The order of opening matters: Letter.docx comes last and is therefore the active document
    // that the picker selects. Letters.dotm is opened as a document so that its path is already
    // taken as a key when the templates are added.
    word->word().Open("C:\\Docs\\Letters.dotm");
    word->word().Open("C:\\Docs\\Letter.docx");
    ui::Load(*picker);
    // The listing covers keys, texts, kinds, colour and bold. Selection and name list are not part
    // of it and are checked separately below.
    qvtest::expectGolden(pickertest::treeListing(picker->tvObjects), "tests/golden/picker/word_tree.txt");
    ASSERT_TRUE(picker->tvObjects.SelectedItem());
    EXPECT_EQ(picker->tvObjects.SelectedItem()->Key(), "C:\\Docs\\Letter.docx");
    // No node has been clicked yet: the load itself has listed the active document.
    EXPECT_EQ(pickertest::listItems(picker->lvNames), (Items{"C:\\Docs\\Letter.docx = FullName: C:\\Docs\\Letter.docx",
                                                             "ThisDocument = CodeName: ThisDocument"}));
    // The document Letters.dotm has the bare path as its key, so the template of the same path
    // gets "Templates_" in front. Memo.dotm is not open as a document and keeps its bare path.
    EXPECT_TRUE(picker->tvObjects.Nodes().find("Templates_C:\\Docs\\Letters.dotm"));
    EXPECT_TRUE(picker->tvObjects.Nodes().find("C:\\Docs\\Memo.dotm"));
    EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog().front();
}

TEST_F(WordPicker, NameListsOfNodeKinds) {
    word->word().Open("C:\\Docs\\Letter.docx");
    ui::Load(*picker);
    const std::string doc = "C:\\Docs\\Letter.docx";
    // The document has Summary before Address, but Word's Bookmarks collection is sorted by name
    // by default, so Address is listed first.
    EXPECT_EQ(listAfterClick(doc + "_Bookmarks"),
              (Items{"Address = Bookmark.Name: Address", "Summary = Bookmark.Name: Summary"}));
    EXPECT_EQ(listAfterClick(doc + "_Variables"), (Items{"Client = Variable.Name: Client"}));
    EXPECT_EQ(listAfterClick("C:\\Docs\\Memo.dotm_AutoTextEntries"),
              (Items{"Signature = AutoTextEntry.Name: Signature"}));
    // A template lists its full name alone, while a document adds its code name.
    EXPECT_EQ(listAfterClick("C:\\Docs\\Memo.dotm"), (Items{"C:\\Docs\\Memo.dotm = FullName: C:\\Docs\\Memo.dotm"}));
    // The application's command bars, which a document shows too.
    Items bars;
    for (const auto& bar : *word->CommandBars()) bars.push_back(bar->Name() + " = CommandBar.Name: " + bar->Name());
    // Without this check an empty expectation would match an empty list and prove nothing.
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(listAfterClick("CommandBars"), bars);
    EXPECT_EQ(listAfterClick(doc + "_CommandBars"), bars);
    // The fonts depend on the application, so just the form of the first item is checked.
    auto fonts = listAfterClick("FontNames");
    ASSERT_FALSE(fonts.empty());
    // The name in front of " = " must come back after "FontName: ". For an item "Arial = FontName:
    // Arial" the part from " = " on is compared with " = FontName: " plus "Arial".
    EXPECT_EQ(fonts[0].substr(fonts[0].find(" = ")), " = FontName: " + fonts[0].substr(0, fonts[0].find(" = ")));
    EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog().front();
}

TEST_F(WordPicker, DialogsComeFromTheLibraryEnumeration) {
    ui::Load(*picker);
    // Without the scanned enumeration the list stays empty.
    EXPECT_TRUE(listAfterClick("Dialogs").empty());

    // Five constants give two items. FileOpen (80) and FilePrint (88) are listed in the order they
    // were added; 615 and 99999 give no item, and the second constant with 80 adds no further one.
    auto wordDialogs = std::make_shared<clsEnum>();
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"wdDialogFileOpen", "80"},
                                                          {"wdDialogSkipped", "615"},
                                                          {"wdDialogNoSuch", "99999"},
                                                          {"wdDialogFilePrint", "88"},
                                                          {"wdDialogFileOpenAgain", "80"}}) {
        auto constant = std::make_shared<clsConstant>();
        constant->Name(name);
        constant->Value(value);
        wordDialogs->Items().Add(constant, name);
    }
    auto enums = std::make_shared<colEnums>();
    // The enumeration object gets no name of its own here, so this key is what the picker can find
    // it by.
    enums->Add(wordDialogs, "WdWordDialog");
    // The table is set after the load, and the click below still lists the dialogs: the
    // enumeration is read when the node is clicked, not when the tree is built.
    basGlobal::symbolTables().gLibEnums = enums;
    listAfterClick("Documents");  // a click on the listed node would not list it again
    EXPECT_EQ(listAfterClick("Dialogs"),
              (Items{"FileOpen = CommandName: FileOpen", "FilePrint = CommandName: FilePrint"}));
    EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog().front();
}

}  // namespace
