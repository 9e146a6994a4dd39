#pragma once
// The UserForm designer: what VBComponent.Designer returns for a form. It
// holds the form's design-time properties and its controls, enough to write
// the form's module file back and to add controls at design time.
//
// Sizes and positions are in points, as the designer shows them. Controls are
// made by their class names ("Forms.CommandButton.1" ...). The form's own
// Controls collection lists every control on it, also those inside frames and
// pages; a Frame's or Page's Controls only its own. Like the designer's, these
// collections are 0-based.
//
// In the module file the form's properties stand in the designer block. A
// form read from a file keeps that block as written until something changes;
// controls made here are written as nested "Begin <class> <name>" blocks (the
// editor itself keeps a UserForm's controls in the binary .frx, which is
// copied as it is).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Object.h"
#include "platform/vb/Variant.h"

namespace vbide {

class Designer;
class Control;
class Pages;

// One "Name = value" line of a designer block: the value as written (quotes
// and comments removed for reading) and the raw line while unchanged.
struct DesignerProperty {
    std::string name;
    std::string value;  // written form: "\"Caption\"", "3015", "-1  'True"
    std::string raw;    // the line as read ("" once changed)
};

// A Begin ... End block of a designer file, kept as a tree.
struct DesignerBlock {
    std::string className;  // "{C62A69F0-...}", "VB.Form", "Forms.CommandButton.1"
    std::string name;
    std::string beginRaw;  // the Begin line as read
    std::vector<DesignerProperty> properties;
    std::vector<std::string> extraRaw;  // BeginProperty ... EndProperty lines, as read
    std::vector<DesignerBlock> children;
};

// Whether a line opens a designer block: "Begin", a blank (space or tab) and
// a class id ("   Begin Forms.CommandButton.1 cmdOK"). A bare "Begin", or
// "Begin = 1" (a property of that name), opens none.
bool isDesignerBeginLine(std::string_view line);
// Parses the lines of a designer block (Begin ... End, nested). 321 when
// unbalanced or nested deeper than vb::kMaxNesting.
DesignerBlock parseDesignerBlock(const std::vector<std::string>& lines, std::size_t& pos);
// Value text of a property without its comment; strings unquoted.
std::string designerValueText(const std::string& written);
// The line of the form's own OleObjectBlob property ("OleObjectBlob =
// "UserForm1.frx":0000", naming the form's binary part) in a designer block,
// not one of a control inside the form; the block's size when it has none.
std::size_t formBlobLine(const std::vector<std::string>& blockLines);
// Where a line of a designer block names a binary file beside the form: a
// property whose value is a file name and an offset into it
// ("   Icon            =   "Form1.frx":0442", an image, a list's items), the
// name quoted with a hexadecimal offset after it (any extension), or, with
// a damaged offset or no quotes, ending in a binary file's extension (".frx",
// ".ctx"...); on the form's own OleObjectBlob line (ownBlob) any name. The name's place in the line (after the opening
// quote), or nullopt. The editor writes the name quoted; a text too long for a line it keeps in the .frx and writes
// with a "$" before the quote (Caption = $"frmX.frx":0000); other tools leave the quotes off (frmX.frx:0000). A name
// and a colon name the file whatever follows the colon: an offset that is no hexadecimal number ("-001", "ZZZZ", none,
// "0000 junk") is a damaged line, which still names the file (offsetRead false); so is the form's own OleObjectBlob
// with a quoted name and no offset at all ("DemoForm.frx", offsetWritten false). A quoted empty name ("":0000) names no
// file: the place has length 0.
struct FrxNamePlace {
    std::size_t at = 0;
    std::size_t length = 0;
    bool offsetRead = true;
    bool offsetWritten = true;
    // The offset read, when offsetRead (one too many digits to hold gives the
    // largest, past the end of any file).
    std::uint64_t offset = 0;
};
std::optional<FrxNamePlace> frxNamePlace(std::string_view line, bool ownBlob);
// The file a .frx name stands for, as the line writes it: a name of the
// form's folder ("Form1.frx", as the editor writes it), a way from that
// folder ("res\Form1.frx", "..\Shared\Form1.frx") or a full path; "" for a
// line that names no file.
std::string frxFileName(std::string_view name);
// Whether a .frx name holds a folder (a way from the form's folder, a drive):
// frxPathOf follows it, where the editor writes the bare file name.
bool frxNamedByPath(std::string_view name);
// The name's last part, the file's own name ("Form1.frx" of "res\Form1.frx").
std::string frxLeafName(std::string_view name);
// Where the .frx a line names lies, for a form whose file lies in formFolder:
// the one place a form's binary files are found, at open, import, save and
// export. A name is found as Windows finds a file a project file names, from
// the form's folder, in any letter case (vb::resolveFrom). A way that leads
// out of the form's folder must stay within the session's drives: one that
// leaves them names no file the form may read: nullopt.
std::optional<std::filesystem::path> frxPathOf(const std::filesystem::path& formFolder, std::string_view name);
// Each line of `lines` (a designer block, or a whole module file) that names
// a .frx, in order: visit(line index, the name's place in the line, the file
// name as frxFileName gives it). The form's own OleObjectBlob line is the one
// formBlobLine finds in those lines.
template <class Visit>
void forEachFrxName(const std::vector<std::string>& lines, Visit&& visit) {
    const auto ownBlob = formBlobLine(lines);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (const auto place = frxNamePlace(lines[i], i == ownBlob))
            visit(i, *place, frxFileName(std::string_view(lines[i]).substr(place->at, place->length)));
}

class Controls : public vb::Object {
public:
    std::string TypeName() const override { return "Controls"; }
    long Count() const;
    // 0-based (9 outside).
    std::shared_ptr<Control> Item(long index) const;
    // By name without regard to case (9 when absent... as the designer reports
    // it: "Could not find the specified object." -2147024809).
    std::shared_ptr<Control> Item(const std::string& name) const;
    // A new control of the class `progId` ("Forms.CommandButton.1"); an empty
    // name takes the designer's default ("CommandButton1"). An invalid or
    // taken name raises 40044; an unknown class -2147221005.
    std::shared_ptr<Control> Add(const std::string& progId, const std::string& name = "", bool visible = true);
    void Remove(const std::string& name);

    std::vector<std::shared_ptr<Control>> items() const;
    auto begin() const { return (m_cache = items()).cbegin(); }
    auto end() const { return m_cache.cend(); }

    // ---- ours ----
    // container: the control (Frame, Page) whose controls these are; null for the form.
    Controls(std::weak_ptr<Designer> designer, std::weak_ptr<vb::Object> container)
        : m_designer(std::move(designer)), m_container(std::move(container)) {}

private:
    std::weak_ptr<Designer> m_designer;
    std::weak_ptr<vb::Object> m_container;
    mutable std::vector<std::shared_ptr<Control>> m_cache;
};

// A page of a MultiPage.
class Page : public vb::Object {
public:
    std::string TypeName() const override { return "Page"; }
    std::string Name() const { return m_name; }
    void Name(const std::string& v);
    std::string Caption() const { return m_caption; }
    void Caption(const std::string& v);
    long Index() const;
    std::shared_ptr<vbide::Controls> Controls();
    double InsideHeight() const;
    double InsideWidth() const;
    // The MultiPage.
    std::shared_ptr<Control> Parent() const { return m_multiPage.lock(); }

    // ---- ours ----
    Page(std::weak_ptr<Designer> designer, std::weak_ptr<Control> multiPage, std::string name, std::string caption)
        : m_designer(std::move(designer)),
          m_multiPage(std::move(multiPage)),
          m_name(std::move(name)),
          m_caption(std::move(caption)) {}

private:
    std::weak_ptr<Designer> m_designer;
    std::weak_ptr<Control> m_multiPage;
    std::string m_name, m_caption;
    std::shared_ptr<vbide::Controls> m_controls;
};

class Pages : public vb::Object {
public:
    std::string TypeName() const override { return "Pages"; }
    long Count() const { return static_cast<long>(m_items.size()); }
    // 0-based.
    std::shared_ptr<Page> Item(long index) const;
    std::shared_ptr<Page> Item(const std::string& name) const;
    // index -1 appends. An empty name takes "Page<n>", an empty caption the name.
    std::shared_ptr<Page> Add(const std::string& name = "", const std::string& caption = "", long index = -1);
    void Remove(long index);
    void Remove(const std::string& name);
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // ---- ours ----
    Pages(std::weak_ptr<Designer> designer, std::weak_ptr<Control> multiPage)
        : m_designer(std::move(designer)), m_multiPage(std::move(multiPage)) {}
    long indexOf(const Page* page) const;

private:
    std::weak_ptr<Designer> m_designer;
    std::weak_ptr<Control> m_multiPage;
    std::vector<std::shared_ptr<Page>> m_items;
};

// A control on a form at design time. TypeName is the control's kind
// ("CommandButton", "MultiPage" ...).
class Control : public vb::Object {
public:
    std::string TypeName() const override { return m_typeName; }

    std::string Name() const { return m_name; }
    // 40044 when invalid or taken.
    void Name(const std::string& v);
    double Left() const { return m_left; }
    void Left(double v);
    double Top() const { return m_top; }
    void Top(double v);
    double Width() const { return m_width; }
    void Width(double v);
    double Height() const { return m_height; }
    void Height(double v);
    // Controls without a caption (TextBox, ComboBox, ListBox, Image, MultiPage)
    // raise 438.
    std::string Caption() const;
    void Caption(const std::string& v);
    bool Visible() const { return m_visible; }
    void Visible(bool v);
    bool InSelection() const { return m_inSelection; }
    void InSelection(bool v) { m_inSelection = v; }
    // The form's designer, a Frame or a Page.
    std::shared_ptr<vb::Object> Parent() const { return m_parent.lock(); }
    // Frames: their controls; others raise 438.
    std::shared_ptr<vbide::Controls> Controls();
    // MultiPages: their pages; others raise 438.
    std::shared_ptr<vbide::Pages> Pages();
    double InsideHeight() const;
    double InsideWidth() const;

    // ---- ours ----
    Control(std::weak_ptr<Designer> designer, std::string progId, std::string typeName, std::string name);
    std::string progId() const { return m_progId; }
    bool hasCaption() const;
    bool isContainer() const;
    void setParent(std::weak_ptr<vb::Object> parent) { m_parent = std::move(parent); }
    // Other design-time properties read from a file, kept as written.
    std::vector<DesignerProperty>& extraProperties() { return m_extra; }

private:
    friend class Designer;
    void changed();
    std::weak_ptr<Designer> m_designer;
    std::string m_progId, m_typeName, m_name, m_caption;
    std::string m_captionWritten;  // the Caption line's value as the file wrote it
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = true, m_inSelection = false;
    std::weak_ptr<vb::Object> m_parent;
    std::shared_ptr<vbide::Controls> m_controls;
    std::shared_ptr<vbide::Pages> m_pages;
    std::vector<DesignerProperty> m_extra;
};

class Designer : public vb::Object {
public:
    std::string TypeName() const override { return "UserForm"; }

    std::string Name() const { return m_name; }
    std::string Caption() const { return m_caption; }
    void Caption(const std::string& v);
    double Width() const { return m_width; }
    void Width(double v);
    double Height() const { return m_height; }
    void Height(double v);
    // The client area: the form less its border and caption bar.
    double InsideWidth() const;
    double InsideHeight() const;
    std::shared_ptr<vbide::Controls> Controls();

    // ---- ours ----
    // classId: kUserFormDesignerClsid, "VB.Form" or "VB.MDIForm".
    static std::shared_ptr<Designer> create(const std::string& formName, const std::string& classId);
    // Reads the designer block of a module file.
    void load(const std::vector<std::string>& blockLines);
    // The designer block as the module file gets it: as read while nothing
    // changed, else written from the designer's state, where the form's own
    // OleObjectBlob line is left out unless withOwnBlob (its binary part is
    // there to go with it). The .frx names stay as read.
    std::vector<std::string> blockLines(bool withOwnBlob) const;
    // The form was renamed: its block names it.
    void setName(const std::string& name);
    bool changedSinceLoad() const { return m_dirty; }
    void markChanged() { m_dirty = true; }

    // Every control, in creation order.
    const std::vector<std::shared_ptr<Control>>& allControls() const { return m_controls; }
    std::shared_ptr<Control> findControl(const std::string& name) const;
    std::shared_ptr<Control> addControl(const std::string& progId, const std::string& name, bool visible,
                                        const std::shared_ptr<vb::Object>& container);
    void removeControl(const std::string& name);
    bool controlNameTaken(const std::string& name, const Control* except) const;
    std::string defaultControlName(const std::string& typeName) const;

private:
    std::string m_name, m_classId, m_caption;
    std::string m_captionWritten;  // the Caption line's value as the file wrote it
    double m_width = 240, m_height = 180;
    std::vector<DesignerProperty> m_extra;  // other form properties, as read
    std::vector<std::shared_ptr<Control>> m_controls;
    std::shared_ptr<vbide::Controls> m_controlsCollection;
    std::vector<std::string> m_rawBlock;
    bool m_dirty = true;
};

}  // namespace vbide
