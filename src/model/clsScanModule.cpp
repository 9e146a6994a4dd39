#include "src/model/clsScanModule.h"

#include "src/model/SharedModuleReads.h"

#include <algorithm>
#include <vector>

#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/model/CompiledLines.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsScanProject.h"
#include "src/model/clsType.h"
#include "src/model/clsVariable.h"
#include "src/model/modelText.h"

namespace quorvix {

using namespace modelText;

namespace {

enum class DeclKind { None, Variables, Constants, Enumeration, UserType, DeclaredProc };

// What a declarations-section statement declares for the module itself, and
// the character position (1-based) where its declared text begins.
DeclKind classify(const std::string& statement, bool standardModule, long& textFrom) {
    const std::vector<std::string> words = vb::Split(statement, " ");
    const std::string first = words.empty() ? std::string() : vb::UCase(words[0]);
    const std::string second = words.size() > 1 ? vb::LCase(words[1]) : std::string();
    if (first == "PUBLIC") {
        if (!standardModule && vb::StrComp(vb::Mid(statement, 8, 4), "Enum", vb::vbTextCompare) == 0) {
            textFrom = 13;
            return DeclKind::Enumeration;
        }
        return DeclKind::None;
    }
    if (first == "ENUM") {
        if (standardModule) return DeclKind::None;
        textFrom = 6;
        return DeclKind::Enumeration;
    }
    if (first == "DIM") return textFrom = 5, DeclKind::Variables;
    if (first == "CONST") return textFrom = 7, DeclKind::Constants;
    if (first == "PRIVATE") {
        if (second == "const") return textFrom = 14, DeclKind::Constants;
        if (second == "enum") return textFrom = 13, DeclKind::Enumeration;
        if (second == "type") return textFrom = 13, DeclKind::UserType;
        if (second == "declare") return textFrom = 16, DeclKind::DeclaredProc;
        return textFrom = 8, DeclKind::Variables;
    }
    return DeclKind::None;
}

}  // namespace

void clsScanModule::init(const std::string& moduleName) {
    ModuleVars = std::make_shared<VariableList>();
    ModuleConsts = std::make_shared<ConstantList>();
    ModuleEnums = std::make_shared<EnumList>();
    ModuleTypes = std::make_shared<TypeList>();

    const auto& vbe = basGlobal::globals().gVBE;
    if (!vbe || vbe->VBProjects()->Count() == 0) return;
    auto project = vbe->ActiveVBProject();
    if (!project || project->Protection() == vbide::vbext_pp_locked) return;

    // The module, with errors suppressed: a missing one ends the scan quietly.
    vb::Ref<vbide::CodeModule> codeModule;
    vb::Ref<vbide::VBComponent> component;
    try {
        if (!moduleName.empty()) {
            component = project->VBComponents()->Item(moduleName);
            codeModule = component->CodeModule();
        } else {
            auto pane = vbe->ActiveCodePane();
            if (!pane) return;
            auto selected = vbe->SelectedVBComponent();
            if (!selected || selected->CodeModule()->Name() != pane->CodeModule()->Name()) pane->Show();
            codeModule = pane->CodeModule();
        }
    } catch (const vb::Error&) {
        vb::Err().Clear();
        return;
    }
    if (!codeModule) return;

    try {
        // The procedures of the module scanned: the named one, or the selected
        // component (the active pane's, shown above).
        auto procComponent = component ? component : vbe->SelectedVBComponent();
        ModuleProcs = basGlobal::ModuleProperProcsGet(procComponent, false);

        StatementList statements;
        basGlobal::DeclarationStatementsGet(codeModule, statements);
        if (statements.Count() > 0) {
            auto scanned = codeModule->Parent();
            const bool standardModule = scanned && scanned->Type() == vbide::vbext_ct_StdModule;
            const std::string scannedName = codeModule->Name();
            std::vector<std::string> items;
            basGlobal::DeclarationBlock block = basGlobal::DeclarationBlock::none;
            for (long position = 1; position <= statements.Count(); ++position) {
                const std::string& statement = statements.Item(position);
                // A block's members are its own: "Type As Long" in a Type opens no type.
                if (basGlobal::StatementInBlock(statement, block)) continue;
                long textFrom = 0;
                const DeclKind kind = classify(statement, standardModule, textFrom);
                if (kind == DeclKind::None) continue;
                const std::string text = trim(vb::Mid(statement, textFrom));
                if (text.empty()) continue;
                switch (kind) {
                    case DeclKind::Variables:
                        items = declarationItems(withoutWithEvents(text));
                        for (const auto& item : items) {
                            auto v = std::make_shared<clsVariable>();
                            v->init(trim(item));
                            if (!v->Name().empty()) addSkippingDuplicate(*ModuleVars, v, v->Name());
                        }
                        break;
                    case DeclKind::Constants:
                        items = declarationItems(text);
                        for (const auto& item : items) {
                            auto c = std::make_shared<clsConstant>();
                            c->init(trim(item));
                            if (!c->Name().empty()) addSkippingDuplicate(*ModuleConsts, c, c->Name());
                        }
                        break;
                    case DeclKind::Enumeration:
                        basGlobal::EnumAdd(text, statements, position, *ModuleEnums, *ModuleConsts, scannedName, true);
                        break;
                    case DeclKind::UserType:
                        basGlobal::TypeAdd(text, *ModuleTypes, scannedName, true);
                        break;
                    case DeclKind::DeclaredProc:
                        basGlobal::DeclaredProcAdd(text, *ModuleProcs, scannedName, false);
                        break;
                    case DeclKind::None:
                        break;
                }
            }
        }
        choiceBlocksAdd(*codeModule);
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "clsScanModule.Init");
        return;
    }
    PublicRefresh(moduleName);
}

void clsScanModule::choiceBlocksAdd(const vbide::CodeModule& codeModule) {
    // An Enum or a Type every branch of an #If choice declares ("#If DEBUGX
    // Then / Public Enum Shade ... #Else / Public Enum Shade ...") is the
    // module's whichever branch VBA takes: read by the one reader of every
    // scope, the block of the first branch recorded.
    // A module without a directive (most) costs a glance at each line's
    // first character; one without such a choice a pass over its lines.
    const auto& lines = codeModule.lineVector();
    const bool directives = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        const std::size_t at = line.find_first_not_of(" \t");
        return at != std::string::npos && line[at] == '#';
    });
    const CompileArguments arguments = basGlobal::ModuleCompileArguments(codeModule);
    if (!directives || UndecidedChoicesRead(lines, nullptr, arguments).empty()) return;
    const basGlobal::ModuleStatements module = basGlobal::ModuleStatementsRead(codeModule.lineVector(), arguments);
    struct Block {
        std::string name;
        basGlobal::DeclarationBlock kind;
        long position;  // 1-based, among `all`
    };
    struct State {
        basGlobal::DeclarationBlock in = basGlobal::DeclarationBlock::none;
        bool inProcedure = false;
        long position = 0;
    };
    const auto blocks = basGlobal::SurelyDeclaredNames<State, Block>(
        module, State{},
        [](const basGlobal::ChoiceStatement& statement, State& state, std::vector<Block>& names) {
            ++state.position;
            if (state.inProcedure) {
                state.inProcedure = !basGlobal::ProcedureClosedBy(statement.text);
                return;
            }
            if (state.in == basGlobal::DeclarationBlock::none &&
                !basGlobal::ProcedureOpenedBy(statement.text).empty()) {
                state.inProcedure = true;
                return;
            }
            if (basGlobal::StatementInBlock(statement.text, state.in) ||
                state.in == basGlobal::DeclarationBlock::none || statement.choice < 0)
                return;
            const char* word = state.in == basGlobal::DeclarationBlock::enumBlock ? "Enum" : "Type";
            names.push_back({basGlobal::KindNameGet(word, statement.text), state.in, state.position});
        },
        [](const Block& a, const Block& b) { return a.kind == b.kind && vb::textEquals(a.name, b.name); });
    if (blocks.empty()) return;
    StatementList all;
    for (const auto& statement : module.statements) all.Add(statement.text);
    const std::string scannedName = codeModule.Name();
    for (const Block& block : blocks) {
        if (block.name.empty()) continue;
        if (block.kind == basGlobal::DeclarationBlock::enumBlock) {
            if (!ModuleEnums->contains(block.name))
                basGlobal::EnumAdd(block.name, all, block.position, *ModuleEnums, *ModuleConsts, scannedName, true);
        } else if (!ModuleTypes->contains(block.name)) {
            basGlobal::TypeAdd(block.name, *ModuleTypes, scannedName, true);
        }
    }
}

void clsScanModule::PublicRefresh(const std::string& moduleName) {
    try {
        std::string name = moduleName;
        if (name.empty()) name = basGlobal::globals().gVBE->ActiveCodePane()->CodeModule()->Name();
        auto scanner = std::make_shared<clsScanProject>();
        scanner->init(name, false);
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "clsScanModule.PublicRefresh");
    }
}

}  // namespace quorvix
