// Stripping characters from a text, and the editor's code font for a control.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/win/Registry.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal_text.h"
#include "tests/base/ShellTestSupport.h"

using namespace quorvix;

namespace {

class TextAndFont : public shelltest::ShellTest {};

TEST_F(TextAndFont, CharsRemoveComparesCharacterCodes) {
    struct Case {
        const char* text;
        const char* chars;
        const char* left;
    } cases[] = {
        {"a.b-c", ".-", "abc"},  {"abc", "ABC", "abc"},   // letter case counts
        {"Ärger", "ä", "Ärger"}, {"Ärger", "Ä", "rger"},  // a character, not a byte
        {"", ".", ""},           {"a b", "", "a b"},
    };
    for (const auto& c : cases) EXPECT_EQ(basGlobal::CharsRemove(c.text, c.chars), c.left) << c.text;
}

class frmFont : public ui::Form {
public:
    frmFont() : ui::Form("frmFont") {}
    ui::TextBox& txtCode = add<ui::TextBox>("txtCode");
};

TEST_F(TextAndFont, SetFontTakesTheEditorsCodeFont) {
    const std::string key = "HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\6.0\\Common";
    struct Case {
        std::optional<win::RegValue> face, height;
        const char* name;
        double size;
        std::vector<std::string> reports;
    } cases[] = {
        {std::nullopt, std::nullopt, "Courier New", 10, {}},
        {win::RegValue::sz("Courier New (Western)"), std::nullopt, "Courier New", 10, {}},
        {win::RegValue::sz("courier new (Western)"), win::RegValue::dword(12), "courier new (Western)", 12, {}},
        {win::RegValue::sz("Lucida Console"), win::RegValue::sz("9"), "Lucida Console", 9, {}},
        {win::RegValue::sz(""), win::RegValue::sz(""), "Courier New", 10, {}},
        // A height that is no font size is said in words, naming the value and
        // its key, and the editor's default size used; the face is set all the same.
        {win::RegValue::sz("Consolas"),
         win::RegValue::sz("big"),
         "Consolas",
         10,
         {"13: The value \"FontHeight\" in HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\6.0\\Common holds "
          "\"big\", which is no font size (1 to 1638); 10 is used instead. | basGlobal.SetFont"}},
        {win::RegValue::sz("Consolas"),
         win::RegValue::sz("0"),
         "Consolas",
         10,
         {"13: The value \"FontHeight\" in HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\6.0\\Common holds "
          "\"0\", which is no font size (1 to 1638); 10 is used instead. | basGlobal.SetFont"}},
    };
    for (const auto& c : cases) {
        auto& reg = win::registry();
        reg.deleteValue(key, "FontFace");
        reg.deleteValue(key, "FontHeight");
        if (c.face) reg.setValue(key, "FontFace", *c.face);
        if (c.height) reg.setValue(key, "FontHeight", *c.height);
        basErrHandler::reportLogClear();
        auto form = std::make_shared<frmFont>();
        basGlobal::SetFont(form->txtCode);
        EXPECT_EQ(form->txtCode.Font().Name, c.name);
        EXPECT_EQ(form->txtCode.Font().Size, c.size) << c.name;
        EXPECT_EQ(basErrHandler::reportLog(), c.reports) << c.name;
        ui::Unload(*form);
    }
}

}  // namespace
