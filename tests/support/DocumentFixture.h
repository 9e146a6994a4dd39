#pragma once
// A small Word letter and the template it is attached to, as zip parts laid
// out as Word writes them: the letter (word/document.xml with two bookmarks,
// word/styles.xml, word/settings.xml with a document variable and the
// attached template, core, extended and custom document properties) and a
// macro-enabled template whose glossary document holds two AutoText entries
// beside a cover page. examples/Letter.docx and examples/Letter.dotm are
// these parts (WordHostTest writes them again with QV_UPDATE_GOLDEN=1).

#include <string>

#include "tests/support/ZipFixture.h"

namespace qvtest {

namespace document {

inline const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline const std::string kRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
inline const std::string kXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
inline const std::string kW =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

inline std::string relationship(const std::string& id, const std::string& type, const std::string& target,
                                const std::string& extra = "") {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRel + type + "\" Target=\"" + target + "\"" + extra + "/>";
}

// The package's relationships and content types for a main part of that
// type (and a glossary document).
inline ZipParts packageParts(const std::string& mainContentType, bool glossary) {
    return {
        {"[Content_Types].xml",
         kXml +
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/word/document.xml\" ContentType=\"" +
             mainContentType +
             "\"/>"
             "<Override PartName=\"/word/styles.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
             "<Override PartName=\"/word/settings.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>" +
             (glossary ? "<Override PartName=\"/word/glossary/document.xml\" "
                         "ContentType=\"application/"
                         "vnd.openxmlformats-officedocument.wordprocessingml.document.glossary+xml\"/>"
                       : "") +
             "<Override PartName=\"/docProps/core.xml\" "
             "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
             "<Override PartName=\"/docProps/app.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
             "<Override PartName=\"/docProps/custom.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.custom-properties+xml\"/>"
             "</Types>"},
        {"_rels/.rels",
         kRels + relationship("rId1", "officeDocument", "word/document.xml") +
             "<Relationship Id=\"rId2\" "
             "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
             "Target=\"docProps/core.xml\"/>" +
             relationship("rId3", "extended-properties", "docProps/app.xml") +
             relationship("rId4", "custom-properties", "docProps/custom.xml") + "</Relationships>"},
    };
}

inline std::string styles() {
    return kXml + "<w:styles" + kW +
           "><w:docDefaults/>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
           "<w:basedOn w:val=\"Normal\"/></w:style>"
           "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"Address\"><w:name w:val=\"Address\"/>"
           "<w:basedOn w:val=\"Normal\"/></w:style>"
           "</w:styles>";
}

inline std::string coreProperties(const std::string& title) {
    return kXml +
           "<cp:coreProperties "
           "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<dc:title>" +
           title +
           "</dc:title><dc:creator>Ann Baker</dc:creator>"
           "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2026-01-05T09:00:00Z</dcterms:created>"
           "</cp:coreProperties>";
}

}  // namespace document

// The template: a glossary document with the AutoText entries "Closing" and
// "Signature" (and a cover page, which is no AutoText).
inline ZipParts letterTemplateParts() {
    using namespace document;
    auto parts = packageParts("application/vnd.ms-word.template.macroEnabledTemplate.main+xml", true);
    const ZipParts own = {
        {"word/_rels/document.xml.rels",
         kRels + relationship("rId1", "styles", "styles.xml") + relationship("rId2", "settings", "settings.xml") +
             relationship("rId3", "glossaryDocument", "glossary/document.xml") + "</Relationships>"},
        {"word/document.xml", kXml + "<w:document" + kW +
                                  "><w:body><w:p><w:pPr><w:pStyle w:val=\"Address\"/></w:pPr></w:p>"
                                  "<w:sectPr/></w:body></w:document>"},
        {"word/styles.xml", styles()},
        {"word/settings.xml", kXml + "<w:settings" + kW + "><w:defaultTabStop w:val=\"720\"/></w:settings>"},
        {"word/glossary/document.xml",
         kXml + "<w:glossaryDocument" + kW +
             "><w:docParts>"
             "<w:docPart><w:docPartPr><w:name w:val=\"Closing\"/><w:category><w:name w:val=\"General\"/>"
             "<w:gallery w:val=\"autoTxt\"/></w:category><w:behaviors><w:behavior w:val=\"content\"/></w:behaviors>"
             "<w:guid w:val=\"{6B1C3C52-4A1E-4F34-9A67-0C5B7E1D2A01}\"/></w:docPartPr>"
             "<w:docPartBody><w:p><w:r><w:t>With kind regards,</w:t></w:r></w:p></w:docPartBody></w:docPart>"
             "<w:docPart><w:docPartPr><w:name w:val=\"Signature\"/><w:category><w:name w:val=\"General\"/>"
             "<w:gallery w:val=\"autoTxt\"/></w:category><w:behaviors><w:behavior w:val=\"content\"/></w:behaviors>"
             "<w:guid w:val=\"{6B1C3C52-4A1E-4F34-9A67-0C5B7E1D2A02}\"/></w:docPartPr>"
             "<w:docPartBody><w:p><w:r><w:t>Ann Baker, Orders</w:t></w:r></w:p></w:docPartBody></w:docPart>"
             "<w:docPart><w:docPartPr><w:name w:val=\"Plain Cover\"/><w:category><w:name w:val=\"Built-In\"/>"
             "<w:gallery w:val=\"coverPg\"/></w:category></w:docPartPr>"
             "<w:docPartBody><w:p/></w:docPartBody></w:docPart>"
             "</w:docParts></w:glossaryDocument>"},
        {"docProps/core.xml", coreProperties("Letter template")},
        {"docProps/app.xml", kXml +
                                 "<Properties "
                                 "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
                                 "<Template>Normal.dotm</Template><Company>Shop</Company></Properties>"},
        {"docProps/custom.xml",
         kXml + "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
                "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
                "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"Department\">"
                "<vt:lpwstr>Orders</vt:lpwstr></property></Properties>"},
    };
    parts.insert(parts.end(), own.begin(), own.end());
    return parts;
}

// The letter: bookmarks "Recipient" and "OrderNumber", the document variable
// "CustomerID", the custom property "Customer", attached to the template at
// attachedTemplate (as Word writes its path: "file:///D:\Letter.dotm").
inline ZipParts letterParts(const std::string& attachedTemplate = "file:///D:\\Letter.dotm") {
    using namespace document;
    auto parts =
        packageParts("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml", false);
    const ZipParts own = {
        {"word/_rels/document.xml.rels", kRels + relationship("rId1", "styles", "styles.xml") +
                                             relationship("rId2", "settings", "settings.xml") + "</Relationships>"},
        {"word/_rels/settings.xml.rels",
         kRels + relationship("rId1", "attachedTemplate", attachedTemplate, " TargetMode=\"External\"") +
             "</Relationships>"},
        {"word/document.xml",
         kXml + "<w:document" + kW +
             "><w:body>"
             "<w:p><w:pPr><w:pStyle w:val=\"Address\"/></w:pPr><w:bookmarkStart w:id=\"0\" w:name=\"Recipient\"/>"
             "<w:r><w:t>Northwind Traders</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"
             "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t xml:space=\"preserve\">Your order </w:t>"
             "</w:r><w:bookmarkStart w:id=\"1\" w:name=\"OrderNumber\"/><w:r><w:t>10248</w:t></w:r>"
             "<w:bookmarkEnd w:id=\"1\"/></w:p>"
             "<w:p><w:bookmarkStart w:id=\"2\" w:name=\"_GoBack\"/><w:bookmarkEnd w:id=\"2\"/>"
             "<w:r><w:t>Thank you for your order.</w:t></w:r></w:p>"
             "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>"},
        {"word/styles.xml", styles()},
        {"word/settings.xml", kXml + "<w:settings" + kW +
                                  "><w:attachedTemplate r:id=\"rId1\"/><w:defaultTabStop w:val=\"720\"/>"
                                  "<w:docVars><w:docVar w:name=\"CustomerID\" w:val=\"VINET\"/></w:docVars>"
                                  "</w:settings>"},
        {"docProps/core.xml", coreProperties("Order confirmation")},
        {"docProps/app.xml", kXml +
                                 "<Properties "
                                 "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
                                 "<Template>Letter.dotm</Template><Company>Shop</Company></Properties>"},
        {"docProps/custom.xml",
         kXml + "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
                "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
                "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"Customer\">"
                "<vt:lpwstr>Northwind Traders</vt:lpwstr></property></Properties>"},
    };
    parts.insert(parts.end(), own.begin(), own.end());
    return parts;
}

}  // namespace qvtest
