#include "platform/ui/Controls.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/ui/Form.h"
#include "platform/ui/UiState.h"
#include "platform/vb/Encoding.h"

namespace ui {

namespace {

const char* kBadValue = "Invalid property value";
const char* kBadArgument = "Invalid procedure call or argument";
const char* kBadArrayIndex = "Invalid property array index";

// Extra list and combo messages the controls answer besides the ones the
// window manager names.
constexpr win::UINT CB_ADDSTRING = 0x0143;
constexpr win::UINT CB_DELETESTRING = 0x0144;
constexpr win::UINT CB_GETCOUNT = 0x0146;
constexpr win::UINT CB_RESETCONTENT = 0x014B;
constexpr win::UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr win::UINT LB_ADDSTRING = 0x0180;
constexpr win::UINT LB_DELETESTRING = 0x0182;
constexpr win::UINT LB_RESETCONTENT = 0x0184;
constexpr win::UINT LB_SETSEL = 0x0185;
constexpr win::UINT LB_SETCURSEL = 0x0186;
constexpr win::UINT LB_GETSEL = 0x0187;
constexpr win::UINT LB_GETTOPINDEX = 0x018E;
constexpr win::UINT LB_GETSELCOUNT = 0x0190;

std::string textOf(win::LPARAM lParam) {
    const char* s = reinterpret_cast<const char*>(lParam);
    return s ? std::string(s) : std::string();
}

int intOf(win::WPARAM wParam) {
    return static_cast<int>(static_cast<win::LPARAM>(wParam));
}

win::LRESULT copyOut(const std::string& text, win::LPARAM lParam) {
    if (char* out = reinterpret_cast<char*>(lParam)) std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<win::LRESULT>(text.size());
}

// The text a typed character adds: KeyAscii is a Windows-1252 code.
std::string charText(int keyAscii) {
    if (keyAscii < 0) return {};
    if (keyAscii < 256) return vb::fromCp1252(std::string(1, static_cast<char>(keyAscii)));
    return vb::utf8Encode(static_cast<char32_t>(keyAscii));
}

}  // namespace

// ---- detail -----------------------------------------------------------------------

namespace detail {

ListEntries::Entry& ListEntries::at(int index) {
    if (index < 0 || index >= count()) throw vb::Error(381, kBadArrayIndex);
    return slotAt(index).entry;
}

ListEntries::Slot& ListEntries::slotAt(int index) {
    const auto run = static_cast<std::size_t>(std::upper_bound(m_ends.begin(), m_ends.end(), index) - m_ends.begin());
    const int start = run == 0 ? 0 : m_ends[run - 1];
    return m_runs[run][static_cast<std::size_t>(index - start)];
}

bool ListEntries::keyLess(const Slot& a, const Slot& b) {
    const bool aMark = !a.entry.text.empty() && a.entry.text.front() == '<';
    const bool bMark = !b.entry.text.empty() && b.entry.text.front() == '<';
    if (aMark != bMark) return aMark;
    return a.lower < b.lower;
}

void ListEntries::endsFrom(std::size_t run) {
    m_ends.resize(m_runs.size());
    int end = run == 0 ? 0 : m_ends[run - 1];
    for (std::size_t r = run; r < m_runs.size(); ++r) m_ends[r] = end += static_cast<int>(m_runs[r].size());
}

bool ListEntries::inOrderAround(int index) const {
    auto& self = const_cast<ListEntries&>(*this);
    const Slot& here = self.slotAt(index);
    if (index > 0 && keyLess(here, self.slotAt(index - 1))) return false;
    return index + 1 >= m_count || !keyLess(self.slotAt(index + 1), here);
}

void ListEntries::place(int index, Slot slot) {
    const bool atEnd = index == m_count;
    std::string lower = slot.lower;
    if (m_runs.empty()) {
        m_runs.emplace_back();
        m_runs.back().reserve(kRunLength);
    }
    // The run it goes into: the one it ends, at the end of the list.
    auto run = static_cast<std::size_t>(std::upper_bound(m_ends.begin(), m_ends.end(), index) - m_ends.begin());
    if (run == m_runs.size()) --run;
    const int start = run == 0 ? 0 : m_ends[run - 1];
    auto& entries = m_runs[run];
    entries.insert(entries.begin() + (index - start), std::move(slot));
    if (entries.size() >= 2 * kRunLength) {
        std::vector<Slot> second(std::make_move_iterator(entries.begin() + kRunLength),
                                 std::make_move_iterator(entries.end()));
        entries.erase(entries.begin() + kRunLength, entries.end());
        m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(run) + 1, std::move(second));
    }
    ++m_count;
    endsFrom(run);
    if (m_inOrder) m_inOrder = inOrderAround(index);
    if (!m_firstKnown) return;
    if (atEnd)
        m_first.emplace(std::move(lower), index);
    else
        m_firstKnown = false;
}

int ListEntries::insert(const std::string& text, int index) {
    Slot slot{Entry{text, 0, false}, vb::toLowerText(text)};
    int pos = count();
    if (index >= 0) {
        pos = std::min(index, count());
    } else if (sorted) {
        // The first entry whose key is past the new one's.
        if (m_inOrder) {
            int lo = 0, hi = count();
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (keyLess(slot, slotAt(mid)))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            pos = lo;
        } else {
            pos = 0;
            while (pos < count() && !keyLess(slot, slotAt(pos))) ++pos;
        }
    }
    place(pos, std::move(slot));
    return pos;
}

void ListEntries::erase(int index) {
    auto run = static_cast<std::size_t>(std::upper_bound(m_ends.begin(), m_ends.end(), index) - m_ends.begin());
    const int start = run == 0 ? 0 : m_ends[run - 1];
    auto& entries = m_runs[run];
    entries.erase(entries.begin() + (index - start));
    if (entries.empty()) m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(run));
    --m_count;
    endsFrom(run);
    // Taking an entry out keeps the others in their order.
    m_firstKnown = false;
    m_first.clear();
}

void ListEntries::clear() {
    m_runs.clear();
    m_ends.clear();
    m_count = 0;
    m_inOrder = true;
    m_first.clear();
    m_firstKnown = true;
}

void ListEntries::setText(int index, const std::string& text) {
    Slot& slot = slotAt(index);
    slot.entry.text = text;
    slot.lower = vb::toLowerText(text);
    if (m_inOrder) m_inOrder = inOrderAround(index);
    m_firstKnown = false;
    m_first.clear();
}

void ListEntries::sortByText() {
    std::vector<Slot> all;
    all.reserve(static_cast<std::size_t>(m_count));
    for (auto& run : m_runs)
        for (auto& slot : run) all.push_back(std::move(slot));
    std::stable_sort(all.begin(), all.end(), [](const Slot& a, const Slot& b) { return a.lower < b.lower; });
    clear();
    for (auto& slot : all) place(m_count, std::move(slot));
}

int ListEntries::find(const std::string& text, int start, bool exact) const {
    int n = count();
    if (n == 0) return -1;
    if (start < -1 || start >= n) start = -1;
    auto needle = vb::toLowerText(text);
    auto& self = const_cast<ListEntries&>(*this);
    if (exact && start == -1) {
        // The first entry of that text: entries of one text stand together
        // in the sorted order, the first where bisection ends.
        if (m_inOrder) {
            const Slot key{Entry{text, 0, false}, needle};
            int lo = 0, hi = n;
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (keyLess(self.slotAt(mid), key))
                    lo = mid + 1;
                else
                    hi = mid;
            }
            return lo < n && self.slotAt(lo).lower == needle ? lo : -1;
        }
        if (!m_firstKnown) {
            m_first.clear();
            int i = 0;
            for (const auto& run : m_runs)
                for (const auto& slot : run) m_first.emplace(slot.lower, i++);
            m_firstKnown = true;
        }
        const auto it = m_first.find(needle);
        return it == m_first.end() ? -1 : it->second;
    }
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const auto& hay = self.slotAt(i).lower;
        if (exact ? hay == needle : hay.compare(0, needle.size(), needle) == 0) return i;
    }
    return -1;
}

}  // namespace detail

// ---- TextBox ----------------------------------------------------------------------

TextBox::TextBox() = default;

void TextBox::resetState() {
    Control::resetState();
    m_common.backColor = vbWindowBackground;
    m_common.foreColor = vbWindowText;
    m_common.height = 285;
    m_edit = {};
    m_multiLine = m_locked = false;
    m_hideSelection = true;
    m_maxLength = 0;
    m_passwordChar.clear();
    m_alignment = vbLeftJustify;
}

const std::string& TextBox::Text() const {
    touch();
    return m_edit.text();
}
void TextBox::Text(const std::string& v) {
    touch();
    setTextRaw(v, true);
}

void TextBox::setTextRaw(const std::string& v, bool fireChange) {
    if (v == m_edit.text()) return;
    m_edit.setText(v);
    syncWindowText();
    updateCaret();
    if (fireChange) fire(Change);
}

long TextBox::SelStart() const {
    touch();
    return m_edit.selStart();
}
void TextBox::SelStart(long v) {
    touch();
    if (v < 0) throw vb::Error(380, kBadValue);
    m_edit.setSelStart(v);
    updateCaret();
}
long TextBox::SelLength() const {
    touch();
    return m_edit.selLength();
}
void TextBox::SelLength(long v) {
    touch();
    if (v < 0) throw vb::Error(380, kBadValue);
    m_edit.setSelLength(v);
    updateCaret();
}
std::string TextBox::SelText() const {
    touch();
    return m_edit.selectedText();
}
void TextBox::SelText(const std::string& v) {
    touch();
    userEdit(m_edit.replacement(v));
}
bool TextBox::MultiLine() const {
    touch();
    return m_multiLine;
}
void TextBox::MultiLine(bool v) {
    touch();
    m_multiLine = v;
}
bool TextBox::Locked() const {
    touch();
    return m_locked;
}
void TextBox::Locked(bool v) {
    touch();
    m_locked = v;
}
long TextBox::MaxLength() const {
    touch();
    return m_maxLength;
}
void TextBox::MaxLength(long v) {
    touch();
    if (v < 0) throw vb::Error(380, kBadValue);
    m_maxLength = v;
}
const std::string& TextBox::PasswordChar() const {
    touch();
    return m_passwordChar;
}
void TextBox::PasswordChar(const std::string& v) {
    touch();
    if (vb::charCount(v) > 1) throw vb::Error(380, kBadValue);
    m_passwordChar = v;
}
int TextBox::Alignment() const {
    touch();
    return m_alignment;
}
void TextBox::Alignment(int v) {
    touch();
    if (v < 0 || v > 2) throw vb::Error(380, kBadValue);
    m_alignment = v;
}
bool TextBox::HideSelection() const {
    touch();
    return m_hideSelection;
}
void TextBox::HideSelection(bool v) {
    touch();
    m_hideSelection = v;
}

EditField::Rules TextBox::rules() const {
    EditField::Rules r;
    r.multiLine = m_multiLine;
    r.locked = m_locked;
    r.maxLength = m_maxLength;
    r.password = !m_passwordChar.empty();
    r.typesTab = m_multiLine;
    return r;
}

void TextBox::userEdit(const std::optional<EditField::Edit>& edit) {
    if (!edit) return;
    bool changed = m_edit.apply(*edit);
    updateCaret();
    if (!changed) return;
    syncWindowText();
    fire(Change);
}

win::LRESULT TextBox::windowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    if (msg == win::WM_SETTEXT) {
        setTextRaw(textOf(lParam), true);
        return 1;
    }
    return Control::windowProc(msg, wParam, lParam);
}

void TextBox::defaultKeyDown(int keyCode, int shift) {
    userEdit(m_edit.keyDown(keyCode, shift, rules()));
}

void TextBox::defaultKeyPress(int keyAscii) {
    userEdit(m_edit.keyPress(keyAscii, rules()));
}

win::POINT TextBox::caretPoint() const {
    return m_edit.caretPoint(m_common.font);
}

// ---- ComboBox -----------------------------------------------------------------------

// ---- ListControl ---------------------------------------------------------------

void ListControl::resetList() {
    m_list = {};
    m_listIndex = m_newIndex = -1;
    m_topIndex = 0;
}

void ListControl::AddItem(const std::string& item, std::optional<int> index) {
    touch();
    if (index && (*index < 0 || *index > m_list.count())) throw vb::Error(5, kBadArgument);
    int at = m_list.insert(item, index ? *index : -1);
    m_newIndex = at;
    if (m_listIndex >= at) ++m_listIndex;
}

bool ListControl::removeEntry(int index) {
    if (index < 0 || index >= m_list.count()) throw vb::Error(5, kBadArgument);
    m_list.erase(index);
    if (index == m_listIndex) {
        m_listIndex = -1;
        return true;
    }
    if (index < m_listIndex) --m_listIndex;
    return false;
}

int ListControl::ListCount() const {
    touch();
    return m_list.count();
}
int ListControl::ListIndex() const {
    touch();
    return m_listIndex;
}
void ListControl::ListIndex(int v) {
    touch();
    if (v < -1 || v >= m_list.count()) throw vb::Error(380, kBadValue);
    select(v, true);
}
long ListControl::ItemData(int index) const {
    touch();
    return m_list.at(index).itemData;
}
void ListControl::ItemData(int index, long v) {
    touch();
    m_list.at(index).itemData = v;
}
int ListControl::NewIndex() const {
    touch();
    return m_newIndex;
}
bool ListControl::Sorted() const {
    touch();
    return m_list.sorted;
}
void ListControl::Sorted(bool v) {
    touch();
    m_list.sorted = v;
    if (!v || m_list.empty()) return;
    std::string selected = m_listIndex >= 0 ? m_list[m_listIndex].text : "";
    m_list.sortByText();
    if (m_listIndex >= 0) m_listIndex = m_list.find(selected, -1, true);
}
int ListControl::TopIndex() const {
    touch();
    return m_topIndex;
}
void ListControl::TopIndex(int v) {
    touch();
    if (v < 0 || v >= std::max(1, m_list.count())) throw vb::Error(380, kBadValue);
    m_topIndex = v;
}

std::optional<win::LRESULT> ListControl::listMessage(const ListMessages& numbers, win::UINT msg, win::WPARAM wParam,
                                                     win::LPARAM lParam) {
    static_assert(win::CB_ERR == win::LB_ERR);
    constexpr win::LRESULT kError = win::LB_ERR;
    const int n = m_list.count();
    const int i = intOf(wParam);
    const bool inList = i >= 0 && i < n;
    if (msg == numbers.findString || msg == numbers.findStringExact)
        return m_list.find(textOf(lParam), i, msg == numbers.findStringExact);
    if (msg == numbers.insertString) {
        // Inserts where asked (-1: the end), never sorting.
        if (i > n || i < -1) return kError;
        bool wasSorted = m_list.sorted;
        m_list.sorted = false;
        int at = m_list.insert(textOf(lParam), i < 0 ? n : i);
        m_list.sorted = wasSorted;
        if (m_listIndex >= at) ++m_listIndex;
        return at;
    }
    if (msg == numbers.addString) {
        int at = m_list.insert(textOf(lParam), -1);
        if (m_listIndex >= at) ++m_listIndex;
        return at;
    }
    if (msg == numbers.deleteString) {
        if (!inList) return kError;
        removeEntry(i);
        return n - 1;
    }
    if (msg == numbers.getCount) return n;
    if (msg == numbers.getCurSel) return m_listIndex;
    if (msg == numbers.getItemData) return inList ? m_list[i].itemData : kError;
    if (msg == numbers.getText) return inList ? copyOut(m_list[i].text, lParam) : kError;
    if (msg == numbers.getTextLength) return inList ? static_cast<win::LRESULT>(m_list[i].text.size()) : kError;
    return std::nullopt;
}

ComboBox::ComboBox() = default;

void ComboBox::resetState() {
    Control::resetState();
    m_common.backColor = vbWindowBackground;
    m_common.foreColor = vbWindowText;
    m_common.height = 315;
    resetList();
    m_edit = {};
    m_style = vbComboDropdown;
    m_droppedWidth = 0;
    m_locked = m_dropped = false;
}

int ComboBox::Style() const {
    touch();
    return m_style;
}
void ComboBox::Style(int v) {
    touch();
    if (v < vbComboDropdown || v > vbComboDropdownList) throw vb::Error(380, kBadValue);
    m_style = v;
}

void ComboBox::RemoveItem(int index) {
    touch();
    if (removeEntry(index) && m_style == vbComboDropdownList) setTextRaw({}, false);
}

void ComboBox::Clear() {
    touch();
    m_list.clear();
    m_listIndex = m_newIndex = -1;
    setTextRaw({}, false);
}

std::string ComboBox::List(int index) const {
    touch();
    if (index < -1) throw vb::Error(381, kBadArrayIndex);
    if (index == -1) return index == m_listIndex ? std::string() : m_edit.text();
    if (index >= m_list.count()) return {};
    return m_list[index].text;
}
void ComboBox::List(int index, const std::string& v) {
    touch();
    m_list.setText(index, v);
    if (index == m_listIndex && m_style == vbComboDropdownList) setTextRaw(v, false);
}

void ComboBox::select(int index, bool fireClick) {
    std::string text = index >= 0 ? m_list[index].text : std::string();
    if (index == m_listIndex && text == m_edit.text()) return;
    bool changed = index != m_listIndex;
    m_listIndex = index;
    setTextRaw(text, false);
    m_edit.selectAll();
    updateCaret();
    if (changed && fireClick) fire(Click);
}

void ComboBox::setTextRaw(const std::string& v, bool fireChange) {
    if (v == m_edit.text()) return;
    m_edit.setText(v);
    syncWindowText();
    updateCaret();
    if (fireChange) fire(Change);
}

std::string ComboBox::Text() const {
    touch();
    return m_edit.text();
}
void ComboBox::Text(const std::string& v) {
    touch();
    int match = m_list.find(v, -1, true);
    if (m_style == vbComboDropdownList) {
        // A drop-down list has no edit field: only an entry's text will do.
        if (match < 0) throw vb::Error(383, "'Text' property is read-only");
        select(match, true);
        return;
    }
    setTextRaw(v, true);
    m_listIndex = match;
}

bool ComboBox::Locked() const {
    touch();
    return m_locked;
}
void ComboBox::Locked(bool v) {
    touch();
    m_locked = v;
}
long ComboBox::SelStart() const {
    touch();
    return m_edit.selStart();
}
void ComboBox::SelStart(long v) {
    touch();
    if (v < 0) throw vb::Error(380, kBadValue);
    m_edit.setSelStart(v);
    updateCaret();
}
long ComboBox::SelLength() const {
    touch();
    return m_edit.selLength();
}
void ComboBox::SelLength(long v) {
    touch();
    if (v < 0) throw vb::Error(380, kBadValue);
    m_edit.setSelLength(v);
    updateCaret();
}
std::string ComboBox::SelText() const {
    touch();
    return m_edit.selectedText();
}
void ComboBox::SelText(const std::string& v) {
    touch();
    if (m_style == vbComboDropdownList) return;
    userEdit(m_edit.replacement(v));
}

void ComboBox::userEdit(const std::optional<EditField::Edit>& edit) {
    if (!edit) return;
    bool changed = m_edit.apply(*edit);
    updateCaret();
    if (!changed) return;
    // Windows' combo box follows its edit portion: with the list closed no
    // entry stays selected; with it dropped down the first entry that begins
    // with the text is selected (none for an empty text).
    m_listIndex = m_dropped && !m_edit.text().empty() ? m_list.find(m_edit.text(), -1, false) : -1;
    syncWindowText();
    fire(Change);
}
void ComboBox::dropDown(bool show) {
    if (show && !m_dropped) {
        m_dropped = true;
        fire(DropDown);
    } else if (!show) {
        m_dropped = false;
    }
}

win::LRESULT ComboBox::windowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    static constexpr ListMessages kMessages = {
        win::CB_FINDSTRING, win::CB_FINDSTRINGEXACT, win::CB_INSERTSTRING, CB_ADDSTRING,         CB_DELETESTRING,
        CB_GETCOUNT,        win::CB_GETITEMDATA,     win::CB_GETLBTEXT,    win::CB_GETLBTEXTLEN, win::CB_GETCURSEL};
    if (auto answer = listMessage(kMessages, msg, wParam, lParam)) return *answer;
    int n = m_list.count();
    int i = intOf(wParam);
    switch (msg) {
        case win::CB_SETCURSEL:
            // Selects without telling VB: no Click, as on Windows. -1 (or a bad
            // index) clears the selection and the text and answers CB_ERR.
            if (i < 0 || i >= n) {
                m_listIndex = -1;
                setTextRaw({}, false);
                return win::CB_ERR;
            }
            m_listIndex = i;
            setTextRaw(m_list[i].text, false);
            m_edit.selectAll();
            return i;
        case win::CB_SHOWDROPDOWN:
            dropDown(wParam != 0);
            return 1;
        case CB_GETDROPPEDSTATE:
            return m_dropped ? 1 : 0;
        case win::CB_SETITEMDATA:
            if (i < 0 || i >= n) return win::CB_ERR;
            m_list[i].itemData = static_cast<long>(lParam);
            return 1;
        case CB_RESETCONTENT:
            m_list.clear();
            m_listIndex = -1;
            setTextRaw({}, false);
            return 0;
        case win::CB_SETDROPPEDWIDTH:
            m_droppedWidth = i;
            return i;
        case win::WM_SETTEXT: {
            auto text = textOf(lParam);
            if (m_style == vbComboDropdownList) {
                int match = m_list.find(text, -1, true);
                if (match < 0) return win::CB_ERR;
                m_listIndex = match;
                setTextRaw(m_list[match].text, false);
                return 1;
            }
            setTextRaw(text, false);
            return 1;
        }
        default:
            return Control::windowProc(msg, wParam, lParam);
    }
}

void ComboBox::defaultKeyDown(int keyCode, int shift) {
    int n = m_list.count();
    if ((keyCode == vbKeyF4 && shift == 0) || ((keyCode == vbKeyDown || keyCode == vbKeyUp) && shift == vbAltMask)) {
        dropDown(!m_dropped);
        return;
    }
    // Up and Down choose entries; a drop-down list (no edit portion) also
    // takes Home and End to its first and last entry.
    switch (keyCode) {
        case vbKeyDown:
            if (n) select(std::min(m_listIndex + 1, n - 1), true);
            return;
        case vbKeyUp:
            if (n) select(std::max(m_listIndex - 1, 0), true);
            return;
        case vbKeyHome:
        case vbKeyEnd:
            if (m_style == vbComboDropdownList) {
                if (n) select(keyCode == vbKeyHome ? 0 : n - 1, true);
                return;
            }
            break;
        default:
            break;
    }
    if (m_style == vbComboDropdownList) return;
    userEdit(m_edit.keyDown(keyCode, shift, rules()));
}

EditField::Rules ComboBox::rules() const {
    EditField::Rules r;
    r.locked = m_locked;
    return r;
}

void ComboBox::defaultKeyPress(int keyAscii) {
    if (keyAscii == vbKeyReturn || keyAscii == vbKeyEscape || keyAscii == vbKeyTab) {
        if (m_dropped && keyAscii != vbKeyTab) m_dropped = false;
        return;
    }
    if (m_style == vbComboDropdownList) {
        // A drop-down list selects the next entry that begins with the letter.
        if (keyAscii < 32) return;
        int found = m_list.find(charText(keyAscii), m_listIndex, false);
        if (found >= 0) select(found, true);
        return;
    }
    userEdit(m_edit.keyPress(keyAscii, rules()));
}

win::POINT ComboBox::caretPoint() const {
    return m_edit.caretPoint(m_common.font);
}

// ---- ListBox ------------------------------------------------------------------------

ListBox::ListBox() = default;

void ListBox::resetState() {
    Control::resetState();
    m_common.backColor = vbWindowBackground;
    m_common.foreColor = vbWindowText;
    m_common.height = 1425;
    resetList();
    m_horizontalExtent = 0;
    m_style = vbListBoxStandard;
    m_multiSelect = vbMultiSelectNone;
}

void ListBox::RemoveItem(int index) {
    touch();
    removeEntry(index);
}
void ListBox::Clear() {
    touch();
    m_list.clear();
    m_listIndex = m_newIndex = -1;
    m_topIndex = 0;
}
std::string ListBox::List(int index) const {
    touch();
    if (index < -1) throw vb::Error(381, kBadArrayIndex);
    if (index < 0 || index >= m_list.count()) return {};
    return m_list[index].text;
}
void ListBox::List(int index, const std::string& v) {
    touch();
    m_list.setText(index, v);
}

void ListBox::select(int index, bool fireClick) {
    if (index == m_listIndex) return;
    m_listIndex = index;
    if (m_multiSelect == vbMultiSelectNone && m_style == vbListBoxStandard) {
        m_list.forEach([](auto& e) { e.selected = false; });
        if (index >= 0) m_list[index].selected = true;
    }
    if (index >= 0 && index < m_topIndex) m_topIndex = index;
    if (fireClick) fire(Click);
}

std::string ListBox::Text() const {
    touch();
    return m_listIndex >= 0 ? m_list[m_listIndex].text : std::string();
}
void ListBox::Text(const std::string& v) {
    touch();
    select(m_list.find(v, -1, true), true);
}
int ListBox::Style() const {
    touch();
    return m_style;
}
void ListBox::Style(int v) {
    touch();
    if (v != vbListBoxStandard && v != vbListBoxCheckbox) throw vb::Error(380, kBadValue);
    m_style = v;
}
int ListBox::MultiSelect() const {
    touch();
    return m_multiSelect;
}
void ListBox::MultiSelect(int v) {
    touch();
    if (v < vbMultiSelectNone || v > vbMultiSelectExtended) throw vb::Error(380, kBadValue);
    m_multiSelect = v;
}
bool ListBox::Selected(int index) const {
    touch();
    return m_list.at(index).selected;
}
void ListBox::Selected(int index, bool v) {
    touch();
    if (index < 0 || index >= m_list.count()) throw vb::Error(381, kBadArrayIndex);
    if (m_multiSelect == vbMultiSelectNone && m_style == vbListBoxStandard) {
        if (v)
            select(index, true);
        else if (index == m_listIndex)
            select(-1, true);
        return;
    }
    auto& e = m_list[index];
    if (e.selected == v) return;
    e.selected = v;
    m_listIndex = index;
    if (m_style == vbListBoxCheckbox) fire(ItemCheck, index);
    fire(Click);
}
int ListBox::selectedCount() const {
    int selected = 0;
    m_list.forEach([&](const auto& e) { selected += e.selected ? 1 : 0; });
    return selected;
}
int ListBox::SelCount() const {
    touch();
    if (m_multiSelect == vbMultiSelectNone && m_style == vbListBoxStandard) return m_listIndex >= 0 ? 1 : 0;
    return selectedCount();
}

win::LRESULT ListBox::windowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    static constexpr ListMessages kMessages = {
        win::LB_FINDSTRING, win::LB_FINDSTRINGEXACT, win::LB_INSERTSTRING, LB_ADDSTRING,       LB_DELETESTRING,
        win::LB_GETCOUNT,   win::LB_GETITEMDATA,     win::LB_GETTEXT,      win::LB_GETTEXTLEN, win::LB_GETCURSEL};
    if (auto answer = listMessage(kMessages, msg, wParam, lParam)) return *answer;
    int n = m_list.count();
    int i = intOf(wParam);
    switch (msg) {
        case LB_RESETCONTENT:
            m_list.clear();
            m_listIndex = -1;
            m_topIndex = 0;
            return 0;
        case win::LB_SETITEMDATA:
            // -1 sets every entry's data, as Windows does.
            if (i == -1) {
                m_list.forEach([&](auto& e) { e.itemData = static_cast<long>(lParam); });
                return 1;
            }
            if (i < 0 || i >= n) return win::LB_ERR;
            m_list[i].itemData = static_cast<long>(lParam);
            return 1;
        case LB_SETCURSEL:
            if (m_multiSelect != vbMultiSelectNone) return win::LB_ERR;
            if (i < 0 || i >= n) {
                m_listIndex = -1;
                m_list.forEach([](auto& e) { e.selected = false; });
                return i == -1 ? win::LB_ERR : win::LB_ERR;
            }
            select(i, false);
            return i;
        case LB_GETSEL:
            if (i < 0 || i >= n) return win::LB_ERR;
            return m_list[i].selected ? 1 : 0;
        case LB_SETSEL: {
            int index = static_cast<int>(lParam);
            if (index == -1) {
                m_list.forEach([&](auto& e) { e.selected = wParam != 0; });
                return 0;
            }
            if (index < 0 || index >= n) return win::LB_ERR;
            m_list[index].selected = wParam != 0;
            return 0;
        }
        case LB_GETSELCOUNT:
            if (m_multiSelect == vbMultiSelectNone) return win::LB_ERR;
            return selectedCount();
        case win::LB_SETTOPINDEX:
            if (i < 0 || (n > 0 && i >= n) || (n == 0 && i > 0)) return win::LB_ERR;
            m_topIndex = i;
            return 0;
        case LB_GETTOPINDEX:
            return m_topIndex;
        case win::LB_SETHORIZONTALEXTENT:
            m_horizontalExtent = i;
            return 0;
        default:
            return Control::windowProc(msg, wParam, lParam);
    }
}

void ListBox::defaultKeyDown(int keyCode, int) {
    int n = m_list.count();
    if (!n) return;
    int page = 8;
    switch (keyCode) {
        case vbKeyDown:
            select(std::min(m_listIndex + 1, n - 1), true);
            break;
        case vbKeyUp:
            select(std::max(m_listIndex - 1, 0), true);
            break;
        case vbKeyHome:
            select(0, true);
            break;
        case vbKeyEnd:
            select(n - 1, true);
            break;
        case vbKeyPageDown:
            select(std::min(std::max(m_listIndex, 0) + page, n - 1), true);
            break;
        case vbKeyPageUp:
            select(std::max(m_listIndex - page, 0), true);
            break;
        default:
            break;
    }
}

void ListBox::defaultKeyPress(int keyAscii) {
    if (keyAscii == vbKeySpace && (m_style == vbListBoxCheckbox || m_multiSelect != vbMultiSelectNone)) {
        if (m_listIndex >= 0) Selected(m_listIndex, !m_list[m_listIndex].selected);
        return;
    }
    if (keyAscii <= 32) return;
    // Type-ahead of one letter: the next entry that begins with it.
    int found = m_list.find(charText(keyAscii), m_listIndex, false);
    if (found >= 0) select(found, true);
}

// ---- CheckBox ---------------------------------------------------------------------------

CheckBox::CheckBox() = default;

void CheckBox::resetState() {
    Control::resetState();
    m_caption.clear();
    m_value = vbUnchecked;
    m_alignment = vbLeftJustify;
}
const std::string& CheckBox::Caption() const {
    touch();
    return m_caption;
}
void CheckBox::Caption(const std::string& v) {
    touch();
    m_caption = v;
    syncWindowText();
}
int CheckBox::Value() const {
    touch();
    return m_value;
}
void CheckBox::Value(int v) {
    touch();
    if (v < vbUnchecked || v > vbGrayed) throw vb::Error(380, kBadValue);
    if (v == m_value) return;
    m_value = v;
    fire(Click);
}
int CheckBox::Alignment() const {
    touch();
    return m_alignment;
}
void CheckBox::Alignment(int v) {
    touch();
    m_alignment = v;
}
void CheckBox::userToggle() {
    Value(m_value == vbChecked ? vbUnchecked : vbChecked);
}
void CheckBox::defaultKeyPress(int keyAscii) {
    if (keyAscii == vbKeySpace) userToggle();
}

// ---- OptionButton -------------------------------------------------------------------

OptionButton::OptionButton() = default;

void OptionButton::resetState() {
    Control::resetState();
    m_caption.clear();
    m_value = false;
}
const std::string& OptionButton::Caption() const {
    touch();
    return m_caption;
}
void OptionButton::Caption(const std::string& v) {
    touch();
    m_caption = v;
    syncWindowText();
}
bool OptionButton::Value() const {
    touch();
    return m_value;
}
void OptionButton::Value(bool v) {
    touch();
    if (v)
        choose(false);
    else
        m_value = false;
}
void OptionButton::choose(bool alwaysClick) {
    bool was = m_value;
    // The options of one container form a group: choosing one clears the others.
    for (Control* c : Parent().controlList()) {
        auto* o = dynamic_cast<OptionButton*>(c);
        if (o && o != this && o->m_common.container == m_common.container) o->m_value = false;
    }
    m_value = true;
    if (!was || alwaysClick) fire(Click);
}

// ---- CommandButton -------------------------------------------------------------------

CommandButton::CommandButton() = default;

void CommandButton::resetState() {
    Control::resetState();
    m_caption.clear();
    m_default = m_cancel = false;
    m_style = 0;
    m_picture.reset();
}
const std::string& CommandButton::Caption() const {
    touch();
    return m_caption;
}
void CommandButton::Caption(const std::string& v) {
    touch();
    m_caption = v;
    syncWindowText();
}
bool CommandButton::Default() const {
    touch();
    return m_default;
}
void CommandButton::Default(bool v) {
    touch();
    if (v)
        for (Control* c : Parent().controlList())
            if (auto* b = dynamic_cast<CommandButton*>(c)) b->m_default = false;
    m_default = v;
}
bool CommandButton::Cancel() const {
    touch();
    return m_cancel;
}
void CommandButton::Cancel(bool v) {
    touch();
    if (v)
        for (Control* c : Parent().controlList())
            if (auto* b = dynamic_cast<CommandButton*>(c)) b->m_cancel = false;
    m_cancel = v;
}
bool CommandButton::Value() const {
    touch();
    return false;
}
void CommandButton::Value(bool v) {
    touch();
    if (v) fire(Click);
}
int CommandButton::Style() const {
    touch();
    return m_style;
}
void CommandButton::Style(int v) {
    touch();
    m_style = v;
}
vb::PicturePtr CommandButton::Picture() const {
    touch();
    return m_picture;
}
void CommandButton::Picture(vb::PicturePtr v) {
    touch();
    m_picture = std::move(v);
}
void CommandButton::defaultKeyPress(int keyAscii) {
    if (keyAscii == vbKeySpace) fire(Click);
}

// ---- Label ----------------------------------------------------------------------------

Label::Label() = default;

void Label::resetState() {
    Control::resetState();
    m_common.tabStop = false;
    m_caption.clear();
    m_alignment = vbLeftJustify;
    m_backStyle = 1;
    m_borderStyle = 0;
    m_autoSize = m_wordWrap = false;
    m_useMnemonic = true;
}
const std::string& Label::Caption() const {
    touch();
    return m_caption;
}
void Label::Caption(const std::string& v) {
    touch();
    m_caption = v;
}
int Label::Alignment() const {
    touch();
    return m_alignment;
}
void Label::Alignment(int v) {
    touch();
    m_alignment = v;
}
bool Label::AutoSize() const {
    touch();
    return m_autoSize;
}
void Label::AutoSize(bool v) {
    touch();
    m_autoSize = v;
}
int Label::BackStyle() const {
    touch();
    return m_backStyle;
}
void Label::BackStyle(int v) {
    touch();
    m_backStyle = v;
}
int Label::BorderStyle() const {
    touch();
    return m_borderStyle;
}
void Label::BorderStyle(int v) {
    touch();
    m_borderStyle = v;
}
bool Label::WordWrap() const {
    touch();
    return m_wordWrap;
}
void Label::WordWrap(bool v) {
    touch();
    m_wordWrap = v;
}
bool Label::UseMnemonic() const {
    touch();
    return m_useMnemonic;
}
void Label::UseMnemonic(bool v) {
    touch();
    m_useMnemonic = v;
}

// ---- Frame ----------------------------------------------------------------------------

Frame::Frame() = default;

void Frame::resetState() {
    Control::resetState();
    m_common.tabStop = false;
    m_caption.clear();
    m_borderStyle = 1;
}
const std::string& Frame::Caption() const {
    touch();
    return m_caption;
}
void Frame::Caption(const std::string& v) {
    touch();
    m_caption = v;
    syncWindowText();
}
int Frame::BorderStyle() const {
    touch();
    return m_borderStyle;
}
void Frame::BorderStyle(int v) {
    touch();
    m_borderStyle = v;
}

// ---- PictureBox ------------------------------------------------------------------------

PictureBox::PictureBox() = default;

void PictureBox::resetState() {
    Control::resetState();
    m_picture.reset();
    m_autoRedraw = m_autoSize = false;
    m_borderStyle = 1;
    m_scaleMode = vbTwips;
    m_scaleWidth = m_scaleHeight = 0;
}
vb::PicturePtr PictureBox::Picture() const {
    touch();
    return m_picture;
}
void PictureBox::Picture(vb::PicturePtr v) {
    touch();
    m_picture = std::move(v);
    fire(Change);
}
bool PictureBox::AutoRedraw() const {
    touch();
    return m_autoRedraw;
}
void PictureBox::AutoRedraw(bool v) {
    touch();
    m_autoRedraw = v;
}
bool PictureBox::AutoSize() const {
    touch();
    return m_autoSize;
}
void PictureBox::AutoSize(bool v) {
    touch();
    m_autoSize = v;
}
int PictureBox::BorderStyle() const {
    touch();
    return m_borderStyle;
}
void PictureBox::BorderStyle(int v) {
    touch();
    m_borderStyle = v;
}

namespace {
double fixedUnitTwips(int mode, bool vertical) {
    switch (mode) {
        case vbTwips:
            return 1;
        case vbPoints:
            return 20;
        case vbPixels:
            return kTwipsPerPixel;
        case vbCharacters:
            return vertical ? 240 : 120;
        case vbInches:
            return 1440;
        case vbMillimeters:
            return 1440 / 25.4;
        case vbCentimeters:
            return 1440 / 2.54;
        case vbHimetric:
            return 1440 / 2540.0;
        default:
            return 0;
    }
}
}  // namespace

double PictureBox::twipsPerUnitX() const {
    if (m_scaleMode == vbUser) return m_scaleWidth != 0 ? m_common.width / m_scaleWidth : 1;
    return fixedUnitTwips(m_scaleMode, false);
}
double PictureBox::twipsPerUnitY() const {
    if (m_scaleMode == vbUser) return m_scaleHeight != 0 ? m_common.height / m_scaleHeight : 1;
    return fixedUnitTwips(m_scaleMode, true);
}
int PictureBox::ScaleMode() const {
    touch();
    return m_scaleMode;
}
void PictureBox::ScaleMode(int v) {
    touch();
    if (v < vbUser || v > vbCentimeters) throw vb::Error(380, kBadValue);
    if (v == vbUser && m_scaleMode != vbUser) {
        m_scaleWidth = m_common.width / twipsPerUnitX();
        m_scaleHeight = m_common.height / twipsPerUnitY();
    }
    m_scaleMode = v;
}
double PictureBox::ScaleWidth() const {
    touch();
    return m_common.width / twipsPerUnitX();
}
void PictureBox::ScaleWidth(double v) {
    touch();
    if (v == 0) throw vb::Error(380, kBadValue);
    ScaleMode(vbUser);
    m_scaleWidth = v;
}
double PictureBox::ScaleHeight() const {
    touch();
    return m_common.height / twipsPerUnitY();
}
void PictureBox::ScaleHeight(double v) {
    touch();
    if (v == 0) throw vb::Error(380, kBadValue);
    ScaleMode(vbUser);
    m_scaleHeight = v;
}
double PictureBox::ScaleX(double width, int fromScale, int toScale) const {
    touch();
    auto unit = [&](int mode) { return mode == vbUser || mode < 0 ? twipsPerUnitX() : fixedUnitTwips(mode, false); };
    return width * unit(fromScale) / unit(toScale < 0 ? m_scaleMode : toScale);
}
double PictureBox::ScaleY(double height, int fromScale, int toScale) const {
    touch();
    auto unit = [&](int mode) { return mode == vbUser || mode < 0 ? twipsPerUnitY() : fixedUnitTwips(mode, true); };
    return height * unit(fromScale) / unit(toScale < 0 ? m_scaleMode : toScale);
}
void PictureBox::Cls() {
    touch();
}

// ---- Image ------------------------------------------------------------------------------

Image::Image() = default;

void Image::resetState() {
    Control::resetState();
    m_picture.reset();
    m_stretch = false;
    m_borderStyle = 0;
}
vb::PicturePtr Image::Picture() const {
    touch();
    return m_picture;
}
void Image::Picture(vb::PicturePtr v) {
    touch();
    m_picture = std::move(v);
}
bool Image::Stretch() const {
    touch();
    return m_stretch;
}
void Image::Stretch(bool v) {
    touch();
    m_stretch = v;
}
int Image::BorderStyle() const {
    touch();
    return m_borderStyle;
}
void Image::BorderStyle(int v) {
    touch();
    m_borderStyle = v;
}
// Unloading the form frees the picture, as VB releases a control's picture.
void Image::onUnload() {
    m_picture.reset();
}

// ---- Timer ----------------------------------------------------------------------------

TimerControl::TimerControl() = default;

TimerControl::~TimerControl() {
    if (m_registeredOn) m_registeredOn->removeTimerSource(this);
}

void TimerControl::resetState() {
    Control::resetState();
    m_interval = 0;
    update(true);
}

long TimerControl::Interval() const {
    touch();
    return m_interval;
}

void TimerControl::Interval(long v) {
    touch();
    if (v < 0 || v > 65535) throw vb::Error(380, kBadValue);
    m_interval = v;
    update(true);
}

void TimerControl::update(bool restart) {
    bool want = loaded() && m_common.enabled && m_interval > 0;
    platform::Machine* machine = Parent().machine();
    if (want) {
        if (!m_registeredOn) {
            m_registeredOn = machine;
            machine->addTimerSource(this);
            restart = true;
        }
        if (restart || !m_due) m_due = machine->clockMs() + m_interval;
    } else {
        if (m_registeredOn) m_registeredOn->removeTimerSource(this);
        m_registeredOn = nullptr;
        m_due.reset();
    }
}

void TimerControl::onLoaded() {
    update(false);
}
void TimerControl::onUnload() {
    m_common.enabled = false;  // (reset again at the next Load)
    update(true);
}

std::optional<int64_t> TimerControl::nextDue() const {
    if (m_running) return std::nullopt;  // not re-entered by its own tick
    return m_due;
}

void TimerControl::fireDue(int64_t now) {
    if (m_running || !m_due || now < *m_due) return;
    // The next tick keeps the timer's phase; ticks missed meanwhile are one.
    int64_t next = *m_due + m_interval;
    while (next <= now) next += m_interval;
    m_due = next;
    struct Running {
        explicit Running(bool& b) : flag(b) { flag = true; }
        ~Running() { flag = false; }
        bool& flag;
    };
    auto keep = Parent().shared_from_this();
    {
        Running running(m_running);
        fire(Timer);
    }
    // A handler that ran while the clock moved on (a modal dialog, DoEvents)
    // has missed the ticks of that time: they are dropped.
    if (m_due && m_registeredOn && *m_due == next) {
        int64_t clock = m_registeredOn->clockMs();
        while (*m_due <= clock) *m_due += m_interval;
    }
}

// ---- Line -----------------------------------------------------------------------------

Line::Line() = default;

void Line::resetState() {
    Control::resetState();
    m_x1 = m_y1 = m_x2 = m_y2 = 0;
    m_borderColor = vbWindowText;
    m_borderWidth = 1;
    m_borderStyle = 1;
}
double Line::X1() const {
    touch();
    return m_x1;
}
void Line::X1(double v) {
    touch();
    m_x1 = v;
}
double Line::Y1() const {
    touch();
    return m_y1;
}
void Line::Y1(double v) {
    touch();
    m_y1 = v;
}
double Line::X2() const {
    touch();
    return m_x2;
}
void Line::X2(double v) {
    touch();
    m_x2 = v;
}
double Line::Y2() const {
    touch();
    return m_y2;
}
void Line::Y2(double v) {
    touch();
    m_y2 = v;
}
OLE_COLOR Line::BorderColor() const {
    touch();
    return m_borderColor;
}
void Line::BorderColor(OLE_COLOR v) {
    touch();
    m_borderColor = v;
}
int Line::BorderWidth() const {
    touch();
    return m_borderWidth;
}
void Line::BorderWidth(int v) {
    touch();
    m_borderWidth = v;
}
int Line::BorderStyle() const {
    touch();
    return m_borderStyle;
}
void Line::BorderStyle(int v) {
    touch();
    m_borderStyle = v;
}

// ---- Menu -----------------------------------------------------------------------------

Menu::Menu() = default;

void Menu::resetState() {
    Control::resetState();
    m_caption.clear();
    m_checked = false;
}
const std::string& Menu::Caption() const {
    touch();
    return m_caption;
}
void Menu::Caption(const std::string& v) {
    touch();
    m_caption = v;
}
bool Menu::Checked() const {
    touch();
    return m_checked;
}
void Menu::Checked(bool v) {
    touch();
    m_checked = v;
}
std::vector<Menu*> Menu::items() const {
    std::vector<Menu*> out;
    for (Control* c : Parent().controlList())
        if (auto* m = dynamic_cast<Menu*>(c); m && m->m_common.container == this) out.push_back(m);
    return out;
}

}  // namespace ui
