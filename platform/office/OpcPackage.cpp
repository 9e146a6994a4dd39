#include "platform/office/OpcPackage.h"

#include <libxml/xmlreader.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <sstream>

#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Format.h"

namespace office {

namespace {

// What is wrong with an archive or an entry, in our words, by libzip's error
// code: no text of the library reaches the user.
std::string zipProblem(int code) {
    switch (code) {
        case ZIP_ER_NOZIP:
            return "it is not a zip archive";
        case ZIP_ER_NOENT:
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
            return "it cannot be read";
        case ZIP_ER_CRC:
            return "its data does not match its checksum";
        case ZIP_ER_COMPNOTSUPP:
            return "it is compressed in a way that cannot be read";
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
            return "it is encrypted";
        case ZIP_ER_MEMORY:
            return "there is not enough memory to read it";
        default:
            return "its zip archive is damaged";
    }
}

int zipErrorCode(zip_error_t* error) {
    return error ? zip_error_code_zip(error) : ZIP_ER_INTERNAL;
}

// What is wrong with XML that does not parse, in our words, by pugixml's status.
std::string xmlProblem(pugi::xml_parse_status status) {
    switch (status) {
        case pugi::status_out_of_memory:
            return "there is not enough memory to read it";
        case pugi::status_unrecognized_tag:
            return "a tag cannot be read";
        case pugi::status_bad_pi:
            return "a processing instruction is malformed";
        case pugi::status_bad_comment:
            return "a comment is malformed";
        case pugi::status_bad_cdata:
            return "a CDATA section is malformed";
        case pugi::status_bad_doctype:
            return "the document type declaration is malformed";
        case pugi::status_bad_pcdata:
            return "text between tags is malformed";
        case pugi::status_bad_start_element:
            return "a start tag is malformed";
        case pugi::status_bad_attribute:
            return "an attribute of an element is malformed";
        case pugi::status_bad_end_element:
            return "an end tag is malformed";
        case pugi::status_end_element_mismatch:
            return "an end tag does not close the element it should, or is missing";
        case pugi::status_no_document_element:
            return "it holds no element";
        default:
            return "it is not XML";
    }
}

std::string withThousands(std::uint64_t n) {
    return vb::Format(vb::Variant(n), "#,##0");
}

std::string relsPartOf(std::string_view sourcePart) {
    if (sourcePart.empty()) return "_rels/.rels";
    auto slash = sourcePart.rfind('/');
    std::string folder = slash == std::string_view::npos ? std::string() : std::string(sourcePart.substr(0, slash + 1));
    std::string file(slash == std::string_view::npos ? sourcePart : sourcePart.substr(slash + 1));
    return folder + "_rels/" + file + ".rels";
}

}  // namespace

PackageError::PackageError(std::string file, std::string part, std::string problem, Kind kind)
    : std::runtime_error("'" + file + "'" + (part.empty() ? std::string() : ", part '" + part + "'") + ": " + problem),
      m_file(std::move(file)),
      m_part(std::move(part)),
      m_problem(std::move(problem)),
      m_kind(kind) {}

std::string PackageError::detail() const {
    return m_part.empty() ? m_problem : "part '" + m_part + "': " + m_problem;
}

struct OpcPackage::Zip {
    zip_t* archive = nullptr;
    std::string bytes;  // what an in-memory archive reads from; it must outlive the archive
    ~Zip() {
        if (archive) zip_discard(archive);
    }
};

OpcPackage::OpcPackage(std::unique_ptr<Zip> zip, std::string fileName)
    : m_zip(std::move(zip)), m_fileName(std::move(fileName)) {
    zip_int64_t count = zip_get_num_entries(m_zip->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_zip->archive, static_cast<zip_uint64_t>(i), 0);
        if (!name || !*name) continue;
        std::string part(name);
        if (part.back() == '/') continue;  // a folder entry
        if (part.front() == '/') part.erase(0, 1);
        // The first of two entries of one name wins, as a reader that stops
        // at the first match would see it.
        if (!m_index.emplace(vb::textFold(part), m_parts.size()).second) continue;
        m_parts.push_back(std::move(part));
        m_zipIndex.push_back(static_cast<std::uint64_t>(i));
    }
    // An empty file opens as an empty archive; no document is that.
    if (m_parts.empty()) fail("", "the file is not an Open XML package: it holds no parts");
    m_unpacked.assign(m_parts.size(), false);
}

OpcPackage::~OpcPackage() = default;

std::unique_ptr<OpcPackage> OpcPackage::openFile(const std::string& nativePath, const std::string& fileName) {
    int code = 0;
    zip_t* archive = zip_open(nativePath.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        if (code == ZIP_ER_NOENT || code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            throw PackageError(fileName, "", "the file cannot be read");
        throw PackageError(fileName, "", "the file is not an Open XML package: " + zipProblem(code));
    }
    auto zip = std::make_unique<Zip>();
    zip->archive = archive;
    return std::unique_ptr<OpcPackage>(new OpcPackage(std::move(zip), fileName));
}

std::unique_ptr<OpcPackage> OpcPackage::openBytes(std::string bytes, const std::string& fileName) {
    auto zip = std::make_unique<Zip>();
    zip->bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    platform::ScopeGuard finiError([&] { zip_error_fini(&error); });
    zip_source_t* source = zip_source_buffer_create(zip->bytes.data(), zip->bytes.size(), 0, &error);
    if (!source) throw PackageError(fileName, "", "the file cannot be read: " + zipProblem(zipErrorCode(&error)));
    zip->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!zip->archive) {
        zip_source_free(source);
        throw PackageError(fileName, "", "the file is not an Open XML package: " + zipProblem(zipErrorCode(&error)));
    }
    return std::unique_ptr<OpcPackage>(new OpcPackage(std::move(zip), fileName));
}

void OpcPackage::fail(std::string_view part, const std::string& problem, PackageError::Kind kind) const {
    throw PackageError(m_fileName, std::string(part), problem, kind);
}

const std::string* OpcPackage::findPart(std::string_view name) const {
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    auto it = m_index.find(vb::textFold(name));
    return it == m_index.end() ? nullptr : &m_parts[it->second];
}

bool OpcPackage::hasPart(std::string_view name) const {
    return findPart(name) != nullptr;
}

std::string OpcPackage::readPart(std::string_view name) const {
    std::uint64_t packedBytes = 0;
    return readPart(name, packedBytes);
}

std::size_t OpcPackage::partToRead(std::string_view name) const {
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    auto it = m_index.find(vb::textFold(name));
    if (it == m_index.end()) fail(name, "the part is missing");
    ++m_partsRead;
    return it->second;
}

std::uint64_t OpcPackage::packedBytesOf(std::size_t place) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    return zip_stat_index(m_zip->archive, m_zipIndex[place], 0, &stat) == 0 && (stat.valid & ZIP_STAT_COMP_SIZE)
               ? stat.comp_size
               : 0;
}

std::string OpcPackage::readPart(std::string_view name, std::uint64_t& packedBytes) const {
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    const std::size_t place = partToRead(name);
    const zip_uint64_t index = m_zipIndex[place];
    packedBytes = packedBytesOf(place);
    zip_file_t* file = zip_fopen_index(m_zip->archive, index, 0);
    if (!file) fail(name, "the part cannot be read: " + zipProblem(zipErrorCode(zip_get_error(m_zip->archive))));
    platform::ScopeGuard close([&] { zip_fclose(file); });
    std::string text;
    char buffer[16384];
    try {
        for (;;) {
            zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
            if (got < 0) {
                const int code = zipErrorCode(zip_file_get_error(file));
                fail(name, "the part cannot be read: " + zipProblem(code),
                     code == ZIP_ER_MEMORY ? PackageError::Kind::TooLarge : PackageError::Kind::Damaged);
            }
            if (got == 0) break;
            if (text.size() + static_cast<zip_uint64_t>(got) > OpcPackage::kMaxPartBytes)
                fail(name, "the part is too large", PackageError::Kind::TooLarge);
            text.append(buffer, static_cast<std::size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        fail(name, "there is not enough memory to read it", PackageError::Kind::TooLarge);
    }
    // The first read of a part adds what it unpacks to to what the document
    // may take; every read counts the bytes it holds.
    if (!m_unpacked[place]) {
        m_unpacked[place] = true;
        m_unpackedBytes += text.size();
    }
    charge(text.size(), name);
    return text;
}

void OpcPackage::charge(std::uint64_t bytes, std::string_view part) const {
    m_memoryCharged += bytes;
    if (m_memoryCharged > memoryAllowed())
        fail(part,
             "reading the document takes more than " + withThousands(memoryAllowed()) +
                 " bytes of memory, more than the " + withThousands(m_unpackedBytes) +
                 " bytes its parts read so far unpack to allow",
             PackageError::Kind::TooLarge);
}

namespace {

// How many elements and attributes XML text holds, as its tags show them
// (a start tag is an element, each '=' in it outside quotes an attribute);
// counting stops once past limit. A "<" in a comment or CDATA section counts
// too: the count bounds what parsing the text makes, it is not exact.
std::size_t xmlNodes(std::string_view text, std::size_t limit) {
    std::size_t nodes = 0;
    std::size_t at = 0;
    while (nodes <= limit) {
        at = text.find('<', at);
        if (at == std::string_view::npos) break;
        if (++at < text.size() && (text[at] == '/' || text[at] == '!' || text[at] == '?')) continue;
        ++nodes;
        char quote = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++nodes;
            } else if (c == '>' || c == '<') {
                break;
            }
        }
    }
    return nodes;
}

// How many runs of text the XML text holds between its tags (each a node of
// its own once parsed; a run of blanks only is none): counted, like
// xmlNodes, to bound what parsing makes, not exactly.
std::size_t xmlTextRuns(std::string_view text) {
    std::size_t runs = 0;
    for (std::size_t at = text.find('>'); at != std::string_view::npos; at = text.find('>', at)) {
        at = text.find_first_not_of(" \t\r\n", at + 1);
        if (at == std::string_view::npos) break;
        if (text[at] != '<') ++runs;
    }
    return runs;
}

}  // namespace

std::unique_ptr<pugi::xml_document> OpcPackage::readXml(std::string_view name) const {
    std::uint64_t packedBytes = 0;
    std::string text = readPart(name, packedBytes);
    // What a part may hold grows with what it takes in the file: a run of
    // empty elements ("<row/>" ten million times) packs into a few kilobytes
    // and would parse into gigabytes. (The size the zip claims for it is
    // taken no larger than the most a part is read to.)
    packedBytes = std::min<std::uint64_t>(packedBytes, OpcPackage::kMaxPartBytes);
    const std::uint64_t allowed = kMaxXmlNodes + kXmlNodesPerPackedByte * packedBytes;
    const std::size_t nodes = xmlNodes(text, static_cast<std::size_t>(allowed));
    if (nodes > allowed)
        fail(name,
             "the part holds more than " + withThousands(allowed) + " elements and attributes, more than its " +
                 withThousands(packedBytes) + " bytes in the file allow",
             PackageError::Kind::TooLarge);
    // What the parser makes: its own copy of the text and a node for each
    // element, attribute and run of text. Counted before it is made.
    charge(text.size() + kXmlNodeBytes * (nodes + xmlTextRuns(text)), name);
    auto doc = std::make_unique<pugi::xml_document>();
    // No DOCTYPE is expanded and no outside entity is fetched: pugixml knows
    // only the predefined entities and character references.
    pugi::xml_parse_result result =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (result.status == pugi::status_out_of_memory)
        fail(name, "there is not enough memory to read it", PackageError::Kind::TooLarge);
    if (!result) {
        std::ostringstream problem;
        problem << "the part is not well-formed XML: " << xmlProblem(result.status) << " (at byte " << result.offset
                << ")";
        fail(name, problem.str());
    }
    if (!doc->document_element()) fail(name, "the part has no root element");
    return doc;
}

namespace {

// What libxml2's reader says is wrong with XML, in our words, by its error
// code: no text of the library reaches the user.
std::string streamedXmlProblem(int code) {
    switch (code) {
        case XML_ERR_NO_MEMORY:
            return "there is not enough memory to read it";
        case XML_ERR_DOCUMENT_EMPTY:
            return "it holds no element";
        case XML_ERR_TAG_NAME_MISMATCH:
        case XML_ERR_TAG_NOT_FINISHED:
        case XML_ERR_LTSLASH_REQUIRED:
            return "an end tag does not close the element it should, or is missing";
        case XML_ERR_GT_REQUIRED:
        case XML_ERR_NAME_REQUIRED:
            return "a tag cannot be read";
        case XML_ERR_LT_IN_ATTRIBUTE:
        case XML_ERR_ATTRIBUTE_NOT_STARTED:
        case XML_ERR_ATTRIBUTE_NOT_FINISHED:
        case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
        case XML_ERR_ATTRIBUTE_REDEFINED:
        case XML_ERR_EQUAL_REQUIRED:
        case XML_ERR_STRING_NOT_STARTED:
        case XML_ERR_STRING_NOT_CLOSED:
            return "an attribute of an element is malformed";
        case XML_ERR_COMMENT_NOT_FINISHED:
            return "a comment is malformed";
        case XML_ERR_PI_NOT_FINISHED:
            return "a processing instruction is malformed";
        case XML_ERR_DOCTYPE_NOT_FINISHED:
            return "the document type declaration is malformed";
        case XML_ERR_CDATA_NOT_FINISHED:
            return "a CDATA section is malformed";
        case XML_ERR_INVALID_CHAR:
        case XML_ERR_INVALID_CHARREF:
        case XML_ERR_ENTITYREF_SEMICOL_MISSING:
        case XML_ERR_UNDECLARED_ENTITY:
            return "text between tags is malformed";
        case XML_ERR_UNKNOWN_ENCODING:
        case XML_ERR_UNSUPPORTED_ENCODING:
        case XML_ERR_INVALID_ENCODING:
            return "its characters are not in an encoding that can be read";
        default:
            return "it is not XML";
    }
}

// The zip entry a reader streams, and what went wrong reading it.
struct PartStream {
    zip_file_t* file = nullptr;
    std::uint64_t unpacked = 0;
    std::uint64_t limit = 0;
    int zipError = 0;
    bool tooLong = false;
};

int readPartStream(void* context, char* buffer, int length) {
    auto& stream = *static_cast<PartStream*>(context);
    const zip_int64_t got = zip_fread(stream.file, buffer, static_cast<zip_uint64_t>(std::max(length, 0)));
    if (got < 0) {
        stream.zipError = zipErrorCode(zip_file_get_error(stream.file));
        return -1;
    }
    stream.unpacked += static_cast<std::uint64_t>(got);
    if (stream.unpacked > stream.limit) {
        stream.tooLong = true;
        return -1;
    }
    return static_cast<int>(got);
}

// The first error that stopped the reader, and the line it stood on.
struct StreamError {
    int code = 0;
    int line = 0;
};

void keepFatalError(void* context, xmlErrorPtr error) {
    auto& first = *static_cast<StreamError*>(context);
    if (!error || error->level != XML_ERR_FATAL || first.code != 0) return;
    first.code = error->code;
    first.line = error->line;
}

const char* text(const xmlChar* s) {
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

std::unique_ptr<pugi::xml_document> OpcPackage::readXmlSkipping(std::string_view name, std::string_view skipped) const {
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    const std::size_t place = partToRead(name);
    const std::uint64_t packedBytes = std::min<std::uint64_t>(packedBytesOf(place), OpcPackage::kMaxPartBytes);
    zip_file_t* file = zip_fopen_index(m_zip->archive, m_zipIndex[place], 0);
    if (!file) fail(name, "the part cannot be read: " + zipProblem(zipErrorCode(zip_get_error(m_zip->archive))));
    platform::ScopeGuard close([&] { zip_fclose(file); });
    PartStream stream;
    stream.file = file;
    stream.limit = OpcPackage::kMaxPartBytes + kStreamedBytesPerPackedByte * packedBytesOf(place);

    // No outside entity or DTD is fetched, no entity expanded, and the
    // library says nothing on its own: its errors come to us.
    static const bool initialized = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialized;
    xmlTextReaderPtr reader =
        xmlReaderForIO(readPartStream, nullptr, &stream, nullptr, nullptr,
                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA);
    if (!reader) fail(name, "there is not enough memory to read it", PackageError::Kind::TooLarge);
    platform::ScopeGuard freeReader([&] { xmlFreeTextReader(reader); });
    StreamError error;
    xmlTextReaderSetStructuredErrorHandler(reader, keepFatalError, &error);

    // What is kept: as readXml counts it (the node, its text), the kept
    // text standing for what the part unpacks to.
    const bool firstRead = !m_unpacked[place];
    m_unpacked[place] = true;
    const std::uint64_t allowedNodes = kMaxXmlNodes + kXmlNodesPerPackedByte * packedBytes;
    std::uint64_t nodes = 0;
    std::uint64_t counted = 0;  // of what the part unpacks to: no more than was read of it
    auto keep = [&](std::size_t bytes) {
        if (++nodes > allowedNodes)
            fail(name,
                 "the part holds more than " + withThousands(allowedNodes) +
                     " elements and attributes, more than its " + withThousands(packedBytes) +
                     " bytes in the file allow",
                 PackageError::Kind::TooLarge);
        // The markup around a name or value, as the part spells it.
        if (firstRead) {
            const std::uint64_t more = std::min<std::uint64_t>(bytes + 4, stream.unpacked - counted);
            counted += more;
            m_unpackedBytes += more;
        }
        charge(kXmlNodeBytes + bytes, name);
    };

    auto doc = std::make_unique<pugi::xml_document>();
    std::vector<pugi::xml_node> open{*doc};  // the elements open, innermost last
    try {
        int status = xmlTextReaderRead(reader);
        while (status == 1) {
            const int type = xmlTextReaderNodeType(reader);
            if (type == XML_READER_TYPE_ELEMENT) {
                const char* qualified = text(xmlTextReaderConstName(reader));
                const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
                const bool skip = !empty && skipped == text(xmlTextReaderConstLocalName(reader));
                keep(std::strlen(qualified));
                auto element = open.back().append_child(qualified);
                while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
                    const char* attribute = text(xmlTextReaderConstName(reader));
                    const char* value = text(xmlTextReaderConstValue(reader));
                    keep(std::strlen(attribute) + std::strlen(value));
                    element.append_attribute(attribute).set_value(value);
                }
                xmlTextReaderMoveToElement(reader);
                if (skip) {
                    // Read through to its end, nothing of it kept.
                    status = xmlTextReaderNext(reader);
                    continue;
                }
                if (!empty) open.push_back(element);
            } else if (type == XML_READER_TYPE_END_ELEMENT) {
                if (open.size() > 1) open.pop_back();
            } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA) {
                const char* value = text(xmlTextReaderConstValue(reader));
                keep(std::strlen(value));
                open.back().append_child(pugi::node_pcdata).set_value(value);
            }
            status = xmlTextReaderRead(reader);
        }
        if (status < 0) {
            if (stream.tooLong)
                fail(name,
                     "the part unpacks to more than " + withThousands(stream.limit) + " bytes, more than its " +
                         withThousands(packedBytesOf(place)) + " bytes in the file allow",
                     PackageError::Kind::TooLarge);
            if (stream.zipError != 0)
                fail(name, "the part cannot be read: " + zipProblem(stream.zipError),
                     stream.zipError == ZIP_ER_MEMORY ? PackageError::Kind::TooLarge : PackageError::Kind::Damaged);
            if (error.code == XML_ERR_NO_MEMORY)
                fail(name, "there is not enough memory to read it", PackageError::Kind::TooLarge);
            fail(name, "the part is not well-formed XML: " + streamedXmlProblem(error.code) + " (at line " +
                           std::to_string(error.line) + ")");
        }
    } catch (const std::bad_alloc&) {
        fail(name, "there is not enough memory to read it", PackageError::Kind::TooLarge);
    }
    if (!doc->document_element()) fail(name, "the part has no root element");
    return doc;
}

std::string OpcPackage::resolveTarget(std::string_view sourcePart, std::string_view target) {
    std::string path;
    if (!target.empty() && target.front() == '/') {
        path = std::string(target.substr(1));
    } else {
        auto slash = sourcePart.rfind('/');
        if (slash != std::string_view::npos) path = std::string(sourcePart.substr(0, slash + 1));
        path += target;
    }
    // Fold "." and ".." segments; ".." above the root stays at the root.
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(std::move(segment));
        }
        start = end + 1;
    }
    std::string resolved;
    for (const auto& segment : segments) {
        if (!resolved.empty()) resolved += '/';
        resolved += segment;
    }
    return resolved;
}

const std::vector<Relationship>& OpcPackage::relationships(std::string_view sourcePart) const {
    // Readers ask for one part's relationships many times (once per table
    // or link of a sheet): each relationship part is parsed once.
    std::string key = vb::textFold(sourcePart);
    if (auto it = m_relationships.find(key); it != m_relationships.end()) return it->second;
    std::vector<Relationship> out;
    std::string rels = relsPartOf(sourcePart);
    if (!hasPart(rels)) return m_relationships.emplace(key, out).first->second;
    auto doc = readXml(rels);
    for (const auto& node : childrenNamed(doc->document_element(), "Relationship")) {
        Relationship r;
        r.id = xmlAttr(node, "Id");
        r.type = xmlAttr(node, "Type");
        std::string target = xmlAttr(node, "Target");
        r.external = vb::textEquals(xmlAttr(node, "TargetMode"), "External");
        r.target = r.external ? target : resolveTarget(sourcePart, target);
        charge(sizeof r + r.id.size() + r.type.size() + r.target.size(), rels);
        out.push_back(std::move(r));
    }
    return m_relationships.emplace(key, std::move(out)).first->second;
}

std::optional<Relationship> OpcPackage::relationshipOfType(std::string_view sourcePart,
                                                           std::string_view typeSuffix) const {
    for (auto& r : relationships(sourcePart))
        if (std::string_view(r.type).ends_with(typeSuffix)) return r;
    return std::nullopt;
}

Relationship OpcPackage::relationshipById(std::string_view sourcePart, std::string_view id) const {
    for (auto& r : relationships(sourcePart))
        if (r.id == id) return r;
    fail(relsPartOf(sourcePart), "no relationship '" + std::string(id) + "'");
}

std::string OpcPackage::mainPart() const {
    auto main = relationshipOfType("", "/officeDocument");
    if (!main || main->external) fail("_rels/.rels", "the package names no main document");
    return main->target;
}

std::string OpcPackage::contentType(std::string_view name) const {
    if (!hasPart("[Content_Types].xml")) return {};
    auto doc = readXml("[Content_Types].xml");
    std::string wanted = "/" + std::string(!name.empty() && name.front() == '/' ? name.substr(1) : name);
    for (const auto& node : childrenNamed(doc->document_element(), "Override"))
        if (vb::textEquals(xmlAttr(node, "PartName"), wanted)) return xmlAttr(node, "ContentType");
    auto dot = wanted.rfind('.');
    if (dot != std::string::npos && wanted.find('/', dot) == std::string::npos) {
        std::string_view extension = std::string_view(wanted).substr(dot + 1);
        for (const auto& node : childrenNamed(doc->document_element(), "Default"))
            if (vb::textEquals(xmlAttr(node, "Extension"), extension)) return xmlAttr(node, "ContentType");
    }
    return {};
}

DocumentProperties OpcPackage::properties() const {
    DocumentProperties props;
    // Office's names for the core properties (docProps/core.xml).
    static const std::pair<const char*, const char*> kCore[] = {
        {"title", "Title"},
        {"subject", "Subject"},
        {"creator", "Author"},
        {"keywords", "Keywords"},
        {"description", "Comments"},
        {"lastModifiedBy", "Last Author"},
        {"revision", "Revision Number"},
        {"lastPrinted", "Last Print Date"},
        {"created", "Creation Date"},
        {"modified", "Last Save Time"},
        {"category", "Category"},
        {"contentStatus", "Content Status"},
        {"language", "Language"},
    };
    // And for the extended ones (docProps/app.xml).
    static const std::pair<const char*, const char*> kApp[] = {
        {"Template", "Template"},
        {"TotalTime", "Total Editing Time"},
        {"Pages", "Number of Pages"},
        {"Words", "Number of Words"},
        {"Characters", "Number of Characters"},
        {"Application", "Application Name"},
        {"DocSecurity", "Security"},
        {"Manager", "Manager"},
        {"Company", "Company"},
        {"Lines", "Number of Lines"},
        {"Paragraphs", "Number of Paragraphs"},
        {"Slides", "Number of Slides"},
        {"Notes", "Number of Notes"},
        {"HiddenSlides", "Number of Hidden Slides"},
        {"MMClips", "Number of Multimedia Clips"},
        {"HyperlinkBase", "Hyperlink Base"},
        {"CharactersWithSpaces", "Number of Characters (with spaces)"},
        {"AppVersion", "Application Version"},
    };
    // What a property takes, counted for the document as a reader's objects are.
    const auto charged = [this](const DocumentProperty& p, std::string_view part) {
        charge(sizeof p + p.name.size() + p.value.size() + p.type.size(), part);
    };
    const auto readBuiltIn = [&](const std::optional<Relationship>& rel, const auto& names) {
        if (!rel || rel->external || !hasPart(rel->target)) return;
        auto doc = readXml(rel->target);
        for (const auto& [element, name] : names) {
            auto node = childNamed(doc->document_element(), element);
            if (!node) continue;
            props.builtIn.push_back({name, node.child_value(), ""});
            charged(props.builtIn.back(), rel->target);
        }
    };
    readBuiltIn(relationshipOfType("", "/metadata/core-properties"), kCore);
    readBuiltIn(relationshipOfType("", "/extended-properties"), kApp);
    auto custom = relationshipOfType("", "/custom-properties");
    if (custom && !custom->external && hasPart(custom->target)) {
        auto doc = readXml(custom->target);
        for (const auto& node : childrenNamed(doc->document_element(), "property")) {
            DocumentProperty p{xmlAttr(node, "name"), "", ""};
            auto value = node.first_child();
            while (value && value.type() != pugi::node_element) value = value.next_sibling();
            if (value) {
                p.type = std::string(localName(value));
                p.value = value.child_value();
            }
            charged(p, custom->target);
            props.custom.push_back(std::move(p));
        }
    }
    return props;
}

std::string xmlAttr(const pugi::xml_node& node, const char* name) {
    return node.attribute(name).value();
}

std::string_view localName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node childNamed(const pugi::xml_node& node, std::string_view local) {
    for (auto child : node.children())
        if (child.type() == pugi::node_element && localName(child) == local) return child;
    return {};
}

std::vector<pugi::xml_node> childrenNamed(const pugi::xml_node& node, std::string_view local) {
    std::vector<pugi::xml_node> out;
    for (auto child : node.children())
        if (child.type() == pugi::node_element && localName(child) == local) out.push_back(child);
    return out;
}

namespace {

// The namespace URI a prefix stands for where node is (its own declarations
// first, then its ancestors'); nothing when none declares it.
std::optional<std::string_view> namespaceOfPrefix(pugi::xml_node node, std::string_view prefix) {
    const std::string attribute = "xmlns:" + std::string(prefix);
    for (; node; node = node.parent())
        if (auto declared = node.attribute(attribute.c_str())) return std::string_view(declared.value());
    return std::nullopt;
}

bool choiceUnderstood(const pugi::xml_node& choice, const std::vector<std::string_view>& understood) {
    std::istringstream prefixes(xmlAttr(choice, "Requires"));
    std::string prefix;
    while (prefixes >> prefix) {
        const auto uri = namespaceOfPrefix(choice, prefix);
        if (!uri || std::find(understood.begin(), understood.end(), *uri) == understood.end()) return false;
    }
    return true;
}

}  // namespace

void resolveAlternateContent(const OpcPackage& package, std::string_view part, pugi::xml_node root,
                             const std::vector<std::string_view>& understood) {
    std::vector<pugi::xml_node> found;
    struct Finder : pugi::xml_tree_walker {
        std::vector<pugi::xml_node>* out;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element && localName(node) == "AlternateContent") out->push_back(node);
            return true;
        }
    } finder;
    finder.out = &found;
    root.traverse(finder);
    // The last in document order first: an AlternateContent inside another
    // is resolved while the outer one's declarations are still above it.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        pugi::xml_node alternate = *it;
        pugi::xml_node taken;
        for (auto child : alternate.children()) {
            if (child.type() != pugi::node_element) continue;
            if (localName(child) == "Choice" && choiceUnderstood(child, understood)) {
                taken = child;
                break;
            }
            if (localName(child) == "Fallback" && !taken) taken = child;
        }
        pugi::xml_node parent = alternate.parent();
        while (taken && taken.first_child()) {
            pugi::xml_node moved = parent.insert_move_before(taken.first_child(), alternate);
            // A node the parent cannot hold stays behind and goes with the
            // AlternateContent.
            if (!moved) break;
            if (moved.type() != pugi::node_element) continue;
            for (pugi::xml_node scope = taken; scope; scope = scope.parent()) {
                if (scope == parent) break;
                for (auto attribute : scope.attributes()) {
                    const std::string_view name = attribute.name();
                    if (name.substr(0, 6) != "xmlns:" || moved.attribute(attribute.name())) continue;
                    // A declaration copied to each of a branch's many
                    // children is a node of the document that its text
                    // does not hold.
                    package.charge(OpcPackage::kXmlNodeBytes + name.size() + std::strlen(attribute.value()), part);
                    moved.append_attribute(attribute.name()) = attribute.value();
                }
            }
        }
        parent.remove_child(alternate);
    }
}

}  // namespace office
