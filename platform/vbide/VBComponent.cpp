#include "platform/vbide/VBComponent.h"

#include <algorithm>
#include <set>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/ComponentBinaries.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/TextUtil.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/Window.h"
#include "platform/win/FileCheck.h"

namespace vbide {

using text::iequals;

namespace {

std::string designerClassFor(vbext_ComponentType t) {
    if (t == vbext_ct_VBForm) return "VB.Form";
    if (t == vbext_ct_VBMDIForm) return "VB.MDIForm";
    if (t == vbext_ct_UserControl) return "VB.UserControl";
    if (t == vbext_ct_PropPage) return "VB.PropertyPage";
    if (t == vbext_ct_DocObject) return "VB.UserDocument";
    return kUserFormDesignerClsid;
}

std::string shown(const std::filesystem::path& file) {
    if (auto* m = platform::Machine::tryCurrent()) {
        auto w = m->toWindowsPath(file);
        if (!w.empty()) return w;
    }
    return file.string();
}

}  // namespace

// ---- Property / Properties ----------------------------------------------------------------------------

vb::Variant Property::Value() const {
    auto props = m_parent.lock();
    auto comp = props ? props->Parent() : nullptr;
    if (!comp) throw vb::Error(91);
    return comp->propertyValue(m_name);
}

void Property::Value(const vb::Variant& v) {
    auto props = m_parent.lock();
    auto comp = props ? props->Parent() : nullptr;
    if (!comp) throw vb::Error(91);
    comp->propertyValue(m_name, v);
}

std::shared_ptr<vbide::VBE> Property::VBE() const {
    auto p = m_parent.lock();
    return p ? p->VBE() : nullptr;
}

const std::vector<std::shared_ptr<Property>>& Properties::items() const {
    auto comp = m_component.lock();
    auto names = comp ? comp->propertyNames() : std::vector<std::string>{};
    if (names != m_namesBuiltFor) {
        m_items.clear();
        auto self = std::static_pointer_cast<Properties>(std::const_pointer_cast<vb::Object>(shared_from_this()));
        for (const auto& n : names) m_items.push_back(std::make_shared<Property>(n, self));
        m_namesBuiltFor = names;
    }
    return m_items;
}

long Properties::Count() const {
    return static_cast<long>(items().size());
}

std::shared_ptr<Property> Properties::Item(long index) const {
    const auto& all = items();
    if (index < 1 || index > static_cast<long>(all.size())) throw vb::Error(errSubscript);
    return all[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Property> Properties::Item(const std::string& name) const {
    for (const auto& p : items())
        if (iequals(p->Name(), name)) return p;
    throw vb::Error(errInvalidCall);
}

std::vector<std::shared_ptr<Property>>::const_iterator Properties::begin() const {
    return items().begin();
}
std::vector<std::shared_ptr<Property>>::const_iterator Properties::end() const {
    return items().end();
}

std::shared_ptr<vbide::VBE> Properties::VBE() const {
    auto c = m_component.lock();
    return c ? c->VBE() : nullptr;
}

// ---- VBComponent ----------------------------------------------------------------------------

std::shared_ptr<VBComponent> VBComponent::create(const std::shared_ptr<vbide::VBComponents>& collection,
                                                 vbext_ComponentType type, const std::string& name) {
    auto c = std::make_shared<VBComponent>();
    c->m_collection = collection;
    c->m_type = type;
    c->m_name = name;
    c->m_codeModule = std::make_shared<vbide::CodeModule>();
    c->m_codeModule->attachParent(c);
    c->m_file = newModuleFile(type, name);
    if (isDesignedType(type)) c->m_designer = vbide::Designer::create(name, designerClassFor(type));
    c->m_savedChange = c->m_codeModule->changeCount();
    if (auto p = c->project()) c->m_codeModule->setLocked(p->Protection() == vbext_pp_locked);
    return c;
}

std::shared_ptr<VBProject> VBComponent::project() const {
    auto c = m_collection.lock();
    return c ? c->Parent() : nullptr;
}

std::shared_ptr<vbide::VBE> VBComponent::VBE() const {
    auto p = project();
    return p ? p->VBE() : nullptr;
}

void VBComponent::checkNotLocked() const {
    auto p = project();
    if (p && p->Protection() == vbext_pp_locked) throw vb::Error(errProjectLocked);
}

std::string VBComponent::Name() const {
    checkNotLocked();
    return m_name;
}

void VBComponent::Name(const std::string& name) {
    rename(name, false);
}

void VBComponent::rename(const std::string& name, bool checkOnly) {
    checkNotLocked();
    if (name == m_name) return;
    if (!isValidIdentifier(name, 31)) throw vb::Error(errInvalidPropertyValue);
    if (auto coll = m_collection.lock(); coll && coll->nameTaken(name, this)) throw vb::Error(errNameConflict);
    if (checkOnly) return;
    m_name = name;
    if (auto coll = m_collection.lock()) coll->namesChanged();
    if (m_designer) m_designer->setName(name);
    m_renamedSinceSave = true;
    if (auto p = project()) p->markChanged();
    if (auto vbe = VBE()) vbe->refreshCaptions();
}

std::shared_ptr<vbide::CodeModule> VBComponent::CodeModule() const {
    checkNotLocked();
    return m_codeModule;
}

vb::Ref<vbide::Designer> VBComponent::Designer() const {
    checkNotLocked();
    return m_designer;
}

bool VBComponent::HasOpenDesigner() const {
    return m_designerWindow && m_designerWindow->isOpen() && m_designerWindow->Visible();
}

std::string VBComponent::DesignerID() const {
    if (m_type == vbext_ct_MSForm) return "Forms.Form";
    return "";
}

std::shared_ptr<vbide::Window> VBComponent::DesignerWindow() {
    checkNotLocked();
    if (!m_designer) throw vb::Error(errInvalidCall);
    if (m_designerWindow && m_designerWindow->isOpen()) return m_designerWindow;
    auto vbe = VBE();
    if (!vbe) throw vb::Error(91);
    auto p = project();
    m_designerWindow =
        std::make_shared<vbide::Window>(vbe, vbext_wt_Designer, (p ? p->Name() : "") + " - " + m_name + " (UserForm)");
    m_designerWindow->setComponent(std::static_pointer_cast<VBComponent>(shared_from_this()));
    m_designerWindow->createHwnd(vbe->MainWindow()->hWnd(), true);
    vbe->Windows()->add(m_designerWindow);
    return m_designerWindow;
}

std::shared_ptr<vbide::CodePane> VBComponent::codePane(bool open) {
    if (m_codePane && m_codePane->isOpen()) return m_codePane;
    if (!open) return nullptr;
    auto vbe = VBE();
    if (!vbe) return nullptr;
    auto p = project();
    auto window =
        std::make_shared<vbide::Window>(vbe, vbext_wt_CodeWindow, (p ? p->Name() : "") + " - " + m_name + " (Code)");
    window->setComponent(std::static_pointer_cast<VBComponent>(shared_from_this()));
    window->createHwnd(vbe->MainWindow()->hWnd(), true);
    m_codePane = std::make_shared<vbide::CodePane>(m_codeModule, window);
    window->setCodePane(m_codePane);
    vbe->Windows()->add(window);
    vbe->CodePanes()->add(m_codePane);
    return m_codePane;
}

void VBComponent::closeWindows() {
    if (m_codePane && m_codePane->isOpen()) m_codePane->Window()->Close();
    if (m_designerWindow && m_designerWindow->isOpen()) m_designerWindow->Close();
}

void VBComponent::Activate() {
    checkNotLocked();
    auto self = std::static_pointer_cast<VBComponent>(shared_from_this());
    if (m_designer) {
        auto w = DesignerWindow();
        w->Visible(true);
        if (auto vbe = VBE()) vbe->windowActivated(w);
        w->SetFocus();
    } else if (auto pane = codePane(true)) {
        pane->Show();
    }
    if (auto vbe = VBE()) vbe->selectComponent(self);
}

std::shared_ptr<vbide::Properties> VBComponent::Properties() {
    checkNotLocked();
    if (!m_properties)
        m_properties = std::make_shared<vbide::Properties>(std::static_pointer_cast<VBComponent>(shared_from_this()));
    return m_properties;
}

std::vector<std::string> VBComponent::propertyNames() const {
    if (m_designer) return {"Name", "Caption", "Height", "Width"};
    if (m_type == vbext_ct_ClassModule) return {"Name", "Instancing"};
    return {"Name"};
}

std::string VBComponent::attribute(const std::string& name) const {
    for (const auto& l : m_file.attributes) {
        auto rest = text::trim(std::string_view(l).substr(std::min<std::size_t>(10, l.size())));
        if (text::startsWithNoCase(rest, name)) {
            auto eq = rest.find('=');
            if (eq != std::string_view::npos) return std::string(text::trim(rest.substr(eq + 1)));
        }
    }
    return "";
}

void VBComponent::setAttribute(const std::string& name, const std::string& value) {
    std::string line = "Attribute " + name + " = " + value;
    for (auto& l : m_file.attributes) {
        auto rest = text::trim(std::string_view(l).substr(std::min<std::size_t>(10, l.size())));
        if (text::startsWithNoCase(rest, name + " ") || text::startsWithNoCase(rest, name + "=")) {
            l = line;
            return;
        }
    }
    m_file.attributes.push_back(line);
}

vb::Variant VBComponent::propertyValue(const std::string& name) const {
    checkNotLocked();
    if (iequals(name, "Name")) return vb::Variant(m_name);
    if (m_designer) {
        if (iequals(name, "Caption")) return vb::Variant(m_designer->Caption());
        if (iequals(name, "Width")) return vb::Variant(m_designer->Width());
        if (iequals(name, "Height")) return vb::Variant(m_designer->Height());
    }
    if (m_type == vbext_ct_ClassModule && iequals(name, "Instancing")) {
        // 1 Private, 2 PublicNotCreatable: what VB_Exposed says.
        return vb::Variant(static_cast<int32_t>(iequals(attribute("VB_Exposed"), "True") ? 2 : 1));
    }
    throw vb::Error(errInvalidCall);
}

void VBComponent::propertyValue(const std::string& name, const vb::Variant& value) {
    checkNotLocked();
    if (iequals(name, "Name")) {
        Name(vb::CStr(value));
        return;
    }
    if (m_designer) {
        if (iequals(name, "Caption")) return m_designer->Caption(vb::CStr(value));
        if (iequals(name, "Width")) return m_designer->Width(vb::CDbl(value));
        if (iequals(name, "Height")) return m_designer->Height(vb::CDbl(value));
    }
    if (m_type == vbext_ct_ClassModule && iequals(name, "Instancing")) {
        long v = vb::CLng(value);
        if (v != 1 && v != 2) throw vb::Error(errInvalidPropertyValue);
        setAttribute("VB_Exposed", v == 2 ? "True" : "False");
        setAttribute("VB_Creatable", "False");
        if (auto p = project()) p->markChanged();
        return;
    }
    throw vb::Error(errInvalidCall);
}

bool VBComponent::Saved() const {
    return !m_renamedSinceSave && m_codeModule->changeCount() == m_savedChange;
}

void VBComponent::markCodeSaved() {
    m_savedChange = m_codeModule->changeCount();
    m_renamedSinceSave = false;
}

void VBComponent::loadModuleFile(ModuleFileData data) {
    m_type = data.type;
    auto code = std::move(data.code);
    data.code.clear();
    if (m_codeModule->CountOfLines() > 0) m_codeModule->DeleteLines(1, m_codeModule->CountOfLines());
    if (!code.empty()) {
        std::string joined;
        for (std::size_t i = 0; i < code.size(); ++i) {
            if (i) joined += "\r\n";
            joined += code[i];
        }
        m_codeModule->InsertLines(1, joined);
    }
    if (isDesignedType(m_type)) {
        m_designer = vbide::Designer::create(m_name, designerClassFor(m_type));
        if (!data.designerBlock.empty()) {
            m_designer->load(data.designerBlock);
            m_designer->setName(m_name);
        }
    } else {
        m_designer.reset();
    }
    anchorMemberAttributes(data, *m_codeModule);
    data.designerBlock.clear();
    m_file = std::move(data);
    m_fileCodeChange = m_codeModule->changeCount();
    m_fileCodeValid = true;
    m_savedChange = m_fileCodeChange;
    m_renamedSinceSave = false;
}

ModuleFileData VBComponent::moduleFile() const {
    auto d = m_file;
    d.type = m_type;
    d.name = m_name;
    d.code = m_codeModule->lineVector();
    return d;
}

VBComponent::FileOut VBComponent::fileOut(const std::string& ownFrxAs, const std::filesystem::path* into,
                                          const std::string& stemThere, bool elsewhere) const {
    FileOut out;
    auto data = m_file;
    if (m_designer) {
        const auto own = m_file.ownFrx;
        auto block = m_designer->blockLines(!own.empty() && m_file.frxFiles.count(own) != 0);
        const auto carry = [&](const std::string& name, const std::string& readAs) {
            const auto bytes = m_file.frxFiles.find(readAs);
            if (bytes == m_file.frxFiles.end()) return;  // it could not be read when the form was
            const bool listed =
                std::any_of(out.frx.begin(), out.frx.end(), [&](const auto& f) { return iequals(f.first, name); });
            if (!listed) out.frx.emplace_back(name, bytes->second);
        };
        std::error_code ec;
        const bool home = into && !elsewhere && std::filesystem::equivalent(*into, m_file.frxFolder, ec);
        const auto stem = !stemThere.empty() ? stemThere : std::filesystem::path(ownFrxAs).stem().string();
        if (into && !home && !stem.empty()) {
            // Outside the folder it was read from: each binary beside the
            // form, named after its file, never over another component's.
            BinaryNamer namer(stem, [&](const std::string& name) { return binaryOfAnother(*into / name); });
            if (!own.empty()) namer.nameFor(own);
            if (!m_file.cacheBinary.empty()) carry(namer.nameFor(m_file.cacheBinary), m_file.cacheBinary);
            forEachFrxName(block, [&](std::size_t i, const FrxNamePlace& at, const std::string& name) {
                if (name.empty()) return;
                const auto given = namer.nameFor(name);
                if (!iequals(name, given)) block[i].replace(at.at, at.length, given);
                carry(given, name);
            });
            data.designerBlock = std::move(block);
            const bool unchanged = m_fileCodeValid && m_codeModule->changeCount() == m_fileCodeChange;
            out.text = writeModuleText(data, m_name, *m_codeModule, unchanged);
            return out;
        }
        // In the folder it was read from, a binary named by a way from the
        // form's folder ("res\F.frx") stays where its line names it.
        const auto inPlace = [&](const std::string& name) {
            if (!home || !frxNamedByPath(name)) return false;
            const auto from = m_file.frxFrom.find(name);
            const auto there = frxPathOf(*into, name);
            return from != m_file.frxFrom.end() && there && vb::sameFile(*there, from->second);
        };
        const auto beside = [&](const std::string& name) { return into && frxNamedByPath(name) && !inPlace(name); };
        // The own .frx takes the new name unless another .frx of the form has it.
        bool rename = !ownFrxAs.empty() && !own.empty() && !iequals(own, ownFrxAs) && !inPlace(own);
        forEachFrxName(block, [&](std::size_t, const FrxNamePlace&, const std::string& name) {
            if (!iequals(name, own) && iequals(beside(name) ? frxLeafName(name) : name, ownFrxAs)) rename = false;
        });
        if (rename) out.ownFrxAs = ownFrxAs;
        forEachFrxName(block, [&](std::size_t i, const FrxNamePlace& at, const std::string& name) {
            auto given = name;
            if (rename && iequals(name, own)) {
                given = ownFrxAs;
                block[i].replace(at.at, at.length, given);
            } else if (beside(name)) {
                given = frxLeafName(name);
                block[i].replace(at.at, at.length, given);
            }
            carry(given, name);
        });
        // A designer's cache follows its file's name.
        if (!m_file.cacheBinary.empty()) {
            const auto cache = designerCacheName(m_type, stem);
            carry(!ownFrxAs.empty() && !cache.empty() ? cache : m_file.cacheBinary, m_file.cacheBinary);
        }
        data.designerBlock = std::move(block);
    }
    const bool unchanged = m_fileCodeValid && m_codeModule->changeCount() == m_fileCodeChange;
    out.text = writeModuleText(data, m_name, *m_codeModule, unchanged);
    return out;
}

bool VBComponent::binaryOfAnother(const std::filesystem::path& file) const {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    const auto vbe = VBE();
    if (!vbe) return false;
    for (const auto& p : *vbe->VBProjects())
        for (const auto& c : *p->components()) {
            if (c.get() == this) continue;
            for (const auto& from : c->m_file.frxFrom)
                if (vb::sameFile(from.second, file)) return true;
            for (const auto& place : c->m_places) {
                if (vb::sameFile(place.file, file)) return true;
                if (!isDesignedType(c->m_type)) continue;
                // What its file there names (a save into another folder put it there).
                try {
                    for (const auto& n : binariesOfModuleFile(readFileBytes(place.file, shown(place.file)), place.file))
                        if (const auto f = frxPathOf(place.file.parent_path(), n); f && vb::sameFile(*f, file))
                            return true;
                } catch (const vb::Error&) {
                }
            }
        }
    return false;
}

void VBComponent::checkWholeForm(const char* notDone) const {
    // A form that opened without a .frx it names (or with a line naming
    // none) would be written without its binary properties, a file naming a
    // .frx that is not there: it is not written, naming that .frx, and its
    // files stay as they were.
    if (m_file.frxUnread.empty()) return;
    const auto& unread = m_file.frxUnread.front();
    throw vb::Error(unread.number,
                    unread.description + ": " + m_name + " is not " + notDone + ", as it opened without " +
                        (unread.number == errInvalidFileFormat ? "its" : "that file's") + " binary properties");
}

std::string VBComponent::encodeFor(const std::filesystem::path& file, const std::string& text,
                                   const ModuleFileForm& form) const {
    std::string character;
    long line = 0;
    if (auto bytes = encodeModuleText(text, form, &character, &line)) return std::move(*bytes);
    // Never a '?' for what the user wrote: the file stays as it was.
    throw vb::Error(errInvalidCall, "The character \"" + character + "\" (line " + std::to_string(line) + " of '" +
                                        shown(file) + "') cannot be written in " + encodingName(form.encoding) + ": " +
                                        m_name + " was not written");
}

void VBComponent::writeOut(const std::filesystem::path& file, const std::string& bytes, const FileOut& out,
                           vb::WholeFiles& files) const {
    files.write(file, bytes);
    for (const auto& [name, frxBytes] : out.frx) {
        // Over the file Windows would take for that name, whatever the case
        // of its letters on the disk (fileOut names it beside the form, or
        // where the form was read with it).
        if (const auto frxFile = frxPathOf(file.parent_path(), name)) files.write(*frxFile, frxBytes);
    }
}

bool VBComponent::holdsItsExport(const std::filesystem::path& file) const {
    if (m_designer) return false;
    ModuleFileForm form;
    form.encoding = m_fileForm.encoding;
    const auto bytes = encodeFor(file, fileOut(file.stem().string() + "." + binaryFileExtension(m_type)).text, form);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) != bytes.size())
        return false;
    try {
        return readFileBytes(file, shown(file)) == bytes;
    } catch (const vb::Error&) {
        return false;
    }
}

void VBComponent::exportTo(const std::filesystem::path& file) {
    checkNotLocked();
    checkWholeForm("exported");
    const auto folder = file.parent_path();
    const auto out = fileOut(file.stem().string() + "." + binaryFileExtension(m_type), &folder, file.stem().string(),
                             !vb::sameFile(file, homeFile()));
    // The editor reads a file's bytes as characters of the ANSI code page and
    // writes those characters back as the same bytes: a module read from a
    // UTF-8 file goes out in UTF-8 (its byte-order mark too), so the file it
    // came from survives an import and an export; a module of no file, or of
    // a Windows-1252 one, in Windows-1252. The line ends are the editor's CRLF.
    ModuleFileForm form;
    form.encoding = m_fileForm.encoding;
    // The module file and its .frx go in place together, once all are whole.
    vb::WholeFiles files;
    const auto bytes = encodeFor(file, out.text, form);
    writeOut(file, bytes, out, files);
    const auto written = files.written();
    files.commit();
    // What Export wrote is the user's file, whichever project's file it was:
    // no save replaces or removes it as the project's. But the bytes are the
    // module's: the module's own file holding them (exported over it, or
    // moved there from where the export was made whole) is the project's
    // while the module is one of its components.
    if (auto vbe = VBE()) {
        for (const auto& w : written) vbe->sessionFiles().forget(w.file);
        if (auto p = project())
            vbe->sessionFiles().noteExport(bytes, p, std::static_pointer_cast<VBComponent>(shared_from_this()));
    }
}

VBComponent::SaveOut VBComponent::saveOut(const std::filesystem::path& file, bool otherNameHolds) {
    checkNotLocked();
    checkWholeForm("saved");
    SaveOut result;
    auto add = [&](const std::string& bytes, const FileOut& out) {
        result.files.push_back({file, bytes});
        // Over the file Windows would take for that name, whatever the case
        // of its letters on the disk (fileOut names it beside the form, or
        // where the form was read with it).
        for (const auto& [name, frxBytes] : out.frx)
            if (const auto frxFile = frxPathOf(file.parent_path(), name)) result.files.push_back({*frxFile, frxBytes});
    };
    const auto asRead = fileOut("");
    const auto folder = file.parent_path();
    const auto stem = file.stem().string();
    // The .frx files under the names the bytes of the module's file give
    // them: they lead from the folder those bytes were read from or written
    // to. Written into another folder the binaries are named after the file
    // there: the bytes name them only where those are the names they have.
    const auto frxAsInFile =
        m_designer ? fileOut(m_fileOwnFrxAs, &m_fileFolder, std::filesystem::path(m_fileName).stem().string())
                   : FileOut{};
    std::error_code ec;
    std::optional<FileOut> there;
    if (m_designer && !std::filesystem::equivalent(folder, m_fileFolder, ec))
        there = fileOut(stem + "." + binaryFileExtension(m_type), &folder, stem);
    const bool frxLeadThere =
        !there || (there->text == frxAsInFile.text && there->frx.size() == frxAsInFile.frx.size() &&
                   std::equal(there->frx.begin(), there->frx.end(), frxAsInFile.frx.begin(),
                              [](const auto& a, const auto& b) { return iequals(a.first, b.first); }));
    // Bytes that name the module otherwise reopen as this module only from a
    // file of the name they were read from (where the folder gave it its
    // name); in a file of another name they would reopen as another module.
    if (m_fileKnown && asRead.text == m_fileText && frxLeadThere &&
        (!m_fileBytesNamedOtherwise || (otherNameHolds && iequals(file.filename().string(), m_fileName)))) {
        // Not changed since its file was read: that file again, byte for byte,
        // and its .frx under the names those bytes give them.
        add(m_fileBytes, frxAsInFile);
        result.named = !m_fileBytesNamedOtherwise;
        return result;
    }
    const auto out = there ? std::move(*there) : fileOut(stem + "." + binaryFileExtension(m_type), &folder, stem);
    auto bytes = encodeFor(file, out.text, m_fileForm);
    add(bytes, out);
    // The module's file is these bytes once they are in place.
    result.whenInPlace = [this, bytes = std::move(bytes), text = asRead.text, ownFrxAs = out.ownFrxAs,
                          fileName = file.filename().string(), folder]() mutable {
        m_fileKnown = true;
        m_fileBytes = std::move(bytes);
        m_fileText = std::move(text);
        m_fileOwnFrxAs = std::move(ownFrxAs);
        m_fileFolder = std::move(folder);
        m_fileName = std::move(fileName);
        m_fileNamesAs = m_name;
        m_fileBytesNamedOtherwise = false;
    };
    return result;
}

bool VBComponent::saveTo(const std::filesystem::path& file, vb::WholeFiles& files, bool otherNameHolds) {
    auto out = saveOut(file, otherNameHolds);
    for (const auto& w : out.files) files.write(w.file, w.bytes);
    if (out.whenInPlace) files.whenInPlace(std::move(out.whenInPlace));
    return out.named;
}

std::optional<std::string_view> VBComponent::unchangedBytesIn(const std::filesystem::path& file,
                                                              bool otherNameHolds) const {
    if (m_designer || !m_fileKnown || !m_file.frxUnread.empty()) return std::nullopt;
    if (m_fileBytesNamedOtherwise && !(otherNameHolds && iequals(file.filename().string(), m_fileName)))
        return std::nullopt;
    if (fileOut("").text != m_fileText) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) != m_fileBytes.size())
        return std::nullopt;
    try {
        if (readFileBytes(file, shown(file)) != m_fileBytes) return std::nullopt;
    } catch (const vb::Error&) {
        return std::nullopt;
    }
    return std::string_view(m_fileBytes);
}

bool VBComponent::leavesItsFile(const std::filesystem::path& file, bool otherNameHolds) const {
    if (!m_fileKnown || !iequals(file.filename().string(), m_fileName) ||
        (m_fileBytesNamedOtherwise && !otherNameHolds))
        return false;
    std::error_code ec;
    if (!std::filesystem::equivalent(file.parent_path(), m_fileFolder, ec) ||
        !std::filesystem::is_regular_file(file, ec) || fileOut("").text != m_fileText)
        return false;
    try {
        const auto named = parseModuleText(decodeModuleBytes(readFileBytes(file, shown(file)))).name;
        return iequals(named, m_name) || iequals(named, m_fileNamesAs);
    } catch (const vb::Error&) {
        return false;
    }
}

const VBComponent::Place* VBComponent::placeIn(const std::filesystem::path& folder) const {
    std::error_code ec;
    for (const auto& place : m_places)
        if (place.folder == folder || std::filesystem::equivalent(place.folder, folder, ec)) return &place;
    return nullptr;
}

void VBComponent::settleIn(const std::filesystem::path& file, bool named) {
    Place now{file, m_name, named, true, file.parent_path()};
    std::error_code ec;
    // The place of the project's folder the file lies in, or the one that is
    // this very file (a file a project file names in a subfolder, or by "..",
    // is the module's place in the project's folder).
    for (auto& place : m_places)
        if (std::filesystem::equivalent(place.folder, file.parent_path(), ec) || vb::sameFile(place.file, file)) {
            now.folder = place.folder;
            place = std::move(now);
            return;
        }
    m_places.push_back(std::move(now));
}

void VBComponent::rememberFile(std::string bytes, const std::string& nameInFile, const std::filesystem::path& file,
                               const std::filesystem::path& folder) {
    m_fileForm = moduleFileFormOf(bytes);
    m_fileBytes = std::move(bytes);
    m_fileText = fileOut("").text;
    m_fileOwnFrxAs.clear();
    m_fileFolder = file.parent_path();
    m_fileKnown = true;
    m_fileName = file.filename().string();
    m_fileNamesAs = nameInFile;
    // A module the editor named otherwise than its file does (the file named
    // none, or one another module had taken) still lives in that file: it is
    // the file the module came from, and opening the folder again names it
    // the same way.
    m_fileBytesNamedOtherwise = nameInFile != m_name;
    m_places = {{file, m_name, !m_fileBytesNamedOtherwise, false, folder.empty() ? file.parent_path() : folder}};
}

namespace {
// A file the drives do not reach: a name Windows refuses (a device, a path
// past MAX_PATH) is a bad file name, any other a path not found.
vb::Error unreachableFile(const std::string& fileName) {
    // A character Windows takes in no name (<>:"|?*) makes the name a bad
    // one, as a device name does, whether the file is read or written; the
    // colon of a drive ("C:") is the one place a name may hold one.
    const bool drive = fileName.size() >= 2 && fileName[1] == ':';
    for (std::size_t i = drive ? 2 : 0; i < fileName.size(); ++i)
        if (fileName[i] != '\\' && fileName[i] != '/' && platform::Machine::refusedInNames(fileName[i]))
            return vb::Error(52, "Bad file name or number: '" + fileName + "'");
    if (platform::Machine::refusedPath(fileName) != platform::Machine::PathRefusal::None)
        return vb::Error(52, "Bad file name or number: '" + fileName + "'");
    return vb::Error(errPathNotFound, "Path not found: '" + fileName + "'");
}
}  // namespace

void VBComponent::Export(const std::string& fileName) {
    checkNotLocked();
    auto file = platform::Machine::current().resolve(fileName);
    if (!file) throw unreachableFile(fileName);
    exportTo(*file);
}

// ---- VBComponents ----------------------------------------------------------------------------

std::shared_ptr<vbide::VBE> VBComponents::VBE() const {
    auto p = m_project.lock();
    return p ? p->VBE() : nullptr;
}

std::shared_ptr<VBComponent> VBComponents::Item(long index) const {
    if (index < 1 || index > Count()) throw vb::Error(errSubscript);
    return m_items[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<VBComponent> VBComponents::Item(const std::string& name) const {
    for (const auto& c : m_items)
        if (iequals(c->m_name, name)) return c;
    throw vb::Error(errSubscript);
}

void VBComponents::namesChanged() const {
    m_names.clear();
    m_namesKnown = false;
}

void VBComponents::nameAdded(const std::string& name) const {
    if (m_namesKnown) m_names.insert(name);
}

bool VBComponents::nameTaken(const std::string& name, const VBComponent* except) const {
    if (except) {
        for (const auto& c : m_items)
            if (c.get() != except && iequals(c->m_name, name)) return true;
    } else {
        if (!m_namesKnown) {
            for (const auto& c : m_items) m_names.insert(c->m_name);
            m_namesKnown = true;
        }
        if (m_names.find(name) != m_names.end()) return true;
    }
    if (auto p = m_project.lock()) {
        if (iequals(p->Name(), name)) return true;
        for (const auto& r : *p->References())
            if (iequals(r->Name(), name)) return true;
    }
    return false;
}

std::string VBComponents::defaultName(vbext_ComponentType type) const {
    std::string prefix;
    switch (type) {
        case vbext_ct_StdModule:
            prefix = "Module";
            break;
        case vbext_ct_ClassModule:
            prefix = "Class";
            break;
        case vbext_ct_MSForm:
            prefix = "UserForm";
            break;
        case vbext_ct_VBForm:
            prefix = "Form";
            break;
        case vbext_ct_VBMDIForm:
            prefix = "MDIForm";
            break;
        case vbext_ct_PropPage:
            prefix = "PropertyPage";
            break;
        case vbext_ct_UserControl:
            prefix = "UserControl";
            break;
        case vbext_ct_DocObject:
            prefix = "UserDocument";
            break;
        case vbext_ct_ActiveXDesigner:
            prefix = "Designer";
            break;
        default:
            prefix = "Document";
            break;
    }
    for (long i = 1;; ++i) {
        auto n = prefix + std::to_string(i);
        if (!nameTaken(n, nullptr)) return n;
    }
}

std::shared_ptr<VBComponent> VBComponents::addComponent(vbext_ComponentType type, const std::string& name,
                                                        const std::string& code) {
    if (!isValidIdentifier(name, 31)) throw vb::Error(errInvalidPropertyValue);
    if (nameTaken(name, nullptr)) throw vb::Error(errNameConflict);
    return append(type, name, code);
}

std::shared_ptr<VBComponent> VBComponents::addDocument(const std::string& name, const std::string& code) {
    if (name.empty()) throw vb::Error(errInvalidPropertyValue);
    auto exported = std::find_if(m_items.begin(), m_items.end(), [&](const auto& c) {
        return c->m_type == vbext_ct_ClassModule && iequals(c->m_name, name);
    });
    const VBComponent* replaced = exported == m_items.end() ? nullptr : exported->get();
    if (nameTaken(name, replaced)) throw vb::Error(errNameConflict);
    std::string text = code;
    std::shared_ptr<VBComponent> fromFile;
    if (replaced) {
        fromFile = *exported;
        const auto lines = fromFile->codeModule();
        text = lines->CountOfLines() > 0 ? lines->Lines(1, lines->CountOfLines()) : "";
        fromFile->closeWindows();
        m_items.erase(exported);
        namesChanged();
    }
    auto c = append(vbext_ct_Document, name, text);
    if (fromFile && fromFile->m_fileKnown) {
        // The document is saved to the file its code came from: as that file
        // was, while it does not change.
        c->m_fileKnown = true;
        c->m_fileForm = fromFile->m_fileForm;
        c->m_fileBytes = std::move(fromFile->m_fileBytes);
        c->m_fileText = std::move(fromFile->m_fileText);
        c->m_places = fromFile->m_places;
        for (auto& place : c->m_places) place.name = c->m_name;
        c->m_fileName = fromFile->m_fileName;
        c->m_fileNamesAs = fromFile->m_fileNamesAs;
        c->m_fileBytesNamedOtherwise = fromFile->m_fileBytesNamedOtherwise;
    }
    // A host makes its documents' modules before any other: they come first.
    auto firstOther = std::find_if(m_items.begin(), m_items.end(),
                                   [](const auto& item) { return item->m_type != vbext_ct_Document; });
    std::rotate(firstOther, m_items.end() - 1, m_items.end());
    return c;
}

std::shared_ptr<VBComponent> VBComponents::append(vbext_ComponentType type, const std::string& name,
                                                  const std::string& code) {
    auto c = VBComponent::create(std::static_pointer_cast<VBComponents>(shared_from_this()), type, name);
    if (!code.empty()) c->codeModule()->InsertLines(1, code);
    c->m_fileCodeValid = false;
    c->m_savedChange = c->codeModule()->changeCount();
    m_items.push_back(c);
    nameAdded(c->m_name);
    if (auto p = m_project.lock()) p->markChanged();
    return c;
}

std::shared_ptr<VBComponent> VBComponents::Add(vbext_ComponentType componentType) {
    auto p = m_project.lock();
    if (p && p->Protection() == vbext_pp_locked) throw vb::Error(errProjectLocked);
    if (componentType != vbext_ct_StdModule && componentType != vbext_ct_ClassModule &&
        componentType != vbext_ct_MSForm)
        throw vb::Error(errInvalidCall);
    // What the editor writes into a new module by itself.
    std::string code;
    auto vbe = VBE();
    if (p && iequals(p->hostName(), "Access")) code = "Option Compare Database";
    if (vbe && vbe->requireVariableDeclaration()) code += std::string(code.empty() ? "" : "\r\n") + "Option Explicit";
    auto c = addComponent(componentType, defaultName(componentType), code);
    // The first UserForm brings the forms library into the project.
    if (componentType == vbext_ct_MSForm && p) {
        bool has = false;
        for (const auto& r : *p->References()) has = has || iequals(r->Name(), "MSForms");
        if (!has) p->References()->addReference(knownLibrary("MSForms"));
    }
    // The editor selects the new component in the Project window, as when the
    // user inserts one: code that asks for the selected component finds it.
    if (vbe) vbe->selectComponent(c);
    return c;
}

void VBComponents::Remove(const std::shared_ptr<VBComponent>& component) {
    auto p = m_project.lock();
    if (p && p->Protection() == vbext_pp_locked) throw vb::Error(errProjectLocked);
    auto it = std::find(m_items.begin(), m_items.end(), component);
    if (it == m_items.end()) throw vb::Error(errSubscript);
    if (component->Type() == vbext_ct_Document) throw vb::Error(errInvalidCall);
    component->closeWindows();
    m_items.erase(it);
    namesChanged();
    if (p) {
        // The module leaves the folder with the project's next save there:
        // its file would bring it back when the folder opens again.
        std::error_code ec;
        for (const auto& place : component->places())
            if (place.saved || std::filesystem::equivalent(place.folder, p->sourceFolder(), ec))
                p->removedFiles().push_back(place.file);
        p->markChanged();
    }
    if (auto vbe = VBE()) vbe->componentRemoved(component.get());
}

std::shared_ptr<VBComponent> VBComponents::Import(const std::string& fileName) {
    auto file = platform::Machine::current().resolve(fileName);
    if (!file) throw unreachableFile(fileName);
    return importFrom(*file);
}

std::string VBComponents::freeNameFor(const std::string& name, const std::function<bool(const std::string&)>& taken) {
    constexpr std::size_t kLongest = 31;
    auto next = name;
    while (taken(next) && next.size() < kLongest) next += "1";
    if (!taken(next)) return next;
    for (unsigned long n = 2;; ++n) {
        const auto number = std::to_string(n);
        auto numbered = name.substr(0, std::min(name.size(), kLongest - number.size())) + number;
        if (!taken(numbered)) return numbered;
    }
}

namespace {

// Reads every .frx a form's designer block names (the form's own, named by
// its OleObjectBlob or after the form's file; an image's, a list's items)
// from where its line names it (frxPathOf). A line that names no file, or a
// file that cannot be read, leaves the form without that binary part
// (data.frxUnread); a line that names its file damaged (no offset, one past
// the file's end) still reads the file. Each is said in `said` when given.
void readFormBinaries(ModuleFileData& data, const std::filesystem::path& file, std::vector<vb::Error>* said) {
    const auto ownBlob = formBlobLine(data.designerBlock);
    const auto fileFrx = file.stem().string() + "." + binaryFileExtension(data.type);
    data.frxFolder = file.parent_path();
    std::set<std::string> looked;
    forEachFrxName(data.designerBlock, [&](std::size_t i, const FrxNamePlace& at, const std::string& name) {
        // The file's name makes a .frx the form's own only where the block
        // has no OleObjectBlob (a VB form's icon and lists).
        if (i == ownBlob || (data.ownFrx.empty() && ownBlob == data.designerBlock.size() && iequals(name, fileFrx)))
            data.ownFrx = name;
        const auto& line = data.designerBlock[i];
        const auto lineFault = [&](const std::string& what) {
            const auto eq = line.find('=');
            return vb::Error(errInvalidFileFormat, "Invalid file format: the property " +
                                                       std::string(text::trim(std::string_view(line).substr(0, eq))) +
                                                       " " + what + " (line " +
                                                       std::to_string(data.header.size() + i + 1) + ": '" +
                                                       std::string(text::trim(line)) + "')");
        };
        const auto say = [&](const vb::Error& e) {
            if (said) said->push_back(e);
        };
        const std::string named = "names \"" + line.substr(at.at, at.length) + "\"";
        // A line that names no file ("") leaves the property it gives
        // unread: the form opens without its binary part.
        if (name.empty()) {
            const auto e = lineFault("names no file");
            say(e);
            data.frxUnread.push_back({e.Number(), e.Description()});
            return;
        }
        // One that names it without a hexadecimal offset into it
        // ("frmAsk.frx":-001, or no offset) is damaged, yet names the file,
        // which is still the form's, read and saved with it.
        if (!at.offsetWritten)
            say(lineFault(named + " without an offset into it"));
        else if (!at.offsetRead)
            say(lineFault(named + " at an offset that is no hexadecimal number"));
        if (looked.insert(name).second) {
            try {
                const auto frxFile = frxPathOf(file.parent_path(), name);
                // A way out of the session's drives names no file it may read.
                if (!frxFile) throw vb::Error(errFileNotFound, "File not found: '" + name + "'");
                data.frxFiles[name] = readFileBytes(*frxFile, shown(*frxFile));
                data.frxFrom[name] = *frxFile;
            } catch (const vb::Error& e) {
                say(e);
                data.frxUnread.push_back({e.Number(), e.Description()});
            }
        }
        // An offset at or past the end of the .frx reads nothing there.
        if (const auto read = data.frxFiles.find(name);
            at.offsetRead && read != data.frxFiles.end() && at.offset >= read->second.size()) {
            // The offset is all that follows the line's last colon.
            const auto digits = text::trim(std::string_view(line).substr(line.rfind(':') + 1));
            say(lineFault(named + " at offset " + std::string(digits) + ", past the end of its " +
                          std::to_string(read->second.size()) + " bytes"));
        }
    });
    // A designer's cache beside its file, named after it by no line: read
    // with it, so that it goes wherever the designer's file goes.
    const auto cache = designerCacheName(data.type, file.stem().string());
    if (cache.empty() || std::any_of(looked.begin(), looked.end(), [&](const auto& n) { return iequals(n, cache); }))
        return;
    const auto cacheFile = platform::Machine::entryNamed(file.parent_path(), cache);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(cacheFile, ec))) return;
    try {
        const auto name = cacheFile.filename().string();
        data.frxFiles[name] = readFileBytes(cacheFile, shown(cacheFile));
        data.frxFrom[name] = cacheFile;
        data.cacheBinary = name;
    } catch (const vb::Error& e) {
        if (said) said->push_back(e);
        data.frxUnread.push_back({e.Number(), e.Description()});
    }
}

}  // namespace

std::shared_ptr<VBComponent> VBComponents::importFrom(const std::filesystem::path& file,
                                                      std::vector<vb::Error>* partsLost, bool projectsFile,
                                                      const std::filesystem::path& projectFolder,
                                                      const vb::FileIdentity* identity,
                                                      const std::function<bool(const std::string&)>& keptFor) {
    auto p = m_project.lock();
    if (p && p->Protection() == vbext_pp_locked) throw vb::Error(errProjectLocked);
    auto bytes = readFileBytes(file, shown(file));
    auto data = parseModuleText(decodeModuleBytes(bytes));
    // A designer's file (.dsr) holds a designer block of the designer's own
    // class id: the file's kind tells it from a UserForm.
    if (!data.designerBlock.empty() && moduleFileType(file.extension().string().substr(std::min<std::size_t>(
                                           1, file.extension().string().size()))) == vbext_ct_ActiveXDesigner)
        data.type = vbext_ct_ActiveXDesigner;
    if (isDesignedType(data.type)) readFormBinaries(data, file, partsLost);
    // A form whose binary part did not open is no whole form: an import
    // refuses it at once, saying why as opening its folder says it (a save
    // or an export of it would write the .frm without that part).
    if (!partsLost && !data.frxUnread.empty())
        throw vb::Error(data.frxUnread.front().number, data.frxUnread.front().description);
    // What the project read from its file and the .frx files it names.
    if (auto vbe = p && projectsFile ? p->VBE() : nullptr) {
        vbe->sessionFiles().note(file, bytes, p, identity);
        for (const auto& [frxName, frxBytes] : data.frxFiles)
            vbe->sessionFiles().note(data.frxFrom.at(frxName), frxBytes, p);
    }
    std::string name = data.name;
    if (!isValidIdentifier(name, 31)) name = defaultName(data.type);
    // The editor keeps the file's name and appends "1" while it is taken; a
    // name another file of the folder names its module after is that file's.
    const auto wanted = name;
    const bool own = iequals(file.stem().string(), wanted);
    name = freeNameFor(wanted, [&](const std::string& n) {
        return nameTaken(n, nullptr) || (keptFor && !(own && iequals(n, wanted)) && keptFor(n));
    });
    auto c = VBComponent::create(std::static_pointer_cast<VBComponents>(shared_from_this()), data.type, name);
    const auto nameInFile = data.name;
    c->loadModuleFile(std::move(data));
    c->rememberFile(std::move(bytes), nameInFile, file, projectFolder);
    m_items.push_back(c);
    nameAdded(c->m_name);
    if (p) {
        c->codeModule()->setLocked(false);
        p->markChanged();
    }
    return c;
}

}  // namespace vbide
