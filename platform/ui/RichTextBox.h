#pragma once
// ui::RichTextBox: text with character formatting (colour, bold, italic,
// underline, strike-through, protected, font name and size). Positions count
// characters from 0, a line break ("\r\n") counting as two, as the control
// does. TextRTF reads and writes a plain RTF subset: the font and colour
// tables, \cfN, \b, \i, \ul, \strike, \protect (each with 0 to end it), \f,
// \fs, \par, \line, \tab, \'hh (Windows-1252), \uN and the escaped \\ \{ \}.
// The Sel... properties read nullopt (VB's Null) when the selection mixes
// values.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/EditField.h"

namespace ui {

class RichTextBox : public Control {
public:
    RichTextBox();
    std::string TypeName() const override { return "RichTextBox"; }

    std::string Text() const;
    void Text(const std::string& v);
    std::string TextRTF() const;
    void TextRTF(const std::string& v);
    long SelStart() const;
    void SelStart(long v);
    long SelLength() const;
    void SelLength(long v);
    std::string SelText() const;
    void SelText(const std::string& v);
    // The selection as RTF; setting it replaces the selection.
    std::string SelRTF() const;
    void SelRTF(const std::string& v);
    // Formatting of the selection. Setting with no selection sets the
    // formatting of what is typed next at the caret.
    std::optional<OLE_COLOR> SelColor() const;
    void SelColor(OLE_COLOR v);
    std::optional<bool> SelBold() const;
    void SelBold(bool v);
    std::optional<bool> SelItalic() const;
    void SelItalic(bool v);
    std::optional<bool> SelUnderline() const;
    void SelUnderline(bool v);
    std::optional<bool> SelStrikeThru() const;
    void SelStrikeThru(bool v);
    std::optional<bool> SelProtected() const;
    void SelProtected(bool v);
    std::optional<std::string> SelFontName() const;
    void SelFontName(const std::string& v);
    std::optional<double> SelFontSize() const;
    void SelFontSize(double v);

    bool MultiLine() const;
    void MultiLine(bool v);
    bool Locked() const;
    void Locked(bool v);
    bool HideSelection() const;
    void HideSelection(bool v);
    int ScrollBars() const;
    void ScrollBars(int v);
    long MaxLength() const;
    void MaxLength(long v);

    // Finds text and selects it (unless rtfNoHighlight); returns its position
    // or -1. Start and end as VB takes them: both given, from start to end;
    // only start, to the end of the text; only end, from the caret; neither,
    // within the selection when there is one, else the whole text. Options:
    // rtfWholeWord 2, rtfMatchCase 4, rtfNoHighlight 8.
    long Find(const std::string& text, std::optional<long> start = {}, std::optional<long> end = {}, int options = 0);
    // Extends the selection over the characters in (or, negated, not in)
    // charTable, forward from its end or backward from its start.
    void Span(const std::string& charTable, bool forward = true, bool negate = false);
    // Moves the caret up to the first character in (negated: not in) charTable.
    void UpTo(const std::string& charTable, bool forward = true, bool negate = false);
    // A Windows path; rtfRTF 0 or rtfText 1. A missing file raises 75.
    void LoadFile(const std::string& path, int fileType = rtfRTF);
    void SaveFile(const std::string& path, int fileType = rtfRTF) const;
    // The 0-based line of a character position.
    long GetLineFromChar(long position) const;

    vb::Event<> Change;
    vb::Event<> SelChange;

    // Ours: the formatting of one character (for tests and the RTF writer).
    struct CharFormat {
        OLE_COLOR color = 0;
        bool bold = false, italic = false, underline = false, strike = false, protect = false;
        std::string fontName;  // "" = the control's font
        double fontSize = 0;   // 0 = the control's font
        bool operator==(const CharFormat&) const = default;
    };
    const CharFormat& formatAt(long position) const;

protected:
    void resetState() override;
    std::string windowClass() const override { return "RichTextWndClass"; }
    std::string windowText() const override { return Text(); }
    win::LRESULT windowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
    void defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;
    bool keyDownSwallowsChar() const override { return true; }
    win::POINT caretPoint() const override;

private:
    friend class UserActions;
    // The formats of a text, each kept once: a character holds the number of
    // its format, so a long text costs a few bytes a character.
    class FormatTable {
    public:
        std::uint32_t intern(const CharFormat& f);
        const CharFormat& operator[](std::uint32_t i) const { return m_formats[i]; }
        std::size_t size() const { return m_formats.size(); }
        void clear() { m_formats.clear(); }

    private:
        std::vector<CharFormat> m_formats;
        std::uint32_t m_last = 0;  // the one interned last, the likely next
    };
    struct Run {
        Run() = default;
        // `text`, every character in the format `f`.
        Run(std::u32string text, const CharFormat& f);
        void push(char32_t c, const CharFormat& f);
        std::u32string text;
        FormatTable table;
        std::vector<std::uint32_t> formats;  // in `table`, one for each character
    };
    void replaceRange(long start, long length, const Run& run, bool fireChange);
    // Lets go of the formats no character holds, now and then.
    void compactFormats();
    Run parseRtf(const std::string& rtf) const;
    std::string writeRtf(long start, long length) const;
    template <class T, class Get>
    std::optional<T> common(Get get) const;
    template <class Set>
    void applyFormat(Set set);
    EditField::Rules rules() const;
    // Makes a key's edit: new text takes the typing format; Change, then
    // SelChange.
    void userEdit(const std::optional<EditField::Edit>& edit);
    // Takes the typing format from the selection and raises SelChange.
    void selectionChanged();

    EditField m_edit;                      // the text and the selection
    FormatTable m_table;                   // the formats the text holds
    std::vector<std::uint32_t> m_formats;  // in m_table, one for each character of the text
    static constexpr std::size_t kFormatTableLimit = 64;
    std::size_t m_tableLimit = kFormatTableLimit;  // the size at which m_table is compacted
    CharFormat m_typing;                           // the format of the next typed character
    long m_maxLength = 0;
    bool m_multiLine = true, m_locked = false, m_hideSelection = true;
    int m_scrollBars = 0;
};

}  // namespace ui
