// vbehost inside Word: `--host word FILE...` opens the documents (files
// outside the session's drives get a drive of their own), `host` prints what
// Word holds, and a file Word cannot read stops the run with Word's error
// naming it.

#include <gtest/gtest.h>

#include <string>

#include "tests/host/VbehostProcess.h"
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

TEST_F(WordHost, AFileWordCannotReadStopsTheRunNamingIt) {
    std::ofstream(m_dir / "Notes.docx") << "plain text, not a zip";
    auto r = run("--host word '" + (m_dir / "Notes.docx").string() + "' -e host");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("error 5792: The file Notes.docx cannot be opened"), std::string::npos) << r.err;

    r = run("--host word '" + (m_dir / "None.docx").string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("error 5174: This file could not be found."), std::string::npos) << r.err;

    r = run("--host writer x.docx");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("unknown host 'writer'"), std::string::npos) << r.err;

    // Without a host there is nothing to print.
    r = run("-e host");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no Office host"), std::string::npos) << r.err;
}

// The session's first project plays the active document's, with its module.
TEST_F(WordHost, TheProjectHasTheDocumentsModule) {
    qvtest::writeZip(m_dir / "Memo.docx", memo());
    const auto r = run("--host word '" + (m_dir / "Memo.docx").string() + "' -e 'open examples/Orders' -e modules");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "ThisDocument\t100\t0\n");
}

}  // namespace
