/*
 * Holds the projects of an editor, the library references each project keeps, and the checks that
 * decide whether a project has unsaved changes. VBProjects creates a project through
 * VBProject::create, which builds its References and VBComponents and places the VBA library first
 * and the host's library second. Child objects find their way up through weak links, Reference to
 * References to VBProject to VBE, so those links give null once an owner is gone. Adding a
 * reference from a file or GUID, or removing one, changes the list, marks the project changed and
 * then raises the event. Lookups by name ignore case, and failures surface as vb::Error.
 */
#include "platform/vbide/VBProject.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/TextUtil.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/win/Registry.h"

namespace vbide {

using text::iequals;

// ---- names ----------------------------------------------------------------------------

namespace {

bool isLetter(char32_t c) {
    // Works on Unicode code points, not Windows-1252 bytes. The range from 0xC0 to 0xFF is letters
    // except 0xD7 (multiplication sign) and 0xF7 (division sign).
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // The letters of Windows-1252 beyond ASCII.
    if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
    // Windows-1252 letters whose Unicode code points fall outside the range above, so each needs
    // its own case.
    switch (c) {
        case 0x160:
        case 0x161:
        case 0x152:
        case 0x153:
        case 0x17D:
        case 0x17E:
        case 0x178:
        case 0x192:
        case 0xAA:
        case 0xB5:
        case 0xBA:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The length is counted in decoded characters, not bytes, so an accented letter counts once.
// Digits and underscores are accepted after the first character: "Tax_2" passes, while "2Tax",
// "_Tax" and an empty name fail. A well-formed name is still refused when it is a reserved word.
bool isValidIdentifier(const std::string& name, std::size_t maxLength) {
    auto chars = vb::toU32(name);
    if (chars.empty() || chars.size() > maxLength) return false;
    if (!isLetter(chars[0])) return false;
    for (char32_t c : chars)
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return !vb::isReservedWord(name);
}

// ---- known libraries ----------------------------------------------------------------------------

namespace {

// Each row gives name, GUID, major and minor version, path, description and the built-in flag, in
// the order of Reference::Info. The list is static, so the pointers findLibrary returns into it
// stay valid.
const std::vector<Reference::Info>& libraries() {
    static const std::vector<Reference::Info> list = {
        {"VBA", "{000204EF-0000-0000-C000-000000000046}", 4, 2, "C:\\Program Files\\Common Files\\VBA\\VBE6.DLL",
         "Visual Basic For Applications", true},
        {"Access", "{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}", 9, 0, "C:\\Program Files\\Office\\MSACC9.OLB",
         "Microsoft Access 9.0 Object Library", true},
        {"Excel", "{00020813-0000-0000-C000-000000000046}", 1, 3, "C:\\Program Files\\Office\\EXCEL9.OLB",
         "Microsoft Excel 9.0 Object Library", true},
        {"Word", "{00020905-0000-0000-C000-000000000046}", 8, 1, "C:\\Program Files\\Office\\MSWORD9.OLB",
         "Microsoft Word 9.0 Object Library", true},
        {"Outlook", "{00062FFF-0000-0000-C000-000000000046}", 9, 0, "C:\\Program Files\\Office\\MSOUTL9.OLB",
         "Microsoft Outlook 9.0 Object Library", true},
        {"VBRUN", "{EA544A21-C82D-11D1-A3E4-00A0C90AEA82}", 6, 0, "C:\\Windows\\System32\\MSVBVM60.DLL\\3",
         "Visual Basic runtime objects and procedures", true},
        {"stdole", "{00020430-0000-0000-C000-000000000046}", 2, 0, "C:\\Windows\\System32\\stdole2.tlb",
         "OLE Automation", false},
        {"Office", "{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}", 2, 1, "C:\\Program Files\\Common Files\\Office\\MSO9.DLL",
         "Microsoft Office 9.0 Object Library", false},
        {"MSForms", "{0D452EE1-E08F-101A-852E-02608C4D0BB4}", 2, 0, "C:\\Windows\\System32\\FM20.DLL",
         "Microsoft Forms 2.0 Object Library", false},
        {"Scripting", "{420B2830-E718-11CF-893D-00A0C9054228}", 1, 0, "C:\\Windows\\System32\\scrrun.dll",
         "Microsoft Scripting Runtime", false},
        {"DAO", "{00025E01-0000-0000-C000-000000000046}", 5, 0, "C:\\Program Files\\Common Files\\DAO\\DAO360.DLL",
         "Microsoft DAO 3.6 Object Library", false},
        {"ADODB", "{00000205-0000-0010-8000-00AA006D2EA4}", 2, 5,
         "C:\\Program Files\\Common Files\\System\\ado\\msado25.tlb", "Microsoft ActiveX Data Objects 2.5 Library",
         false},
    };
    return list;
}

const Reference::Info* findLibrary(const std::string& nameOrGuid) {
    for (const auto& l : libraries())
        if (iequals(l.name, nameOrGuid) || iequals(l.guid, nameOrGuid)) return &l;
    return nullptr;
}

// The file name part of a Windows path.
std::string baseName(const std::string& path) {
    // The dot is looked for after the folder part is cut off, so a dot in a folder name does no
    // harm. "C:\Program Files\Common Files\DAO\DAO360.DLL" gives "DAO360"; just the last extension
    // is dropped.
    auto slash = path.find_last_of("\\/");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace

// Accepts a name or a GUID. For an unknown library the result carries the given text as its name
// and an empty GUID, and no error is raised; setHost tests for that empty GUID, and others can ask
// isKnownLibrary first.
Reference::Info knownLibrary(const std::string& nameOrGuid) {
    if (const auto* l = findLibrary(nameOrGuid)) {
        auto info = *l;
        // Only VBA and the project's host library are built in; that is
        // decided where the reference is made.
        info.builtIn = false;
        return info;
    }
    Reference::Info info;
    info.name = nameOrGuid;
    return info;
}

bool isKnownLibrary(const std::string& nameOrGuid) {
    return findLibrary(nameOrGuid) != nullptr;
}

// Just returns the list; VBProject::create does not add it, so a caller that wants these
// references adds them itself. A stand-alone project gets none, an Access host gets stdole and
// DAO, and another host gets stdole.
std::vector<Reference::Info> hostProjectReferences(const std::string& host) {
    if (host.empty() || iequals(host, "VBRUN")) return {};
    std::vector<Reference::Info> out = {knownLibrary("stdole")};
    if (iequals(host, "Access")) out.push_back(knownLibrary("DAO"));
    return out;
}

// ---- Reference ----------------------------------------------------------------------------

Reference::Reference(const Info& info) {
    assign(info);
}

// Overwrites the data but leaves m_collection alone, so a reference can be updated in place while
// those who hold it keep the same object and its link to the list.
void Reference::assign(const Info& info) {
    m_name = info.name;
    m_guid = info.guid;
    m_fullPath = info.fullPath;
    m_description = info.description;
    m_major = info.major;
    m_minor = info.minor;
    m_builtIn = info.builtIn;
    m_isBroken = info.isBroken;
    m_type = info.type;
}

Reference::Info Reference::info() const {
    return {m_name, m_guid, m_major, m_minor, m_fullPath, m_description, m_builtIn, m_isBroken, m_type};
}

// Null once the reference was removed, because References::Remove clears the link to the
// collection.
std::shared_ptr<vbide::VBE> Reference::VBE() const {
    auto c = m_collection.lock();
    return c ? c->VBE() : nullptr;
}

// ---- References ----------------------------------------------------------------------------

std::shared_ptr<vbide::VBE> References::VBE() const {
    auto p = m_parent.lock();
    return p ? p->VBE() : nullptr;
}

// Indexes start at 1, as in VBA collections, so 1 is the VBA library in a project made by
// VBProject::create.
std::shared_ptr<Reference> References::Item(long index) const {
    if (index < 1 || index > Count()) throw vb::Error(errSubscript);
    return m_items[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Reference> References::Item(const std::string& name) const {
    for (const auto& r : m_items)
        if (iequals(r->Name(), name)) return r;
    throw vb::Error(errSubscript);
}

// The plain append behind the other adders: it checks no duplicates, marks nothing changed and
// raises no event. Callers do those steps where they apply. The list must already be owned by a
// shared_ptr for shared_from_this to work.
std::shared_ptr<Reference> References::add(const Reference::Info& info) {
    auto ref = std::make_shared<Reference>(info);
    ref->m_collection = std::static_pointer_cast<References>(shared_from_this());
    m_items.push_back(ref);
    return ref;
}

// Adds or updates without raising an event or marking the project changed. With a GUID in info,
// just GUIDs are compared, so an entry with the same name but another GUID is no match; without
// one, names are compared.
std::shared_ptr<Reference> References::addReference(const Reference::Info& info) {
    for (auto& r : m_items) {
        bool same = !info.guid.empty() ? iequals(r->Guid(), info.guid) : iequals(r->Name(), info.name);
        if (same) {
            // Read before assign overwrites it. The flag can be gained here but not lost, so
            // updating the VBA reference with data from knownLibrary, whose flag is false, does
            // not make it removable.
            bool builtIn = r->BuiltIn();
            r->assign(info);
            r->m_builtIn = builtIn || info.builtIn;
            return r;
        }
    }
    return add(info);
}

// Relies on the order VBProject::create sets up: VBA at position 0, the host library at position
// 1. A built-in entry at 1 is taken to be the previous host and is overwritten, so changing hosts
// leaves one host library.
void References::setHostLibrary(const Reference::Info& info) {
    auto host = info;
    host.builtIn = true;
    if (m_items.size() >= 2 && m_items[1]->BuiltIn()) {
        m_items[1]->assign(host);
        return;
    }
    auto ref = std::make_shared<Reference>(host);
    ref->m_collection = std::static_pointer_cast<References>(shared_from_this());
    // With VBA alone in the list the host goes to position 1; with VBA and an ordinary reference
    // it goes between them. The min keeps the insert in range when the list is empty.
    m_items.insert(m_items.begin() + std::min<std::size_t>(1, m_items.size()), ref);
}

// Does nothing when the editor or project is gone. Otherwise it raises the event on the sources
// registered for this project.
void References::raiseAdded(const std::shared_ptr<Reference>& ref) {
    auto vbe = VBE();
    auto project = Parent();
    if (!vbe || !project) return;
    for (const auto& src : vbe->Events()->referencesSourcesFor(project.get())) src->ItemAdded.raise(ref);
}

void References::raiseRemoved(const std::shared_ptr<Reference>& ref) {
    auto vbe = VBE();
    auto project = Parent();
    if (!vbe || !project) return;
    for (const auto& src : vbe->Events()->referencesSourcesFor(project.get())) src->ItemRemoved.raise(ref);
}

// The conflict check comes before the list is touched, so a failed call leaves the project as it
// was. The change is marked before the event, so handlers already see the new reference in the
// list.
std::shared_ptr<Reference> References::AddFromFile(const std::string& fileName) {
    auto file = platform::Machine::current().resolve(fileName);
    // With an error code, is_regular_file reports trouble by returning false instead of throwing a
    // C++ exception, so it ends as the VBA file error below.
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec))
        throw vb::Error(errFileNotFound, "File not found: '" + fileName + "'");
    Reference::Info info;
    // A library the editor knows by its file keeps its own name and GUID.
    for (const auto& l : libraries())
        if (iequals(baseName(l.fullPath), baseName(fileName))) info = knownLibrary(l.name);
    if (info.name.empty()) info.name = baseName(fileName);
    info.fullPath = fileName;
    for (const auto& r : m_items)
        if (iequals(r->Name(), info.name)) throw vb::Error(errNameConflict);
    auto ref = add(info);
    if (auto p = Parent()) p->markChanged();
    raiseAdded(ref);
    return ref;
}

std::shared_ptr<Reference> References::AddFromGuid(const std::string& guid, long major, long minor) {
    Reference::Info info;
    char version[32];
    // Type library versions are registered in hexadecimal, so major 2 and minor 10 look up the
    // subkey "2.a".
    std::snprintf(version, sizeof version, "%lx.%lx", major, minor);
    std::string key = "HKEY_CLASSES_ROOT\\TypeLib\\" + guid + "\\" + version;
    auto& reg = win::registry();
    // A registered library takes its path and description from the registry, ahead of the built-in
    // table. The table still supplies the name when it knows the GUID; otherwise the name comes
    // from the file.
    if (reg.keyExists(key)) {
        auto path = reg.getValue(key + "\\0\\win32", "");
        auto description = reg.getValue(key, "");
        info.fullPath = path ? path->text : "";
        info.description = description ? description->text : "";
        info.name = isKnownLibrary(guid) ? knownLibrary(guid).name : baseName(info.fullPath);
    } else if (isKnownLibrary(guid)) {
        // The libraries every machine with the editor has.
        info = knownLibrary(guid);
    } else {
        throw vb::Error(errLibraryNotRegistered, "Library not registered.");
    }
    // The requested GUID and version replace whatever the table supplied, so the reference records
    // the version asked for.
    info.guid = guid;
    info.major = major;
    info.minor = minor;
    for (const auto& r : m_items)
        if (iequals(r->Guid(), guid) || iequals(r->Name(), info.name)) throw vb::Error(errNameConflict);
    auto ref = add(info);
    if (auto p = Parent()) p->markChanged();
    raiseAdded(ref);
    return ref;
}

// Matches the object itself, not its name, so an equal reference from another project gives
// errSubscript. Built-in references stay, which keeps VBA and the host library at the front of the
// list.
void References::Remove(const std::shared_ptr<Reference>& reference) {
    auto it = std::find(m_items.begin(), m_items.end(), reference);
    if (it == m_items.end()) throw vb::Error(errSubscript);
    if (reference->BuiltIn()) throw vb::Error(errInvalidCall, "Can't remove default reference");
    m_items.erase(it);
    // Cleared before the event, so a handler of ItemRemoved already gets null from the reference's
    // VBE().
    reference->m_collection.reset();
    if (auto p = Parent()) p->markChanged();
    raiseRemoved(reference);
}

// ---- VBProject ----------------------------------------------------------------------------

std::shared_ptr<VBProject> VBProject::create(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name,
                                             const std::string& host) {
    // The project must be in a shared_ptr before its collections are made, since they are handed a
    // link back to it. VBA goes in before setHost, which expects it at position 0, and markSaved
    // comes last so that a new project starts out saved.
    auto p = std::make_shared<VBProject>();
    p->m_vbe = vbe;
    p->m_name = name;
    p->m_references = std::make_shared<vbide::References>(p);
    p->m_components = std::make_shared<vbide::VBComponents>(p);
    auto vba = knownLibrary("VBA");
    vba.builtIn = true;
    p->m_references->addReference(vba);
    p->setHost(host);
    p->markSaved();
    return p;
}

// An empty host means VBRUN, a stand-alone project. May be called again later: setHostLibrary then
// replaces the earlier host library.
void VBProject::setHost(const std::string& host) {
    m_host = host.empty() ? "VBRUN" : host;
    m_type = iequals(m_host, "VBRUN") ? vbext_pt_StandAlone : vbext_pt_HostProject;
    auto info = knownLibrary(m_host);
    if (info.guid.empty()) {
        // A host we have no library data for still names its library.
        info.name = m_host;
    }
    m_references->setHostLibrary(info);
}

void VBProject::Name(const std::string& name) {
    // Checked first, so a refused name leaves the project unchanged. Other projects' names are not
    // compared here.
    if (!isValidIdentifier(name, 128)) throw vb::Error(errInvalidPropertyValue);
    m_name = name;
    m_structureChanged = true;
    if (auto vbe = m_vbe.lock()) vbe->refreshCaptions();
}

std::string VBProject::FileName() const {
    if (m_fileName.empty()) throw vb::Error(errPathNotFound);
    return m_fileName;
}

// The gate for callers from outside: a locked project refuses to hand out its components. Code in
// this class uses m_components directly, so it keeps working on a locked project.
std::shared_ptr<vbide::VBComponents> VBProject::VBComponents() const {
    if (m_protection == vbext_pp_locked) throw vb::Error(errProjectLocked);
    return m_components;
}

void VBProject::setProtection(vbext_ProjectProtection protection) {
    m_protection = protection;
    // Each module holds its own lock flag, so a change of protection has to be passed on to the
    // modules present.
    for (const auto& c : *m_components) c->codeModule()->setLocked(protection == vbext_pp_locked);
}

uint64_t VBProject::contentSignature() const {
    // Every edit of a module bumps its change count; adding up the counts of
    // the components present (with their number) tells an edited project apart.
    uint64_t sig = m_components->Count();
    // Multiplying before each addition makes position count. Two modules with change counts 3 and
    // 5 give 2, then 2000009, then 2000015000032; counts 5 and 3 end at 2000017000036. Overflow
    // simply wraps, as the type is unsigned.
    for (const auto& c : *m_components) sig = sig * 1000003u + c->codeModule()->changeCount();
    return sig;
}

bool VBProject::Saved() const {
    // The flag covers what module change counts cannot show, such as a new project name. Counts
    // are compared rather than text, so an edit that is undone by a second edit still leaves the
    // project unsaved.
    return !m_structureChanged && contentSignature() == m_savedSignature;
}

void VBProject::markSaved() {
    m_structureChanged = false;
    m_savedSignature = contentSignature();
}

// ---- VBProjects ----------------------------------------------------------------------------

std::shared_ptr<VBProject> VBProjects::Item(long index) const {
    if (index < 1 || index > Count()) throw vb::Error(errSubscript);
    return m_items[static_cast<std::size_t>(index - 1)];
}

// Names are not forced to be unique by addProject, so with duplicates the earliest project in the
// list is returned.
std::shared_ptr<VBProject> VBProjects::Item(const std::string& name) const {
    for (const auto& p : m_items)
        if (iequals(p->Name(), name)) return p;
    throw vb::Error(errSubscript);
}

std::shared_ptr<VBProject> VBProjects::addProject(const std::string& name, const std::string& host) {
    auto vbe = m_vbe.lock();
    // Error 91 is VBA's "Object variable or With block variable not set"; here the editor that
    // owned this collection is gone.
    if (!vbe) throw vb::Error(91);
    auto p = VBProject::create(vbe, name, host);
    p->m_collection = std::static_pointer_cast<VBProjects>(shared_from_this());
    // Must come before the project is made active, because the editor accepts just its own
    // projects as active. The first project becomes active; later ones leave the current choice
    // alone.
    m_items.push_back(p);
    if (!vbe->ActiveVBProject()) vbe->ActiveVBProject(p);
    vbe->refreshCaptions();
    return p;
}

// Takes the lowest free number, ignoring case: with "Project1" and "project3" open, the new one is
// "Project2".
std::shared_ptr<VBProject> VBProjects::Add(vbext_ProjectType type) {
    if (type != vbext_pt_StandAlone) throw vb::Error(errInvalidCall);
    std::string name;
    for (long i = 1;; ++i) {
        name = "Project" + std::to_string(i);
        bool taken = false;
        for (const auto& p : m_items) taken = taken || iequals(p->Name(), name);
        if (!taken) break;
    }
    return addProject(name, "VBRUN");
}

void VBProjects::Remove(const std::shared_ptr<VBProject>& project) {
    auto it = std::find(m_items.begin(), m_items.end(), project);
    if (it == m_items.end()) throw vb::Error(errSubscript);
    // Windows are closed while the project is still in the list. components() is used rather than
    // VBComponents(), which would throw for a locked project.
    for (const auto& c : *project->components()) c->closeWindows();
    m_items.erase(it);
    // Told after the erase, so the editor no longer finds the project in the list when it reacts.
    if (auto vbe = m_vbe.lock()) vbe->projectRemoved(project.get());
}

}  // namespace vbide
