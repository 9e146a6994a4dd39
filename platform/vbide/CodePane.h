#pragma once
// Code panes: the editor's view of a code module in a code window, with its
// selection and scroll position.
//
// Positions are 1-based lines and columns; column c is the place before the
// c-th character of the line (a line of n characters has columns 1 .. n + 1).
// The selection runs from its start to its end and the caret is the end. The
// selection follows the text when the module is edited: lines inserted above
// it push it down, lines deleted above it pull it up, a position inside deleted
// lines moves to the start of the first line after them, a replaced line keeps
// the position (its column cut to the new line's length).

#include <memory>
#include <string>
#include <vector>

#include "platform/vb/Nothing.h"
#include "platform/vb/Object.h"
#include "platform/vbide/Enums.h"

namespace vbide {

class VBE;
class CodeModule;
class VBComponent;
class Window;
class CodePanes;

class CodePane : public vb::Object {
public:
    std::string TypeName() const override { return "CodePane"; }
    ~CodePane() override;

    std::shared_ptr<vbide::CodeModule> CodeModule() const;
    vb::Ref<vbide::Window> Window() const;
    long TopLine() const { return m_topLine; }
    // Scrolls; a line outside the module raises 5.
    void TopLine(long line);
    long CountOfVisibleLines() const;
    // Always start <= end; columns as above.
    void GetSelection(long& startLine, long& startColumn, long& endLine, long& endColumn) const;
    // A line outside the module raises 5 (an empty module has line 1 only);
    // columns past the end of their line are cut to it. Start and end may come
    // in either order. The pane scrolls to show the caret.
    void SetSelection(long startLine, long startColumn, long endLine, long endColumn);
    // Opens the code window (when closed or hidden), brings it to the front and
    // makes it the active window and this the active code pane; its component
    // becomes the selected one.
    void Show();
    vbext_CodePaneview CodePaneView() const { return m_view; }
    std::shared_ptr<vbide::CodePanes> Collection() const;
    std::shared_ptr<vbide::VBE> VBE() const;

    // ---- ours ----
    CodePane(std::shared_ptr<vbide::CodeModule> module, std::shared_ptr<vbide::Window> window);
    void setView(vbext_CodePaneview v) { m_view = v; }
    std::shared_ptr<VBComponent> component() const;
    // The window was closed: the pane stays readable but belongs to no window.
    void detachWindow();
    bool isOpen() const { return m_window != nullptr; }

    // Keyboard input at the caret, as the editor handles it when the code
    // window has the focus.
    void typeText(const std::string& text);  // replaces the selection; CR/LF split lines
    void backspace();
    void deleteForward();
    void newLine();  // keeps the current line's indentation
    void moveCaret(long lines, long columns, bool extend = false);
    void home(bool extend = false);
    void end(bool extend = false);
    // The word at (or just before) the caret: letters, digits and underscores.
    std::string wordAtCaret() const;

private:
    void onChange(long line, long removed, long inserted);
    void clampAll();
    void scrollToCaret();
    std::string lineText(long line) const;
    long lineLength(long line) const;
    long lastLine() const;

    std::shared_ptr<vbide::CodeModule> m_module;
    std::shared_ptr<vbide::Window> m_window;
    long m_sl = 1, m_sc = 1, m_el = 1, m_ec = 1;
    long m_topLine = 1;
    vbext_CodePaneview m_view = vbext_cv_FullModuleView;
    int m_connection = 0;
};

class CodePanes : public vb::Object {
public:
    std::string TypeName() const override { return "CodePanes"; }
    long Count() const { return static_cast<long>(m_items.size()); }
    // 1-based (9 outside).
    std::shared_ptr<CodePane> Item(long index) const;
    // The active code pane (Nothing when none).
    vb::Ref<CodePane> Current() const;
    std::shared_ptr<vbide::VBE> Parent() const { return m_vbe.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const { return m_vbe.lock(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // ---- ours ----
    explicit CodePanes(std::weak_ptr<vbide::VBE> vbe) : m_vbe(std::move(vbe)) {}
    void add(const std::shared_ptr<CodePane>& pane);
    void remove(const CodePane* pane);

private:
    std::vector<std::shared_ptr<CodePane>> m_items;
    std::weak_ptr<vbide::VBE> m_vbe;
};

}  // namespace vbide
