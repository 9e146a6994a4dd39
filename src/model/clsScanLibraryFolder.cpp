#include "src/model/clsScanLibraryFolder.h"

#include <vector>

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/Strings.h"
#include "src/base/basErrHandler.h"
#include "src/base/clsFile.h"
#include "src/base/clsFolder.h"
#include "src/base/modCodeFolders.h"
#include "src/model/StatementPlace.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/modelText.h"

namespace quorvix {

namespace {

// Whether the first occurrence of the words (in any letter case) on the
// line is code, as VBA's lexer reads the line: behind no comment (' or Rem)
// and in no string literal, date literal or bracketed name.
bool wordsAreCode(const std::string& line, const std::string& words) {
    const std::size_t at = modelText::findNoCase(line, words);
    if (at == std::string::npos) return false;
    const std::size_t comment = vb::lex::commentStart(line);
    if (comment != std::string_view::npos && comment <= at) return false;
    return !vb::lex::insideLiteral(line, at);
}

// The module name a file declares, else its name without extension.
std::string moduleNameOf(const std::string& text, clsFile& file) {
    const std::size_t at = modelText::findNoCase(text, "Attribute VB_Name");
    if (at != std::string::npos) {
        const auto pieces = vb::Split(std::string_view(text).substr(at), "\"");
        if (pieces.size() >= 2) return pieces[1];
    }
    return file.Name();
}

}  // namespace

void clsScanLibraryFolder::init(Vx_ProcDefs& procedures, GroupList& groups) {
    std::string folder;
    if (!vb::trapReport("clsScanLibraryFolder.Init", basErrHandler::reporter(),
                        [&] { folder = modCodeFolders::LibraryFolder(); }))
        return;
    scanFolder(folder, procedures, groups);
}

void clsScanLibraryFolder::scanFolder(const std::string& folderPath, Vx_ProcDefs& procedures, GroupList& groups) {
    vb::trapReport("clsScanLibraryFolder.Init", basErrHandler::reporter(), [&] {
        auto folder = std::make_shared<clsFolder>();
        if (!folder->InitFolder(folderPath, "*.bas")) return;
        m_files = std::make_shared<FileList>();
        FilesFromFolderGet(folder, *m_files);
        ProceduresGet(procedures, groups);
    });
}

void clsScanLibraryFolder::FilesFromFolderGet(const std::shared_ptr<clsFolder>& folder, FileList& files) {
    vb::trapReport("clsScanLibraryFolder.FilesFromFolderGet", basErrHandler::reporter(), [&] {
        if (!folder->Files()) return;
        if (folder->Folders())
            for (const auto& sub : *folder->Folders()) FilesFromFolderGet(sub, files);
        for (const auto& file : *folder->Files()) files.Add(file, file->FullName());
    });
}

void clsScanLibraryFolder::ProceduresGet(Vx_ProcDefs& procedures, GroupList& groups) {
    vb::trapReport("clsScanLibraryFolder.ProceduresGet", basErrHandler::reporter(), [&] {
        for (const auto& file : *m_files) {
            const std::string text = file->Contents();
            const std::string moduleName = moduleNameOf(text, *file);
            auto group = std::make_shared<clsGroup>();
            group->Name = moduleName;
            group->Project = "Library";
            addSkippingDuplicate(groups, group, "Library." + moduleName);

            // Lines split at CR and LF alike, as the text is split at both.
            std::vector<std::string> lines;
            {
                std::string current;
                for (std::size_t i = 0; i <= text.size(); ++i) {
                    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
                        lines.push_back(std::move(current));
                        current.clear();
                        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
                    } else {
                        current += text[i];
                    }
                }
            }
            std::size_t i = 0;
            while (i < lines.size()) {
                const std::string opening = modelText::trim(lines[i]);
                std::string endWords;
                if (modelText::startsWithKeyword(opening, "Sub") || modelText::startsWithKeyword(opening, "Public Sub"))
                    endWords = "End Sub";
                else if (modelText::startsWithKeyword(opening, "Function") ||
                         modelText::startsWithKeyword(opening, "Public Function"))
                    endWords = "End Function";
                if (endWords.empty()) {
                    ++i;
                    continue;
                }
                std::size_t last = i;
                while (last < lines.size() && !wordsAreCode(lines[last], endWords)) ++last;
                if (last == lines.size()) last = lines.size() - 1;
                if (last > i) {
                    // A procedure declared in #If branches starts at their
                    // #If: the copy a builder makes of it must compile.
                    const std::size_t top = procHeaderFirstIndex(lines, i, last);
                    std::string code;
                    for (std::size_t k = top; k <= last; ++k) {
                        if (k > top) code += "\r\n";
                        code += lines[k];
                    }
                    auto def = std::make_shared<Vx_ProcDef>();
                    def->Init2(code, moduleName);
                    procedures.AddProc(def, "Library." + def->Name());
                }
                i = last + 1;
            }
        }
    });
}

}  // namespace quorvix
