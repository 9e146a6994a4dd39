#pragma once
// The Open XML package that Word and Excel keep a document in: a zip archive
// of parts ("xl/workbook.xml", "word/document.xml" ...) tied together by
// relationship parts ("_rels/.rels" for the package, "xl/_rels/workbook.xml.rels"
// for a part). A host opens a document through one package, reads the parts
// it needs and never writes any of them.
//
// Part names are kept as the zip holds them, without a leading '/'; lookups
// ignore letter case, as the packaging rules compare part names without it.
// A relationship's target is resolved against its source part's folder
// ("../media/x.png" from "xl/drawings/drawing1.xml" is "xl/media/x.png");
// external targets (hyperlinks to web pages) are kept as written.
//
// Errors: a file that is no zip, a part that is missing and a part whose XML
// does not parse throw PackageError, which names the file and, where there is
// one, the part. The hosts turn it into their own error number.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace office {

class PackageError : public std::runtime_error {
public:
    // Damaged: the file is not what a host reads (no zip, broken XML ...);
    // TooLarge: it is refused for what reading it would take (a part larger
    // than a reader holds, or the memory running out), which the hosts say
    // in other words than those of a damaged file.
    enum class Kind { Damaged, TooLarge };
    // file: the document as the user named it; part: "" for the package itself.
    PackageError(std::string file, std::string part, std::string problem, Kind kind = Kind::Damaged);
    const std::string& file() const { return m_file; }
    const std::string& part() const { return m_part; }
    bool tooLarge() const { return m_kind == Kind::TooLarge; }
    // What is wrong, in our words (never a library's text), with the part
    // it lies in: "part 'xl/workbook.xml': the part is not well-formed XML:
    // an attribute of an element is malformed (at byte 140)". The hosts put
    // it after their own message for a file they cannot open.
    std::string detail() const;

private:
    std::string m_file, m_part, m_problem;
    Kind m_kind;
};

struct Relationship {
    std::string id;         // "rId1"
    std::string type;       // the full type URI
    std::string target;     // a part name, or the address as written when external
    bool external = false;  // TargetMode="External"
};

// The core (dc:/cp:), extended (app.xml) and custom properties. Built-in ones
// are kept under the names Office's BuiltinDocumentProperties use ("Title",
// "Author", "Last Author", "Company" ...), in the order the parts list them.
// Office's built-in document properties, in the order every host's
// BuiltinDocumentProperties collection lists them (Word lists a few more
// after these).
inline constexpr const char* kBuiltInDocumentProperties[] = {
    "Title",
    "Subject",
    "Author",
    "Keywords",
    "Comments",
    "Template",
    "Last Author",
    "Revision Number",
    "Application Name",
    "Last Print Date",
    "Creation Date",
    "Last Save Time",
    "Total Editing Time",
    "Number of Pages",
    "Number of Words",
    "Number of Characters",
    "Security",
    "Category",
    "Format",
    "Manager",
    "Company",
    "Number of Bytes",
    "Number of Lines",
    "Number of Paragraphs",
    "Number of Slides",
    "Number of Notes",
    "Number of Hidden Slides",
    "Number of Multimedia Clips",
    "Hyperlink Base",
    "Number of Characters (with spaces)",
};

struct DocumentProperty {
    std::string name;
    std::string value;  // as text; dates stay in their ISO 8601 form
    std::string type;   // custom ones: the vt: element ("lpwstr", "i4", "bool", "filetime" ...)
};

struct DocumentProperties {
    std::vector<DocumentProperty> builtIn;
    std::vector<DocumentProperty> custom;
};

// One package is read from one thread at a time (it keeps the relationship
// parts it has parsed).
class OpcPackage {
public:
    // Opens the file at nativePath; fileName is how errors name it (the
    // Windows path the user gave, say). Throws PackageError.
    static std::unique_ptr<OpcPackage> openFile(const std::string& nativePath, const std::string& fileName);
    // The same over bytes in memory (a test's fixture, a fuzz input).
    static std::unique_ptr<OpcPackage> openBytes(std::string bytes, const std::string& fileName);
    ~OpcPackage();
    OpcPackage(const OpcPackage&) = delete;
    OpcPackage& operator=(const OpcPackage&) = delete;

    const std::string& fileName() const { return m_fileName; }
    // Every part (folders left out), in the zip's order.
    const std::vector<std::string>& parts() const { return m_parts; }
    bool hasPart(std::string_view name) const;
    // The part's bytes; PackageError when missing or unreadable.
    std::string readPart(std::string_view name) const;
    // How many times a part was read (readPart, readXml) so far.
    std::size_t partsRead() const { return m_partsRead; }
    // The part parsed; PackageError when missing or not well-formed XML.
    // Each call parses anew: hold the document while using its nodes.
    // A parsed element or attribute takes far more memory than its text, and
    // a run of empty elements packs into next to nothing: a part may hold no
    // more elements and attributes than kMaxXmlNodes plus
    // kXmlNodesPerPackedByte for each byte it takes in the file (TooLarge),
    // so that a small file never takes much memory, and a large one no more
    // than its size calls for.
    std::unique_ptr<pugi::xml_document> readXml(std::string_view name) const;
    static constexpr std::size_t kMaxXmlNodes = 1'000'000;
    static constexpr std::size_t kXmlNodesPerPackedByte = 16;
    // The part parsed as readXml parses it, less what every element of the
    // local name `skipped` holds (a worksheet's sheetData: its rows of
    // cells), which is read as the zip unpacks it and checked to be
    // well-formed, never kept: the element stays, empty. The part is never
    // whole in memory, so it may be of any size its file allows: it may
    // unpack to kMaxPartBytes plus kStreamedBytesPerPackedByte for each byte
    // it takes in the file (past that it is a zip bomb: TooLarge), and
    // what is kept counts as readXml's document does (kept bytes are what
    // the part unpacks to).
    std::unique_ptr<pugi::xml_document> readXmlSkipping(std::string_view name, std::string_view skipped) const;
    static constexpr std::uint64_t kMaxPartBytes = 64u * 1024u * 1024u;
    static constexpr std::uint64_t kStreamedBytesPerPackedByte = 256;

    // What reading the document takes in memory, counted as it goes, so that
    // no shape of document (thousands of entries naming one part, a part
    // named again and again, a long text copied into many objects) costs
    // more than its parts hold: the bytes of a part each time it is read,
    // what parsing one makes of it (a copy of its text, and kXmlNodeBytes for
    // each element, attribute and run of text), and what a reader makes of
    // them, which it charges as it makes it. The count may come to
    // kMemoryFloor plus kMemoryPerUnpackedByte for each byte the parts read
    // so far unpack to (each part counted once, however often it is read);
    // a charge past that throws PackageError TooLarge.
    std::uint64_t memoryCharged() const { return m_memoryCharged; }
    std::uint64_t memoryAllowed() const { return kMemoryFloor + kMemoryPerUnpackedByte * m_unpackedBytes; }
    // The bytes of the parts read so far, each part once.
    std::uint64_t unpackedBytes() const { return m_unpackedBytes; }
    // Counts bytes a reader's objects take (part: the part they come from,
    // for the error, "" for the document); TooLarge once past memoryAllowed().
    void charge(std::uint64_t bytes, std::string_view part = {}) const;
    static constexpr std::uint64_t kMemoryFloor = 16u * 1024u * 1024u;
    static constexpr std::uint64_t kMemoryPerUnpackedByte = 32;
    static constexpr std::uint64_t kXmlNodeBytes = 80;

    // The relationships of the package (source "") or of a part; none when
    // the part has no relationship part. Targets are resolved. (Kept with the
    // package: the reference lasts as long as it.)
    const std::vector<Relationship>& relationships(std::string_view sourcePart) const;
    // The first relationship of the package or part whose type ends with
    // typeSuffix ("/officeDocument"): nothing when there is none.
    std::optional<Relationship> relationshipOfType(std::string_view sourcePart, std::string_view typeSuffix) const;
    // The target of relationship id of sourcePart; PackageError when missing.
    Relationship relationshipById(std::string_view sourcePart, std::string_view id) const;

    // The package's main part (the officeDocument relationship of
    // _rels/.rels); PackageError when there is none.
    std::string mainPart() const;
    // The content type of a part from [Content_Types].xml ("" when unknown).
    std::string contentType(std::string_view name) const;

    DocumentProperties properties() const;

    // Resolves a relationship target against the folder of its source part.
    static std::string resolveTarget(std::string_view sourcePart, std::string_view target);

private:
    struct Zip;
    OpcPackage(std::unique_ptr<Zip> zip, std::string fileName);
    const std::string* findPart(std::string_view name) const;
    // readPart, and how many bytes the part takes in the file.
    std::string readPart(std::string_view name, std::uint64_t& packedBytes) const;
    // The part's place in m_parts, counted as read; fails when missing.
    std::size_t partToRead(std::string_view name) const;
    // How many bytes the part at that place takes in the file.
    std::uint64_t packedBytesOf(std::size_t place) const;
    [[noreturn]] void fail(std::string_view part, const std::string& problem,
                           PackageError::Kind kind = PackageError::Kind::Damaged) const;

    std::unique_ptr<Zip> m_zip;
    std::string m_fileName;
    std::vector<std::string> m_parts;
    std::vector<std::uint64_t> m_zipIndex;                                     // each part's entry in the zip
    std::map<std::string, std::size_t> m_index;                                // folded name -> position in m_parts
    mutable std::map<std::string, std::vector<Relationship>> m_relationships;  // by folded source part
    mutable std::size_t m_partsRead = 0;
    mutable std::vector<bool> m_unpacked;  // by position in m_parts: counted in m_unpackedBytes
    mutable std::uint64_t m_unpackedBytes = 0;
    mutable std::uint64_t m_memoryCharged = 0;
};

// Text helpers for the hosts' readers: an attribute or child text, or "".
std::string xmlAttr(const pugi::xml_node& node, const char* name);
// The local name of an element ("x:sheet" -> "sheet"); the hosts match
// elements by local name, as producers differ in their namespace prefixes.
std::string_view localName(const pugi::xml_node& node);
// The first child element of that local name, or an empty node.
pugi::xml_node childNamed(const pugi::xml_node& node, std::string_view local);
// Every child element of that local name.
std::vector<pugi::xml_node> childrenNamed(const pugi::xml_node& node, std::string_view local);

// Markup Compatibility, the way Office writes content an older reader may
// not know beside what that reader shows instead:
//   <mc:AlternateContent><mc:Choice Requires="a14 ...">new</mc:Choice>
//                        <mc:Fallback>old</mc:Fallback></mc:AlternateContent>
// Replaces every mc:AlternateContent under root, in place, by the children of
// the branch a reader that understands the namespace URIs `understood` takes:
// the first mc:Choice whose Requires prefixes all name such a namespace (a
// prefix declared nowhere in scope is not understood), else mc:Fallback, else
// nothing. An AlternateContent inside a branch is resolved likewise, and the
// namespace declarations of the branch go with its children (charged to the
// package root was read from, its part `part`).
void resolveAlternateContent(const OpcPackage& package, std::string_view part, pugi::xml_node root,
                             const std::vector<std::string_view>& understood);

}  // namespace office
