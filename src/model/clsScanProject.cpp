#include "src/model/clsScanProject.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com/Com.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/model/SharedModuleReads.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsType.h"
#include "src/model/clsVariable.h"
#include "src/model/modelText.h"

namespace quorvix {

using namespace modelText;

namespace {

enum class PublicDecl { None, Variables, Constants, Enumeration, UserType, DeclaredProc };

// Whether a word, upper-cased (or lower-cased) as VB's UCase/LCase do, is
// the keyword; without building the cased copy when the word is ASCII.
bool wordIs(std::string_view word, std::string_view keyword, bool upper) {
    for (char c : word)
        if (static_cast<unsigned char>(c) >= 0x80) return (upper ? vb::UCase(word) : vb::LCase(word)) == keyword;
    return equalsNoCase(word, keyword);
}

// Mid$(statement, start): a byte offset when the characters before it are ASCII.
std::string midFrom(const std::string& statement, long start) {
    const std::size_t skip = static_cast<std::size_t>(start - 1);
    for (std::size_t i = 0; i < skip && i < statement.size(); ++i)
        if (static_cast<unsigned char>(statement[i]) >= 0x80) return vb::Mid(statement, start);
    return from(statement, skip);
}

// What a declarations-section statement publishes to the project, and the
// character position (1-based) where its declared text begins.
PublicDecl classifyPublic(const std::string& statement, bool standardModule, long& textFrom) {
    // The first two blank-separated words (Split(statement, " ")(0) and (1)).
    const std::string_view text = statement;
    const std::size_t blank = text.find(' ');
    const std::string_view firstWord = text.substr(0, blank);
    std::string_view secondWord;
    if (blank != std::string_view::npos) {
        secondWord = text.substr(blank + 1);
        secondWord = secondWord.substr(0, secondWord.find(' '));
    }
    auto first = [&](std::string_view k) { return wordIs(firstWord, k, true); };
    auto second = [&](std::string_view k) { return wordIs(secondWord, k, false); };
    if (first("PUBLIC") || first("GLOBAL")) {
        if (second("const")) return standardModule ? (textFrom = 14, PublicDecl::Constants) : PublicDecl::None;
        if (second("enum")) return textFrom = 13, PublicDecl::Enumeration;
        if (second("type")) return standardModule ? (textFrom = 13, PublicDecl::UserType) : PublicDecl::None;
        if (second("declare")) return textFrom = 16, PublicDecl::DeclaredProc;
        return standardModule ? (textFrom = 8, PublicDecl::Variables) : PublicDecl::None;
    }
    if (first("ENUM")) return textFrom = 6, PublicDecl::Enumeration;
    if (first("TYPE")) return standardModule ? (textFrom = 6, PublicDecl::UserType) : PublicDecl::None;
    if (first("DECLARE")) return textFrom = 9, PublicDecl::DeclaredProc;
    return PublicDecl::None;
}

template <class T>
void ensure(std::shared_ptr<T>& table, bool renew) {
    if (renew || !table) table = std::make_shared<T>();
}

}  // namespace

std::string withoutWithEvents(const std::string& text) {
    return vb::Replace(text, "WithEvents ", "", 1, -1, vb::vbTextCompare);
}

void clsScanProject::init(const std::string& moduleName, bool clearTables) {
    try {
        auto& tables = basGlobal::symbolTables();
        ensure(tables.gProjVariables, clearTables);
        ensure(tables.gProjConstants, clearTables);
        ensure(tables.gProjEnums, clearTables);
        ensure(tables.gProjTypes, clearTables);
        // gProjProcs is the symbol-table build's to renew; a scan before the
        // first build still needs somewhere to put what it finds.
        ensure(tables.gProjProcs, false);

        const auto& vbe = basGlobal::globals().gVBE;
        if (!vbe || vbe->VBProjects()->Count() == 0) return;
        auto project = vbe->ActiveVBProject();
        if (!project || project->Protection() == vbide::vbext_pp_locked) return;

        if (!moduleName.empty()) {
            ScanModule(project->VBComponents()->Item(moduleName));
        } else {
            for (const auto& component : *project->VBComponents())
                if (!component->Name().empty()) ScanModule(component);
        }
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "clsScanProject.Init");
    }
}

void clsScanProject::ScanModule(const std::shared_ptr<vbide::VBComponent>& component) {
    vb::Ref<vbide::CodeModule> codeModule;
    bool standardModule = false;
    try {
        codeModule = component->CodeModule();
        if (codeModule->CountOfLines() == 0) return;
        standardModule = component->Type() == vbide::vbext_ct_StdModule;
        if (standardModule) ModulePublicProcsGet(codeModule);
    } catch (const vb::Error& e) {
        // A general failure reading the module ends its scan without a word.
        if (e.Number() != com::E_FAIL) basErrHandler::ErrorReport(e, 0, "clsScanProject.ScanModule");
        return;
    }

    try {
        StatementList statements;
        basGlobal::DeclarationStatementsGet(codeModule, statements);
        auto& tables = basGlobal::symbolTables();
        const std::string moduleName = component->Name();
        std::vector<std::string> items;
        basGlobal::DeclarationBlock block = basGlobal::DeclarationBlock::none;
        for (long position = 1; position <= statements.Count(); ++position) {
            const std::string& statement = statements.Item(position);
            // A block's members are its own: "Type As Long" in a Type opens no type.
            if (basGlobal::StatementInBlock(statement, block)) continue;
            long textFrom = 0;
            const PublicDecl kind = classifyPublic(statement, standardModule, textFrom);
            if (kind == PublicDecl::None) continue;
            const std::string text = trim(midFrom(statement, textFrom));
            if (text.empty()) continue;
            switch (kind) {
                case PublicDecl::Variables:
                    items = declarationItems(withoutWithEvents(text));
                    for (const auto& item : items) {
                        auto v = std::make_shared<clsVariable>();
                        v->init(trim(item));
                        v->ModuleName(moduleName);
                        if (!v->Name().empty()) addSkippingDuplicate(*tables.gProjVariables, v, v->Name());
                    }
                    break;
                case PublicDecl::Constants:
                    items = declarationItems(text);
                    for (const auto& item : items) {
                        auto c = std::make_shared<clsConstant>();
                        c->init(trim(item));
                        c->ModuleName(moduleName);
                        if (!c->Name().empty()) addSkippingDuplicate(*tables.gProjConstants, c, c->Name());
                    }
                    break;
                case PublicDecl::Enumeration:
                    basGlobal::EnumAdd(text, statements, position, *tables.gProjEnums, *tables.gProjConstants,
                                       moduleName, false);
                    break;
                case PublicDecl::UserType:
                    basGlobal::TypeAdd(text, *tables.gProjTypes, moduleName, false);
                    break;
                case PublicDecl::DeclaredProc:
                    basGlobal::DeclaredProcAdd(text, *tables.gProjProcs, moduleName, true);
                    break;
                case PublicDecl::None:
                    break;
            }
        }
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "clsScanProject.ScanModule");
    }
}

void clsScanProject::ModulePublicProcsGet(const std::shared_ptr<vbide::CodeModule>& codeModule) {
    std::shared_ptr<const Vx_ProcDefs> defs;
    try {
        const long count = codeModule->CountOfLines();
        if (count == 0) return;
        const auto& vbe = basGlobal::globals().gVBE;
        const std::string projectName = vbe->ActiveVBProject()->Name();
        // A command's gathering scans the module twice (the tables brought up
        // to date, then its own module's public names): one read serves both.
        defs = basGlobal::ModuleProcDefsShared(*codeModule, projectName, true, [&] {
            auto read = std::make_shared<Vx_ProcDefs>();
            read->init(projectName, codeModule);
            for (long line = 1; line <= count; line = Vx_ProcDefs::LineAfterSpan(*codeModule, line)) {
                try {
                    read->Add(codeModule, line, true);
                } catch (const vb::Error& e) {
                    if (e.Number() != 457) throw;
                }
            }
            return read;
        });
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "clsScanProject.ModulePublicProcsGet");
        return;
    }
    // A public procedure replaces an entry of its name, also one of a module
    // scanned earlier (or of its own, a Property Let after its Get): that
    // entry goes and the procedure comes last.
    auto& procs = *basGlobal::symbolTables().gProjProcs;
    std::vector<std::shared_ptr<Vx_ProcDef>> found;
    // The last of the module's procedures of each name, and whether a name
    // has an entry already.
    std::unordered_map<std::string, std::size_t, vb::TextHash, vb::TextEqual> lastOfName;
    bool replacing = false;
    // A procedure VBA does not compile declares nothing.
    const auto& lines = codeModule->lineVector();
    const auto states = basGlobal::ModuleCompiledStates(*codeModule);
    for (const auto& def : *defs->Items()) {
        if (!basGlobal::ProcDeclarationCompiled(lines, *states, def->ProcBodyLine())) continue;
        if (const std::string name = def->Name(); !name.empty()) {
            lastOfName[name] = found.size();
            replacing = replacing || procs.contains(name);
        }
        found.push_back(def);
    }
    if (!replacing) {
        for (const auto& def : found) {
            vb::resumeNext({[&] {
                                if (procs.contains(def->Name())) procs.Remove(def->Name());
                            },
                            [&] { procs.Add(def, def->Name()); }});
        }
        return;
    }
    // A module scanned again replaces every entry of its own: the list is
    // made anew once, as the removals and adds one by one would leave it,
    // rather than searched and closed up for each of its procedures.
    ProcDefList kept;
    for (long i = 1; i <= procs.Count(); ++i) {
        const std::string& key = procs.KeyOf(i);
        if (key.empty() || lastOfName.find(key) == lastOfName.end()) kept.Add(procs.Item(i), key);
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::string name = found[i]->Name();
        if (name.empty() || lastOfName.find(name)->second == i) kept.Add(found[i], name);
    }
    procs = std::move(kept);
}

}  // namespace quorvix
