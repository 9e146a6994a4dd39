#include "platform/vbide/ComponentBinaries.h"

#include <algorithm>

#include "platform/core/Machine.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/vbide/TextUtil.h"

namespace vbide {

std::vector<std::string> designerBlockOf(const std::vector<std::string>& fileLines) {
    // As the module file's reader finds it: a VERSION line that is no
    // class's, the "Object = ..." lines, then the block.
    std::vector<std::string> block;
    std::size_t pos = 0;
    if (fileLines.empty() || !text::startsWithNoCase(text::trim(fileLines[0]), "VERSION ")) return block;
    std::string first = fileLines[0];
    for (auto& ch : first)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (first.find("CLASS") != std::string::npos) return block;
    for (++pos; pos < fileLines.size() && text::startsWithNoCase(text::trim(fileLines[pos]), "Object") &&
                fileLines[pos].find('=') != std::string::npos;
         ++pos) {
    }
    if (pos >= fileLines.size() || !isDesignerBeginLine(fileLines[pos])) return block;
    int depth = 0;
    for (; pos < fileLines.size(); ++pos) {
        const auto t = text::trim(fileLines[pos]);
        block.push_back(fileLines[pos]);
        if (isDesignerBeginLine(t))
            ++depth;
        else if (text::iequals(t, "End") && --depth == 0)
            break;
    }
    return block;
}

std::vector<std::string> binariesNamedIn(const std::vector<std::string>& blockLines) {
    std::vector<std::string> names;
    forEachFrxName(blockLines, [&](std::size_t, const FrxNamePlace&, std::string name) {
        if (name.empty()) return;
        if (std::none_of(names.begin(), names.end(), [&](const auto& n) { return text::iequals(n, name); }))
            names.push_back(std::move(name));
    });
    return names;
}

std::string designerCacheName(vbext_ComponentType type, std::string_view fileStem) {
    if (type != vbext_ct_ActiveXDesigner || fileStem.empty()) return {};
    return std::string(fileStem) + "." + binaryFileExtension(type);
}

std::vector<std::string> binariesOfModuleFile(std::string_view moduleBytes, const std::filesystem::path& file) {
    auto names = binariesNamedIn(designerBlockOf(splitModuleLines(decodeModuleBytes(moduleBytes))));
    const auto ext = file.extension().string();
    const auto type = moduleFileType(std::string_view(ext).substr(std::min<std::size_t>(1, ext.size())));
    const auto cache = designerCacheName(type.value_or(vbext_ct_StdModule), file.stem().string());
    std::error_code ec;
    if (!cache.empty() &&
        std::none_of(names.begin(), names.end(), [&](const auto& n) { return text::iequals(n, cache); })) {
        const auto onDisk = platform::Machine::entryNamed(file.parent_path(), cache);
        if (std::filesystem::is_regular_file(onDisk, ec)) names.push_back(onDisk.filename().string());
    }
    return names;
}

BinaryNamer::BinaryNamer(std::string fileStem, std::function<bool(const std::string&)> taken)
    : m_stem(std::move(fileStem)), m_taken(std::move(taken)) {}

std::string BinaryNamer::nameFor(const std::string& name) {
    for (const auto& [met, given] : m_given)
        if (text::iequals(met, name)) return given;
    const auto leaf = frxLeafName(name);
    const auto dot = leaf.rfind('.');
    // The extension as the editor writes one, in small letters.
    std::string ext = dot == std::string::npos || dot == 0 ? "" : leaf.substr(dot);
    for (auto& ch : ext)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    std::string given;
    for (unsigned n = 1;; ++n) {
        given = m_stem + (n == 1 ? "" : "." + std::to_string(n)) + ext;
        const bool used =
            std::any_of(m_given.begin(), m_given.end(), [&](const auto& g) { return text::iequals(g.second, given); });
        if (!used && !(m_taken && m_taken(given))) break;
    }
    m_given.emplace_back(name, given);
    return given;
}

}  // namespace vbide
