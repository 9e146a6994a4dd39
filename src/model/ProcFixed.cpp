#include "src/model/ProcFixed.h"

#include "platform/office/AccessApplication.h"
#include "platform/office/AccessForms.h"
#include "platform/office/Application.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/VBComponent.h"
#include "src/base/basGlobal.h"
#include "src/model/modelText.h"

namespace quorvix {

namespace {

// The logical lines of the code: continuations joined, comments cut, each
// split at its colons (VBA's lexer reads them).
std::vector<std::string> procFixedStatements(const std::vector<std::string>& lines) {
    std::vector<std::string> statements;
    std::string logical;
    for (const std::string& line : lines) {
        if (modelText::endsInContinuation(line)) {
            const std::string_view code = modelText::trimView(line);
            logical += std::string(code.substr(0, code.size() - 1)) + " ";
            continue;
        }
        logical += line;
        // VBA's lexer finds the comment and the ":" between statements.
        const std::vector<vb::lex::Span> spans = vb::lex::statementSpans(logical);
        for (const vb::lex::Span& span : spans) statements.push_back(logical.substr(span.at, span.length));
        if (spans.empty()) statements.emplace_back();
        logical.clear();
    }
    return statements;
}

// The name at the start of the text (letters, digits, "_", a name in
// square brackets as written).
std::string procFixedNameAt(std::string_view text) {
    text = modelText::trimView(text);
    if (!text.empty() && text[0] == '[') {
        const std::size_t close = text.find(']');
        return std::string(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    std::size_t end = 0;
    while (end < text.size() && modelText::isNameByte(text[end])) ++end;
    return std::string(text.substr(0, end));
}

// The objects whose events a module of that type raises for its own code.
std::vector<std::string> procFixedOwnObjects(long componentType) {
    switch (componentType) {
        case vbide::vbext_ct_ClassModule:
            return {"Class"};
        case vbide::vbext_ct_MSForm:
            return {"UserForm"};
        case vbide::vbext_ct_VBForm:
            return {"Form"};
        case vbide::vbext_ct_VBMDIForm:
            return {"MDIForm"};
        case vbide::vbext_ct_UserControl:
            return {"UserControl"};
        case vbide::vbext_ct_PropPage:
            return {"PropertyPage"};
        case vbide::vbext_ct_Document:
            // A host's document module: an Access form or report (a class
            // module too), a workbook, a sheet, a chart, a Word document.
            return {"Class", "Form", "Report", "Workbook", "Worksheet", "Chart", "Document"};
        default:
            return {};
    }
}

// Whether the name is "<source>_<member>" for one of the sources.
const std::string* procFixedSourceOf(const std::vector<std::string>& sources, std::string_view procName) {
    for (const std::string& source : sources) {
        if (source.empty() || procName.size() <= source.size() + 1) continue;
        if (procName[source.size()] == '_' && modelText::startsWithNoCase(procName, source)) return &source;
    }
    return nullptr;
}

// The names of the controls of the Access form or report whose module the
// component is ("Form_Orders", "Report_Sales"), as the object-name picker
// reads them: in place when the host holds it open, else opened hidden in
// design view and closed again without saving.
std::vector<std::string> procFixedAccessControls(const std::string& componentName) {
    std::vector<std::string> names;
    auto app = std::dynamic_pointer_cast<office::Application>(basGlobal::globals().HostAccessApp);
    if (!app) return names;
    const bool report = modelText::startsWithNoCase(componentName, "Report_");
    if (!report && !modelText::startsWithNoCase(componentName, "Form_")) return names;
    const std::string name = componentName.substr(report ? 7 : 5);
    vb::trapSilent([&] {
        auto project = app->CurrentProject();
        auto objects = report ? project->AllReports() : project->AllForms();
        const bool loaded = objects->Item(name)->IsLoaded();
        if (!loaded) {
            if (report)
                app->DoCmd()->OpenReport(name, office::ac::acDesign, office::ac::acHidden);
            else
                app->DoCmd()->OpenForm(name, office::ac::acDesign, office::ac::acHidden);
        }
        vb::trapSilent([&] {
            const auto& controls = objects->open(name)->Controls();
            for (long i = 0; i < controls->Count(); ++i)
                vb::trapSilent([&] { names.push_back(controls->Item(i)->Name()); });
        });
        if (!loaded) app->DoCmd()->Close(report ? 3 : 2, name, office::ac::acSaveNo);
    });
    return names;
}

}  // namespace

ModuleEventSources moduleEventSourcesOf(const std::vector<std::string>& lines, long componentType,
                                        const std::vector<std::string>& controlNames) {
    ModuleEventSources sources;
    const std::vector<std::string> own = procFixedOwnObjects(componentType);
    sources.events.insert(sources.events.end(), own.begin(), own.end());
    sources.events.insert(sources.events.end(), controlNames.begin(), controlNames.end());
    for (const std::string& statement : procFixedStatements(lines)) {
        if (const std::size_t length = modelText::keywordLength(statement, "Implements"); length > 0) {
            // "Implements Library.IShape" implements IShape.
            std::string name = modelText::trim(statement.substr(length));
            if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
            name = procFixedNameAt(name);
            if (!name.empty()) sources.interfaces.push_back(name);
            continue;
        }
        // "Private WithEvents mApp As Application", also several in one
        // statement: each variable after the word.
        for (std::size_t at = modelText::findNoCase(statement, "WithEvents"); at != std::string::npos;
             at = modelText::findNoCase(statement, "WithEvents", at + 1)) {
            const std::string_view rest = std::string_view(statement).substr(at);
            const std::size_t length = modelText::keywordLength(rest, "WithEvents");
            if (length == 0 || (at > 0 && modelText::isNameByte(statement[at - 1]))) continue;
            const std::string name = procFixedNameAt(rest.substr(length));
            if (!name.empty()) sources.events.push_back(name);
        }
    }
    return sources;
}

std::string procDeclarationFixedBy(const ModuleEventSources& sources, std::string_view procName) {
    if (const std::string* source = procFixedSourceOf(sources.interfaces, procName))
        return "implements a member of the interface " + *source;
    if (const std::string* source = procFixedSourceOf(sources.events, procName)) {
        // A class raises two events of its own; "Class_Helper" is the
        // developer's.
        const std::string_view member = procName.substr(source->size() + 1);
        if (vb::textEquals(*source, "Class") && !vb::textEquals(member, "Initialize") &&
            !vb::textEquals(member, "Terminate"))
            return {};
        return "handles an event of " + *source;
    }
    return {};
}

int ownEventArgumentCount(long componentType, std::string_view procName) {
    struct OwnEvent {
        const char* name;
        int arguments;
    };
    static constexpr OwnEvent kClassEvents[] = {{"Class_Initialize", 0}, {"Class_Terminate", 0}};
    static constexpr OwnEvent kUserFormEvents[] = {
        {"UserForm_Initialize", 0}, {"UserForm_Terminate", 0}, {"UserForm_Activate", 0},   {"UserForm_Deactivate", 0},
        {"UserForm_Click", 0},      {"UserForm_DblClick", 1},  {"UserForm_QueryClose", 2}, {"UserForm_Resize", 0}};
    // An Access form's and report's own events; a form or report module is
    // a class too.
    static constexpr OwnEvent kDocumentEvents[] = {
        {"Form_Load", 0},        {"Form_Open", 1},     {"Form_Close", 0},       {"Form_Current", 0},
        {"Form_Unload", 1},      {"Form_Activate", 0}, {"Form_Deactivate", 0},  {"Form_BeforeUpdate", 1},
        {"Form_AfterUpdate", 0}, {"Form_Resize", 0},   {"Form_Timer", 0},       {"Form_Error", 2},
        {"Report_Open", 1},      {"Report_Close", 0},  {"Report_Activate", 0},  {"Report_Deactivate", 0},
        {"Report_NoData", 1},    {"Report_Error", 2},  {"Class_Initialize", 0}, {"Class_Terminate", 0}};
    const auto find = [procName](const auto& table) {
        for (const auto& event : table)
            if (vb::textEquals(procName, event.name)) return event.arguments;
        return -1;
    };
    if (componentType == vbide::vbext_ct_ClassModule) return find(kClassEvents);
    if (componentType == vbide::vbext_ct_MSForm) return find(kUserFormEvents);
    if (componentType == vbide::vbext_ct_Document) return find(kDocumentEvents);
    return -1;
}

std::string ProcDeclarationFixedBy(const std::shared_ptr<vbide::VBComponent>& component, std::string_view procName) {
    if (!component) return {};
    std::string why;
    vb::trapSilent([&] {
        const long type = component->Type();
        std::vector<std::string> controls;
        if (type == vbide::vbext_ct_MSForm) {
            vb::trapSilent([&] {
                if (auto designer = component->Designer())
                    for (const auto& control : *designer->Controls())
                        if (control) controls.push_back(control->Name());
            });
        } else if (type == vbide::vbext_ct_Document || type == vbide::vbext_ct_ClassModule) {
            controls = procFixedAccessControls(component->Name());
        }
        why = procDeclarationFixedBy(moduleEventSourcesOf(component->CodeModule()->lineVector(), type, controls),
                                     procName);
    });
    return why;
}

}  // namespace quorvix
