#pragma once
// A small Excel workbook as zip parts: two worksheets (one with a drawing
// holding a picture and a chart, a table filled by a query, a comment,
// hyperlinks and a custom property; one hidden), a chart sheet, workbook and
// sheet-scoped defined names, cell styles, a custom view, and core, extended
// and custom document properties. Tests change a part to make a broken file.

#include <string>

#include "tests/support/ZipFixture.h"

namespace qvtest {

inline ZipParts workbookParts(const std::string& codeName = "ThisWorkbook") {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    auto r = [&](const std::string& id, const std::string& type, const std::string& target,
                 const std::string& extra = "") {
        return "<Relationship Id=\"" + id + "\" Type=\"" + rel + type + "\" Target=\"" + target + "\"" + extra + "/>";
    };
    return {
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/>)"
         R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.ms-excel.sheet.macroEnabled.main+xml"/>)"
         R"(</Types>)"},
        {"_rels/.rels",
         rels + r("rId1", "officeDocument", "xl/workbook.xml") +
             "<Relationship Id=\"rId2\" "
             "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
             "Target=\"docProps/core.xml\"/>" +
             r("rId3", "extended-properties", "docProps/app.xml") +
             r("rId4", "custom-properties", "docProps/custom.xml") + "</Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" +
             rel.substr(0, rel.size() - 1) + "\">" + "<workbookPr codeName=\"" + codeName +
             "\"/><bookViews><workbookView/></bookViews><sheets>"
             "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
             "<sheet name=\"Sales Chart\" sheetId=\"2\" r:id=\"rId2\"/>"
             "<sheet name=\"Hidden\" sheetId=\"3\" state=\"hidden\" r:id=\"rId3\"/>"
             "</sheets><definedNames>"
             "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Data!$A$1:$C$9</definedName>"
             "<definedName name=\"Rate\" localSheetId=\"2\">Hidden!$B$2</definedName>"
             "<definedName name=\"Total\">Data!$C$10</definedName>"
             "<definedName name=\"Secret\" hidden=\"1\">Hidden!$A$1</definedName>"
             "</definedNames><customWorkbookViews>"
             "<customWorkbookView name=\"Print view\" guid=\"{00000000-0000-0000-0000-000000000001}\"/>"
             "</customWorkbookViews></workbook>"},
        {"xl/_rels/workbook.xml.rels", rels + r("rId1", "worksheet", "worksheets/sheet1.xml") +
                                           r("rId2", "chartsheet", "chartsheets/sheet1.xml") +
                                           r("rId3", "worksheet", "/xl/worksheets/sheet2.xml") +
                                           r("rId4", "styles", "styles.xml") + "</Relationships>"},
        {"xl/styles.xml", "<styleSheet xmlns=\"" + main +
                              "\"><cellStyles count=\"3\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
                              "<cellStyle name=\"Comma\" xfId=\"1\" builtinId=\"3\"/>"
                              "<cellStyle name=\"Heading Blue\" xfId=\"2\"/></cellStyles></styleSheet>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"" + main + "\" xmlns:r=\"" + rel.substr(0, rel.size() - 1) +
             "\"><sheetPr codeName=\"Sheet1\"/><sheetData/>"
             "<hyperlinks><hyperlink ref=\"A1\" r:id=\"rId1\" display=\"Our site\" tooltip=\"Open\"/>"
             "<hyperlink ref=\"A2\" location=\"Hidden!B2\"/></hyperlinks>"
             "<customProperties><customPr name=\"Owner\" r:id=\"rId2\"/></customProperties>"
             "<drawing r:id=\"rId3\"/><legacyDrawing r:id=\"rId6\"/>"
             "<tableParts count=\"1\"><tablePart r:id=\"rId4\"/></tableParts></worksheet>"},
        {"xl/worksheets/_rels/sheet1.xml.rels",
         rels + r("rId1", "hyperlink", "https://example.com/", " TargetMode=\"External\"") +
             r("rId2", "customProperty", "../customProperty1.bin") + r("rId3", "drawing", "../drawings/drawing1.xml") +
             r("rId4", "table", "../tables/table1.xml") + r("rId5", "comments", "../comments1.xml") +
             r("rId6", "vmlDrawing", "../drawings/vmlDrawing1.vml") + "</Relationships>"},
        {"xl/customProperty1.bin", "Finance"},
        {"xl/drawings/vmlDrawing1.vml", "<xml/>"},
        {"xl/drawings/drawing1.xml",
         "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
         "<xdr:twoCellAnchor><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"2\" name=\"Logo\"/></xdr:nvPicPr></xdr:pic>"
         "</xdr:twoCellAnchor><xdr:oneCellAnchor><xdr:graphicFrame><xdr:nvGraphicFramePr>"
         "<xdr:cNvPr id=\"3\" name=\"Chart 1\"/></xdr:nvGraphicFramePr><a:graphic>"
         "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"/></a:graphic>"
         "</xdr:graphicFrame></xdr:oneCellAnchor></xdr:wsDr>"},
        {"xl/tables/table1.xml", "<table xmlns=\"" + main +
                                     "\" id=\"1\" name=\"Table1\" displayName=\"Orders\" ref=\"A1:C9\" "
                                     "tableType=\"queryTable\"/>"},
        {"xl/tables/_rels/table1.xml.rels",
         rels + r("rId1", "queryTable", "../queryTables/queryTable1.xml") + "</Relationships>"},
        {"xl/queryTables/queryTable1.xml",
         "<queryTable xmlns=\"" + main + "\" name=\"OrdersQuery\" connectionId=\"1\"/>"},
        {"xl/comments1.xml", "<comments xmlns=\"" + main +
                                 "\"><authors><author>Ann</author></authors><commentList>"
                                 "<comment ref=\"B3\" authorId=\"0\"><text><r><t>Check </t></r><r><t>this</t></r>"
                                 "</text></comment></commentList></comments>"},
        {"xl/worksheets/sheet2.xml", "<worksheet xmlns=\"" + main + "\"><sheetPr codeName=\"Sheet3\"/></worksheet>"},
        {"xl/chartsheets/sheet1.xml", "<chartsheet xmlns=\"" + main + "\" xmlns:r=\"" + rel.substr(0, rel.size() - 1) +
                                          "\"><sheetPr codeName=\"Chart1\"/><drawing r:id=\"rId1\"/></chartsheet>"},
        {"xl/chartsheets/_rels/sheet1.xml.rels",
         rels + r("rId1", "drawing", "../drawings/drawing2.xml") + "</Relationships>"},
        {"xl/drawings/drawing2.xml",
         "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><xdr:absoluteAnchor><xdr:graphicFrame>"
         "<xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Chart 2\"/></xdr:nvGraphicFramePr><a:graphic>"
         "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"/></a:graphic>"
         "</xdr:graphicFrame></xdr:absoluteAnchor></xdr:wsDr>"},
        {"docProps/core.xml",
         "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Quarterly sales</dc:title>"
         "<dc:creator>Ann</dc:creator></cp:coreProperties>"},
        {"docProps/app.xml",
         "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
         "<Application>Microsoft Excel</Application><Company>Northwind</Company></Properties>"},
        {"docProps/custom.xml",
         "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
         "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
         "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"Region\">"
         "<vt:lpwstr>West</vt:lpwstr></property></Properties>"},
    };
}

// Replaces (or adds) one part.
inline ZipParts withPart(ZipParts parts, const std::string& name, const std::string& text) {
    for (auto& part : parts)
        if (part.first == name) {
            part.second = text;
            return parts;
        }
    parts.emplace_back(name, text);
    return parts;
}

inline ZipParts withoutPart(ZipParts parts, const std::string& name) {
    std::erase_if(parts, [&](const auto& part) { return part.first == name; });
    return parts;
}

}  // namespace qvtest
