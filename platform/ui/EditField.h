#pragma once
// ui::EditField: the text, the selection and the user's keys of an edit
// field, as Windows' edit control has them. The text box, the combo box's edit
// portion and the rich-text box each keep one and add their own events
// (Change, SelChange, the combo's ListIndex) around it.
//
// Positions count characters from 0. The selection has an anchor, where it
// began, and a caret, its active end; SelStart is the lower of the two and
// SelLength the distance between them. Shift with a moving key moves the caret
// and leaves the anchor; without Shift the selection collapses to the caret.
//
// The keys (Alt held: none of them):
//   Left / Right         with a selection: the caret goes to its start / end;
//                        else one character (a line break "\r\n" of a
//                        multi-line field counts as one)
//   Ctrl+Left / Right    to the start of the word before / after the caret;
//                        words are separated by spaces and tabs, and a line's
//                        start and end stop the caret too
//   Up / Down            multi-line: the same column of the line above / below
//                        (the caret stays on the first / last line); a
//                        single-line field takes them as Left / Right
//   Home / End           the start / end of the caret's line (single-line: of
//                        the text); with Ctrl of the text
//   Delete               the selection, else the character after the caret;
//                        Shift+Delete cuts the selection (without one it
//                        deletes the character before the caret); Ctrl+Delete
//                        deletes from the caret to the end of its line
//   Backspace            the selection, else the character before the caret
//   Ctrl+C, Ctrl+Insert  copy the selection; Ctrl+X cuts it; Ctrl+V and
//                        Shift+Insert paste the clipboard's text over it (a
//                        single-line field takes its first line)
//   Enter                "\r\n" in a multi-line field; Tab a tab character
//                        where the control types tabs
//   a character          replaces the selection
// A locked field lets the user move and copy but not change the text. With a
// MaxLength, a typed character that would go past it is refused (Windows
// beeps) and a paste is cut to what fits. A password field copies and cuts
// nothing.
//
// Lines end at "\r\n" (also at a lone "\r" or "\n", which a rich-text box
// reads as a paragraph end).

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/Control.h"

namespace ui {

class EditField {
public:
    // What the control lets the user do.
    struct Rules {
        bool multiLine = false;
        bool locked = false;
        long maxLength = 0;  // 0: no limit
        bool password = false;
        bool typesTab = false;  // Tab (when it reaches the field) types a tab
    };

    // One change a key makes: either a range of the text replaced (the caret
    // then stands after the new text, nothing selected), or a new selection.
    struct Edit {
        bool replaces = false;
        long start = 0, length = 0;  // the characters replaced
        std::u32string text;         // what replaces them
        long anchor = 0, caret = 0;  // the new selection (when it replaces nothing)
    };

    // ---- text and selection ---------------------------------------------------------
    const std::string& text() const { return m_text; }  // UTF-8
    const std::u32string& chars() const { return m_chars; }
    long length() const { return static_cast<long>(m_chars.size()); }
    long anchor() const { return m_anchor; }
    long caret() const { return m_caret; }
    long selStart() const { return std::min(m_anchor, m_caret); }
    long selLength() const { return m_anchor < m_caret ? m_caret - m_anchor : m_anchor - m_caret; }
    std::string selectedText() const;

    // A new text; the caret goes to its start.
    void setText(const std::string& v);
    // Anchor and caret, each cut to the text.
    void select(long anchor, long caret);
    void selectAll() { select(0, length()); }
    // VB's SelStart: the caret there (cut to the text), nothing selected.
    void setSelStart(long v) { select(v, v); }
    // VB's SelLength: from SelStart, the caret at the far end (cut to the text).
    void setSelLength(long v) { select(selStart(), selStart() + v); }
    // Replaces characters [start, start + length) and puts the caret after the
    // new text. Code's SelText is replace(selStart(), selLength(), ...).
    void replace(long start, long length, std::u32string_view s);
    void replaceSelection(const std::string& s);
    // The edit that puts s in place of the selection (code's SelText, which
    // Locked and MaxLength do not hold back).
    Edit replacement(const std::string& s) const;

    // Line (0-based) and column of a position.
    std::pair<long, long> lineColumn(long pos) const;
    // Where the caret shows, in pixels inside the control, for a font.
    win::POINT caretPoint(const StdFont& font) const;

    // ---- the user's keys --------------------------------------------------------------
    // What a key does to the field (nullopt: nothing). Copying puts the text on
    // the clipboard at once; the caller makes the edit (apply, or its own
    // replacement when it keeps more per character than the text).
    std::optional<Edit> keyDown(int keyCode, int shift, const Rules& rules) const;
    std::optional<Edit> keyPress(int keyAscii, const Rules& rules) const;
    // Makes an edit. True when the text changed.
    bool apply(const Edit& e);

private:
    struct Line {
        long start, end, next;  // end: before its line break; next: the next line's start
    };
    Line lineAt(long pos) const;
    long lineBreakAt(long pos) const;  // the length of a line break at pos (0: none)
    long before(long pos, bool multiLine) const;
    long after(long pos, bool multiLine) const;
    long wordBefore(long pos, bool multiLine) const;
    long wordAfter(long pos, bool multiLine) const;
    long lineMove(long pos, int lines) const;
    Edit moveTo(long caret, bool extend) const;
    Edit replacing(long start, long length, std::u32string text) const;
    std::optional<Edit> deleteRange(long start, long end, const Rules& rules) const;
    std::optional<Edit> insert(std::u32string s, bool cutToFit, const Rules& rules) const;
    std::optional<Edit> paste(const Rules& rules) const;
    void copy(const Rules& rules) const;

    std::u32string m_chars;
    std::string m_text;
    long m_anchor = 0, m_caret = 0;
};

}  // namespace ui
