// Word's object model over documents and templates written in the test as
// zip parts: what each collection reads back, through the typed members and
// by name as the add-in calls them; Word's error numbers; and broken files,
// which give Word's error naming the file and leave the session as it was.

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/office/OpcPackage.h"
#include "platform/office/Word.h"
#include "platform/office/WordFile.h"
#include "platform/vb/Error.h"
#include "platform/win/FileCheck.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ZipFixture.h"

namespace {

using qvtest::errorOf;
using qvtest::ZipParts;

const char* kWordTypes = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>)";

const char* kWordRootRels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties" Target="docProps/custom.xml"/>
</Relationships>)";

const char* kWordDocumentRels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering" Target="numbering.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="comments.xml"/>
<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://example.com/orders" TargetMode="External"/>
<Relationship Id="rId6" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/subDocument" Target="file:///C:/Docs/Chapter%201.docx" TargetMode="External"/>
</Relationships>)";

#define W_NS                                                                     \
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")" \
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"

const char* kDocument = "<w:document" W_NS R"(
 xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
 xmlns:v="urn:schemas-microsoft-com:vml"><w:body>
<w:p><w:bookmarkStart w:id="0" w:name="Summary"/><w:r><w:t>Orders are shipped.</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p>
<w:p><w:bookmarkStart w:id="1" w:name="_GoBack"/><w:bookmarkStart w:id="2" w:name="address"/>
 <w:fldSimple w:instr=" MERGEFIELD City "><w:r><w:t>City</w:t></w:r></w:fldSimple>
 <w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> HYPERLINK "https://example.com/help" \l "top" </w:instrText></w:r>
 <w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>help</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>
 <w:hyperlink r:id="rId5"><w:r><w:t>orders</w:t></w:r></w:hyperlink>
 <w:r><w:fldChar w:fldCharType="begin"><w:ffData><w:name w:val="Agree"/><w:checkBox/></w:ffData></w:fldChar></w:r>
 <w:r><w:instrText> FORMCHECKBOX </w:instrText></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>
 <w:r><w:drawing><wp:inline><wp:docPr id="1" name="Picture 1"/></wp:inline></w:drawing></w:r>
 <w:r><w:drawing><wp:anchor><wp:docPr id="2" name="Logo"/></wp:anchor></w:drawing></w:r>
 <w:r><w:pict><v:shape id="TextBox 3"/></w:pict></w:r>
</w:p>
<w:p><w:pPr><w:sectPr/></w:pPr></w:p>
<w:tbl><w:tblPr><w:tblCaption w:val="Prices"/></w:tblPr><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl>
<w:subDoc r:id="rId6"/>
<w:sectPr/></w:body></w:document>)";

const char* kStyles = "<w:styles" W_NS R"(>
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/></w:style>
<w:style w:type="character" w:styleId="CommentReference"><w:name w:val="annotation reference"/></w:style>
<w:style w:type="table" w:styleId="TableNormal"><w:name w:val="Normal Table"/></w:style>
<w:style w:type="paragraph" w:customStyle="1" w:styleId="invoiceline"><w:name w:val="invoice line"/></w:style>
</w:styles>)";

const char* kSettings = "<w:settings" W_NS R"(>
<w:attachedTemplate r:id="rId1"/>
<w:mailMerge><w:mainDocumentType w:val="formLetters"/><w:dataSource r:id="rId2"/>
<w:odso><w:fieldMapData><w:type w:val="dbColumn"/><w:name w:val="Town"/><w:mappedName w:val="City"/><w:column w:val="1"/></w:fieldMapData>
<w:fieldMapData><w:type w:val="dbColumn"/><w:name w:val="Name"/><w:mappedName w:val="First Name"/><w:column w:val="0"/></w:fieldMapData></w:odso>
</w:mailMerge>
<w:docVars><w:docVar w:name="Client" w:val="Northwind"/><w:docVar w:name="Version" w:val="3"/></w:docVars>
</w:settings>)";

const char* kSettingsRels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/attachedTemplate" Target="file:///C:\Docs\Letters.dotm" TargetMode="External"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/mailMergeSource" Target="file:///C:\Docs\Customers.csv" TargetMode="External"/>
</Relationships>)";

const char* kNumbering = "<w:numbering" W_NS R"(>
<w:abstractNum w:abstractNumId="0"><w:multiLevelType w:val="multilevel"/><w:name w:val="Legal"/></w:abstractNum>
<w:abstractNum w:abstractNumId="1"><w:multiLevelType w:val="singleLevel"/></w:abstractNum>
</w:numbering>)";

const char* kComments = "<w:comments" W_NS R"(>
<w:comment w:id="0" w:author="Ann Smith" w:initials="AS" w:date="2026-01-05T09:30:00Z"><w:p><w:r><w:t>Check</w:t></w:r></w:p></w:comment>
</w:comments>)";

const char* kWordCore =
    R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties"
 xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/">
<dc:title>Order letter</dc:title><dc:creator>Ann Smith</dc:creator>
<dcterms:created>2026-01-02T03:04:05Z</dcterms:created></cp:coreProperties>)";

const char* kWordCustom = R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"
 xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">
<property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="2" name="Department"><vt:lpwstr>Sales</vt:lpwstr></property>
<property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="3" name="Copies"><vt:i4>12</vt:i4></property>
</Properties>)";

const char* kTemplateRels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/glossaryDocument" Target="glossary/document.xml"/>
</Relationships>)";

// The signature's name stands in a text box, which Word writes twice (as a
// drawing and, for older versions, as VML): the entry's text holds it once.
const char* kGlossary =
    "<w:glossaryDocument" W_NS
    R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:v="urn:schemas-microsoft-com:vml" xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><w:docParts>
<w:docPart><w:docPartPr><w:name w:val="Signature"/><w:category><w:name w:val="General"/><w:gallery w:val="autoTxt"/></w:category></w:docPartPr>
 <w:docPartBody><w:p><w:r><w:t>Yours, </w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>Ann</w:t></w:r></w:p></w:txbxContent></wps:txbx></wps:wsp></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>Ann</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p></w:docPartBody></w:docPart>
<w:docPart><w:docPartPr><w:name w:val="Cover"/><w:category><w:name w:val="Built-In"/><w:gallery w:val="coverPg"/></w:category></w:docPartPr>
 <w:docPartBody><w:p/></w:docPartBody></w:docPart>
</w:docParts></w:glossaryDocument>)";

ZipParts letterParts() {
    return {
        {"[Content_Types].xml", kWordTypes},
        {"_rels/.rels", kWordRootRels},
        {"word/document.xml", kDocument},
        {"word/_rels/document.xml.rels", kWordDocumentRels},
        {"word/styles.xml", kStyles},
        {"word/settings.xml", kSettings},
        {"word/_rels/settings.xml.rels", kSettingsRels},
        {"word/numbering.xml", kNumbering},
        {"word/comments.xml", kComments},
        {"docProps/core.xml", kWordCore},
        {"docProps/custom.xml", kWordCustom},
    };
}

ZipParts templateParts() {
    return {
        {"[Content_Types].xml", kWordTypes},
        {"_rels/.rels", kWordRootRels},
        {"word/document.xml", "<w:document" W_NS "><w:body><w:p/><w:sectPr/></w:body></w:document>"},
        {"word/_rels/document.xml.rels", kTemplateRels},
        {"word/glossary/document.xml", kGlossary},
        {"docProps/core.xml", kWordCore},
        {"docProps/custom.xml", kWordCustom},
    };
}

class WordDocuments : public ::testing::Test {
protected:
    WordDocuments() { std::filesystem::create_directories(docs()); }
    std::filesystem::path docs() const { return machine.home() / "C" / "Docs"; }
    void write(const std::string& name, const ZipParts& parts) { qvtest::writeZip(docs() / name, parts); }
    void writeText(const std::string& name, const std::string& text) {
        std::ofstream(docs() / name, std::ios::binary) << text;
    }
    office::WordSession& word() { return app->word(); }

    // A member called by name, as the add-in does.
    static vb::Variant get(const vb::Variant& obj, const std::string& name, std::vector<vb::Variant> args = {}) {
        return vb::CallByName(obj.object(), name, vb::VbGet, args);
    }

    platform::Machine machine;
    std::shared_ptr<office::Application> app = std::make_shared<office::Application>(office::OfficeHost::Word);
};

std::vector<std::string> wordValues(const office::WordItems& items, const char* property = "Name") {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(vb::CStr(item->get(property)));
    return out;
}

using WordValues = std::vector<std::string>;

// Word holds an open document's file open while it runs, and the files the
// document names: the template it is attached to and its mail merge's data
// source. No other writer writes, replaces or removes them (vb::fileInUse);
// a file it could not open it holds nothing of.
TEST_F(WordDocuments, AnOpenDocumentAndWhatItNamesAreInUseWhileWordRuns) {
    write("Letter.docx", letterParts());
    write("Letters.dotm", templateParts());
    writeText("Customers.csv", "Name,Town\r\n");
    writeText("Broken.docx", "not a package");
    word().Open("C:\\Docs\\Letter.docx");
    EXPECT_NE(errorOf([&] { word().Open("C:\\Docs\\Broken.docx"); }), 0);
    const char* held[] = {"Letter.docx", "Letters.dotm", "Customers.csv"};
    for (const char* file : held) EXPECT_TRUE(vb::fileInUse(docs() / file)) << file;
    EXPECT_EQ(app->filesHeldOpen().size(), 3u);
    EXPECT_FALSE(vb::fileInUse(docs() / "Broken.docx"));
    app.reset();
    for (const char* file : held) EXPECT_FALSE(vb::fileInUse(docs() / file)) << file;
}

TEST_F(WordDocuments, ADocumentsCollectionsReadBack) {
    write("Letter.docx", letterParts());
    writeText("Customers.csv", "Name,Town,\"Post Code\"\r\nAnn,Leeds,LS1\r\n");
    auto doc = word().Open("C:\\Docs\\Letter.docx");

    EXPECT_EQ(doc->Name(), "Letter.docx");
    EXPECT_EQ(doc->FullName(), "C:\\Docs\\Letter.docx");
    EXPECT_EQ(doc->CodeName(), "ThisDocument");
    // By name, hidden ones left out, whatever order the file has them in.
    EXPECT_EQ(wordValues(*doc->Bookmarks()), (WordValues{"address", "Summary"}));
    // The file's styles first, under the names Word shows (WordBuiltInStyles has the rest).
    const auto styles = wordValues(*doc->Styles(), "NameLocal");
    ASSERT_GE(styles.size(), 5u);
    EXPECT_EQ(WordValues(styles.begin(), styles.begin() + 5),
              (WordValues{"Normal", "Heading 1", "Comment Reference", "Table Normal", "invoice line"}));
    EXPECT_EQ(wordValues(*doc->Variables()), (WordValues{"Client", "Version"}));
    EXPECT_EQ(wordValues(*doc->Fields(), "Code"),
              (WordValues{"MERGEFIELD City", "HYPERLINK \"https://example.com/help\" \\l \"top\"", "FORMCHECKBOX"}));
    EXPECT_EQ(wordValues(*doc->Fields(), "Type"), (WordValues{"59", "88", "71"}));
    EXPECT_EQ(wordValues(*doc->FormFields()), (WordValues{"Agree"}));
    EXPECT_EQ(wordValues(*doc->Hyperlinks(), "Address"),
              (WordValues{"https://example.com/help", "https://example.com/orders"}));
    EXPECT_EQ(wordValues(*doc->Hyperlinks(), "SubAddress"), (WordValues{"top", ""}));
    EXPECT_EQ(wordValues(*doc->Shapes()), (WordValues{"Logo", "TextBox 3"}));
    EXPECT_EQ(doc->InlineShapes()->Count(), 1);
    EXPECT_EQ(doc->Sections()->Count(), 2);
    // A table inside a table is not one of the document's tables.
    EXPECT_EQ(wordValues(*doc->Tables(), "Title"), (WordValues{"Prices"}));
    EXPECT_EQ(wordValues(*doc->Comments(), "Author"), (WordValues{"Ann Smith"}));
    EXPECT_EQ(wordValues(*doc->ListTemplates()), (WordValues{"Legal", ""}));
    EXPECT_EQ(wordValues(*doc->Subdocuments(), "Path"), (WordValues{"C:\\Docs\\Chapter 1.docx"}));
    EXPECT_EQ(doc->TablesOfAuthoritiesCategories()->Count(), 16);
    EXPECT_EQ(vb::CStr(doc->ReadabilityStatistics()->Item("Words")->get("Value")), "6");

    auto title = doc->BuiltInDocumentProperties()->Item("Title");
    EXPECT_EQ(vb::CStr(title->get("Value")), "Order letter");
    EXPECT_EQ(vb::VarType(doc->BuiltInDocumentProperties()->Item("Creation Date")->get("Value")), vb::vbDate);
    EXPECT_EQ(vb::CLng(doc->CustomDocumentProperties()->Item("copies")->get("Value")), 12);
    EXPECT_EQ(vb::CLng(doc->CustomDocumentProperties()->Item("Copies")->get("Type")), 1);
    EXPECT_EQ(doc->CustomDocumentProperties()->Count(), 2);

    // The data source's own columns; Word's mapped fields point at them.
    auto source = doc->MailMergeDataSource();
    EXPECT_EQ(source->Name(), "C:\\Docs\\Customers.csv");
    EXPECT_EQ(wordValues(static_cast<office::WordItems&>(*source->get("DataFields").object())),
              (WordValues{"Name", "Town", "Post Code"}));
    auto& mapped = static_cast<office::WordItems&>(*source->get("MappedDataFields").object());
    EXPECT_EQ(vb::CStr(mapped.Item("City")->get("DataFieldName")), "Town");
    EXPECT_EQ(vb::CStr(mapped.Item("Last Name")->get("DataFieldName")), "");
}

// Word 2010 and later write a text box twice: as a drawing (wps) and, for
// older versions, as VML, each with the box's text. The document has one
// shape and one copy of what its text holds; a choice of a namespace Word
// does not know is read from its fallback.
TEST_F(WordDocuments, AShapeWrittenForOlderVersionsTooIsOneShape) {
    const std::string box =
        "<w:p><w:r><w:t>Boxed</w:t></w:r><w:bookmarkStart w:id=\"7\" w:name=\"Inside\"/>"
        "<w:fldSimple w:instr=\" MERGEFIELD Town \"><w:r><w:t>Town</w:t></w:r></w:fldSimple>"
        "<w:bookmarkEnd w:id=\"7\"/></w:p>";
    const std::string document =
        "<w:document" W_NS
        " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
        " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:v=\"urn:schemas-microsoft-com:vml\""
        " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
        " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><w:body><w:p><w:r>"
        "<mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><wp:docPr id=\"5\" "
        "name=\"Text Box 5\"/><a:graphic><a:graphicData "
        "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:txbx>"
        "<w:txbxContent>" +
        box +
        "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
        "<mc:Fallback><w:pict><v:shape id=\"_x0000_s1026\"><v:textbox><w:txbxContent>" +
        box +
        "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>"
        "<w:r><mc:AlternateContent><mc:Choice xmlns:w99=\"http://example.com/word/2099/hologram\" "
        "Requires=\"w99\"><w:drawing><wp:anchor><wp:docPr id=\"6\" name=\"Hologram 6\"/></wp:anchor></w:drawing>"
        "</mc:Choice><mc:Fallback><w:pict><v:rect id=\"Hologram 6 (VML)\"/></w:pict></mc:Fallback>"
        "</mc:AlternateContent></w:r></w:p><w:sectPr/></w:body></w:document>";
    auto parts = letterParts();
    for (auto& [name, text] : parts)
        if (name == "word/document.xml") text = document;
    write("Boxed.docx", parts);
    auto doc = word().Open("C:\\Docs\\Boxed.docx");
    EXPECT_EQ(wordValues(*doc->Shapes()), (WordValues{"Text Box 5", "Hologram 6 (VML)"}));
    EXPECT_EQ(wordValues(*doc->Bookmarks()), (WordValues{"Inside"}));
    EXPECT_EQ(wordValues(*doc->Fields(), "Code"), (WordValues{"MERGEFIELD Town"}));
}

TEST_F(WordDocuments, EveryDocumentHasWordsBuiltInStyles) {
    write("Letter.docx", letterParts());
    // A styles part that names none.
    ZipParts bare = letterParts();
    for (auto& part : bare)
        if (part.first == "word/styles.xml") part.second = "<w:styles" W_NS "/>";
    write("Bare.docx", bare);
    auto letter = word().Open("C:\\Docs\\Letter.docx");
    auto plain = word().Open("C:\\Docs\\Bare.docx");
    // NameLocal, Type (1 paragraph, 2 character, 3 table, 4 list), BuiltIn
    // and InUse in the letter, whose styles part names the first four.
    struct Case {
        const char* name;
        long type;
        bool builtIn, inUse;
    };
    const Case cases[] = {
        {"Normal", 1, true, true},
        {"heading 1", 1, true, true},
        {"Table Normal", 3, true, true},
        {"invoice line", 1, false, true},
        {"Heading 9", 1, true, false},
        {"TOC 3", 1, true, false},
        {"Default Paragraph Font", 2, true, false},
        {"Hyperlink", 2, true, false},
        {"No List", 4, true, false},
        {"1 / a / i", 4, true, false},
        {"Table Grid 8", 3, true, false},
        {"Balloon Text", 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto style = get(get(vb::Variant(letter), "Styles"), "Item", {c.name});
        EXPECT_EQ(vb::CLng(get(style, "Type")), c.type);
        EXPECT_EQ(vb::CBool(get(style, "BuiltIn")), c.builtIn);
        EXPECT_EQ(vb::CBool(get(style, "InUse")), c.inUse);
    }
    // Each built-in style once: the letter adds its one style of its own.
    EXPECT_EQ(letter->Styles()->Count(), plain->Styles()->Count() + 1);
    EXPECT_GT(plain->Styles()->Count(), 150);
    auto names = wordValues(*letter->Styles(), "NameLocal");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(errorOf([&] { get(get(vb::Variant(plain), "Styles"), "Item", {"invoice line"}); }), 5941);
}

TEST_F(WordDocuments, TheAddinReadsThemByName) {
    write("Letter.docx", letterParts());
    word().Open("C:\\Docs\\Letter.docx");
    const vb::Variant application(std::static_pointer_cast<vb::Object>(app));
    auto doc = get(application, "ActiveDocument");
    EXPECT_EQ(vb::CStr(get(doc, "Name")), "Letter.docx");
    EXPECT_EQ(vb::CLng(get(get(doc, "Bookmarks"), "Count")), 2);
    EXPECT_EQ(vb::CStr(get(get(get(doc, "Variables"), "Item", {"client"}), "Value")), "Northwind");
    EXPECT_EQ(vb::CStr(get(get(get(doc, "Styles"), "Item", {"heading 1"}), "NameLocal")), "Heading 1");
    EXPECT_EQ(vb::CLng(get(get(doc, "BuiltInDocumentProperties"), "Count")), 34);
    auto dataSource = get(get(doc, "MailMerge"), "DataSource");
    EXPECT_EQ(vb::CLng(get(get(dataSource, "MappedDataFields"), "Count")), 30);
    // No data source file on the drives: the columns the document maps.
    EXPECT_EQ(vb::CLng(get(get(dataSource, "FieldNames"), "Count")), 2);
    EXPECT_EQ(vb::CLng(get(get(doc, "SmartTags"), "Count")), 0);
    EXPECT_EQ(vb::CLng(get(get(application, "Documents"), "Count")), 1);
    EXPECT_EQ(vb::CStr(get(get(application, "Dialogs", {80L}), "CommandName")), "FileOpen");
    EXPECT_EQ(vb::CStr(get(get(application, "FontNames"), "Item", {1L})), "Arial");
    EXPECT_EQ(vb::CStr(get(get(get(application, "Languages"), "Item", {1L}), "NameLocal")), "English (U.S.)");
    EXPECT_GT(vb::CLng(get(get(get(application, "AutoCorrect"), "Entries"), "Count")), 0);
    auto signature = get(get(application, "EmailOptions"), "EmailSignature");
    EXPECT_EQ(vb::CLng(get(get(signature, "EmailSignatureEntries"), "Count")), 0);

    // The members a kind lacks, and the members a collection lacks.
    struct Case {
        const char* what;
        std::function<void()> call;
        long error;
    };
    const Case cases[] = {
        {"a section has no name", [&] { get(get(get(doc, "Sections"), "Item", {1L}), "Name"); }, 438},
        {"a style has no Name", [&] { get(get(get(doc, "Styles"), "Item", {1L}), "Name"); }, 438},
        {"no such bookmark", [&] { get(get(doc, "Bookmarks"), "Item", {"Nope"}); }, 5941},
        {"hidden bookmark", [&] { get(get(doc, "Bookmarks"), "Item", {"_GoBack"}); }, 5941},
        {"bookmark 3 of 2", [&] { get(get(doc, "Bookmarks"), "Item", {3L}); }, 5941},
        {"no such variable", [&] { get(get(doc, "Variables"), "Item", {"Nope"}); }, 5825},
        {"no such property", [&] { get(get(doc, "CustomDocumentProperties"), "Item", {"Nope"}); }, 5},
        {"a built-in property without a value",
         [&] { get(get(get(doc, "BuiltInDocumentProperties"), "Item", {"Manager"}), "Value"); }, -2147467259},
        {"no such document", [&] { get(get(application, "Documents"), "Item", {"Other.docx"}); }, 4160},
        {"no such dialog", [&] { get(application, "Dialogs", {1L}); }, 5941},
        {"a template has no code name", [&] { get(get(doc, "AttachedTemplate"), "CodeName"); }, 438},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.error) << c.what;
}

TEST_F(WordDocuments, TemplatesGiveTheirAutoTextEntries) {
    write("Letter.docx", letterParts());
    write("Letters.dotm", templateParts());
    EXPECT_EQ(word().Templates()->Count(), 1);  // Normal
    auto doc = word().Open("C:\\Docs\\Letter.docx");
    auto attached = doc->AttachedTemplate();
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->FullName(), "C:\\Docs\\Letters.dotm");
    // Only the AutoText gallery's building blocks.
    EXPECT_EQ(wordValues(*attached->AutoTextEntries()), (WordValues{"Signature"}));
    EXPECT_EQ(vb::CStr(attached->AutoTextEntries()->Item("signature")->get("Value")), "Yours, Ann");
    EXPECT_EQ(vb::CStr(attached->BuiltInDocumentProperties()->Item("Author")->get("Value")), "Ann Smith");
    EXPECT_EQ(wordValues(*word().Templates()), (WordValues{"Normal.dotm", "Letters.dotm"}));

    // The template opened as a document is the same template, listed once.
    auto asDocument = word().Open("C:\\Docs\\Letters.dotm");
    EXPECT_EQ(asDocument->AttachedTemplate(), attached);
    EXPECT_EQ(word().Templates()->Count(), 2);
    EXPECT_EQ(word().Documents()->Count(), 2);
    EXPECT_EQ(word().ActiveDocument(), asDocument);
    // Opening an open document again activates it.
    EXPECT_EQ(word().Open("c:\\docs\\letter.DOCX"), doc);
    EXPECT_EQ(word().ActiveDocument(), doc);
    EXPECT_EQ(word().Documents()->Count(), 2);
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Whatever its shape, a document takes no more memory than a small multiple
// of what its parts unpack to, as its package counts it: a few bytes of the
// file that would become much memory (one long address given to many links,
// namespace declarations copied to many children) make Word refuse the file
// for want of memory, naming it. The count is no less than what reading the
// letter and the template holds, and well within the multiple of their parts.
TEST_F(WordDocuments, ADocumentTakesNoMoreMemoryThanItsPartsAllowWhateverItsShape) {
    std::string declarations;
    for (int i = 0; i < 100; ++i)
        declarations += " xmlns:n" + std::to_string(i) + "=\"urn:n" + std::to_string(i) + "\"";
    const struct {
        const char* shape;
        std::string document;
        std::string rels;
    } shapes[] = {
        {"links naming one long address",
         "<w:document" W_NS "><w:body><w:p>" + repeated("<w:hyperlink r:id=\"rId9\"/>", 10'000) +
             "</w:p></w:body></w:document>",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
         "Target=\"https://example.com/" +
             std::string(4096, 'a') + "\" TargetMode=\"External\"/></Relationships>"},
        {"declarations copied to many children",
         "<w:document" W_NS "><w:body><mc:AlternateContent "
         "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><mc:Choice "
         "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\"" +
             declarations + " Requires=\"w14\">" + repeated("<w:p/>", 5000) +
             "</mc:Choice></mc:AlternateContent></w:body></w:document>",
         kWordDocumentRels},
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.shape);
        auto parts = letterParts();
        for (auto& [name, text] : parts) {
            if (name == "word/document.xml") text = s.document;
            if (name == "word/_rels/document.xml.rels") text = s.rels;
        }
        write("Shape.docx", parts);
        ASSERT_LT(std::filesystem::file_size(docs() / "Shape.docx"), 64'000u);
        std::string text;
        EXPECT_EQ(errorOf([&] { word().Open("C:\\Docs\\Shape.docx"); }, &text), 5792);
        EXPECT_EQ(text.rfind("The file Shape.docx cannot be opened because there is not enough memory to open it. "
                             "(part 'word/document.xml': reading the document takes more than ",
                             0),
                  0u)
            << text;
    }
    EXPECT_EQ(word().Documents()->Count(), 0);

    const struct {
        const char* file;
        ZipParts parts;
    } files[] = {{"Letter.docx", letterParts()}, {"Letter.dotm", templateParts()}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        write(f.file, f.parts);
        std::size_t unpacked = 0;
        for (const auto& [name, text] : f.parts) unpacked += text.size();
        const std::size_t before = mallinfo2().uordblks;
        const auto file = office::readWordFile(std::string("C:\\Docs\\") + f.file);
        const std::size_t after = mallinfo2().uordblks;
        EXPECT_LE(after > before ? after - before : 0, file.memoryCharged);
        EXPECT_LE(file.memoryCharged, file.memoryAllowed);
        EXPECT_LE(file.memoryAllowed,
                  office::OpcPackage::kMemoryFloor + office::OpcPackage::kMemoryPerUnpackedByte * unpacked);
    }
}

TEST_F(WordDocuments, AnUnreadableFileGivesWordsErrorNamingIt) {
    auto withPart = [](ZipParts parts, const std::string& name, const std::string& text) {
        bool replaced = false;
        for (auto& p : parts)
            if (p.first == name) p.second = text, replaced = true;
        if (!replaced) parts.emplace_back(name, text);
        return parts;
    };
    auto without = [](ZipParts parts, const std::string& name) {
        std::erase_if(parts, [&](const auto& p) { return p.first == name; });
        return parts;
    };
    write("Good.docx", letterParts());
    writeText("Text.docx", "This is not a zip archive at all.");
    write("NoBody.docx", without(letterParts(), "word/document.xml"));
    write("BadStyles.docx", withPart(letterParts(), "word/styles.xml", "<w:styles><w:style></w:styles>"));
    write("BadLink.docx", withPart(letterParts(), "word/document.xml",
                                   "<w:document" W_NS "><w:body><w:hyperlink r:id=\"rId99\"/></w:body></w:document>"));
    // A workbook renamed .docx: a sound package whose main part is no Word document.
    write("Book.docx",
          ZipParts{{"[Content_Types].xml", kWordTypes},
                   {"_rels/.rels",
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
                   {"xl/workbook.xml",
                    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                    "<sheets/></workbook>"}});
    std::filesystem::create_directories(docs() / "Folder.docx");

    auto good = word().Open("C:\\Docs\\Good.docx");
    struct Case {
        const char* file;
        long error;
    };
    const Case cases[] = {
        {"Missing.docx", 5174},   {"Folder.docx", 5174},  {"Text.docx", 5792}, {"NoBody.docx", 5792},
        {"BadStyles.docx", 5792}, {"BadLink.docx", 5792}, {"Book.docx", 5792},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(errorOf([&] { word().Open(std::string("C:\\Docs\\") + c.file); }, &text), c.error) << c.file;
        EXPECT_NE(text.find(c.file), std::string::npos) << text;
    }
    // Nothing of a broken file reached the session.
    EXPECT_EQ(word().Documents()->Count(), 1);
    EXPECT_EQ(word().ActiveDocument(), good);
    EXPECT_EQ(word().Templates()->Count(), 1);
}

TEST_F(WordDocuments, NoDocumentOpen) {
    EXPECT_EQ(errorOf([&] { word().ActiveDocument(); }), 4248);
    EXPECT_EQ(word().Documents()->Count(), 0);
    // Only Word has these.
    office::Application excel(office::OfficeHost::Excel);
    EXPECT_EQ(errorOf([&] { excel.word(); }), 438);
}

TEST_F(WordDocuments, TheFileIsOnlyRead) {
    write("Letter.docx", letterParts());
    const auto path = docs() / "Letter.docx";
    const auto before = std::filesystem::last_write_time(path);
    const auto size = std::filesystem::file_size(path);
    word().Open("C:\\Docs\\Letter.docx");
    app.reset();
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    EXPECT_EQ(std::filesystem::file_size(path), size);
}

}  // namespace
