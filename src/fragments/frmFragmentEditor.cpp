#include "src/fragments/frmFragmentEditor.h"

#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileSystem.h"
#include "src/base/ComDlg.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/basGlobal_text.h"
#include "src/base/clsFile.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/base/modCodeFolders.h"
#include "src/builders/declarations/initArguments.h"
#include "src/editor/basGlobal_popup.h"
#include "src/editor/basGlobal_typelists.h"
#include "src/editor/frmList.h"
#include "src/fragments/FragmentFiles.h"
#include "src/fragments/clsSplitter.h"

namespace quorvix {

const std::vector<std::string>& frmFragmentEditor::InsertableItems() {
    static const std::vector<std::string> items = {
        "{VARIABLE}",
        "{VARIABLE (NAMED)}",
        "{AUTHOR}",
        "{COMPANYNAME}",
        "{COPYRIGHT}",
        "{INITIALS}",
        "{DATE}",
        "{TIME}",
        "{DESCRIPTION}",
        "{HANDLEEXITLABEL}",
        "{HANDLEERRORLABEL}",
        "{ERRORHANDLEPROCEDURE}",
        "{MODULENAME}",
        "{PROCEDURENAME}",
        "{PROCEDURETYPE}",
        "{INCLUDE}",
        "<cursor>",
        "<end_of_top>",
        "<begin_of_bottom>",
    };
    return items;
}

frmFragmentEditor::frmFragmentEditor() : ui::Form("frmFragmentEditor") {
    designForm([this] {
        Caption("Fragment Editor");
        HelpContextID(basHTMLHelp::HelpContextOf("frmFragmentEditor"));
        Width(9135);
        Height(4455);
    });
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Resize.connect([this] { Form_Resize(); });
    Unload.connect([this](int&) { Form_Unload(); });
    cmdInsert.Click.connect([this] { cmdInsert_Click(); });
    lstList.DblClick.connect([this] { cmdInsert_Click(); });
    lstList.Click.connect([this] { lstList_Click(); });
    cmdSave.Click.connect([this] { cmdSave_Click(); });
    cmdClose.Click.connect([this] { ui::Unload(*this); });
    RegisterSub("AfterSplitting", [this] { AfterSplitting(); });
    RegisterMember(
        "init", vb::VbMethod,
        [this](std::vector<vb::Variant>& args) {
            init(optionalText(args[0]), optionalText(args[1]));
            return vb::Variant();
        },
        0, 2);
}

frmFragmentEditor::~frmFragmentEditor() = default;

void frmFragmentEditor::Form_Load() {
    m_help = std::make_shared<clsHtmlHelpForForm>();
    m_help->init(*this, &cmdHelp, "");
    m_buttonMargin = ScaleHeight() - cmdClose.Top();
    m_contentMargin = ScaleHeight() - txtContent.Height();
    m_scaleMode = ScaleMode();
    for (const std::string& item : InsertableItems()) lstList.AddItem(item);
    lstList.ListIndex(-1);
    m_splitter = std::make_shared<clsSplitter>();
    m_splitter->init(std::static_pointer_cast<ui::Form>(shared_from_this()), txtContent, lstList, imgSplitter,
                     picSplitter, true);
    if (m_rememberedWidth > 0) Width(static_cast<double>(m_rememberedWidth));
    if (m_rememberedHeight > 0) Height(static_cast<double>(m_rememberedHeight));
    if (m_rememberedSplitter > 0) {
        imgSplitter.Left(static_cast<double>(m_rememberedSplitter));
        m_splitter->SizeControls(imgSplitter.Left());
    }
}

void frmFragmentEditor::init(const std::string& strPath, const std::string& strFile) {
    vb::resumeNext({
        [&] { basGlobal::SetFont(txtContent); },
        [&] {
            if (!strFile.empty()) return;
            m_saveDialog = std::make_shared<ComDlg>();
            m_saveDialog->Extension("bas");
            m_saveDialog->Directory(strPath);
            m_saveDialog->Filter("*.bas|*.bas");
            cmdSave.Caption("&Save As");
            m_fullName.clear();
        },
        [&] {
            if (strFile.empty()) return;
            Caption(strFile + " (edit)");
            cmdSave.Caption("&Save");
            m_fullName = modCodeFolders::PathCombine({strPath, strFile});
            // A fragment that cannot be read is not offered for saving: Save
            // would write the empty box over the user's file.
            cmdSave.Enabled(false);
            clsFile file;
            file.Silent(true);
            file.FullName(m_fullName);
            // A fragment that cannot be read (a broken link, no access, a file
            // gone meanwhile) is the user's news, said as the Fragment Builder
            // says it, not a fault of the add-in.
            std::string text = file.Contents();
            if (file.Error() != 0) {
                FragmentFiles::UnreadableSay(FragmentFiles::ListName(strFile), file.Error(), Caption());
                return;
            }
            // clsFile reads a missing, hidden or system file as empty.
            bool readable = false;
            vb::trapSilent([&] {
                readable =
                    basGlobal::FileExists(m_fullName) && (vb::GetAttr(m_fullName) & (vb::vbHidden | vb::vbSystem)) == 0;
            });
            if (!readable) {
                FragmentFiles::UnreadableSay(FragmentFiles::ListName(strFile), 53, Caption());
                return;
            }
            txtContent.Text(text);
            cmdSave.Enabled(true);
        },
    });
}

void frmFragmentEditor::Form_Activate() {
    vb::resumeNext({[&] { txtContent.SetFocus(); }});
}

void frmFragmentEditor::lstList_Click() {
    lstList.ToolTipText(lstList.Text());
}

void frmFragmentEditor::cmdInsert_Click() {
    vb::trapReport("frmFragmentEditor.cmdInsert_Click", basErrHandler::reporter(), [&] {
        std::string text = lstList.ListIndex() >= 0 ? lstList.Text() : std::string();
        if (text == "{VARIABLE}" || text == "{VARIABLE (NAMED)}") {
            auto& list = ui::defaultInstance<frmList>();
            basGlobal::DataTypeList(list.lstList, false, "", false, false, true);
            basGlobal::ShowListForm(*this, txtContent);
            const std::string type = vb::UCase(list.ReturnValue);
            ui::Unload(list);
            if (type.empty()) return;
            if (text == "{VARIABLE (NAMED)}") {
                const auto name = vb::InputBoxEx("Name of variable", "Quorvan");
                if (!name) return;
                text = "{" + type + ":" + *name + "}";
            } else {
                text = "{" + type + "}";
            }
        }
        txtContent.SelText(text);
        txtContent.SetFocus();
    });
}

void frmFragmentEditor::cmdSave_Click() {
    vb::trapReport("frmFragmentEditor.cmdSave_Click", basErrHandler::reporter(), [&] {
        std::string target = m_fullName;
        if (target.empty()) {
            if (txtContent.Text().empty() || !m_saveDialog) return;
            if (!m_saveDialog->ShowSave()) return;
            target = m_saveDialog->FileName();
        }
        if (target.empty()) return;
        // What Windows writes no file at (a device's name, a character it
        // takes in no name, a path past MAX_PATH, a read-only, hidden or
        // system file, a folder) is refused naming the file, as Export
        // refuses it: the copy over the old file would otherwise take a
        // system file's place and drop its attribute.
        basGlobal::FileToWriteCheck(target);
        // The text goes beside the file and replaces it once written; a
        // failed write leaves the fragment as it was.
        // The file keeps its encoding, byte-order mark and line breaks (an
        // unchanged text its every byte); a character its encoding cannot
        // hold is the user's to mend, said in words, the file untouched.
        clsFile file;
        file.Silent(true);
        file.FullName(target);
        file.Contents(txtContent.Text());
        if (!file.Refusal().empty()) {
            vb::MsgBox("The fragment \"" + FragmentFiles::ListName(file.NameWithExtension()) +
                           "\" was not saved: " + file.Refusal() + ". Remove or replace that character.",
                       vb::vbExclamation | vb::vbOKOnly, Caption());
            return;
        }
        if (file.Error() != 0)
            throw vb::Error(file.Error(), vb::Error(file.Error()).Description() + ": '" + target + "'");
        if (ui::Form* builder = ui::Forms().find("frmFragments"))
            vb::CallByName(builder->shared_from_this(), "mstrFilePredefined", vb::VbLet, {vb::Variant(target)});
    });
}

void frmFragmentEditor::Form_Resize() {
    vb::resumeNext({
        [&] {
            if (lstList.Left() + 2 * imgSplitter.Width() > ScaleWidth())
                Width(ScaleX(lstList.Left() + 3 * imgSplitter.Width(), m_scaleMode, ui::vbTwips));
        },
        [&] {
            const double buttons = 4.5 * cmdClose.Width();
            if (buttons > ScaleWidth())
                Width(Width() - ScaleX(ScaleWidth(), m_scaleMode, ui::vbTwips) +
                      ScaleX(buttons, m_scaleMode, ui::vbTwips));
        },
        [&] {
            if (4 * cmdClose.Height() > ScaleHeight()) Height(ScaleY(4 * cmdClose.Height(), m_scaleMode, ui::vbTwips));
        },
        [&] { lstList.Height(ScaleHeight() - m_contentMargin); },
        [&] { lstList.Width(ScaleWidth() - (imgSplitter.Left() + imgSplitter.Width())); },
        [&] { txtContent.Height(lstList.Height()); },
        [&] { imgSplitter.Top(lstList.Top()); },
        [&] { imgSplitter.Height(lstList.Height()); },
        [&] { cmdClose.Top(ScaleHeight() - m_buttonMargin); },
        [&] { cmdSave.Top(cmdClose.Top()); },
        [&] { cmdHelp.Top(cmdClose.Top()); },
        [&] { cmdInsert.Top(cmdClose.Top()); },
        [&] { cmdInsert.Left(Width() - ScaleX(1338, ui::vbTwips, m_scaleMode)); },
        [&] { AfterSplitting(); },
    });
}

void frmFragmentEditor::Form_Unload() {
    vb::resumeNext({
        [&] { m_splitter.reset(); },
        [&] { m_rememberedWidth = static_cast<long>(Width()); },
        [&] { m_rememberedHeight = static_cast<long>(Height()); },
        [&] { m_rememberedSplitter = static_cast<long>(imgSplitter.Left()); },
    });
}

}  // namespace quorvix
