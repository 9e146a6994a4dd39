#include "src/base/basGlobal_pane.h"

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_text.h"
#include "src/base/basRegistry.h"
#include "src/base/clsPrefix.h"

namespace quorvix::basGlobal {

namespace {

vb::Ref<vbide::CodePane> activePane() {
    const auto& vbe = globals().gVBE;
    if (!vbe) throw vb::Error(91);
    return vbe->ActiveCodePane();
}

vb::Ref<vbide::CodeModule> activeModule() {
    auto pane = activePane();
    if (!pane) throw vb::Error(91);
    return pane->CodeModule();
}

bool isBlank(const std::string& text) {
    return vb::Trim(text).empty();
}

// What a selected word may not hold: blanks, operators, brackets, quotes and
// the type-declaration characters, so "(strName)" or "Me.Name" give a name.
constexpr const char* kWordNoise = " `~!@#$%^&*()-+={}[]?<>,.\"";

}  // namespace

vb::Ref<vbide::CodePane> activeCodePane() {
    const auto& vbe = globals().gVBE;
    return vbe ? vbe->ActiveCodePane() : nullptr;
}

std::string activeModuleName() {
    if (!activeCodePane()) return {};
    return activeModule()->Parent()->Name();
}

std::string IndentUnitGet() {
    std::string unit = "    ";
    vb::ResumeNext skip;
    std::string width;
    skip([&] {
        width = basRegistry::RegistryValueGet(win::HKEY_CURRENT_USER, basRegistry::kEditorOptionsKey, "TabWidth");
    });
    skip([&] {
        if (!width.empty()) unit = vb::Space(vb::CInt(vb::Variant(width)));
    });
    return unit;
}

std::string SelectionLineGet(long& line, long& column, bool useStart) {
    std::string text;
    vb::trapSilent([&] {
        auto pane = activePane();
        if (!pane) throw vb::Error(91);
        long sl = 0, sc = 0, el = 0, ec = 0;
        pane->GetSelection(sl, sc, el, ec);
        line = useStart ? sl : el;
        column = useStart ? sc : ec;
        text = pane->CodeModule()->Lines(line, 1);
    });
    return text;
}

long LineIndentGet(long line) {
    long indent = 0;
    vb::trapSilent([&] {
        auto module = activeModule();
        auto spaces = [](const std::string& t) {
            long n = 0;
            while (n < static_cast<long>(t.size()) && t[static_cast<std::size_t>(n)] == ' ') ++n;
            return n;
        };
        const std::string text = module->Lines(line, 1);
        indent = isBlank(text) ? 0 : spaces(text);
        if (indent == 0 && line > 1) {
            const std::string above = module->Lines(line - 1, 1);
            indent = isBlank(above) ? 0 : spaces(above);
        }
    });
    return indent;
}

int CursorIndentGet() {
    long indent = 0;
    long line = 0, column = 0;
    std::string text;
    vb::ResumeNext skip;
    skip([&] { text = SelectionLineGet(line, column, false); });
    skip([&] { indent = LineIndentGet(line); });
    skip([&] {
        if (isBlank(text) && column - 1 > indent) indent = column - 1;
    });
    skip([&] {
        if (indent == 0) indent = vb::Len(IndentUnitGet());
    });
    return static_cast<int>(indent);
}

std::string CurrentWordGet(std::string& selected) {
    std::string word;
    vb::trapReport("basGlobal.CurrentWordGet", basErrHandler::reporter(), [&] {
        auto pane = activePane();
        if (!pane) return;
        long sl = 0, sc = 0, el = 0, ec = 0;
        pane->GetSelection(sl, sc, el, ec);
        if (sl != el || sc == ec) return;
        selected = vb::Mid(pane->CodeModule()->Lines(sl, 1), sc, ec - sc);
        const std::string w = CharsRemove(selected, kWordNoise);
        if (vb::Len(w) < 32) word = w;
    });
    return word;
}

void SetCursor(long& startLine, bool keepCaret, const std::shared_ptr<vbide::VBComponent>& component) {
    vb::trapReport("basGlobal.SetCursor", basErrHandler::reporter(), [&] {
        try {
            vb::Ref<vbide::CodePane> pane = component ? component->CodeModule()->CodePane() : activePane();
            if (!pane) return;
            long column = 1;
            if (cursorMarkersRemove(*pane->CodeModule(), startLine, column) && !keepCaret)
                pane->SetSelection(startLine, column, startLine, column);
        } catch (const vb::Error& err) {
            // A module of a project locked for viewing can be neither read
            // nor written: nothing of ours was put there, nothing is to go
            // (a dialog that leaves the project alone closes over one).
            if (err.Number() != vbide::errProjectProtected) throw;
        }
    });
}

bool cursorMarkersRemove(vbide::CodeModule& module, long& startLine, long& column) {
    static constexpr const char* kMarker = "<cursor>";
    bool found = false;
    long line = startLine, from = column;
    for (;;) {
        long sl = line, sc = from, el = module.CountOfLines(), ec = -1;
        if (el < 1 || !module.Find(kMarker, sl, sc, el, ec, false, false, false)) return found;
        module.ReplaceLine(sl, vb::Replace(module.Lines(sl, 1), kMarker, "", 1, -1, vb::vbTextCompare));
        line = startLine = sl;
        from = column = sc;
        found = true;
    }
}

void CurrentLineReplace(const std::string& text, long caretColumn) {
    long line = 0, column = 0;
    std::string current;
    vb::Ref<vbide::CodeModule> module;
    vb::ResumeNext skip;
    skip([&] { current = SelectionLineGet(line, column, false); });
    skip([&] { module = activeModule(); });
    skip([&] {
        if (isBlank(current)) {
            notNothing(module)->DeleteLines(line, 1);
            --line;
        }
    });
    skip([&] { notNothing(module)->InsertLines(line + 1, text); });
    skip([&] {
        if (caretColumn > 0) notNothing(activePane())->SetSelection(line + 1, caretColumn, line + 1, caretColumn);
    });
}

bool CodeWindowIsActive() {
    const auto& vbe = globals().gVBE;
    if (!vbe) throw vb::Error(91);
    if (vbe->VBProjects()->Count() == 0) return false;
    // No window is active once the last code window was closed (or before
    // the first one opened): no code window is active then either.
    auto window = vbe->ActiveWindow();
    return window && window->Type() == vbide::vbext_wt_CodeWindow;
}

void CodeReplace(std::string& code) {
    vb::trapReport("basGlobal.CodeReplace", basErrHandler::reporter(), [&] {
        auto pane = activePane();
        if (!pane) throw vb::Error(91);
        auto module = pane->CodeModule();
        long sl = 0, sc = 0, el = 0, ec = 0;
        pane->GetSelection(sl, sc, el, ec);
        const long last = module->CountOfLines();
        const std::string startText = sl <= last ? module->Lines(sl, 1) : std::string();
        std::string text = vb::Left(startText, sc - 1) + code;
        std::string endText = startText;
        if (el > sl) {
            endText = module->Lines(el, 1);
            if (sl + 1 <= last) module->DeleteLines(sl + 1, el - sl);
        }
        const long caret = vb::Len(text);
        text += vb::Mid(endText, ec);
        if (sl > last)
            module->InsertLines(sl, text);
        else
            module->ReplaceLine(sl, text);
        pane->SetSelection(sl, caret + 1, sl, caret + 1);
        code = text;
    });
}

std::string TypePrefixGet(const std::string& typeName) {
    const auto& table = prefixGlobals().gTypePrefixes;
    for (long row = 1; row <= table.LastRow(); ++row)
        if (vb::textEquals(table.Cell(row, 1), typeName)) return table.Cell(row, 2);
    return {};
}

}  // namespace quorvix::basGlobal
