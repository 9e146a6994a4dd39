#pragma once
// A small Excel workbook as zip parts: two worksheets (one with a drawing
// holding a picture and a chart, a table filled by a query, a comment,
// hyperlinks and a custom property; one hidden), a chart sheet, workbook and
// sheet-scoped defined names, cell styles, a custom view, and core, extended
// and custom document properties. Tests change a part to make a broken file.

#include <cstdint>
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

// A sheet's drawing in the layout Excel writes it, 33 shapes in all: a
// rectangle, a picture, a connector and a chart in their anchors of the
// three kinds; a group (one shape, however many it holds); 20 form controls,
// each wrapped whole in a Markup Compatibility choice for Office 2010's
// drawing namespace (a14) with an empty fallback; slicers (sle15) and
// timelines (tsle) wrapped inside their anchors, each with the fallback shape
// older versions show; ink (xdr14) with a picture as its fallback; a shape of
// a namespace no Excel here knows, whose fallback is what counts; and a
// choice whose first branch is unknown and whose second is a14.
inline std::string excelDrawingXml() {
    const std::string from =
        "<xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>"
        "<xdr:rowOff>0</xdr:rowOff></xdr:from>";
    const std::string to =
        "<xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>5</xdr:row>"
        "<xdr:rowOff>0</xdr:rowOff></xdr:to>";
    const std::string geometry =
        "<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"100\" cy=\"100\"/></a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr>";
    // attributes: more of cNvPr's; inside: its children.
    auto sp = [&](int id, const std::string& name, const std::string& attributes = "", const std::string& inside = "") {
        return "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"" + std::to_string(id) + "\" name=\"" +
               name + "\"" + attributes + (inside.empty() ? "/>" : ">" + inside + "</xdr:cNvPr>") +
               "<xdr:cNvSpPr/></xdr:nvSpPr>" + geometry + "</xdr:sp>";
    };
    auto pic = [&](int id, const std::string& name) {
        return "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" + std::to_string(id) + "\" name=\"" + name +
               "\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
               "<xdr:blipFill><a:blip r:embed=\"rId9\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>" +
               geometry + "</xdr:pic>";
    };
    auto frame = [&](int id, const std::string& name, const std::string& uri, const std::string& data) {
        return "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"" + std::to_string(id) +
               "\" name=\"" + name +
               "\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/>"
               "<a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm><a:graphic><a:graphicData uri=\"" +
               uri + "\">" + data + "</a:graphicData></a:graphic></xdr:graphicFrame>";
    };
    auto twoCell = [&](const std::string& body) {
        return "<xdr:twoCellAnchor editAs=\"oneCell\">" + from + to + body + "<xdr:clientData/></xdr:twoCellAnchor>";
    };
    const std::string a14 = "xmlns:a14=\"http://schemas.microsoft.com/office/drawing/2010/main\"";
    // The fallback Excel writes for a slicer or timeline: a shape without a
    // name that says what older versions cannot show.
    const std::string placeholder =
        "<mc:Fallback xmlns=\"\"><xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"0\" name=\"\"/>"
        "<xdr:cNvSpPr><a:spLocks noTextEdit=\"1\"/></xdr:cNvSpPr></xdr:nvSpPr>" +
        geometry +
        "<xdr:txBody><a:bodyPr/><a:p><a:r><a:t>This shape represents a slicer.</a:t></a:r></a:p></xdr:txBody>"
        "</xdr:sp></mc:Fallback>";

    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    xml += "<xdr:twoCellAnchor>" + from + to + sp(2, "Rectangle 1") + "<xdr:clientData/></xdr:twoCellAnchor>";
    xml += "<xdr:oneCellAnchor>" + from + "<xdr:ext cx=\"100\" cy=\"100\"/>" + pic(3, "Picture 2") +
           "<xdr:clientData/></xdr:oneCellAnchor>";
    xml +=
        "<xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"100\" cy=\"100\"/>"
        "<xdr:cxnSp macro=\"\"><xdr:nvCxnSpPr><xdr:cNvPr id=\"4\" name=\"Straight Connector 3\"/>"
        "<xdr:cNvCxnSpPr/></xdr:nvCxnSpPr>" +
        geometry + "</xdr:cxnSp><xdr:clientData/></xdr:absoluteAnchor>";
    xml +=
        twoCell(frame(5, "Chart 4", "http://schemas.openxmlformats.org/drawingml/2006/chart",
                      "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId8\"/>"));
    xml += twoCell(
        "<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id=\"6\" name=\"Group 5\"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>"
        "<xdr:grpSpPr/>" +
        sp(7, "Oval 6") + sp(8, "Oval 7") + "</xdr:grpSp>");
    for (int i = 1; i <= 20; ++i)
        xml +=
            "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
            "<mc:Choice " +
            a14 + " Requires=\"a14\">" +
            twoCell(sp(1024 + i, (i % 2 ? "Button " : "Check Box ") + std::to_string(i), " hidden=\"1\"",
                       "<a:extLst><a:ext uri=\"{63B3BB69-23CF-44E3-9099-C40C66FF867C}\"><a14:compatExt "
                       "spid=\"_x0000_s" +
                           std::to_string(1024 + i) + "\"/></a:ext></a:extLst>")) +
            "</mc:Choice><mc:Fallback/></mc:AlternateContent>";
    for (const char* region : {"Region", "Product", "Customer"})
        xml += twoCell(
            "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
            "<mc:Choice xmlns:sle15=\"http://schemas.microsoft.com/office/drawing/2012/slicer\" Requires=\"sle15\">" +
            frame(40, region, "http://schemas.microsoft.com/office/drawing/2010/slicer",
                  "<sle:slicer xmlns:sle=\"http://schemas.microsoft.com/office/drawing/2010/slicer\" name=\"" +
                      std::string(region) + "\"/>") +
            "</mc:Choice>" + placeholder + "</mc:AlternateContent>");
    for (const char* timeline : {"Order Date", "Ship Date"})
        xml += twoCell(
            "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
            "<mc:Choice xmlns:tsle=\"http://schemas.microsoft.com/office/drawing/2012/timeslicer\" "
            "Requires=\"tsle\">" +
            frame(50, timeline, "http://schemas.microsoft.com/office/drawing/2012/timeslicer",
                  "<tsle:timeslicer xmlns:tsle=\"http://schemas.microsoft.com/office/drawing/2012/timeslicer\" "
                  "name=\"" +
                      std::string(timeline) + "\"/>") +
            "</mc:Choice>" + placeholder + "</mc:AlternateContent>");
    xml +=
        "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
        "<mc:Choice xmlns:xdr14=\"http://schemas.microsoft.com/office/excel/2010/spreadsheetDrawing\" "
        "Requires=\"xdr14\">" +
        twoCell(
            "<xdr:contentPart r:id=\"rId7\"><xdr14:nvContentPartPr><xdr14:cNvPr id=\"60\" name=\"Ink 60\"/>"
            "<xdr14:cNvContentPartPr/></xdr14:nvContentPartPr><xdr14:nvPr macro=\"\"/>"
            "<xdr14:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"10\" cy=\"10\"/></xdr14:xfrm></xdr:contentPart>") +
        "</mc:Choice><mc:Fallback>" + twoCell(pic(60, "Ink 60 (picture)")) + "</mc:Fallback></mc:AlternateContent>";
    xml +=
        "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
        "<mc:Choice xmlns:x99=\"http://example.com/drawing/2099/hologram\" Requires=\"x99\">" +
        twoCell(sp(70, "Hologram 1")) + "</mc:Choice><mc:Fallback>" + twoCell(pic(70, "Hologram 1 (picture)")) +
        "</mc:Fallback></mc:AlternateContent>";
    xml +=
        "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
        "<mc:Choice xmlns:x99=\"http://example.com/drawing/2099/hologram\" Requires=\"x99 a14\" " +
        a14 + ">" + twoCell(sp(71, "Hologram 2")) + "</mc:Choice><mc:Choice " + a14 + " Requires=\"a14\">" +
        twoCell(sp(72, "Spinner 72")) + "</mc:Choice><mc:Fallback>" + twoCell(pic(72, "Spinner 72 (picture)")) +
        "</mc:Fallback></mc:AlternateContent>";
    return xml + "</xdr:wsDr>";
}

// A worksheet of data in the layout Excel writes it: the sheet's code
// name, its size, view and format, then `rows` rows of ten numbers (two to
// six digits, some with decimals, as a table of amounts has them), the page
// margins and `after` (what else the sheet holds) after. 330,000 rows unpack
// to some 120 MB and pack to some 23 MB.
inline std::string dataSheetXml(long rows, const std::string& after = "") {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"x14ac\" "
        "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">"
        "<sheetPr codeName=\"Sheet1\"/><dimension ref=\"A1:J" +
        std::to_string(rows) +
        "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
        "<sheetFormatPr defaultRowHeight=\"15\" x14ac:dyDescent=\"0.25\"/><sheetData>";
    xml.reserve(static_cast<std::size_t>(rows) * 260 + 1024);
    std::uint32_t seed = 12345;
    for (long r = 1; r <= rows; ++r) {
        const std::string row = std::to_string(r);
        xml += "<row r=\"" + row + "\" spans=\"1:10\" x14ac:dyDescent=\"0.25\">";
        for (char column = 'A'; column <= 'J'; ++column) {
            seed = seed * 1103515245u + 12345u;
            const std::uint32_t n = (seed >> 8) % 1000000u;
            std::string value = std::to_string(n / (column % 3 == 0 ? 100 : 1));
            if (column % 3 == 0) value += "." + std::to_string(n % 100);
            xml += "<c r=\"";
            xml += column;
            xml += row + "\"><v>" + value + "</v></c>";
        }
        xml += "</row>";
    }
    return xml + "</sheetData>" + after + "</worksheet>";
}

// The workbook of workbookParts() with its first sheet's rows full of data:
// the links, custom property, drawing and table it holds after them.
inline ZipParts dataWorkbookParts(long rows) {
    auto parts = workbookParts();
    for (auto& part : parts)
        if (part.first == "xl/worksheets/sheet1.xml")
            part.second = dataSheetXml(
                rows,
                "<hyperlinks><hyperlink ref=\"A1\" r:id=\"rId1\" display=\"Our site\" tooltip=\"Open\"/>"
                "<hyperlink ref=\"A2\" location=\"Hidden!B2\"/></hyperlinks>"
                "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                "footer=\"0.3\"/><customProperties><customPr name=\"Owner\" r:id=\"rId2\"/></customProperties>"
                "<drawing r:id=\"rId3\"/><legacyDrawing r:id=\"rId6\"/>"
                "<tableParts count=\"1\"><tablePart r:id=\"rId4\"/></tableParts>");
    return parts;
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
