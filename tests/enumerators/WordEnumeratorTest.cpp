// The Word enumerator as the picker uses it: Dravelin registered as a
// server, CWord made by its ProgID and every member called by name on a
// document and a template read from files written here as zip parts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/office/CommandBars.h"
#include "platform/office/Word.h"
#include "platform/win/Registry.h"
#include "tests/enumerators/EnumeratorTestSupport.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ZipFixture.h"

namespace {

using enumerator_test::Foreign;
using enumerator_test::outcome;
using qvtest::ZipParts;

// Checks the server's class through late-bound calls on a letter and its attached template, both
// built from the XML text below. The string macros and shared parts feed letterParts() and
// templateParts(), the fixture writes the two packages and a data file into the machine's C:\Docs,
// opens the letter and reaches the template through it. A test then registers the library, creates
// the class and compares outcomes as text. Many expected names and counts come straight from the
// XML, so an edit to a part usually needs a matching edit in more than one table.
#define W_NS                                                                     \
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")" \
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
// These are macros and not constants because the compiler joins neighbouring string literals,
// which it cannot do with a const char*. This one ends in a slash, so the text after it supplies
// the last word of the relationship type, such as styles.
#define REL "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
// Leaves the element open; the text that follows has to close it with </Relationships>.
#define RELS R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"

// Types are given by file extension alone, so the styles, settings and numbering parts all count
// as plain XML here. What tells them apart is the relationship that leads to them.
const char* kTypes = R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/></Types>)";

const char* kRootRels = RELS R"(
<Relationship Id="rId1" Type=")" REL R"(officeDocument" Target="word/document.xml"/>
<Relationship Id="rId3" Type=")" REL R"(custom-properties" Target="docProps/custom.xml"/>
</Relationships>)";

// Shared by the letter and the template, which is why both give a count of 1 for their custom
// properties. A second property here would change the rows for both.
const char* kCustom = R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"
 xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">
<property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="2" name="Department"><vt:lpwstr>Sales</vt:lpwstr></property>
</Properties>)";

// A letter: a bookmark, a form field, a hyperlink, a floating shape, a
// subdocument, two styles of its own, a variable, one list template, and a
// mail merge from a text file; attached to Letters.dotm.
ZipParts letterParts() {
    // Relationship ids belong to their own .rels part: rId1 is the styles part for document.xml
    // but the attached template for settings.xml. Internal targets are relative to the word
    // folder. W_NS begins with a space so that it can follow an element name directly. The style
    // id "invoiceline" differs from the name "invoice line", so a reader that returned the id
    // would fail the ObjectNameLocal row.
    return {
        {"[Content_Types].xml", kTypes},
        {"_rels/.rels", kRootRels},
        {"docProps/custom.xml", kCustom},
        {"word/document.xml", "<w:document" W_NS R"(
 xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"><w:body>
<w:p><w:bookmarkStart w:id="0" w:name="Summary"/><w:r><w:t>Orders</w:t></w:r><w:bookmarkEnd w:id="0"/>
 <w:r><w:fldChar w:fldCharType="begin"><w:ffData><w:name w:val="Agree"/><w:checkBox/></w:ffData></w:fldChar></w:r>
 <w:r><w:instrText> FORMCHECKBOX </w:instrText></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>
 <w:hyperlink r:id="rId5"><w:r><w:t>orders</w:t></w:r></w:hyperlink>
 <w:r><w:drawing><wp:anchor><wp:docPr id="2" name="Logo"/></wp:anchor></w:drawing></w:r></w:p>
<w:subDoc r:id="rId6"/><w:sectPr/></w:body></w:document>)"},
        {"word/_rels/document.xml.rels", RELS R"(
<Relationship Id="rId1" Type=")" REL R"(styles" Target="styles.xml"/>
<Relationship Id="rId2" Type=")" REL R"(settings" Target="settings.xml"/>
<Relationship Id="rId3" Type=")" REL R"(numbering" Target="numbering.xml"/>
<Relationship Id="rId5" Type=")" REL R"(hyperlink" Target="https://example.com/orders" TargetMode="External"/>
<Relationship Id="rId6" Type=")" REL R"(subDocument" Target="file:///C:/Docs/Part%201.docx" TargetMode="External"/>
</Relationships>)"},
        {"word/styles.xml", "<w:styles" W_NS R"(>
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:customStyle="1" w:styleId="invoiceline"><w:name w:val="invoice line"/></w:style>
</w:styles>)"},
        {"word/settings.xml", "<w:settings" W_NS R"(>
<w:attachedTemplate r:id="rId1"/>
<w:mailMerge><w:mainDocumentType w:val="formLetters"/><w:dataSource r:id="rId2"/></w:mailMerge>
<w:docVars><w:docVar w:name="Client" w:val="Northwind"/></w:docVars></w:settings>)"},
        {"word/_rels/settings.xml.rels", RELS R"(
<Relationship Id="rId1" Type=")" REL R"(attachedTemplate" Target="file:///C:\Docs\Letters.dotm" TargetMode="External"/>
<Relationship Id="rId2" Type=")" REL R"(mailMergeSource" Target="file:///C:\Docs\Customers.csv" TargetMode="External"/>
</Relationships>)"},
        {"word/numbering.xml", "<w:numbering" W_NS R"(>
<w:abstractNum w:abstractNumId="0"><w:multiLevelType w:val="multilevel"/><w:name w:val="Legal"/></w:abstractNum>
</w:numbering>)"},
    };
}

// The template: one AutoText entry and two list templates.
ZipParts templateParts() {
    // Two list templates against the letter's one let the ListTemplates counts show which object
    // was read. The AutoText entry sits in the glossary part, which is reached through the
    // glossaryDocument relationship of the main document.
    return {
        {"[Content_Types].xml", kTypes},
        {"_rels/.rels", kRootRels},
        {"docProps/custom.xml", kCustom},
        {"word/document.xml", "<w:document" W_NS "><w:body><w:p/><w:sectPr/></w:body></w:document>"},
        {"word/_rels/document.xml.rels", RELS R"(
<Relationship Id="rId1" Type=")" REL R"(glossaryDocument" Target="glossary/document.xml"/>
<Relationship Id="rId2" Type=")" REL R"(numbering" Target="numbering.xml"/>
</Relationships>)"},
        {"word/numbering.xml", "<w:numbering" W_NS R"(>
<w:abstractNum w:abstractNumId="0"><w:name w:val="Outline"/></w:abstractNum>
<w:abstractNum w:abstractNumId="1"><w:name w:val="Steps"/></w:abstractNum></w:numbering>)"},
        {"word/glossary/document.xml", "<w:glossaryDocument" W_NS R"(><w:docParts>
<w:docPart><w:docPartPr><w:name w:val="Signature"/><w:category><w:name w:val="General"/><w:gallery w:val="autoTxt"/></w:category></w:docPartPr>
 <w:docPartBody><w:p><w:r><w:t>Yours, Ann</w:t></w:r></w:p></w:docPartBody></w:docPart>
</w:docParts></w:glossaryDocument>)"},
    };
}

// A fresh machine, letter and template for each test, since gtest builds the fixture anew every
// time.
class WordEnumerator : public ::testing::Test {
protected:
    // The letter refers to the template and the data file by their C:\Docs paths, so all three
    // files are written before the letter is opened.
    WordEnumerator() {
        // The host folder behind C:\Docs; the letter is opened below by its Windows path.
        const auto docs = machine.home() / "C" / "Docs";
        std::filesystem::create_directories(docs);
        qvtest::writeZip(docs / "Letters.dotm", templateParts());
        qvtest::writeZip(docs / "Letter.docx", letterParts());
        // Binary mode keeps the \r\n line ends exactly as written. The header line has two
        // columns, Name and Town, hence the 2 for both MailMergeDataFields and
        // MailMergeFieldNames. The temporary stream closes at the end of the statement, so the
        // text is in the file before the letter is opened.
        std::ofstream(docs / "Customers.csv", std::ios::binary) << "Name,Town\r\nAnn,Leeds\r\n";
        doc = word->word().Open("C:\\Docs\\Letter.docx");
        // Taken from the letter and not opened separately, so the template rows also depend on the
        // attachedTemplate relationship in the letter's settings.
        tpl = doc->AttachedTemplate();
    }
    // The test body's pointers are released by now, and the machine is still there because members
    // are destroyed after this body. It runs even if the test has already unregistered the
    // library, so the result is not checked.
    ~WordEnumerator() override { com::unregisterServer(enumerator_test::library("Dravelin.so")); }

    // The picker's way in: the server registered, the class made by ProgID.
    vb::ObjectPtr enumerator() {
        // Has to precede the creation, which looks the ProgID up. A failure is recorded without
        // leaving the function, as a gtest ASSERT cannot be used where a value is returned.
        EXPECT_EQ(com::registerServer(enumerator_test::library("Dravelin.so")), com::S_OK);
        return com::CreateObject("Dravelin.CWord");
    }

    // First in the list so that it outlives the application, the document and the template, which
    // are destroyed in reverse order.
    platform::Machine machine;
    std::shared_ptr<office::Application> word = std::make_shared<office::Application>(office::OfficeHost::Word);
    office::WordDocumentPtr doc;
    office::WordTemplatePtr tpl;
};

// The ProgID in lower case must find the same class, reported as CWord.
TEST_F(WordEnumerator, RegistersAndUnregistersItsClass) {
    enumerator_test::expectRegistersAndUnregisters("Dravelin.so", "Dravelin.CWord", "dravelin.cword", "CWord");
}

// Every member by name, in the picker's letter case or another: what it
// gives, what it gives when the read fails, and 13 for an argument of the
// wrong class.
TEST_F(WordEnumerator, EveryMemberByName) {
    const auto cword = enumerator();
    // Stops the test on a null enumerator before the table uses it.
    ASSERT_TRUE(cword);
    const vb::Variant d(doc), t(tpl), nothing(nullptr);
    // A document made without command bars: its CommandBars cannot be read.
    const vb::Variant bare(std::make_shared<office::WordDocument>("Bare.docx", "C:\\Bare.docx", nullptr));
    // These four counts are read from the objects and not written as numbers, so the rows check
    // that the enumerator hands on the same collection, whatever number of items it holds.
    const std::string styles = "Styles " + std::to_string(doc->Styles()->Count());
    const std::string docProps = "DocumentProperties " + std::to_string(doc->BuiltInDocumentProperties()->Count());
    const std::string tplProps = "DocumentProperties " + std::to_string(tpl->BuiltInDocumentProperties()->Count());
    const std::string bars = "CommandBars " + std::to_string(word->CommandBars()->Count());

    // Arguments are lists here because ObjectCount takes two, a name and an object. The middle
    // pair is a call whose read fails.
    struct Row {
        const char* member;
        std::vector<vb::Variant> args;
        std::string gives;
        std::vector<vb::Variant> failing;
        std::string failGives;
        std::vector<vb::Variant> wrongClass;  // gives error 13
    };
    // In the failing column no row gives an error: a collection becomes Nothing, a name '' and a
    // count 0. For example, ObjectCount gives 1 for the letter's bookmarks, 0 for the template,
    // which has none to offer, and 13 when a string stands in place of the object. SMARTTAGS,
    // StyleSheets and MailMergeMappedDataFields accept the template and give Nothing, whereas the
    // Shapes row refuses it with 13.
    const Row rows[] = {
        {"Document", {d}, "Document Letter.docx", {nothing}, "Nothing", {t}},
        {"template", {t}, "Template Letters.dotm", {nothing}, "Nothing", {d}},
        {"Objectname", {d}, "'Letter.docx'", {nothing}, "''", {"Letter"}},
        {"ObjectFullName", {t}, "'C:\\Docs\\Letters.dotm'", {vb::Variant(doc->Bookmarks())}, "''", {1}},
        {"ObjectCodeName", {d}, "'ThisDocument'", {t}, "''", {""}},
        {"ObjectNameLocal", {vb::Variant(doc->Styles()->Item(2))}, "'invoice line'", {d}, "''", {vb::Variant()}},
        {"ObjectCount", {"Bookmarks", d}, "1", {"Bookmarks", t}, "0", {"Bookmarks", "Letter"}},
        {"Shapes", {d}, "Shapes 1", {nothing}, "Nothing", {t}},
        {"Bookmarks", {d}, "Bookmarks 1", {nothing}, "Nothing", {t}},
        {"DocumentBuiltInDocumentProperties", {d}, docProps, {nothing}, "Nothing", {t}},
        {"TemplateBuiltInDocumentProperties", {t}, tplProps, {nothing}, "Nothing", {d}},
        {"DocumentCustomDocumentProperties", {d}, "DocumentProperties 1", {nothing}, "Nothing", {t}},
        {"TemplateCustomDocumentProperties", {t}, "DocumentProperties 1", {nothing}, "Nothing", {d}},
        {"CommandBars", {d}, bars, {bare}, "Nothing", {t}},
        {"FormFields", {d}, "FormFields 1", {nothing}, "Nothing", {t}},
        {"Hyperlinks", {d}, "Hyperlinks 1", {nothing}, "Nothing", {t}},
        {"DocumentListTemplates", {d}, "ListTemplates 1", {nothing}, "Nothing", {t}},
        {"ReadabilityStatistics", {d}, "ReadabilityStatistics 10", {nothing}, "Nothing", {t}},
        {"SMARTTAGS", {d}, "SmartTags 0", {t}, "Nothing", {"Letter"}},
        {"Styles", {d}, styles, {nothing}, "Nothing", {t}},
        {"StyleSheets", {d}, "StyleSheets 0", {t}, "Nothing", {2.5}},
        {"Subdocuments", {d}, "Subdocuments 1", {nothing}, "Nothing", {t}},
        {"TablesOfAuthoritiesCategories", {d}, "TablesOfAuthoritiesCategories 16", {nothing}, "Nothing", {t}},
        {"Variables", {d}, "Variables 1", {nothing}, "Nothing", {t}},
        {"MailMergeDataFields", {d}, "MailMergeDataFields 2", {nothing}, "Nothing", {t}},
        {"MailMergeFieldNames", {d}, "MailMergeFieldNames 2", {nothing}, "Nothing", {t}},
        {"MailMergeMappedDataFields", {d}, "MappedDataFields 30", {t}, "Nothing", {"Letter"}},
        {"AutoTextEntries", {t}, "AutoTextEntries 1", {nothing}, "Nothing", {d}},
        {"TemplateListTemplates", {t}, "ListTemplates 2", {nothing}, "Nothing", {d}},
    };
    // Must be raised or lowered together with the table; the loop runs even when it does not
    // match.
    EXPECT_EQ(std::size(rows), 29u);
    for (const auto& row : rows) {
        // Names the member in a failure message, since the rows share the same three checks.
        SCOPED_TRACE(row.member);
        EXPECT_EQ(outcome(cword, row.member, row.args), row.gives);
        // The argument passes the class check here, so this tests the trap around the read itself.
        EXPECT_EQ(outcome(cword, row.member, row.failing), row.failGives);
        // The refusal comes before the trapped read, so even members that hide their failures give
        // 13.
        EXPECT_EQ(outcome(cword, row.member, row.wrongClass), "error 13");
    }
    // The document's command bars are the application's own.
    EXPECT_EQ(vb::CallByName(cword, "CommandBars", vb::VbMethod, {d}).object(), word->CommandBars());
}

// The four name readers: the typed read for Word's classes, by name for the
// rest, and by name again when the typed read fails; never an error.
TEST_F(WordEnumerator, NameReadersFallBackOnTheMemberByName) {
    // Compare the Foreign "Bookmark" with the Excel enumerator's Foreign "Shape": there a refused
    // typed read ends in error 13, here a second read by name still finds 'Kept'.
    const auto cword = enumerator();
    const vb::Variant shape(doc->Shapes()->Item(1)), bookmark(doc->Bookmarks()->Item(1));
    const vb::Variant variable(doc->Variables()->Item(1)), autoText(tpl->AutoTextEntries()->Item(1));
    // A data source's name is the full path of its file, so the expected text is
    // C:\Docs\Customers.csv.
    const vb::Variant dataSource(doc->MailMergeDataSource());
    // The empty results come about differently: a null object has nothing to read, the Foreign
    // "Shape" fails both reads, and a shape asked for its full name has none. The caller sees ''
    // in all these cases and cannot tell them apart.
    struct Case {
        const char* member;
        vb::Variant obj;
        const char* gives;
    } cases[] = {
        {"ObjectName", shape, "'Logo'"},
        {"ObjectName", bookmark, "'Summary'"},
        {"ObjectName", variable, "'Client'"},
        {"ObjectName", autoText, "'Signature'"},
        {"ObjectName", dataSource, "'C:\\Docs\\Customers.csv'"},
        // A class outside the list: its "Name" by name.
        {"ObjectName", vb::Variant(doc->BuiltInDocumentProperties()->Item(1)), "'Title'"},
        // A class in the list whose typed read fails: still read by name.
        {"ObjectName", vb::Variant(std::make_shared<Foreign>("Bookmark", "Kept")), "'Kept'"},
        // Neither read gives a name.
        {"ObjectName", vb::Variant(std::make_shared<Foreign>("Shape", nullptr)), "''"},
        {"ObjectName", vb::Variant(doc->Sections()->Item(1)), "''"},
        {"ObjectName", vb::Variant(nullptr), "''"},
        {"ObjectFullName", vb::Variant(doc), "'C:\\Docs\\Letter.docx'"},
        {"ObjectFullName", shape, "''"},
        {"ObjectCodeName", vb::Variant(tpl), "''"},  // a template has no CodeName
        {"ObjectCodeName", vb::Variant(std::make_shared<Foreign>("Style", nullptr)), "''"},
        {"ObjectNameLocal", vb::Variant(doc->Styles()->Item(1)), "'Normal'"},
        {"ObjectNameLocal", shape, "''"},
    };
    for (const auto& c : cases) {
        // Gives the member and the object's class, because the same member appears in many cases.
        SCOPED_TRACE(std::string(c.member) + " of " + vb::TypeName(c.obj));
        EXPECT_EQ(outcome(cword, c.member, {c.obj}), c.gives);
    }
}

// ObjectCount by the picker's node names: the collection of a document or a
// template as each name says, names matched exactly, 0 for anything else.
TEST_F(WordEnumerator, ObjectCountByNodeName) {
    const auto cword = enumerator();
    const vb::Variant d(doc), t(tpl);
    // Read from the document, so the row does not depend on how many built-in properties there
    // are.
    const auto docProps = doc->BuiltInDocumentProperties()->Count();
    // The same name can lead to different collections: ListTemplates is 1 for the letter and 2 for
    // the template. AutoTextEntries is 1 for the template and 0 for the letter. "shapes" gives 0
    // although "Shapes" gives 1, so unlike the member names, which may be in another letter case,
    // these strings must match exactly. A 0 does not show whether the collection was empty or
    // could not be read; for SmartTags and StyleSheets the member table above shows that the
    // letter has them, empty.
    struct Case {
        const char* name;
        vb::Variant obj;
        long count;
    } cases[] = {
        {"Shapes", d, 1},
        {"Hyperlinks", d, 1},
        {"Bookmarks", d, 1},
        {"FormFields", d, 1},
        {"ListTemplates", d, 1},
        {"ListTemplates", t, 2},
        {"ReadabilityStatistics", d, 10},
        {"Subdocuments", d, 1},
        {"TablesOfAuthoritiesCategories", d, 16},
        {"Variables", d, 1},
        {"Styles", d, doc->Styles()->Count()},
        {"MailMergeDataFields", d, 2},
        {"MailMergeFieldNames", d, 2},
        {"MappedDataFields", d, 30},
        {"AutoTextEntries", t, 1},
        {"AutoTextEntries", d, 0},
        {"BuiltInDocumentProperties", d, docProps},
        {"BuiltInDocumentProperties", t, tpl->BuiltInDocumentProperties()->Count()},
        {"CustomDocumentProperties", d, 1},
        {"CustomDocumentProperties", t, 1},
        {"CommandBars", d, word->CommandBars()->Count()},
        {"SmartTags", d, 0},
        {"StyleSheets", d, 0},
        // Of the wrong kind, a member the object lacks, a name not known.
        {"Shapes", t, 0},
        {"MappedDataFields", t, 0},
        {"SmartTags", t, 0},
        {"BuiltInDocumentProperties", vb::Variant(doc->Bookmarks()), 0},
        {"shapes", d, 0},
        {"Sections", d, 0},
        {"Shapes", vb::Variant(nullptr), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + vb::TypeName(c.obj));
        // The name goes first and the object second. The count is turned into text to match
        // outcome(), so a thrown error would show up as "error N" and not pass for a 0.
        EXPECT_EQ(outcome(cword, "ObjectCount", {c.name, c.obj}), std::to_string(c.count));
    }
    // Keeps the CommandBars row meaningful: with no command bars the expected count would be 0,
    // the same answer a failed read gives.
    EXPECT_GT(word->CommandBars()->Count(), 0);
}

}  // namespace
