#pragma once
// Reading a Word file (.docx, .docm, .dotx, .dotm) into what the object model
// shows. The whole file is read and checked before any object sees it, so a
// broken file changes nothing in the session: readWordFile raises 5174 for a
// path with no file and 5792, naming the file and the fault, for one that is
// not a zip, lacks a part it points at, or holds XML that is not
// well-formed. The file is opened for reading only.
//
// What comes from where (all paths found through the package's relationships):
//   main document   bookmarks (those whose name starts with "_" are hidden,
//                   as Word hides them), fields (simple and complex), form
//                   fields, hyperlinks, floating shapes and inline pictures,
//                   sections, top-level tables, subdocuments
//   styles part     styles with their names as Word shows them (NameLocal)
//   settings part   document variables, the attached template, the mail-merge
//                   data source and its mapped fields
//   numbering part  list templates
//   comments part   comments
//   glossary part   a template's AutoText entries
//   docProps        built-in and custom document properties

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/office/Word.h"

namespace office {

struct WordFile {
    // (document collection name, item) in document order.
    std::vector<std::pair<std::string, WordItemPtr>> items;
    // (name, value, msoPropertyType).
    std::vector<std::tuple<std::string, vb::Variant, long>> builtIn, custom;
    // The attached template as a Windows path ("" for none).
    std::string attachedTemplate;
    // The mail-merge data source: its path, its columns, and Word's mapped
    // field -> column.
    std::string dataSource;
    std::vector<std::string> dataColumns;
    std::map<std::string, std::string> mapped;
    std::vector<WordItemPtr> autoText;
    std::vector<WordItemPtr> listTemplates;
    // ReadabilityStatistics' values by name (Words, Characters ...).
    std::map<std::string, long> readability;
    // What reading the file took in memory as its package counted it, and
    // the most it could have taken (OpcPackage::memoryCharged, memoryAllowed).
    std::uint64_t memoryCharged = 0, memoryAllowed = 0;
};

// path: a Windows path on the session's drives.
WordFile readWordFile(const std::string& path);

// Copy what was read into the objects (no failure here).
void fillDocument(WordDocument& doc, const WordFile& file);
void fillTemplate(WordTemplate& t, const WordFile& file);

}  // namespace office
