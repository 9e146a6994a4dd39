#include "src/model/Vx_ProcDef.h"

#include <string_view>
#include <utility>

#include "platform/vb/Like.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/modelText.h"

namespace quorvix {

using namespace modelText;

namespace {

std::string kindString(long kind) {
    switch (kind) {
        case 0:
            return "Sub/Function";
        case 1:
            return "Property Let";
        case 2:
            return "Property Set";
        case 3:
            return "Property Get";
        default:
            return {};
    }
}

// The first statement of a definition (LineDisjunction's first element), trimmed.
std::string firstStatement(std::string text) {
    // Without ": " the line is one statement.
    if (text.find(": ") == std::string::npos) {
        const std::size_t last = text.find_last_not_of(' ');
        if (last == std::string::npos) return {};
        text.erase(last + 1);
        text.erase(0, text.find_first_not_of(' '));
        return text;
    }
    std::vector<std::string> parts;
    basGlobal::LineDisjunction(text, parts);
    return parts.empty() ? std::string() : trim(parts.front());
}

// Whether the definition declares that kind of procedure ("Function",
// "Sub", "Property"): its word after the scope words, in any run and any
// letter case ("public static function", "Friend Function").
bool kindWordIs(std::string_view definition, std::string_view kind) {
    for (bool skipped = true; skipped;) {
        skipped = false;
        for (std::string_view scope : {"Public", "Private", "Friend", "Global", "Static"}) {
            if (const std::size_t n = keywordLength(definition, scope)) {
                definition = trimView(definition.substr(n));
                skipped = true;
            }
        }
    }
    return startsWithKeyword(definition, kind);
}

}  // namespace

void Vx_ProcDef::init(const std::string& project, const std::shared_ptr<vbide::CodeModule>& codeModule,
                      const std::string& name, long kind, long atLine) {
    m_project = project;
    m_moduleName = codeModule->Name();
    m_name = name;
    m_procKind = kind;
    const auto& vbe = basGlobal::globals().gVBE;
    if (vbe) {
        if (auto active = vbe->ActiveVBProject(); active && equalsNoCase(project, active->Name()))
            m_groupName = project;
    }
    m_procKindStr = kindString(kind);
    ProcedureParameters(codeModule, atLine);
    ProcDefGet();
    argumentsRead();
}

void Vx_ProcDef::Init2(const std::string& code, const std::string& moduleName) {
    m_project = "Library";
    m_moduleName = moduleName;
    m_groupName = moduleName;
    m_procKind = 0;
    m_procKindStr = "Sub/Function";
    m_procStartLine = 1;
    m_procCountLines = static_cast<long>(vb::Split(code, "\r\n").size());
    m_procBodyLine = 1;
    m_procCode = code;
    ProcDefGet();
    argumentsRead();
    m_isLibraryProcedure = true;
}

// The arguments of OneLineProcDef. A definition whose argument list cannot
// be read (two arguments of one name, which the editor would not compile)
// keeps the arguments read before it, so that one such procedure does not
// stop the catalogue of its module.
void Vx_ProcDef::argumentsRead() {
    try {
        m_procArguments->init(m_oneLineProcDef);
    } catch (const vb::Error&) {
    }
}

void Vx_ProcDef::ProcedureParameters(const std::shared_ptr<vbide::CodeModule>& codeModule, long atLine) {
    vb::trapReport("Vx_ProcDef.ProcedureParameters", basErrHandler::reporter(), [&] {
        if (const ProcLines at = atLine > 0 ? procLinesAt(*codeModule, atLine) : ProcLines{};
            !at.name.empty() && at.kind == m_procKind && equalsNoCase(at.name, m_name)) {
            m_procStartLine = at.start;
            m_procCountLines = at.end - at.start + 1;
            m_procBodyLine = at.body;
        } else {
            m_procStartLine = codeModule->ProcStartLine(m_name, m_procKind);
            m_procCountLines = codeModule->ProcCountLines(m_name, m_procKind);
            m_procBodyLine = codeModule->ProcBodyLine(m_name, m_procKind);
        }
        m_procCode = codeModule->Lines(m_procBodyLine, m_procCountLines - (m_procBodyLine - m_procStartLine));
    });
}

void Vx_ProcDef::ProcDefGet() {
    try {
        if (m_isDeclarationSection) return;
        std::string multi, one;
        long walked = 0;
        std::size_t pos = 0;
        const std::string_view code = m_procCode;
        while (!code.empty() && pos <= code.size()) {
            const std::size_t next = code.find("\r\n", pos);
            const std::string_view line =
                code.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos);
            pos = next == std::string_view::npos ? code.size() + 1 : next + 2;
            ++walked;
            std::string_view t = trimView(line);
            if (t.empty()) continue;
            // A procedure declared in #If branches begins with the #If (and
            // may hold comments before its declaration): the declaration is
            // the first line that is neither.
            if (multi.empty() && (t.front() == '#' || t.front() == '\'')) continue;
            if (!multi.empty()) multi += "\r\n";
            multi += line;
            if (t.back() == '_') {
                t.remove_suffix(1);
                one += trimView(t);
                continue;
            }
            one += t;
            break;
        }
        m_procDefCountOfLines = walked;
        m_procIsFunction = kindWordIs(one, "Function");
        m_procDefStartLine = m_procBodyLine;

        m_procIsPublic = true;
        if (startsWithKeyword(one, "Public")) {
            m_procIsPublic = true;
            m_procIsStatic = false;
        } else if (startsWithKeyword(one, "Static")) {
            m_procIsStatic = true;
            m_procIsPublic = false;
        } else if (startsWithKeyword(one, "Private")) {
            m_procIsPublic = false;
            m_procIsStatic = false;
        }

        m_procDef = firstStatement(std::move(multi));
        m_oneLineProcDef = firstStatement(std::move(one));

        if (m_name.empty()) m_name = basGlobal::ProcDefNameGet(m_oneLineProcDef);
        std::string typeChar;
        if (!m_name.empty() && isTypeChar(m_name.back())) {
            typeChar = m_name.substr(m_name.size() - 1);
            m_name.pop_back();
        }
        // The editor names a procedure without its type character
        // ("Function Total$()" is Total): the definition still shows it.
        if (typeChar.empty() && !m_name.empty()) {
            const std::string written = basGlobal::ProcDefNameGet(m_oneLineProcDef);
            if (written.size() == m_name.size() + 1 && isTypeChar(written.back()) &&
                equalsNoCase(written.substr(0, m_name.size()), m_name))
                typeChar = written.substr(m_name.size());
        }
        if (m_procIsFunction) {
            const std::size_t at = rfindNoCase(m_oneLineProcDef, ") As ");
            m_procReturnType =
                at == std::string::npos ? std::string() : typeNameCased(trim(from(m_oneLineProcDef, at + 5)));
            if (m_procReturnType.empty() && !typeChar.empty()) m_procReturnType = basGlobal::TypeCharTypeGet(typeChar);
        }
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, m_oneLineProcDef, "ProcDefGet", "Vx_ProcDef");
    }
}

}  // namespace quorvix
