// The edit field the text box, the combo box's edit portion and the rich-text
// box share: one table of the user's keys run against every kind, and the
// events each kind raises around them.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/UserActions.h"
#include "platform/win/Clipboard.h"

namespace {

using Events = std::vector<std::string>;

// Carries every kind under test on one form and writes their events, in order, to a single log.
// The handlers are connected in the constructor body, by which time all the members, the log
// included, have been built.
class frmEdit : public ui::Form {
public:
    frmEdit() : ui::Form("frmEdit") {
        logEvents(txtEdit, "txtEdit");
        logEvents(txtMulti, "txtMulti");
        logEvents(cboEdit, "cboEdit");
        logEvents(rtxtEdit, "rtxtEdit");
        logEvents(rtxtMulti, "rtxtMulti");
        rtxtEdit.SelChange.connect([this] { events.push_back("rtxtEdit_SelChange"); });
        rtxtMulti.SelChange.connect([this] { events.push_back("rtxtMulti_SelChange"); });
    }

    ui::TextBox& txtEdit = add<ui::TextBox>("txtEdit");
    ui::TextBox& txtMulti = add<ui::TextBox>("txtMulti", [](ui::TextBox& c) { c.MultiLine(true); });
    ui::ComboBox& cboEdit = add<ui::ComboBox>("cboEdit", [](ui::ComboBox& c) {
        c.AddItem("Byte");
        c.AddItem("Boolean");
        c.AddItem("String");
    });
    ui::RichTextBox& rtxtEdit = add<ui::RichTextBox>("rtxtEdit", [](ui::RichTextBox& c) { c.MultiLine(false); });
    ui::RichTextBox& rtxtMulti = add<ui::RichTextBox>("rtxtMulti");

    Events events;

private:
    // A template, so that the same four connections compile against each concrete control type.
    // The name is captured by value because the caller's string is a temporary that is gone once
    // the call returns.
    template <class C>
    void logEvents(C& c, const std::string& name) {
        c.Change.connect([this, name] { events.push_back(name + "_Change"); });
        // The event passes the key code by reference so that a handler may change it; the log just
        // reads it. The shift state is dropped, so x and Shift+x both log KeyDown 88.
        c.KeyDown.connect([this, name](int& k, int) { events.push_back(name + "_KeyDown " + std::to_string(k)); });
        c.KeyPress.connect([this, name](int& a) { events.push_back(name + "_KeyPress " + std::to_string(a)); });
        c.KeyUp.connect([this, name](int& k, int) { events.push_back(name + "_KeyUp " + std::to_string(k)); });
    }
};

// The kinds of edit field, single-line ones first.
enum Kind { TextBox, ComboBox, RichTextBox, MultiLineTextBox, MultiLineRichTextBox };
// Bounds the loop in keyCases and sizes the name table, which is indexed by Kind. A new kind has
// to be added to the enum and the names in the same place, and to Field's switch and the masks.
constexpr int kKinds = 5;
const char* const kKindNames[kKinds] = {"TextBox", "ComboBox", "RichTextBox", "MultiLineTextBox",
                                        "MultiLineRichTextBox"};

// Which kinds a row is for.
enum Kinds : unsigned {
    // Bit k stands for the kind whose value is k. TextBox, ComboBox and RichTextBox are 0, 1 and
    // 2, which makes 1 | 2 | 4 = 7.
    kSingleLine = 1u << TextBox | 1u << ComboBox | 1u << RichTextBox,
    kWithoutList = 1u << TextBox | 1u << RichTextBox,  // Up and Down are the combo's list's
    kMultiLine = 1u << MultiLineTextBox | 1u << MultiLineRichTextBox,
};

// One control of the form seen through what every kind has.
class Field {
public:
    // Keeps a pointer into the form and owns nothing, so the form has to outlive the Field. A kind
    // without a case here would leave the variant at its default, a null ui::TextBox pointer.
    Field(frmEdit& f, Kind kind) {
        switch (kind) {
            case TextBox:
                m_c = &f.txtEdit;
                break;
            case ComboBox:
                m_c = &f.cboEdit;
                break;
            case RichTextBox:
                m_c = &f.rtxtEdit;
                break;
            case MultiLineTextBox:
                m_c = &f.txtMulti;
                break;
            case MultiLineRichTextBox:
                m_c = &f.rtxtMulti;
                break;
        }
    }
    ui::Control& control() const {
        // std::visit needs the same return type from every alternative, so the lambda names the
        // common base.
        return std::visit([](auto* c) -> ui::Control& { return *c; }, m_c);
    }
    std::string text() const {
        return std::visit([](auto* c) { return std::string(c->Text()); }, m_c);
    }
    long selStart() const {
        return std::visit([](auto* c) { return c->SelStart(); }, m_c);
    }
    long selLength() const {
        return std::visit([](auto* c) { return c->SelLength(); }, m_c);
    }
    std::string selText() const {
        return std::visit([](auto* c) { return c->SelText(); }, m_c);
    }
    // The text, then SelStart and SelLength, as code sets them: the anchor at
    // SelStart, the caret at the selection's end.
    void set(const std::string& text, long start, long length) const {
        // The text goes first because the two numbers are positions in the new text, and the start
        // comes before the length, which counts from it. Assigning a different text raises Change,
        // so a test that compares events has to clear the log after this call.
        std::visit(
            [&](auto* c) {
                c->Text(text);
                c->SelStart(start);
                c->SelLength(length);
            },
            m_c);
    }
    void locked(bool v) const {
        std::visit([v](auto* c) { c->Locked(v); }, m_c);
    }

private:
    std::variant<ui::TextBox*, ui::ComboBox*, ui::RichTextBox*> m_c;
};

// Gives each test its own machine and a form that is already shown. Members are built in the order
// they are declared and destroyed in reverse, so the machine is there before the form and goes
// after it.
class EditFieldFixture {
protected:
    platform::Machine machine;
    std::shared_ptr<frmEdit> f = std::make_shared<frmEdit>();
    ui::UserActions u;

    EditFieldFixture() { f->Show(); }

    // Presses keys named as UserActions names them, separated by spaces.
    void press(const Field& field, const std::string& keys) {
        std::istringstream in(keys);
        // Extraction splits at white space, so an empty string presses nothing. The keys act one
        // after another on the same field: in "Shift+Left Right" the second key meets the
        // selection the first one made.
        for (std::string key; in >> key;) u.pressKey(field.control(), key);
    }
};

// ---- the table ----------------------------------------------------------------------------

struct KeyCase {
    unsigned kinds;
    const char* keys;
    const char* text;
    long selStart, selLength;  // set by code before the keys
    const char* expectText;
    long expectStart, expectLength;
    bool locked = false;
};

// Google Test finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. A failed row then reads like Left on "abcdef" (2, 2) -> "abcdef" (2, 0).
void PrintTo(const KeyCase& c, std::ostream* os) {
    auto quoted = [](std::string t) {
        // Shows a line break as four visible characters to keep the message on one line. The
        // replacement contains no real line break, so every pass leaves one fewer and the loop
        // ends.
        for (auto p = t.find("\r\n"); p != std::string::npos; p = t.find("\r\n")) t.replace(p, 2, "\\r\\n");
        return '"' + t + '"';
    };
    *os << c.keys << " on " << quoted(c.text) << " (" << c.selStart << ", " << c.selLength << ")"
        << (c.locked ? " locked" : "") << " -> " << quoted(c.expectText) << " (" << c.expectStart << ", "
        << c.expectLength << ")";
}

// "ab\r\ncde\r\nf": a line break counts two characters; line 1 runs 4 .. 7.
constexpr const char* kLines = "ab\r\ncde\r\nf";

const KeyCase kCases[] = {
    // Left and Right: a selection collapses to the side the arrow points to.
    {kSingleLine, "Left", "abcdef", 2, 2, "abcdef", 2, 0},
    {kSingleLine, "Right", "abcdef", 2, 2, "abcdef", 4, 0},
    {kSingleLine, "Left", "abcdef", 3, 0, "abcdef", 2, 0},
    {kSingleLine, "Right", "abcdef", 3, 0, "abcdef", 4, 0},
    {kSingleLine, "Left", "abcdef", 0, 0, "abcdef", 0, 0},
    {kSingleLine, "Right", "abcdef", 6, 0, "abcdef", 6, 0},
    {kSingleLine, "Right Right Left", "abcdef", 1, 0, "abcdef", 2, 0},
    // Shift moves the caret and keeps the anchor, also across it.
    {kSingleLine, "Shift+Left", "abcdef", 3, 0, "abcdef", 2, 1},
    {kSingleLine, "Shift+Right", "abcdef", 3, 0, "abcdef", 3, 1},
    {kSingleLine, "Shift+Left", "abcdef", 2, 2, "abcdef", 2, 1},
    {kSingleLine, "Shift+Right", "abcdef", 2, 2, "abcdef", 2, 3},
    {kSingleLine, "Shift+Left Shift+Left Shift+Left Shift+Left", "abcdef", 3, 0, "abcdef", 0, 3},
    {kSingleLine, "Shift+Right Shift+Right Shift+Left", "abcdef", 3, 0, "abcdef", 3, 1},
    {kSingleLine, "Shift+Left Shift+Right Shift+Right", "abcdef", 3, 0, "abcdef", 3, 1},
    {kSingleLine, "Shift+Right Shift+Right Left", "abcdef", 3, 0, "abcdef", 3, 0},
    {kSingleLine, "Shift+Left Shift+Left Right", "abcdef", 3, 0, "abcdef", 3, 0},
    // Home and End, alone and extending from the anchor.
    {kSingleLine, "Home", "abcdef", 2, 2, "abcdef", 0, 0},
    {kSingleLine, "End", "abcdef", 2, 2, "abcdef", 6, 0},
    {kSingleLine, "Shift+Home", "abcdef", 2, 2, "abcdef", 0, 2},
    {kSingleLine, "Shift+End", "abcdef", 3, 0, "abcdef", 3, 3},
    {kSingleLine, "Shift+Home Shift+End", "abcdef", 3, 0, "abcdef", 3, 3},
    {kSingleLine, "Shift+End Shift+Left", "abcdef", 1, 0, "abcdef", 1, 4},
    // Ctrl moves by words (separated by white space).
    {kSingleLine, "Ctrl+Right", "one two  three", 0, 0, "one two  three", 4, 0},
    {kSingleLine, "Ctrl+Right", "one two  three", 5, 0, "one two  three", 9, 0},
    {kSingleLine, "Ctrl+Right Ctrl+Right Ctrl+Right", "one two  three", 0, 0, "one two  three", 14, 0},
    {kSingleLine, "Ctrl+Left", "one two  three", 11, 0, "one two  three", 9, 0},
    {kSingleLine, "Ctrl+Left", "one two  three", 9, 0, "one two  three", 4, 0},
    {kSingleLine, "Ctrl+Left", "one two  three", 8, 0, "one two  three", 4, 0},
    {kSingleLine, "Ctrl+Left", "one two  three", 4, 3, "one two  three", 4, 0},
    {kSingleLine, "Ctrl+Shift+Right", "one two  three", 0, 0, "one two  three", 0, 4},
    {kSingleLine, "Ctrl+Shift+Left", "one two  three", 9, 0, "one two  three", 4, 5},
    {kSingleLine, "Ctrl+Home", "abcdef", 3, 2, "abcdef", 0, 0},
    {kSingleLine, "Ctrl+Shift+End", "abcdef", 3, 0, "abcdef", 3, 3},
    // Delete and Backspace take the selection, else one character.
    {kSingleLine, "Delete", "abcdef", 3, 0, "abcef", 3, 0},
    {kSingleLine, "Delete", "abcdef", 2, 2, "abef", 2, 0},
    {kSingleLine, "Delete", "abcdef", 6, 0, "abcdef", 6, 0},
    {kSingleLine, "Backspace", "abcdef", 3, 0, "abdef", 2, 0},
    {kSingleLine, "Backspace", "abcdef", 2, 2, "abef", 2, 0},
    {kSingleLine, "Backspace", "abcdef", 0, 0, "abcdef", 0, 0},
    {kSingleLine, "Shift+Left Shift+Left Backspace", "abcdef", 4, 0, "abef", 2, 0},
    {kSingleLine, "Shift+Delete", "abcdef", 3, 0, "abdef", 2, 0},  // nothing selected: the one before
    {kSingleLine, "Ctrl+Delete", "abc def", 2, 0, "ab", 2, 0},
    // Typing replaces the selection.
    {kSingleLine, "x", "abcdef", 2, 2, "abxef", 3, 0},
    {kSingleLine, "Shift+x y", "abcdef", 6, 0, "abcdefXy", 8, 0},
    {kSingleLine, "Enter", "abcdef", 2, 2, "abcdef", 2, 2},
    // A locked field moves and selects but keeps its text.
    {kSingleLine, "Delete", "abcdef", 3, 0, "abcdef", 3, 0, true},
    {kSingleLine, "Backspace", "abcdef", 2, 2, "abcdef", 2, 2, true},
    {kSingleLine, "x", "abcdef", 2, 2, "abcdef", 2, 2, true},
    {kSingleLine, "Shift+Left Right", "abcdef", 3, 0, "abcdef", 3, 0, true},
    // A single-line field takes Up and Down as Left and Right (the combo
    // box's choose entries).
    {kWithoutList, "Up", "abcdef", 3, 0, "abcdef", 2, 0},
    {kWithoutList, "Down", "abcdef", 2, 2, "abcdef", 4, 0},
    {kWithoutList, "Shift+Down", "abcdef", 3, 0, "abcdef", 3, 1},
    // Multi-line: a line break is one step and lines have their own ends.
    {kMultiLine, "Left", kLines, 4, 0, kLines, 2, 0},
    {kMultiLine, "Right", kLines, 2, 0, kLines, 4, 0},
    {kMultiLine, "Shift+Right Shift+Right", kLines, 1, 0, kLines, 1, 3},
    {kMultiLine, "Home", kLines, 6, 0, kLines, 4, 0},
    {kMultiLine, "End", kLines, 5, 0, kLines, 7, 0},
    {kMultiLine, "Shift+Home", kLines, 6, 0, kLines, 4, 2},
    {kMultiLine, "Ctrl+Home", kLines, 6, 0, kLines, 0, 0},
    {kMultiLine, "Ctrl+End", kLines, 6, 0, kLines, 10, 0},
    {kMultiLine, "Up", kLines, 5, 0, kLines, 1, 0},
    {kMultiLine, "Up", kLines, 6, 0, kLines, 2, 0},  // the column is cut to the shorter line
    {kMultiLine, "Down", kLines, 1, 0, kLines, 5, 0},
    {kMultiLine, "Down", kLines, 6, 0, kLines, 10, 0},
    {kMultiLine, "Down", kLines, 9, 0, kLines, 9, 0},  // the last line: the caret stays
    {kMultiLine, "Up", kLines, 1, 0, kLines, 1, 0},
    {kMultiLine, "Up", kLines, 4, 2, kLines, 2, 0},  // from the caret, at the selection's end
    {kMultiLine, "Shift+Down", kLines, 1, 0, kLines, 1, 4},
    {kMultiLine, "Ctrl+Right", kLines, 0, 0, kLines, 2, 0},  // a line's end stops the caret
    {kMultiLine, "Ctrl+Right", kLines, 2, 0, kLines, 4, 0},
    {kMultiLine, "Ctrl+Left", kLines, 4, 0, kLines, 2, 0},
    {kMultiLine, "Ctrl+Left", kLines, 2, 0, kLines, 0, 0},
    {kMultiLine, "Backspace", kLines, 4, 0, "abcde\r\nf", 2, 0},
    {kMultiLine, "Delete", kLines, 2, 0, "abcde\r\nf", 2, 0},
    {kMultiLine, "Ctrl+Delete", kLines, 5, 0, "ab\r\nc\r\nf", 5, 0},
    {kMultiLine, "Enter", kLines, 1, 0, "a\r\nb\r\ncde\r\nf", 3, 0},
    {kMultiLine, "Enter", kLines, 1, 0, kLines, 1, 0, true},
};

// Google Test makes a new object for each parameter, so every row starts on a new form with no
// selection, lock or text left from the row before.
class EditFieldKeysTest : public EditFieldFixture, public ::testing::TestWithParam<std::tuple<Kind, KeyCase>> {};

TEST_P(EditFieldKeysTest, KeysFollowTheWindowsEditControl) {
    auto [kind, c] = GetParam();
    Field field(*f, kind);
    field.set(c.text, c.selStart, c.selLength);
    field.locked(c.locked);
    press(field, c.keys);
    EXPECT_EQ(field.text(), c.expectText);
    EXPECT_EQ(field.selStart(), c.expectStart);
    EXPECT_EQ(field.selLength(), c.expectLength);
}

std::vector<std::tuple<Kind, KeyCase>> keyCases() {
    std::vector<std::tuple<Kind, KeyCase>> out;
    // Rows are outside and kinds inside, so a kSingleLine row yields three neighbouring cases.
    // Copying a KeyCase copies its pointers, which is enough because they point at string literals
    // that last as long as the program.
    for (const auto& c : kCases)
        for (int k = 0; k < kKinds; ++k)
            if (c.kinds & (1u << k)) out.emplace_back(static_cast<Kind>(k), c);
    return out;
}

// Test names must be unique and keep to letters, digits and underscores. The running index makes
// them unique, since many rows share their keys. The first row gives TextBox_0_Left,
// ComboBox_1_Left and RichTextBox_2_Left, and "Shift+Left" becomes Shift_Left.
std::string caseName(const ::testing::TestParamInfo<std::tuple<Kind, KeyCase>>& info) {
    std::string keys;
    for (const char* p = std::get<1>(info.param).keys; *p; ++p)
        keys += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return kKindNames[std::get<0>(info.param)] + std::string("_") + std::to_string(info.index) + "_" + keys;
}

INSTANTIATE_TEST_SUITE_P(Table, EditFieldKeysTest, ::testing::ValuesIn(keyCases()), caseName);

// ---- events and the rest, kind by kind --------------------------------------------------------

class EditFieldTest : public EditFieldFixture, public ::testing::TestWithParam<Kind> {
protected:
    Field field{*f, GetParam()};
    // Works as the prefix of the logged events because frmEdit gives logEvents the same name it
    // gives the control.
    std::string name() const { return field.control().Name(); }
    bool rich() const { return GetParam() == RichTextBox || GetParam() == MultiLineRichTextBox; }
};

TEST_P(EditFieldTest, AKeyRaisesKeyDownKeyPressChangeAndKeyUpInTurn) {
    // From "abc" with b selected, x gives "axc" and puts the caret at 2. Setting this up can log
    // events of its own, hence the clear before the key.
    field.set("abc", 1, 1);
    f->events.clear();
    press(field, "x");
    Events typed{name() + "_KeyDown 88", name() + "_KeyPress 120", name() + "_Change"};
    if (rich()) typed.push_back(name() + "_SelChange");  // the caret moved on
    typed.push_back(name() + "_KeyUp 88");
    EXPECT_EQ(f->events, typed);

    f->events.clear();
    press(field, "Delete");
    // Delete produces no character, so there is no KeyPress between KeyDown and Change. It takes
    // the c and leaves "ax"; the caret stays at 2, yet the rich kinds are still expected to raise
    // SelChange.
    Events deleted{name() + "_KeyDown 46", name() + "_Change"};
    if (rich()) deleted.push_back(name() + "_SelChange");
    deleted.push_back(name() + "_KeyUp 46");
    EXPECT_EQ(f->events, deleted);

    // A move changes no text: no Change; SelChange only when the selection moved.
    f->events.clear();
    press(field, "Left");
    Events moved{name() + "_KeyDown 37"};
    if (rich()) moved.push_back(name() + "_SelChange");
    moved.push_back(name() + "_KeyUp 37");
    EXPECT_EQ(f->events, moved);
    f->events.clear();
    // The first Home takes the caret from 1 to 0 and the second finds it there already, so its
    // KeyDown and KeyUp follow with no SelChange between them.
    press(field, "Home Home");
    Events home{name() + "_KeyDown 36"};
    if (rich()) home.push_back(name() + "_SelChange");
    home.insert(home.end(), {name() + "_KeyUp 36", name() + "_KeyDown 36", name() + "_KeyUp 36"});
    EXPECT_EQ(f->events, home);
}

TEST_P(EditFieldTest, ASwallowedKeyAsciiChangesNothing) {
    field.set("abc", 3, 0);
    auto& c = field.control();
    // A KeyAscii of 0 makes the field drop the key. Backspace is stopped the same way because it
    // passes through KeyPress too, unlike Delete.
    auto swallow = c.KeyPress.connect([](int& a) { a = 0; });
    press(field, "x Backspace");
    EXPECT_EQ(field.text(), "abc");
    c.KeyPress.disconnect(swallow);
}

TEST_P(EditFieldTest, TheClipboardKeysCopyCutAndPaste) {
    field.set("abcdef", 2, 2);
    press(field, "Ctrl+C");
    EXPECT_EQ(win::clipboardText(), "cd");
    EXPECT_EQ(field.text(), "abcdef");

    // End drops the selection first; otherwise the paste would put "cd" over itself. From 6 the
    // caret moves on by the two characters pasted, to 8.
    press(field, "End Ctrl+V");
    EXPECT_EQ(field.text(), "abcdefcd");
    EXPECT_EQ(field.selStart(), 8);

    field.set("abcdef", 1, 3);
    press(field, "Ctrl+X");
    EXPECT_EQ(win::clipboardText(), "bcd");
    EXPECT_EQ(field.text(), "aef");
    EXPECT_EQ(field.selStart(), 1);

    field.set("abcdef", 4, 2);
    press(field, "Shift+Delete");  // cut
    EXPECT_EQ(win::clipboardText(), "ef");
    EXPECT_EQ(field.text(), "abcd");

    field.set("abcdef", 0, 1);
    press(field, "Ctrl+Insert");  // copy
    EXPECT_EQ(win::clipboardText(), "a");
    // The copy left (0, 1) selected, so one more Shift+Right makes it "ab", and the "a" from the
    // clipboard replaces both characters.
    press(field, "Shift+Right Shift+Insert");  // paste over "ab"
    EXPECT_EQ(field.text(), "acdef");
    EXPECT_EQ(field.selStart(), 1);

    // A locked field copies but neither cuts nor pastes.
    field.set("abcdef", 1, 2);
    field.locked(true);
    press(field, "Ctrl+X");
    // Still the "a" copied above: on a locked field a cut does not even copy.
    EXPECT_EQ(win::clipboardText(), "a");
    press(field, "Ctrl+C Ctrl+V Shift+Insert Shift+Delete");
    EXPECT_EQ(win::clipboardText(), "bc");
    EXPECT_EQ(field.text(), "abcdef");
}

TEST_P(EditFieldTest, PastingLinesIntoASingleLineFieldKeepsTheFirst) {
    win::setClipboardText("one\r\ntwo");
    field.set("[]", 1, 0);
    press(field, "Ctrl+V");
    bool multi = GetParam() == MultiLineTextBox || GetParam() == MultiLineRichTextBox;
    EXPECT_EQ(field.text(), multi ? "[one\r\ntwo]" : "[one]");
}

INSTANTIATE_TEST_SUITE_P(Kinds, EditFieldTest,
                         ::testing::Values(TextBox, ComboBox, RichTextBox, MultiLineTextBox, MultiLineRichTextBox),
                         [](const auto& test) { return std::string(kKindNames[test.param]); });

// ---- what only some kinds have ------------------------------------------------------------------

class EditFieldLimitTest : public EditFieldFixture, public ::testing::TestWithParam<Kind> {
protected:
    Field field{*f, GetParam()};
    // MaxLength is reached through the concrete type because Field offers just what its
    // alternatives share. For a combo box both casts give null and no limit is set, so the suite
    // is run with TextBox and RichTextBox.
    void maxLength(long n) {
        if (auto* t = dynamic_cast<ui::TextBox*>(&field.control())) t->MaxLength(n);
        if (auto* r = dynamic_cast<ui::RichTextBox*>(&field.control())) r->MaxLength(n);
    }
};

TEST_P(EditFieldLimitTest, MaxLengthRefusesTypingPastItAndCutsAPasteToFit) {
    maxLength(4);
    field.set("abc", 3, 0);
    u.type(field.control(), "xyz");
    EXPECT_EQ(field.text(), "abcx");
    press(field, "Shift+Left y");  // over a selection the new character fits
    EXPECT_EQ(field.text(), "abcy");
    win::setClipboardText("123");
    // One character is selected, so three remain and the limit of 4 leaves room for one: of "123"
    // the 1 goes in.
    press(field, "Home Shift+Right Ctrl+V");
    EXPECT_EQ(field.text(), "1bcy");
    EXPECT_EQ(field.selStart(), 1);
    press(field, "Ctrl+V");  // no room left: nothing
    EXPECT_EQ(field.text(), "1bcy");
    // Code is not held to it.
    field.set("abcdefgh", 8, 0);
    EXPECT_EQ(field.text(), "abcdefgh");
}

INSTANTIATE_TEST_SUITE_P(Kinds, EditFieldLimitTest, ::testing::Values(TextBox, RichTextBox),
                         [](const auto& test) { return std::string(kKindNames[test.param]); });

TEST(EditFieldPasswordTest, APasswordBoxCopiesAndCutsNothing) {
    platform::Machine machine;
    auto f = std::make_shared<frmEdit>();
    f->Show();
    f->txtEdit.PasswordChar("*");
    f->txtEdit.Text("secret");
    f->txtEdit.SelLength(6);
    // Something has to be on the clipboard first, or a copy that did nothing could not be told
    // from one that emptied it.
    win::setClipboardText("kept");
    ui::UserActions u;
    for (const char* key : {"Ctrl+C", "Ctrl+Insert", "Ctrl+X", "Shift+Delete"}) u.pressKey(f->txtEdit, key);
    EXPECT_EQ(win::clipboardText(), "kept");
    EXPECT_EQ(f->txtEdit.Text(), "secret");
}

class ComboEditTest : public EditFieldFixture, public ::testing::Test {};

// Windows' combo box follows its edit portion: with the list closed an edit
// leaves no entry selected; with it dropped down the first entry that begins
// with the text is selected.
TEST_F(ComboEditTest, EditingTheTextMovesTheListSelectionAlike) {
    auto& cbo = f->cboEdit;
    // Four ways of editing the text: typing, deleting on either side of the caret, and pasting.
    // Every round selects entry 1 again because the round before left none selected.
    for (const char* keys : {"x", "Backspace", "Delete", "Ctrl+V"}) {
        SCOPED_TRACE(keys);
        win::setClipboardText("S");
        cbo.ListIndex(1);  // Boolean
        cbo.SelStart(1);
        press(Field(*f, ComboBox), keys);
        EXPECT_EQ(cbo.ListIndex(), -1) << cbo.Text();
    }
    cbo.ListIndex(0);  // Byte, all selected
    win::SendMessageA(cbo.hWnd(), win::CB_SHOWDROPDOWN, 1, 0);
    // Typing replaces the selected text, so the field reads "b" and then "bo". Byte and Boolean
    // both begin with b, but just Boolean with bo, whatever the case of the letters, which makes
    // the index 1.
    u.type(cbo, "bo");
    EXPECT_EQ(cbo.Text(), "bo");
    EXPECT_EQ(cbo.ListIndex(), 1);
    // The two keys empty the field, and an empty text selects no entry even with the list down.
    press(Field(*f, ComboBox), "Backspace Backspace");
    EXPECT_EQ(cbo.ListIndex(), -1);
}

TEST_F(ComboEditTest, ADropDownListTakesTheEditKeysToItsEntries) {
    auto& cbo = f->cboEdit;
    // In this style there is no text to edit: Delete, Backspace and Shift+Left leave the entry at
    // Boolean, and End and Home go to the last and the first entry instead of moving a caret.
    cbo.Style(ui::vbComboDropdownList);
    cbo.ListIndex(1);
    press(Field(*f, ComboBox), "Delete Backspace Shift+Left");
    EXPECT_EQ(cbo.Text(), "Boolean");
    press(Field(*f, ComboBox), "End");
    EXPECT_EQ(cbo.Text(), "String");
    press(Field(*f, ComboBox), "Home");
    EXPECT_EQ(cbo.Text(), "Byte");
}

TEST(EditFieldCaretTest, TheCaretShowsAtTheActiveEndOfTheSelection) {
    platform::Machine machine;
    auto f = std::make_shared<frmEdit>();
    f->Show();
    ui::UserActions u;
    auto& t = f->txtMulti;
    t.Text("ab\r\ncd");
    // Position 5 is column 1 of the second line, as c is at 4. Shift+Up takes the caret to column
    // 1 of the first line, so the selection runs from 1 to 5 with its active end at the front.
    t.SelStart(5);
    u.pressKey(t, "Shift+Up");  // anchor 5, caret 1
    win::POINT caret{};
    ASSERT_TRUE(win::GetCaretPos(&caret));
    win::POINT start{};
    // A second reading at position 0 marks the first line and its left edge, so the test needs no
    // pixel numbers of its own.
    t.SelStart(0);
    ASSERT_TRUE(win::GetCaretPos(&start));
    EXPECT_EQ(caret.y, start.y);  // on the first line, not the second
    EXPECT_GT(caret.x, start.x);
}

}  // namespace
