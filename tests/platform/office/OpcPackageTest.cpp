// The Open XML package reader: parts, relationships, content types and the
// document properties, over archives written in the test; and the errors a
// broken file gives, each naming the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/office/OpcPackage.h"
#include "tests/support/ZipFixture.h"

namespace {

using office::OpcPackage;
using office::PackageError;

const char* kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="XML" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
</Types>)";

const char* kRootRels =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="/docProps/core.xml"/>
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties" Target="docProps/custom.xml"/>
</Relationships>)";

const char* kWorkbookRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="../media/./logo.png"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://example.com/a/../b" TargetMode="External"/>
</Relationships>)";

const char* kCore =
    R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties"
 xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/"
 xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<dc:title>Budget &amp; plan</dc:title><dc:creator>Ann Smith</dc:creator>
<cp:lastModifiedBy>Bob</cp:lastModifiedBy>
<dcterms:created xsi:type="dcterms:W3CDTF">2024-01-02T03:04:05Z</dcterms:created>
</cp:coreProperties>)";

const char* kApp =
    R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">
<Application>Microsoft Excel</Application><Company>Acme</Company></Properties>)";

const char* kCustom =
    R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"
 xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">
<property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="2" name="Client"><vt:lpwstr>Northwind</vt:lpwstr></property>
<property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="3" name="Checked"><vt:bool>true</vt:bool></property>
</Properties>)";

qvtest::ZipParts goodParts() {
    return {{"[Content_Types].xml", kContentTypes},
            {"_rels/.rels", kRootRels},
            {"xl/workbook.xml", "<workbook/>"},
            {"xl/_rels/workbook.xml.rels", kWorkbookRels},
            {"xl/worksheets/sheet1.xml", "<worksheet/>"},
            {"docProps/core.xml", kCore},
            {"docProps/app.xml", kApp},
            {"docProps/custom.xml", kCustom}};
}

TEST(OpcPackageTest, PartsAndRelationships) {
    auto package = OpcPackage::openBytes(qvtest::zipBytes(goodParts()), "C:\\Data\\Budget.xlsx");
    EXPECT_EQ(package->parts().size(), 8u);
    EXPECT_TRUE(package->hasPart("/XL/Workbook.xml"));  // a leading '/' and any letter case
    EXPECT_FALSE(package->hasPart("xl/styles.xml"));
    EXPECT_EQ(package->readPart("xl/worksheets/sheet1.xml"), "<worksheet/>");
    EXPECT_EQ(package->mainPart(), "xl/workbook.xml");

    auto rels = package->relationships("xl/workbook.xml");
    ASSERT_EQ(rels.size(), 3u);
    EXPECT_EQ(rels[0].target, "xl/worksheets/sheet1.xml");
    EXPECT_EQ(rels[1].target, "media/logo.png");
    EXPECT_TRUE(rels[2].external);
    EXPECT_EQ(rels[2].target, "https://example.com/a/../b");  // an address stays as written
    EXPECT_EQ(package->relationshipById("xl/workbook.xml", "rId1").target, "xl/worksheets/sheet1.xml");
    EXPECT_FALSE(package->relationshipOfType("xl/workbook.xml", "/chartsheet"));
    EXPECT_TRUE(package->relationships("xl/worksheets/sheet1.xml").empty());  // no rels part

    EXPECT_EQ(package->contentType("xl/workbook.xml"),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    EXPECT_EQ(package->contentType("/docProps/app.xml"), "application/xml");  // by extension, any case
    EXPECT_EQ(package->contentType("xl/media/logo.png"), "");
}

// Found by fuzz_opcpackage: entries "/a" and "a" are one part (the
// leading '/' is not part of a part's name), and the first of them is it,
// as with two entries that differ only in letter case.
TEST(OpcPackageTest, EntriesOfOneNameAreOnePartTheFirst) {
    auto package =
        OpcPackage::openBytes(qvtest::zipBytes({{"/a", ">"}, {"a", ""}, {"A", "x"}, {"b", "y"}}), "C:\\Data\\Odd.xlsx");
    EXPECT_EQ(package->parts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(package->readPart("a"), ">");
    EXPECT_EQ(package->readPart("/A"), ">");
    EXPECT_EQ(package->readPart("b"), "y");
}

TEST(OpcPackageTest, ResolveTarget) {
    struct Case {
        const char* source;
        const char* target;
        const char* resolved;
    } cases[] = {
        {"", "xl/workbook.xml", "xl/workbook.xml"},
        {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/drawings/drawing1.xml", "../charts/chart1.xml", "xl/charts/chart1.xml"},
        {"xl/workbook.xml", "/xl/styles.xml", "xl/styles.xml"},
        {"xl/workbook.xml", "../../../../x.xml", "x.xml"},  // never above the package
        {"a/b.xml", "./c//d.xml", "a/c/d.xml"},
    };
    for (const auto& c : cases) EXPECT_EQ(OpcPackage::resolveTarget(c.source, c.target), c.resolved) << c.target;
}

TEST(OpcPackageTest, DocumentProperties) {
    auto package = OpcPackage::openBytes(qvtest::zipBytes(goodParts()), "Budget.xlsx");
    auto props = package->properties();
    auto value = [&](const std::string& name) {
        for (const auto& p : props.builtIn)
            if (p.name == name) return p.value;
        return std::string("(none)");
    };
    EXPECT_EQ(value("Title"), "Budget & plan");
    EXPECT_EQ(value("Author"), "Ann Smith");
    EXPECT_EQ(value("Last Author"), "Bob");
    EXPECT_EQ(value("Creation Date"), "2024-01-02T03:04:05Z");
    EXPECT_EQ(value("Company"), "Acme");
    EXPECT_EQ(value("Application Name"), "Microsoft Excel");
    EXPECT_EQ(value("Subject"), "(none)");
    ASSERT_EQ(props.custom.size(), 2u);
    EXPECT_EQ(props.custom[0].name, "Client");
    EXPECT_EQ(props.custom[0].value, "Northwind");
    EXPECT_EQ(props.custom[0].type, "lpwstr");
    EXPECT_EQ(props.custom[1].type, "bool");
}

// Each broken file gives a PackageError that names the file (and the part).
TEST(OpcPackageTest, BrokenFilesNameTheFileAndPart) {
    auto errorText = [](auto&& fn) -> std::string {
        try {
            fn();
        } catch (const PackageError& e) {
            return e.what();
        }
        return "(no error)";
    };
    EXPECT_EQ(errorText([] {
                  OpcPackage::openBytes("just text, no zip", "C:\\x\\Notes.xlsx");
              }).rfind("'C:\\x\\Notes.xlsx': the file is not an Open XML package", 0),
              0u);
    EXPECT_NE(errorText([] { OpcPackage::openBytes("", "Empty.xlsx"); }).find("'Empty.xlsx': the file is not"),
              std::string::npos);
    EXPECT_NE(errorText([] {
                  OpcPackage::openFile("/nonexistent/Book.xlsx", "C:\\Book.xlsx");
              }).find("'C:\\Book.xlsx': the file cannot be read"),
              std::string::npos);

    auto parts = goodParts();
    parts[2].second = "<workbook><sheets></workbook>";  // broken XML
    parts.erase(parts.begin() + 4);                     // sheet1 missing
    auto package = OpcPackage::openBytes(qvtest::zipBytes(parts), "Bad.xlsx");
    EXPECT_EQ(errorText([&] { package->readPart("xl/worksheets/sheet1.xml"); }),
              "'Bad.xlsx', part 'xl/worksheets/sheet1.xml': the part is missing");
    EXPECT_EQ(errorText([&] {
                  package->readXml("xl/workbook.xml");
              }).rfind("'Bad.xlsx', part 'xl/workbook.xml': the part is not well-formed XML", 0),
              0u);
    EXPECT_NE(errorText([&] { package->relationshipById("xl/workbook.xml", "rId9"); }).find("rId9"), std::string::npos);

    // A package without a main document, and one whose text part is empty.
    auto bare = OpcPackage::openBytes(qvtest::zipBytes({{"_rels/.rels", "<Relationships/>"}, {"a.xml", ""}}), "B.xlsx");
    EXPECT_NE(errorText([&] { bare->mainPart(); }).find("names no main document"), std::string::npos);
    EXPECT_NE(errorText([&] { bare->readXml("a.xml"); }).find("'B.xlsx', part 'a.xml'"), std::string::npos);
    EXPECT_TRUE(bare->properties().builtIn.empty());
}

// An entity the document declares is not expanded (no "billion laughs"),
// and no outside file is read for an external one.
TEST(OpcPackageTest, DeclaredEntitiesAreNotExpanded) {
    auto parts = goodParts();
    parts[2].second =
        R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">
<!ENTITY x SYSTEM "file:///etc/passwd">]><workbook>&b;&x;</workbook>)";
    auto package = OpcPackage::openBytes(qvtest::zipBytes(parts), "E.xlsx");
    try {
        auto doc = package->readXml("xl/workbook.xml");
        std::string text = doc->document_element().child_value();
        EXPECT_EQ(text.find("aaaa"), std::string::npos);
        EXPECT_EQ(text.find("root:"), std::string::npos);
    } catch (const PackageError&) {
        // refusing the part is as good
    }
}

// A part may hold no more elements and attributes than its size in the file
// allows: a run of empty elements or attributes packs into next to nothing
// and would parse into far more memory than the file suggests. It is refused
// before it is parsed, as too large (not damaged), naming the part.
TEST(OpcPackageTest, APartHoldsNoMoreElementsThanItsSizeAllows) {
    const auto repeated = [](const std::string& text, std::size_t times) {
        std::string out;
        out.reserve(text.size() * times);
        for (std::size_t i = 0; i < times; ++i) out += text;
        return out;
    };
    const std::size_t many = OpcPackage::kMaxXmlNodes * 3 / 2;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty elements", "<sheetData>" + repeated("<row/>", many) + "</sheetData>"},
        {"attributes", "<row" + repeated(" a=\"\"", many) + "/>"},
        {"elements in elements", repeated("<c>", many) + repeated("</c>", many)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parts = goodParts();
        parts.emplace_back("xl/big.xml", c.text);
        const auto package = OpcPackage::openBytes(qvtest::zipBytes(parts), "C:\\Big.xlsx");
        try {
            package->readXml("xl/big.xml");
            ADD_FAILURE() << "read";
        } catch (const PackageError& e) {
            EXPECT_TRUE(e.tooLarge());
            EXPECT_EQ(e.file(), "C:\\Big.xlsx");
            EXPECT_EQ(e.detail().rfind("part 'xl/big.xml': the part holds more than 1,", 0), 0u) << e.detail();
            EXPECT_NE(e.detail().find(" elements and attributes, more than its "), std::string::npos) << e.detail();
        }
        // Its bytes are still there for a reader that does not parse them.
        EXPECT_EQ(package->readPart("xl/big.xml").size(), c.text.size());
    }
    // A broken part is damaged, not too large.
    auto parts = goodParts();
    parts[2].second = "<workbook><sheets></workbook>";
    try {
        OpcPackage::openBytes(qvtest::zipBytes(parts), "Bad.xlsx")->readXml("xl/workbook.xml");
    } catch (const PackageError& e) {
        EXPECT_FALSE(e.tooLarge());
    }
}

TEST(OpcPackageTest, OpensAFileOnDisk) {
    auto path = std::filesystem::temp_directory_path() / "qv-opc-test.xlsx";
    qvtest::writeZip(path, goodParts());
    auto package = OpcPackage::openFile(path.string(), "C:\\Book.xlsx");
    EXPECT_EQ(package->fileName(), "C:\\Book.xlsx");
    EXPECT_EQ(package->mainPart(), "xl/workbook.xml");
    std::filesystem::remove(path);
}

}  // namespace
