// The binaries a component's file names, and the names they take beside a
// file written elsewhere.

#include "platform/vbide/ComponentBinaries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/vbide/ModuleFiles.h"

using namespace vbide;
namespace fs = std::filesystem;

namespace {

// A form of the real layout: a control's properties naming binaries by every
// spelling a file holds, code after the block that looks like one.
const std::string kForm =
    "VERSION 5.00\r\n"
    "Begin VB.Form frmTip \r\n"
    "   Caption         =   \"Tip: \"\"x\"\":0000\"\r\n"
    "   Icon            =   \"frmTip.frx\":0000\r\n"
    "   Begin VB.PictureBox picLogo \r\n"
    "      Picture         =   \"..\\res\\Tip.frx\":0442\r\n"
    "      MouseIcon       =   \"icons.bin\":0010\r\n"
    "      Tag             =   \"Time 12:30\"\r\n"
    "      DragIcon        =   \"FRMTIP.FRX\":0A00\r\n"
    "      ToolTipText     =   $\"frmTip.frx\":0B00\r\n"
    "      DataField       =   \"res\\blob\":0000\r\n"
    "      LinkItem        =   \"not a file\":ZZ\r\n"
    "      List            =   list.ctx:0000\r\n"
    "      Empty           =   \"\":0000\r\n"
    "   End\r\n"
    "End\r\n"
    "Attribute VB_Name = \"frmTip\"\r\n"
    "Private Sub Form_Load()\r\n"
    "    s = \"code.bin\":0000\r\n"
    "End Sub\r\n";

TEST(ComponentBinaries, ADesignerBlockNamesEveryBinaryOnceWhateverItsExtension) {
    const auto block = designerBlockOf(splitModuleLines(kForm));
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block.back(), "End");
    EXPECT_EQ(binariesNamedIn(block),
              (std::vector<std::string>{"frmTip.frx", "..\\res\\Tip.frx", "icons.bin", "res\\blob", "list.ctx"}));
    // A file without a designer block names none, whatever its code holds.
    for (const char* file : {"Attribute VB_Name = \"b\"\r\nBegin x\r\nx = \"a.frx\":0000\r\n",
                             "VERSION 1.0 CLASS\r\nBegin x\r\nx = \"a.frx\":0000\r\nEnd\r\n"})
        EXPECT_TRUE(designerBlockOf(splitModuleLines(file)).empty()) << file;
    // A block without its End runs to the file's end.
    EXPECT_EQ(
        binariesNamedIn(designerBlockOf(splitModuleLines(
            "VERSION 5.00\r\nObject = \"{X}#1.0#0\"; \"x.ocx\"\r\nBegin VB.Form F\r\n Icon = \"F.frx\":0000\r\n"))),
        (std::vector<std::string>{"F.frx"}));
}

TEST(ComponentBinaries, ADesignersCacheIsItsFilesWhereItLies) {
    const auto folder = fs::temp_directory_path() / ("qvbin-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string dsr =
        "VERSION 5.00\r\nBegin {C0E45035-5775-11D0-B388-00A0C9055D8E} deShop \r\n"
        "   _Designer       =   \"deShop.dsx\":0000\r\nEnd\r\nAttribute VB_Name = \"deShop\"\r\n";
    EXPECT_EQ(binariesOfModuleFile(dsr, folder / "deShop.dsr"), (std::vector<std::string>{"deShop.dsx"}));
    std::ofstream(folder / "DESHOP.DCA") << "cache";
    EXPECT_EQ(binariesOfModuleFile(dsr, folder / "deShop.dsr"), (std::vector<std::string>{"deShop.dsx", "DESHOP.DCA"}));
    // Only a designer keeps one.
    EXPECT_EQ(binariesOfModuleFile(dsr, folder / "deShop.frm"), (std::vector<std::string>{"deShop.dsx"}));
    EXPECT_EQ(designerCacheName(vbext_ct_ActiveXDesigner, "deShop"), "deShop.dca");
    EXPECT_EQ(designerCacheName(vbext_ct_VBForm, "deShop"), "");
    fs::remove_all(folder);
}

TEST(ComponentBinaries, BinariesWrittenElsewhereAreNamedAfterTheFile) {
    BinaryNamer namer("New", [](const std::string& n) { return n == "New.2.frx"; });
    const struct {
        const char* name;
        const char* given;
    } cases[] = {
        {"Tip.frx", "New.frx"}, {"..\\res\\Tip.frx", "New.3.frx"},  // New.2.frx is another's
        {"TIP.FRX", "New.frx"}, {"LOGO.FRX", "New.4.frx"},         {"icons.bin", "New.bin"},
        {"res\\blob", "New"},   {"C:\\x\\.hidden", "New.2"},       {"..\\res\\Tip.frx", "New.3.frx"},
    };
    for (const auto& c : cases) EXPECT_EQ(namer.nameFor(c.name), c.given) << c.name;
}

}  // namespace
