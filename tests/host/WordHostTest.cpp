// vbehost inside Word: `--host word FILE...` opens the documents (files
// outside the session's drives get a drive of their own), `host` prints what
// Word holds, and a file Word cannot read stops the run with Word's error
// naming it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/ZipFixture.h"

namespace {

const char* kMemoRootRels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>)";

const char* kMemoDocumentRels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>
</Relationships>)";

#define W_NS R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"

qvtest::ZipParts memo() {
    return {
        {"_rels/.rels", kMemoRootRels},
        {"word/_rels/document.xml.rels", kMemoDocumentRels},
        {"word/document.xml", "<w:document" W_NS R"(><w:body><w:p><w:bookmarkStart w:id="0" w:name="Greeting"/>
<w:r><w:t>Hello</w:t></w:r></w:p><w:sectPr/></w:body></w:document>)"},
        {"word/styles.xml", "<w:styles" W_NS R"(><w:style w:type="paragraph" w:styleId="Normal"><w:name w:val="Normal"/>
</w:style></w:styles>)"},
        {"word/settings.xml",
         "<w:settings" W_NS R"(><w:docVars><w:docVar w:name="Owner" w:val="Ann"/></w:docVars></w:settings>)"},
    };
}

class WordHost : public qvtest::VbehostProcess {};

TEST_F(WordHost, OpensTheDocumentsAndPrintsWhatWordHolds) {
    qvtest::writeZip(m_dir / "Memo.docx", memo());
    auto r = run("--host word '" + (m_dir / "Memo.docx").string() + "' -e host");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "Microsoft Word\n"
              "  Documents\n"
              "    Memo.docx\tD:\\Memo.docx\n"
              "      AttachedTemplate Normal.dotm\n"
              "      Bookmarks\n"
              "        Greeting\n"
              "      Styles\n"
              "        Normal\n"
              "        (155 more built-in styles not in use)\n"
              "      Sections\n"
              "        Index=1\n"
              "      Variables\n"
              "        Owner\n"
              "  Templates\n"
              "    Normal.dotm\tC:\\Users\\User\\AppData\\Roaming\\Microsoft\\Templates\\Normal.dotm\n"
              "  ActiveDocument Memo.docx\n");
}

// A file Word cannot read is reported naming it, in Word's words and what is
// wrong in ours (never the zip or XML library's text); the documents after it
// open, and the run ends with exit code 2.
TEST_F(WordHost, AFileWordCannotReadIsReportedAndTheOthersOpen) {
    std::ofstream(m_dir / "Notes.docx") << "plain text, not a zip";
    qvtest::writeZip(m_dir / "Memo.docx", memo());
    auto broken = memo();
    broken[2].second = "<w:document" W_NS R"(><w:body><w:p w:rsidR=></w:p></w:body></w:document>)";
    qvtest::writeZip(m_dir / "Broken.docx", broken);
    auto r = run("--host word '" + (m_dir / "Notes.docx").string() + "' '" + (m_dir / "Broken.docx").string() + "' '" +
                 (m_dir / "Memo.docx").string() + "' -e host");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("  Documents\n    Memo.docx\tD:\\Memo.docx\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Notes.docx"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.rfind("vbehost: D:\\Notes.docx: not opened: error 5792: The file Notes.docx cannot be opened "
                          "because there are problems with the contents. (the file is not an Open XML package: it is "
                          "not a zip archive)\n"
                          "vbehost: D:\\Broken.docx: not opened: error 5792: The file Broken.docx cannot be opened "
                          "because there are problems with the contents. (part 'word/document.xml': the part is not "
                          "well-formed XML: an attribute of an element is malformed (at byte ",
                          0),
              0u)
        << r.err;

    // A workbook renamed .docx is a sound package with no Word document in it.
    qvtest::writeZip(
        m_dir / "Book.docx",
        {{"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/)"
                         R"(2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
         {"xl/workbook.xml",
          R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheets/></workbook>)"}});
    r = run("--host word '" + (m_dir / "Book.docx").string() + "' '" + (m_dir / "Memo.docx").string() + "' -e host");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("  Documents\n    Memo.docx\tD:\\Memo.docx\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err,
              "vbehost: D:\\Book.docx: not opened: error 5792: The file Book.docx cannot be opened because there "
              "are problems with the contents. (part 'xl/workbook.xml': the main part is not a Word document)\n");

    r = run("--host word '" + (m_dir / "None.docx").string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("error 5174: This file could not be found."), std::string::npos) << r.err;

    r = run("--host writer x.docx");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("unknown host 'writer'"), std::string::npos) << r.err;

    // Without a host there is nothing to print.
    r = run("-e host");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no Office host"), std::string::npos) << r.err;
}

// A document of a few kilobytes whose main part unpacks to a million and a
// half empty paragraphs (a few more, and it takes gigabytes to read): Word
// refuses it for want of memory, naming the file and the part, not as a
// damaged file.
TEST_F(WordHost, ADocumentThatUnpacksToTooMuchIsRefusedForItsSize) {
    auto parts = memo();
    std::string paragraphs;
    for (int i = 0; i < 1'500'000; ++i) paragraphs += "<w:p/>";
    parts[2].second = "<w:document" W_NS "><w:body>" + paragraphs + "</w:body></w:document>";
    qvtest::writeZip(m_dir / "Pages.docx", parts);
    qvtest::writeZip(m_dir / "Memo.docx", memo());
    ASSERT_LT(std::filesystem::file_size(m_dir / "Pages.docx"), 64'000u);
    const auto r =
        run("--host word '" + (m_dir / "Pages.docx").string() + "' '" + (m_dir / "Memo.docx").string() + "' -e host");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("  Documents\n    Memo.docx\tD:\\Memo.docx\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.rfind("vbehost: D:\\Pages.docx: not opened: error 5792: The file Pages.docx cannot be opened "
                          "because there is not enough memory to open it. (part 'word/document.xml': the part holds "
                          "more than 1,",
                          0),
              0u)
        << r.err;
}

// A document of a few kilobytes whose ten thousand links all name one
// relationship with a long address (each link a Hyperlink holding it): reading
// it would take far more memory than its parts unpack to, and Word refuses it
// for want of memory, naming the file; the other document opens.
TEST_F(WordHost, ADocumentWhoseLinksAllNameOneLongAddressIsRefusedForWhatItWouldTake) {
    auto parts = memo();
    std::string links;
    for (int i = 0; i < 10'000; ++i) links += "<w:hyperlink r:id=\"rId9\"/>";
    parts[1].second = std::string(kMemoDocumentRels)
                          .insert(std::string(kMemoDocumentRels).find("</Relationships>"),
                                  "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                                  "2006/relationships/hyperlink\" Target=\"https://example.com/" +
                                      std::string(4096, 'a') + "\" TargetMode=\"External\"/>");
    parts[2].second = "<w:document" W_NS
                      " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body><w:p>" +
                      links + "</w:p></w:body></w:document>";
    qvtest::writeZip(m_dir / "Links.docx", parts);
    qvtest::writeZip(m_dir / "Memo.docx", memo());
    ASSERT_LT(std::filesystem::file_size(m_dir / "Links.docx"), 64'000u);
    const auto r =
        run("--host word '" + (m_dir / "Links.docx").string() + "' '" + (m_dir / "Memo.docx").string() + "' -e host");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("  Documents\n    Memo.docx\tD:\\Memo.docx\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.rfind("vbehost: D:\\Links.docx: not opened: error 5792: The file Links.docx cannot be opened "
                          "because there is not enough memory to open it. (part 'word/document.xml': reading the "
                          "document takes more than ",
                          0),
              0u)
        << r.err;
}

// The session's first project plays the active document's, with its module.
TEST_F(WordHost, TheProjectHasTheDocumentsModule) {
    qvtest::writeZip(m_dir / "Memo.docx", memo());
    const auto r = run("--host word '" + (m_dir / "Memo.docx").string() + "' -e 'open examples/Orders' -e modules");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "ThisDocument\t100\t0\n");
}

// examples/Letter.docx and its template examples/Letter.dotm, which the
// README's example and the demo open, are the fixtures of DocumentFixture.h;
// QV_UPDATE_GOLDEN=1 writes them again from the fixtures.
TEST_F(WordHost, TheExampleLetterAndTemplateAreTheFixtures) {
    const auto examples = std::filesystem::path(QV_SOURCE_DIR) / "examples";
    if (const char* update = std::getenv("QV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        qvtest::writeZip(examples / "Letter.docx", qvtest::letterParts());
        qvtest::writeZip(examples / "Letter.dotm", qvtest::letterTemplateParts());
    }
    std::filesystem::create_directories(m_dir / "examples");
    qvtest::writeZip(m_dir / "examples" / "Letter.docx", qvtest::letterParts());
    qvtest::writeZip(m_dir / "examples" / "Letter.dotm", qvtest::letterTemplateParts());
    const auto fromFixture = run("--host word '" + (m_dir / "examples" / "Letter.docx").string() + "' -e host");
    const auto fromExample = run("--host word examples/Letter.docx -e host");
    ASSERT_EQ(fromExample.code, 0) << fromExample.err;
    EXPECT_EQ(fromExample.out, fromFixture.out);
}

// The README's example: the letter, the template it names (found beside it,
// on the drive the letter is reached through) with its AutoText entries.
TEST_F(WordHost, TheReadmesExampleShowsTheLetterAndItsTemplate) {
    const auto r = run("--host word examples/Letter.docx -e host");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "Microsoft Word\n"
              "  Documents\n"
              "    Letter.docx\tD:\\Letter.docx\n"
              "      AttachedTemplate Letter.dotm\n"
              "      Bookmarks\n"
              "        OrderNumber\n"
              "        Recipient\n"
              "      Styles\n"
              "        Normal\n"
              "        Heading 1\n"
              "        Address\n"
              "        (154 more built-in styles not in use)\n"
              "      Sections\n"
              "        Index=1\n"
              "      Variables\n"
              "        CustomerID\n"
              "      BuiltInDocumentProperties\n"
              "        Title = Order confirmation\n"
              "        Author = Ann Baker\n"
              "        Template = Letter.dotm\n"
              "        Creation Date = 1/5/2026 9:00:00 AM\n"
              "        Company = Shop\n"
              "      CustomDocumentProperties\n"
              "        Customer = Northwind Traders\n"
              "  Templates\n"
              "    Normal.dotm\tC:\\Users\\User\\AppData\\Roaming\\Microsoft\\Templates\\Normal.dotm\n"
              "    Letter.dotm\tD:\\Letter.dotm\n"
              "      AutoTextEntries\n"
              "        Closing\n"
              "        Signature\n"
              "  ActiveDocument Letter.docx\n");
}

}  // namespace
