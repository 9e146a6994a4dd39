/*
 * Keeps the text, caret and selection of an edit field and works out what the user's keys do to
 * them. The text is held twice, as single code points in m_chars, which every position here counts
 * in, and as a string in m_text, which is rebuilt after each change. keyDown and keyPress leave
 * the field as it is and return an Edit, either a caret move or a replacement, which takes effect
 * when it is passed to apply; only the clipboard is written at once. The locked state and the
 * length limit bind the edits made for keys, not setText, replace or replacement.
 */
#include "platform/ui/EditField.h"

#include <cmath>

#include "platform/vb/Encoding.h"
#include "platform/win/Clipboard.h"

namespace ui {

namespace {

// The edit control's word break: words are separated by white space.
bool isDelimiter(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n';
}

// Ctrl+C, Ctrl+V and Ctrl+X arrive as these characters.
constexpr int kCopyChar = 3;
constexpr int kPasteChar = 22;
constexpr int kCutChar = 24;

}  // namespace

// ---- text and selection ---------------------------------------------------------------

std::string EditField::selectedText() const {
    return vb::fromU32(std::u32string_view(m_chars).substr(static_cast<std::size_t>(selStart()),
                                                           static_cast<std::size_t>(selLength())));
}

// m_text is made from m_chars rather than copied from v, so the two hold the same text. The old
// selection is dropped, as its positions mean nothing in the new text.
void EditField::setText(const std::string& v) {
    m_chars = vb::toU32(v);
    m_text = vb::fromU32(m_chars);
    m_anchor = m_caret = 0;
}

// The anchor is the fixed end of the selection and the caret the moving one, so the anchor may lie
// after the caret. Both are kept within 0 .. length(), which the unchecked indexing elsewhere
// relies on.
void EditField::select(long anchor, long caret) {
    m_anchor = std::clamp(anchor, 0L, length());
    m_caret = std::clamp(caret, 0L, length());
}

void EditField::replace(long start, long length, std::u32string_view s) {
    start = std::clamp(start, 0L, this->length());
    // Needs the start already clamped: in a text of 5, start 3 and length 10 become 3 and 2.
    length = std::clamp(length, 0L, this->length() - start);
    m_chars.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), s);
    m_text = vb::fromU32(m_chars);
    m_anchor = m_caret = start + static_cast<long>(s.size());
}

void EditField::replaceSelection(const std::string& s) {
    replace(selStart(), selLength(), vb::toU32(s));
}

// The counterpart of replaceSelection that changes nothing yet: the caller gets the edit and
// passes it to apply.
EditField::Edit EditField::replacement(const std::string& s) const {
    return replacing(selStart(), selLength(), vb::toU32(s));
}

// ---- lines --------------------------------------------------------------------------------

long EditField::lineBreakAt(long pos) const {
    if (pos < 0 || pos >= length()) return 0;
    char32_t c = m_chars[static_cast<std::size_t>(pos)];
    if (c == U'\r') return pos + 1 < length() && m_chars[static_cast<std::size_t>(pos + 1)] == U'\n' ? 2 : 1;
    return c == U'\n' ? 1 : 0;
}

// Gives the line's start, its end before the break, and the start of the next line. In "ab\r\ncd"
// position 3 gives 0, 2, 4 and position 4 gives 4, 6, 6. End and next are equal only on the last
// line, which lineMove uses to tell that nothing follows.
EditField::Line EditField::lineAt(long pos) const {
    long start = 0;
    for (long i = 0; i < length();) {
        long br = lineBreakAt(i);
        if (br == 0) {
            ++i;
            continue;
        }
        // A position on the line break belongs to the line it ends.
        if (pos < i + br) return {start, i, i + br};
        i += br;
        start = i;
    }
    return {start, length(), length()};
}

std::pair<long, long> EditField::lineColumn(long pos) const {
    pos = std::clamp(pos, 0L, length());
    long line = 0, start = 0;
    for (long i = 0; i < pos;) {
        long br = lineBreakAt(i);
        if (br == 0) {
            ++i;
            continue;
        }
        if (i + br > pos) break;  // between "\r" and "\n": still on the line
        i += br;
        start = i;
        ++line;
    }
    return {line, pos - start};
}

win::POINT EditField::caretPoint(const StdFont& font) const {
    // Character cells of the font: a fixed-pitch face is wider.
    double em = font.Size * 96.0 / 72.0;
    auto name = vb::toLowerText(font.Name);
    bool fixed = name.find("courier") != std::string::npos || name.find("console") != std::string::npos ||
                 name.find("fixedsys") != std::string::npos || name.find("consolas") != std::string::npos;
    // An estimate from the font size alone, not measured glyphs: 12 points make an em of 16
    // pixels, so a cell is 8 wide (10 for a fixed-pitch face) and 19 high. At least 1, so that a
    // tiny font still moves the caret.
    int w = std::max(1, static_cast<int>(std::lround(em * (fixed ? 0.6 : 0.5))));
    int h = std::max(1, static_cast<int>(std::lround(em * 1.2)));
    auto [line, column] = lineColumn(m_caret);
    return {static_cast<int32_t>(1 + column * w), static_cast<int32_t>(1 + line * h)};
}

// ---- caret moves -------------------------------------------------------------------------

long EditField::before(long pos, bool multiLine) const {
    if (pos <= 0) return 0;
    if (multiLine && pos >= 2 && m_chars[static_cast<std::size_t>(pos - 1)] == U'\n' &&
        m_chars[static_cast<std::size_t>(pos - 2)] == U'\r')
        return pos - 2;
    return pos - 1;
}

long EditField::after(long pos, bool multiLine) const {
    if (pos >= length()) return length();
    if (multiLine && lineBreakAt(pos) == 2) return pos + 2;
    return pos + 1;
}

// Skips the white space before pos, then the word before that: in "one two" 7 goes to 4, and 4 to
// 0.
long EditField::wordBefore(long pos, bool multiLine) const {
    long lineStart = 0;
    if (multiLine) {
        Line line = lineAt(pos);
        // At a line's start the caret goes to the end of the line above.
        if (pos == line.start) return before(pos, true);
        lineStart = line.start;
    }
    auto delimiterAt = [&](long i) { return isDelimiter(m_chars[static_cast<std::size_t>(i)]); };
    while (pos > lineStart && delimiterAt(pos - 1)) --pos;
    while (pos > lineStart && !delimiterAt(pos - 1)) --pos;
    return pos;
}

// Skips the rest of the word, then the white space after it, so the caret lands on the next word's
// start: in "one two" 0 goes to 4.
long EditField::wordAfter(long pos, bool multiLine) const {
    long lineEnd = length();
    if (multiLine) {
        Line line = lineAt(pos);
        // At a line's end the caret goes to the start of the line below.
        if (pos == line.end) return line.next;
        lineEnd = line.end;
    }
    auto delimiterAt = [&](long i) { return isDelimiter(m_chars[static_cast<std::size_t>(i)]); };
    while (pos < lineEnd && !delimiterAt(pos)) ++pos;
    while (pos < lineEnd && delimiterAt(pos)) ++pos;
    return pos;
}

// Moves one line up or down by the sign of lines. The column is taken from pos each time and cut
// to the target line's length, so passing through a short line loses it: from column 4 onto "x"
// gives column 1, and the next move starts from there.
long EditField::lineMove(long pos, int lines) const {
    Line line = lineAt(pos);
    long column = pos - line.start;
    Line target = line;
    if (lines < 0 && line.start > 0)
        target = lineAt(before(line.start, true));
    else if (lines > 0 && line.next > line.end)
        target = lineAt(line.next);
    else
        return pos;  // the first or last line: the caret stays
    return target.start + std::min(column, target.end - target.start);
}

EditField::Edit EditField::moveTo(long caret, bool extend) const {
    Edit e;
    e.caret = caret;
    e.anchor = extend ? m_anchor : caret;
    return e;
}

// ---- changing the text ----------------------------------------------------------------------

EditField::Edit EditField::replacing(long start, long length, std::u32string text) const {
    Edit e;
    e.replaces = true;
    e.start = start;
    e.length = length;
    e.text = std::move(text);
    return e;
}

// An empty range gives no edit, which is how Backspace at the start and Delete at the end of the
// text do nothing.
std::optional<EditField::Edit> EditField::deleteRange(long start, long end, const Rules& rules) const {
    if (rules.locked || end <= start) return std::nullopt;
    return replacing(start, end - start, {});
}

std::optional<EditField::Edit> EditField::insert(std::u32string s, bool cutToFit, const Rules& rules) const {
    if (rules.locked) return std::nullopt;
    if (rules.maxLength > 0) {
        // The selected characters make room, as they are replaced: with a limit of 10, 8
        // characters and 3 of them selected, 5 fit. Room is negative when code has set a text
        // longer than the limit.
        long room = rules.maxLength - (length() - selLength());
        if (static_cast<long>(s.size()) > room) {
            // Typing past the limit is refused; a paste keeps what fits.
            if (!cutToFit || room <= 0) return std::nullopt;
            s.resize(static_cast<std::size_t>(room));
        }
    }
    return replacing(selStart(), selLength(), std::move(s));
}

void EditField::copy(const Rules& rules) const {
    auto& clipboard = win::clipboard();
    if (rules.password || selLength() == 0 || clipboard.heldByOtherProgram()) return;
    win::setClipboardText(selectedText());
}

std::optional<EditField::Edit> EditField::paste(const Rules& rules) const {
    if (win::clipboard().heldByOtherProgram()) return std::nullopt;
    std::u32string s = vb::toU32(win::clipboardText());
    if (!rules.multiLine) {
        // A single-line field takes the first line only.
        auto br = s.find_first_of(U"\r\n");
        if (br != std::u32string::npos) s.resize(br);
    }
    if (s.empty()) return std::nullopt;
    return insert(std::move(s), true, rules);
}

// ---- the user's keys -------------------------------------------------------------------------

std::optional<EditField::Edit> EditField::keyDown(int keyCode, int shiftMask, const Rules& rules) const {
    const bool shift = shiftMask & vbShiftMask, ctrl = shiftMask & vbCtrlMask;
    if (shiftMask & vbAltMask) return std::nullopt;
    const bool multi = rules.multiLine;
    const bool selected = m_anchor != m_caret;
    const long selEnd = selStart() + selLength();
    switch (keyCode) {
        case vbKeyUp:
        case vbKeyDown:
            if (multi) {
                if (ctrl) return std::nullopt;
                return moveTo(lineMove(m_caret, keyCode == vbKeyUp ? -1 : 1), shift);
            }
            // A single-line field moves as with Left and Right.
            keyCode = keyCode == vbKeyUp ? vbKeyLeft : vbKeyRight;
            // Checked after the key is remapped, or Ctrl+Up would fall through and move by a word.
            if (ctrl) return std::nullopt;
            [[fallthrough]];
        case vbKeyLeft:
        case vbKeyRight: {
            bool left = keyCode == vbKeyLeft;
            if (ctrl) return moveTo(left ? wordBefore(m_caret, multi) : wordAfter(m_caret, multi), shift);
            // A selection collapses to the side the arrow points to.
            if (selected && !shift) return moveTo(left ? selStart() : selEnd, false);
            return moveTo(left ? before(m_caret, multi) : after(m_caret, multi), shift);
        }
        case vbKeyHome:
            return moveTo(ctrl || !multi ? 0 : lineAt(m_caret).start, shift);
        case vbKeyEnd:
            return moveTo(ctrl || !multi ? length() : lineAt(m_caret).end, shift);
        case vbKeyDelete:
            if (shift && ctrl) return std::nullopt;
            if (selected) {
                if (shift) {
                    // Cut: a field that copies nothing deletes nothing either.
                    if (rules.locked || rules.password) return std::nullopt;
                    copy(rules);
                }
                return deleteRange(selStart(), selEnd, rules);
            }
            // Without a selection Shift+Delete acts as Backspace.
            if (shift) return deleteRange(before(m_caret, multi), m_caret, rules);
            // Deletes up to the line break but not the break itself, so at a line's end nothing
            // happens.
            if (ctrl) return deleteRange(m_caret, multi ? lineAt(m_caret).end : length(), rules);
            return deleteRange(m_caret, after(m_caret, multi), rules);
        case vbKeyInsert:
            // Ctrl+Insert copies and Shift+Insert pastes; with both held neither happens.
            if (ctrl && !shift) copy(rules);
            if (shift && !ctrl) return paste(rules);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<EditField::Edit> EditField::keyPress(int keyAscii, const Rules& rules) const {
    const bool selected = m_anchor != m_caret;
    switch (keyAscii) {
        case kCopyChar:
            copy(rules);
            return std::nullopt;
        case kCutChar:
            // Tested before copy, so that a cut refused by a locked field leaves the clipboard as
            // it was.
            if (rules.locked || rules.password || !selected) return std::nullopt;
            copy(rules);
            return deleteRange(selStart(), selStart() + selLength(), rules);
        case kPasteChar:
            return paste(rules);
        case vbKeyBack:
            if (selected) return deleteRange(selStart(), selStart() + selLength(), rules);
            return deleteRange(before(m_caret, rules.multiLine), m_caret, rules);
        case vbKeyReturn:
            if (!rules.multiLine) return std::nullopt;
            // The break counts as two characters against the limit; with room for one only, Enter
            // is refused whole.
            return insert(U"\r\n", false, rules);
        case vbKeyTab:
            if (!rules.typesTab) return std::nullopt;
            return insert(U"\t", false, rules);
        default:
            break;
    }
    // The remaining control characters insert nothing.
    if (keyAscii < 32 || keyAscii == 127) return std::nullopt;
    // KeyAscii is a Windows-1252 code; past 255 it is the character itself.
    char32_t c = keyAscii < 256 ? vb::codePointFromCp1252(static_cast<unsigned char>(keyAscii))
                                : static_cast<char32_t>(keyAscii);
    return insert(std::u32string(1, c), false, rules);
}

// Returns whether the text changed, so a caret move gives false, and so does typing "a" over a
// selected "a", though the caret still moves behind it. The comparison has to come before replace
// overwrites the old text.
bool EditField::apply(const Edit& e) {
    if (!e.replaces) {
        select(e.anchor, e.caret);
        return false;
    }
    bool same = std::u32string_view(m_chars).substr(static_cast<std::size_t>(std::clamp(e.start, 0L, length())),
                                                    static_cast<std::size_t>(std::max(e.length, 0L))) == e.text;
    replace(e.start, e.length, e.text);
    return !same;
}

}  // namespace ui
