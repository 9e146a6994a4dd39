#include "src/buildmodels/clsProcedure.h"

#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/buildmodels/clsArgument.h"
#include "src/buildmodels/colArguments.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_fragment.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/clsScanProc.h"
#include "src/model/modelText.h"

namespace quorvix {

namespace {

using modIniVarsQuorvan::settingText;

// Return types whose return line clears the value with "= Empty"; any other
// type is an object (or a type held by reference) and gets "Set ... = Nothing".
bool returnsByValue(const std::string& type) {
    static const char* const kTypes[] = {"Byte",   "Boolean",  "Integer", "Long",   "Single",
                                         "Double", "Currency", "Date",    "String", "Variant"};
    if (type.empty()) return true;
    for (const char* t : kTypes)
        if (type == t) return true;
    return false;
}

// The arguments placed by their Number (element n - 1 is place n); a Number
// outside 1..Count raises 9, as the array VB fills would. Two arguments of
// one Number leave the first's place to the later one and an empty place
// behind.
std::vector<std::shared_ptr<clsArgument>> argumentsByNumber(const colArguments& arguments) {
    std::vector<std::shared_ptr<clsArgument>> places(static_cast<size_t>(arguments.Count()));
    for (const auto& argument : arguments) {
        const long n = argument->Number();
        if (n < 1 || n > arguments.Count()) throw vb::Error(9);
        places[static_cast<size_t>(n - 1)] = argument;
    }
    return places;
}

}  // namespace

std::shared_ptr<colArguments> clsProcedure::Arguments() {
    if (!m_arguments) m_arguments = std::make_shared<colArguments>();
    return m_arguments;
}

void clsProcedure::ArgumentsRenumber(long lngDeletedNumber) {
    for (const auto& argument : *Arguments())
        if (argument->Number() > lngDeletedNumber) argument->Number(argument->Number() - 1);
}

long clsProcedure::ArgumentsOrderIsBad() {
    long result = 0;
    vb::trapReport("clsProcedure.ArgumentsOrderIsBad", basErrHandler::reporter(), [&] {
        const auto places = argumentsByNumber(*Arguments());
        // A required argument after an optional one. A ParamArray is optional
        // by nature, so it is no required argument here (but see below).
        bool optionalSeen = false;
        for (const auto& argument : places) {
            if (!argument) continue;
            if (argument->IsOptional()) {
                optionalSeen = true;
            } else if (optionalSeen && !argument->IsParamArray()) {
                result = 1;
                return;
            }
        }
        // Anything after a ParamArray.
        bool paramArraySeen = false;
        for (const auto& argument : places) {
            if (!argument) continue;
            if (argument->IsParamArray()) {
                paramArraySeen = true;
            } else if (paramArraySeen) {
                result = 2;
                return;
            }
        }
        // VBA takes a ParamArray only in a list without Optional arguments.
        if (paramArraySeen && optionalSeen) result = 3;
    });
    return result;
}

std::string clsProcedure::GetArgString(long lngStartPosition) {
    std::string result;
    vb::trapReport("clsProcedure.GetArgString", basErrHandler::reporter(), [&] {
        if (!m_arguments || m_arguments->Count() == 0) return;
        const auto places = argumentsByNumber(*m_arguments);
        const bool continued = lngStartPosition > 0 && m_argumentsOnSeparateLine;
        std::string text;
        for (size_t i = 0; i < places.size(); ++i) {
            // Continued arguments line up under the first one: the declaration
            // up to "(" is lngStartPosition characters long.
            if (i > 0 && continued) text += "_" + vb::vbCrLf + vb::Space(lngStartPosition);
            if (places[i]) text += places[i]->ArgumentString();
            text += ", ";
        }
        result = text.substr(0, text.size() - 2);
    });
    return result;
}

std::string clsProcedure::NameConstantClash() {
    if (!m_procedureNameConstant) return {};
    const std::string constName = settingText(45);
    for (const auto& argument : *Arguments())
        if (argument && vb::textEquals(argument->Name(), constName))
            return "Argument " + argument->Name() + " of " + m_name + " has the name of the procedure-name constant (" +
                   constName + ") the procedure declares.";
    return {};
}

std::string clsProcedure::GenerateCode() {
    if (!m_content.empty()) return m_content;
    std::string code;
    const bool ok = vb::trapReport("clsProcedure.GenerateCode", basErrHandler::reporter(), [&] {
        std::string declaration;
        if (!m_accessibleType.empty()) declaration += m_accessibleType + " ";
        if (m_isStatic) declaration += "Static ";
        declaration += m_procType + " ";
        if (m_procType == "Property") declaration += m_propertyType + " ";
        declaration += m_name + "(";
        const long open = vb::Len(declaration);
        const bool hasArguments = m_arguments && m_arguments->Count() > 0;
        const std::string tail = ")" + (m_returnValueType.empty() ? std::string() : " As " + m_returnValueType);
        std::string laid = declaration + (hasArguments ? GetArgString(open) : std::string()) + tail;
        if (modelText::lineOverLimits(laid) != std::string::npos) {
            // Longer than VBA takes on a line, or more continuations than it
            // takes in a statement (an argument a line): the arguments go over
            // continuation lines lined up under the first one, or indented by
            // one unit where that leaves too little room. Asked for a line
            // each, they share the 25 lines VBA allows evenly; else each line
            // holds as many as fit.
            const std::string single = declaration + GetArgString(0) + tail;
            const std::size_t count = hasArguments ? static_cast<std::size_t>(m_arguments->Count()) : 0;
            const std::size_t lines = modelText::kMaxContinuations + 1;
            const std::size_t perLine = m_argumentsOnSeparateLine ? (count + lines - 1) / lines : 0;
            for (const std::size_t blanks :
                 {static_cast<std::size_t>(open), static_cast<std::size_t>(vb::Len(basGlobal::IndentUnitGet()))}) {
                auto fitted = modelText::fittedAtCommas(single, blanks, perLine);
                if (fitted.empty() && perLine > 0) fitted = modelText::fittedAtCommas(single, blanks);
                if (!fitted.empty()) {
                    laid = fitted;
                    break;
                }
            }
        }
        declaration = laid;
        m_declarationLine = declaration;
        code = declaration + vb::vbCrLf;

        if (m_includeComment)
            code += basGlobal::HeaderTemplateGet(basGlobal::kItemKindProcedure, m_name, m_description);
        if (m_procedureNameConstant)
            code += basGlobal::IndentUnitGet() + "Const " + settingText(45) + " = \"" + m_name + "\"" + vb::vbCrLf;
        code += vb::vbCrLf + "End " + m_procType + vb::vbCrLf;

        if (m_includeErrorHandler) AddErrorHandler(code);
        // Only a Function or a Property Get has a value to return: the line
        // "Name = Empty" in a Sub (or a Let/Set) would not compile.
        if (m_addReturnStatement && ReturnsValue()) AddReturnLine(code);
        if (m_includeHourglass) AddHourglass(code);
    });
    return ok ? code : std::string();
}

void clsProcedure::AddErrorHandler(std::string& text) {
    std::string handler = m_errorHandler;
    basGlobal::NormalizeErrorHandlerCode(handler, m_moduleName, m_name, m_procType, m_moduleNameConstant,
                                         m_procedureNameConstant);
    basGlobal::FragmentToTextOfProcedureAdd(handler, text, m_procType);
}

void clsProcedure::AddReturnLine(std::string& text) {
    std::string fragment = "<BeforeHandleExitLabel>" + basGlobal::IndentUnitGet();
    if (returnsByValue(m_returnValueType))
        fragment += m_name + " = Empty";
    else
        fragment += "Set " + m_name + " = Nothing";
    fragment += vb::vbCrLf;
    basGlobal::FragmentToTextOfProcedureAdd(fragment, text, m_procType);
}

std::string clsProcedure::BuildHourglass(bool on) {
    std::string result;
    vb::trapReport("clsProcedure.BuildHourglass", basErrHandler::reporter(), [&] {
        const std::string& host = basGlobal::globals().gHostName;
        std::string statement;
        if (host == "Access" || host == "VBRUN")
            statement = on ? "Screen.MousePointer = 11" : "Screen.MousePointer = 0";
        else if (host == "Excel")
            statement = on ? "Application.Cursor=xlWait" : "Application.Cursor=xlDefault";
        else if (host == "Word")
            statement = on ? "System.Cursor=wdCursorWait" : "System.Cursor=wdCursorNormal";
        result = statement.empty() ? vb::vbCrLf : basGlobal::IndentUnitGet() + statement + vb::vbCrLf;
    });
    return result;
}

void clsProcedure::AddHourglass(std::string& text) {
    std::string fragment = BuildHourglass(true) + "<end_of_top>" + "<begin_of_bottom>" + BuildHourglass(false);
    basGlobal::FragmentToTextOfProcedureAdd(fragment, text, m_procType);
}

void clsProcedure::Create(const std::string& strCode, const std::shared_ptr<vbide::VBProject>& objVBProject,
                          bool blnToEndOfModule, bool blnSetCursor) {
    vb::trapReport("clsProcedure.Create", basErrHandler::reporter(), [&] {
        if (strCode.empty()) return;
        if (!objVBProject) throw vb::Error(91);
        auto components = objVBProject->VBComponents();
        if (components->Count() == 0) return;
        auto component = components->Item(m_moduleName);
        auto module = component->CodeModule();
        // What the procedure calls comes in as it is written, not when its
        // text was made (a builder may still be cancelled then).
        if (!basGlobal::ErrorHandleModuleEnsureFor(strCode)) return;
        if (blnToEndOfModule)
            module->InsertLines(module->CountOfLines() + 1, strCode);
        else
            module->AddFromString(strCode);

        if (blnSetCursor) {
            auto pane = basGlobal::activeCodePane();
            if (pane && pane->CodeModule()->Name() == component->Name()) {
                CursorPositionSet();
                long startLine = 1;
                basGlobal::SetCursor(startLine, false);
                return;
            }
        }
        // The caret stays where it is (or cannot be placed: the active pane
        // shows another module); the markers must not stay in the code all
        // the same.
        long line = 1, column = 1;
        basGlobal::cursorMarkersRemove(*module, line, column);
    });
}

void clsProcedure::CursorPositionSet() {
    vb::trapReport("clsProcedure.CursorPositionSet", basErrHandler::reporter(), [&] {
        if (m_declarationLine.empty()) return;
        auto pane = basGlobal::activeCodePane();
        if (!pane) return;
        auto module = pane->CodeModule();
        if (module->Name() != m_moduleName) return;

        const std::string firstLine = vb::Trim(vb::Split(m_declarationLine, vb::vbCrLf).front());
        long startLine = 1, startColumn = 1, endLine = module->CountOfLines(), endColumn = -1;
        if (!module->Find(firstLine, startLine, startColumn, endLine, endColumn, false, false, false)) return;
        pane->SetSelection(startLine, 1, startLine, 1);

        clsScanProc scan;
        scan.init(false);
        const std::string procName = scan.ProcName();
        // The first empty line below the local declarations, within the
        // procedure and above the module's last line.
        const long last = module->CountOfLines();
        for (long line = vb::CLng(vb::Variant(scan.ProcDeclAreaEndLine())); line < last; ++line) {
            long kind = 0;
            const std::string owner = module->ProcOfLine(line, kind);
            if (vb::StrComp(owner, procName, vb::vbTextCompare) != 0 || kind != scan.ProcType()) return;
            if (!vb::Trim(module->Lines(line, 1)).empty()) continue;
            const std::string indent = basGlobal::IndentUnitGet();
            module->ReplaceLine(line, indent);
            const long column = vb::Len(indent) + 1;
            pane->SetSelection(line, column, line, column);
            return;
        }
    });
}

}  // namespace quorvix
