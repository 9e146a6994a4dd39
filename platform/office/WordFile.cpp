#include "platform/office/WordFile.h"

#include "platform/vb/Error.h"

namespace office {

void fillDocument(WordDocument& doc, const WordFile& file) {
    for (const auto& [collection, item] : file.items) doc.collection(collection)->adopt(item);
    for (const auto& item : file.listTemplates) doc.ListTemplates()->adopt(item);
    for (const auto& [name, value, type] : file.builtIn) doc.BuiltInDocumentProperties()->setValue(name, value, type);
    for (const auto& [name, value, type] : file.custom) doc.CustomDocumentProperties()->setValue(name, value, type);
    doc.setDataSource(file.dataSource, file.dataColumns, file.mapped);
}

void fillTemplate(WordTemplate& t, const WordFile& file) {
    for (const auto& item : file.autoText) t.AutoTextEntries()->adopt(item);
    for (const auto& item : file.listTemplates) t.ListTemplates()->adopt(item);
    for (const auto& [name, value, type] : file.builtIn) t.BuiltInDocumentProperties()->setValue(name, value, type);
    for (const auto& [name, value, type] : file.custom) t.CustomDocumentProperties()->setValue(name, value, type);
}

WordFile readWordFile(const std::string& path) {
    throw vb::Error(5174, "This file could not be found.\r(" + path + ")");
}

}  // namespace office
