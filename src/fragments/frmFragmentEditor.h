#pragma once
// frmFragmentEditor, the "Fragment Editor": writes a new fragment file or
// changes an existing one. The fragment's text on the left (plain, in the
// code editor's font), the placeholders and markers a fragment may hold on
// the right, which Insert (or a double click) puts in at the caret; a
// splitter between the two. "{VARIABLE}" and "{VARIABLE (NAMED)}" become
// typed fields ("{LONG}", "{STRING:strName}") through the type list and a
// name prompt.
//
// A save never leaves the user without a file: the text goes beside the
// fragment and replaces it only once written (clsFile). A fragment that could
// not be read opens with a report and Save disabled, so an unread fragment is
// never written over with an empty box. After a save the Fragment Builder (a
// loaded frmFragments) is told the file's name through its mstrFilePredefined
// so it selects the fragment when it next fills its list.
//
// The size and splitter position are kept in the shared instance while the
// add-in stays loaded.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CommonControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/RichTextBox.h"

namespace quorvix {

class ComDlg;
class clsHtmlHelpForForm;
class clsSplitter;

class frmFragmentEditor : public ui::Form {
public:
    frmFragmentEditor();
    ~frmFragmentEditor() override;

    ui::RichTextBox& txtContent =
        add<ui::RichTextBox>("txtContent", [](ui::RichTextBox& c) { c.Move(0, 0, 6540, 3960); });
    ui::Image& imgSplitter = add<ui::Image>("imgSplitter", [](ui::Image& c) { c.Move(6540, 0, 50, 3945); });
    ui::PictureBox& picSplitter = add<ui::PictureBox>("picSplitter", [](ui::PictureBox& c) {
        c.Move(6615, -60, 15, 4080);
        c.BackColor(0x808080);
        c.BorderStyle(0);
        c.Visible(false);
    });
    ui::ListBox& lstList = add<ui::ListBox>("lstList", [](ui::ListBox& c) { c.Move(6600, 0, 2520, 3960); });
    ui::CommandButton& cmdSave = add<ui::CommandButton>("cmdSave", [](ui::CommandButton& c) {
        c.Caption("&Save As");
        c.Move(60, 4080, 1125, 350);
    });
    ui::CommandButton& cmdClose = add<ui::CommandButton>("cmdClose", [](ui::CommandButton& c) {
        c.Caption("&Close");
        c.Cancel(true);
        c.Move(1260, 4080, 1125, 350);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(2460, 4080, 1125, 350);
    });
    ui::CommandButton& cmdInsert = add<ui::CommandButton>("cmdInsert", [](ui::CommandButton& c) {
        c.Caption("&Insert");
        c.Move(7980, 4080, 1125, 350);
    });

    // strPath: the fragment's folder; strFile: its file name, "" for a new
    // fragment in that folder.
    void init(const std::string& strPath, const std::string& strFile);
    // The splitter's call-back; the editor lays out nothing on a split.
    void AfterSplitting() {}

    // Ours, for tests: the file being edited ("" for a new fragment).
    const std::string& fullName() const { return m_fullName; }

    // The insertable items, in the list's order.
    static const std::vector<std::string>& InsertableItems();

private:
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload();
    void cmdInsert_Click();
    void cmdSave_Click();
    void lstList_Click();

    std::string m_fullName;
    std::shared_ptr<ComDlg> m_saveDialog;
    std::shared_ptr<clsSplitter> m_splitter;
    std::shared_ptr<clsHtmlHelpForForm> m_help;
    double m_buttonMargin = 0;
    double m_contentMargin = 0;
    int m_scaleMode = ui::vbTwips;
    // Kept across closings while the add-in stays loaded (twips, 0 = none).
    long m_rememberedWidth = 0;
    long m_rememberedHeight = 0;
    long m_rememberedSplitter = 0;
};

}  // namespace quorvix
