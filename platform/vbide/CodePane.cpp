#include "platform/vbide/CodePane.h"

#include <algorithm>

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/TextUtil.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/Window.h"

namespace vbide {

namespace {

// (line, column) ordering.
bool before(long l1, long c1, long l2, long c2) {
    return l1 < l2 || (l1 == l2 && c1 < c2);
}

}  // namespace

CodePane::CodePane(std::shared_ptr<vbide::CodeModule> module, std::shared_ptr<vbide::Window> window)
    : m_module(std::move(module)), m_window(std::move(window)) {
    // The pane lives no longer than its module, so the raw pointer is safe
    // until the destructor disconnects.
    m_connection = m_module->changed().connect(
        [this](const LineChange& change) { onChange(change.line, change.removed, change.inserted); });
}

CodePane::~CodePane() {
    m_module->changed().disconnect(m_connection);
}

std::shared_ptr<vbide::CodeModule> CodePane::CodeModule() const {
    return m_module;
}

vb::Ref<vbide::Window> CodePane::Window() const {
    return m_window;
}

std::shared_ptr<VBComponent> CodePane::component() const {
    return m_module->parentRef().lock();
}

std::shared_ptr<vbide::VBE> CodePane::VBE() const {
    auto c = component();
    return c ? c->VBE() : nullptr;
}

std::shared_ptr<vbide::CodePanes> CodePane::Collection() const {
    auto vbe = VBE();
    return vbe ? vbe->CodePanes() : nullptr;
}

void CodePane::detachWindow() {
    m_window.reset();
}

long CodePane::lastLine() const {
    return std::max(1L, m_module->CountOfLines());
}

std::string CodePane::lineText(long line) const {
    const auto& lines = m_module->lineVector();
    if (line < 1 || line > static_cast<long>(lines.size())) return "";
    return lines[static_cast<std::size_t>(line - 1)];
}

long CodePane::lineLength(long line) const {
    return static_cast<long>(vb::charCount(lineText(line)));
}

long CodePane::CountOfVisibleLines() const {
    // The editor's code font is 16 pixels a line.
    long height = m_window ? m_window->Height() : 0;
    return std::max(1L, height / 16);
}

void CodePane::TopLine(long line) {
    if (line < 1 || line > lastLine()) throw vb::Error(errInvalidCall);
    m_topLine = line;
}

void CodePane::GetSelection(long& startLine, long& startColumn, long& endLine, long& endColumn) const {
    startLine = m_sl;
    startColumn = m_sc;
    endLine = m_el;
    endColumn = m_ec;
}

void CodePane::SetSelection(long startLine, long startColumn, long endLine, long endColumn) {
    long last = lastLine();
    if (startLine < 1 || startLine > last || endLine < 1 || endLine > last || startColumn < 1 || endColumn < 1)
        throw vb::Error(errInvalidCall);
    if (before(endLine, endColumn, startLine, startColumn)) {
        std::swap(startLine, endLine);
        std::swap(startColumn, endColumn);
    }
    m_sl = startLine;
    m_sc = std::min(startColumn, lineLength(startLine) + 1);
    m_el = endLine;
    m_ec = std::min(endColumn, lineLength(endLine) + 1);
    scrollToCaret();
}

void CodePane::scrollToCaret() {
    long visible = CountOfVisibleLines();
    if (m_el < m_topLine)
        m_topLine = m_el;
    else if (m_el >= m_topLine + visible)
        m_topLine = m_el - visible + 1;
    m_topLine = std::clamp(m_topLine, 1L, lastLine());
}

void CodePane::Show() {
    auto vbe = VBE();
    auto comp = component();
    if (!m_window || !m_window->isOpen()) {
        // The window was closed: the component opens a new one.
        if (!comp) return;
        auto pane = comp->codePane(true);
        if (pane.get() != this) {
            pane->Show();
            return;
        }
    }
    m_window->Visible(true);
    auto self = std::static_pointer_cast<CodePane>(shared_from_this());
    if (vbe) {
        vbe->windowActivated(m_window);
        vbe->paneActivated(self);
    }
    m_window->SetFocus();
}

void CodePane::onChange(long line, long removed, long inserted) {
    auto shift = [&](long& l, long& c) {
        if (l < line) return;
        if (l >= line + removed) {
            l += inserted - removed;
            return;
        }
        // Inside the lines that went: a replaced line keeps the position, a
        // deleted one sends it to the start of what follows.
        if (removed == 1 && inserted >= 1) return;
        l = line;
        c = 1;
    };
    shift(m_sl, m_sc);
    shift(m_el, m_ec);
    clampAll();
}

void CodePane::clampAll() {
    long last = lastLine();
    m_sl = std::clamp(m_sl, 1L, last);
    m_el = std::clamp(m_el, 1L, last);
    m_sc = std::clamp(m_sc, 1L, lineLength(m_sl) + 1);
    m_ec = std::clamp(m_ec, 1L, lineLength(m_el) + 1);
    if (before(m_el, m_ec, m_sl, m_sc)) {
        m_sl = m_el;
        m_sc = m_ec;
    }
    m_topLine = std::clamp(m_topLine, 1L, last);
}

// ---- typing ----------------------------------------------------------------------------

void CodePane::typeText(const std::string& textIn) {
    // Replace the selection: join what stands before its start and after its end.
    std::string first = lineText(m_sl);
    std::string last = lineText(m_el);
    std::string head(first, 0, vb::byteOffsetOfChar(first, static_cast<std::size_t>(m_sc - 1)));
    std::string tail(last, vb::byteOffsetOfChar(last, static_cast<std::size_t>(m_ec - 1)));
    long startLine = m_sl;
    long startColumn = m_sc;

    // The new text's lines (CRLF, CR or LF break it).
    std::vector<std::string> pieces{""};
    for (std::size_t i = 0; i < textIn.size(); ++i) {
        char c = textIn[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < textIn.size() && textIn[i + 1] == '\n') ++i;
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    std::string joined = head + pieces.front();
    for (std::size_t i = 1; i < pieces.size(); ++i) joined += "\r\n" + pieces[i];
    long caretLine = startLine + static_cast<long>(pieces.size()) - 1;
    long caretColumn = static_cast<long>(vb::charCount(pieces.size() == 1 ? head + pieces.back() : pieces.back())) + 1;
    joined += tail;

    if (m_module->CountOfLines() == 0) {
        m_module->InsertLines(1, joined);
    } else {
        if (m_el > m_sl) m_module->DeleteLines(m_sl + 1, m_el - m_sl);
        m_module->ReplaceLine(startLine, joined);
    }
    (void)startColumn;
    m_sl = m_el = caretLine;
    m_sc = m_ec = caretColumn;
    clampAll();
    scrollToCaret();
}

void CodePane::backspace() {
    if (m_sl != m_el || m_sc != m_ec) return typeText("");
    if (m_sc > 1) {
        m_sc -= 1;
        return typeText("");
    }
    if (m_sl == 1) return;
    // At the start of a line: join it to the line above.
    m_sl -= 1;
    m_sc = lineLength(m_sl) + 1;
    typeText("");
}

void CodePane::deleteForward() {
    if (m_sl != m_el || m_sc != m_ec) return typeText("");
    if (m_ec <= lineLength(m_el)) {
        m_ec += 1;
        return typeText("");
    }
    if (m_el >= m_module->CountOfLines()) return;
    m_el += 1;
    m_ec = 1;
    typeText("");
}

void CodePane::newLine() {
    // Auto indent: the new line starts where the current one's text does.
    std::string line = lineText(m_sl);
    std::size_t indent = 0;
    while (indent < line.size() && (line[indent] == ' ' || line[indent] == '\t')) ++indent;
    typeText("\r\n" + line.substr(0, indent));
}

void CodePane::moveCaret(long lines, long columns, bool extend) {
    long l = m_el, c = m_ec;
    if (lines != 0) {
        l = std::clamp(l + lines, 1L, lastLine());
        c = std::min(c, lineLength(l) + 1);
    }
    for (long i = 0; i < columns; ++i) {
        if (c <= lineLength(l))
            ++c;
        else if (l < lastLine()) {
            ++l;
            c = 1;
        }
    }
    for (long i = 0; i < -columns; ++i) {
        if (c > 1)
            --c;
        else if (l > 1) {
            --l;
            c = lineLength(l) + 1;
        }
    }
    if (extend) {
        // Keep the start where it is; the selection is kept in order.
        long al = m_sl, ac = m_sc;
        if (before(l, c, al, ac)) {
            m_sl = l;
            m_sc = c;
            m_el = al;
            m_ec = ac;
        } else {
            m_el = l;
            m_ec = c;
        }
    } else {
        m_sl = m_el = l;
        m_sc = m_ec = c;
    }
    scrollToCaret();
}

void CodePane::home(bool extend) {
    moveCaret(0, -(m_ec - 1), extend);
}

void CodePane::end(bool extend) {
    moveCaret(0, lineLength(m_el) + 1 - m_ec, extend);
}

std::string CodePane::wordAtCaret() const {
    if (m_sl == m_el && m_sc != m_ec) {
        auto line = lineText(m_sl);
        auto chars = vb::toU32(line);
        return vb::fromU32(std::u32string_view(chars).substr(static_cast<std::size_t>(m_sc - 1),
                                                             static_cast<std::size_t>(m_ec - m_sc)));
    }
    auto chars = vb::toU32(lineText(m_el));
    long pos = m_ec - 1;  // index of the character after the caret
    long n = static_cast<long>(chars.size());
    long b = pos, e = pos;
    if (!(pos < n && text::isWordChar(chars[static_cast<std::size_t>(pos)])) &&
        !(pos > 0 && text::isWordChar(chars[static_cast<std::size_t>(pos - 1)])))
        return "";
    while (b > 0 && text::isWordChar(chars[static_cast<std::size_t>(b - 1)])) --b;
    while (e < n && text::isWordChar(chars[static_cast<std::size_t>(e)])) ++e;
    return vb::fromU32(std::u32string_view(chars).substr(static_cast<std::size_t>(b), static_cast<std::size_t>(e - b)));
}

// ---- CodePanes ----------------------------------------------------------------------------

std::shared_ptr<CodePane> CodePanes::Item(long index) const {
    if (index < 1 || index > Count()) throw vb::Error(errSubscript);
    return m_items[static_cast<std::size_t>(index - 1)];
}

vb::Ref<CodePane> CodePanes::Current() const {
    auto vbe = m_vbe.lock();
    return vbe ? vbe->ActiveCodePane() : nullptr;
}

void CodePanes::add(const std::shared_ptr<CodePane>& pane) {
    m_items.push_back(pane);
}

void CodePanes::remove(const CodePane* pane) {
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [pane](const auto& p) { return p.get() == pane; }),
                  m_items.end());
}

}  // namespace vbide
