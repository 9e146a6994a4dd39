#include "tests/support/TestVbe.h"

#include <stdexcept>

#include "platform/vb/Encoding.h"

namespace qvtest {

TestVbe::TestVbe() {
    if (!platform::Machine::tryCurrent()) m_ownMachine = std::make_unique<platform::Machine>();
    m_machine = &platform::Machine::current();
    m_vbe = vbide::startVBE();
    m_project = m_vbe->VBProjects()->addProject("VBAProject");
}

TestVbe::TestVbe(TestVbe&&) noexcept = default;
TestVbe& TestVbe::operator=(TestVbe&&) noexcept = default;

TestVbe::~TestVbe() {
    // The editor goes before a Machine of our own.
    m_project.reset();
    m_vbe.reset();
}

namespace {

// (line, column) of a byte offset in text whose lines break at CRLF, CR or LF.
void positionOf(const std::string& text, std::size_t offset, long& line, long& column) {
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < offset && text[i + 1] == '\n') ++i;
            ++line;
            lineStart = i + 1;
        }
    }
    column = static_cast<long>(vb::charCount(std::string_view(text).substr(lineStart, offset - lineStart))) + 1;
}

}  // namespace

bool TestVbe::takeMarkers(std::string& code, Selection& selection) {
    auto open = code.find("[[");
    if (open != std::string::npos) {
        auto close = code.find("]]", open + 2);
        if (close == std::string::npos) throw std::invalid_argument("\"[[\" without \"]]\" in test code");
        code.erase(close, 2);
        code.erase(open, 2);
        positionOf(code, open, selection.startLine, selection.startColumn);
        positionOf(code, close - 2, selection.endLine, selection.endColumn);
        return true;
    }
    auto caret = code.find('|');
    if (caret == std::string::npos) return false;
    code.erase(caret, 1);
    positionOf(code, caret, selection.startLine, selection.startColumn);
    selection.endLine = selection.startLine;
    selection.endColumn = selection.startColumn;
    return true;
}

void TestVbe::addComponent(vbide::vbext_ComponentType type, const std::string& name, const std::string& codeIn,
                           bool markers) {
    std::string code = codeIn;
    Selection sel;
    bool marked = markers && takeMarkers(code, sel);
    auto c = m_project->components()->addComponent(type, name, code);
    c->codeModule()->setLocked(m_project->Protection() == vbide::vbext_pp_locked);
    m_project->markSaved();
    if (marked) {
        auto pane = c->codePane(true);
        pane->Show();
        pane->SetSelection(sel.startLine, sel.startColumn, sel.endLine, sel.endColumn);
    }
}

void TestVbe::addReference(const std::string& nameOrGuid, const std::string& fullPath, bool broken) {
    auto info = vbide::knownLibrary(nameOrGuid);
    if (!fullPath.empty()) info.fullPath = fullPath;
    info.isBroken = broken;
    m_project->References()->addReference(info);
    m_project->markSaved();
}

void TestVbe::addProject(const std::string& name, const std::string& host) {
    m_project = m_vbe->VBProjects()->addProject(name, host);
}

std::shared_ptr<vbide::VBComponent> TestVbe::component(const std::string& name) const {
    for (const auto& c : *m_project->components())
        if (vb::textEquals(c->name(), name)) return c;
    throw std::invalid_argument("no component \"" + name + "\" in the test project");
}

std::shared_ptr<vbide::CodeModule> TestVbe::module(const std::string& name) const {
    return component(name)->codeModule();
}

std::shared_ptr<vbide::CodePane> TestVbe::pane(const std::string& name) const {
    return component(name)->codePane(true);
}

std::string TestVbe::code(const std::string& name) const {
    return module(name)->text();
}

std::string TestVbe::codeWithSelection(const std::string& name) const {
    auto p = pane(name);
    long sl, sc, el, ec;
    p->GetSelection(sl, sc, el, ec);
    const auto& lines = module(name)->lineVector();
    auto insertAt = [&](std::string& line, long column, const std::string& marker) {
        line.insert(vb::byteOffsetOfChar(line, static_cast<std::size_t>(column - 1)), marker);
    };
    std::vector<std::string> out(lines.begin(), lines.end());
    if (out.empty()) out.emplace_back();
    if (sl == el && sc == ec) {
        insertAt(out[static_cast<std::size_t>(sl - 1)], sc, "|");
    } else {
        insertAt(out[static_cast<std::size_t>(el - 1)], ec, "]]");
        insertAt(out[static_cast<std::size_t>(sl - 1)], sc, "[[");
    }
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i) text += "\r\n";
        text += out[i];
    }
    return text;
}

}  // namespace qvtest
