// Project folders opened with their project file (*.vbp), as vbehost opens
// and saves projects.
//
// Input: the project file's bytes (read as a group file's too). The folder also holds two modules, basOne
// and clsTwo, for its Module= and Class= lines to order, and a class file
// without a header's lines (Widget.cls), which opens as a standard module the
// editor names.
//
// Invariants: a project that opened and did not change saves its project
// file and every module file back byte for byte, and removes none; it saves
// into another folder, which opens again as the same project (name,
// references, components in order), and whose project file saves again byte
// for byte. Changed (renamed, a reference and
// a module removed, a module renamed and one added), it saves into a fourth
// folder that opens again as the project it was changed into (a module the
// editor named and that kept its file as it was may take its file's name
// there, which the change made free).

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz/FuzzEditor.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/vbide/ProjectFolder.h"
#include "platform/vbide/ProjectGroup.h"
#include "platform/vbide/VBProject.h"

namespace {

using qvfuzz::check;

struct Shape {
    std::string name;
    std::vector<std::string> references;  // guid, version, path
    std::vector<std::string> components;
    bool operator==(const Shape&) const = default;
};

Shape shapeOf(vbide::VBProject& p) {
    Shape s;
    s.name = p.Name();
    for (const auto& r : *p.References())
        s.references.push_back(r->Guid() + "#" + std::to_string(r->Major()) + "." + std::to_string(r->Minor()) + "#" +
                               r->FullPath());
    for (const auto& c : *p.components()) s.components.push_back(c->name());
    return s;
}

std::string shown(const Shape& s) {
    std::string out = "name " + s.name + "\n";
    for (const auto& r : s.references) out += "reference " + r + "\n";
    for (const auto& c : s.components) out += "module " + c + "\n";
    return out;
}

void dropProjects() {
    auto projects = qvfuzz::vbe()->VBProjects();
    while (projects->Count() > 0) projects->Remove(projects->Item(1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = qvfuzz::scratchFolder();
    qvfuzz::emptyScratchFolder();
    const auto first = dir / "first", second = dir / "second", third = dir / "third";
    for (const auto& f : {first, second, third}) std::filesystem::create_directories(f);
    qvfuzz::writeFile(first / "Project.vbp", qvfuzz::bytes(data, size));
    qvfuzz::writeFile(first / "basOne.bas", "Attribute VB_Name = \"basOne\"\r\nSub One()\r\nEnd Sub\r\n");
    qvfuzz::writeFile(first / "clsTwo.cls",
                      "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                      "Attribute VB_Name = \"clsTwo\"\r\nPublic Two As Long\r\n");
    qvfuzz::writeFile(first / "Widget.cls", "Option Explicit\r\nSub W()\r\nEnd Sub\r\n");
    std::map<std::string, std::string> moduleFiles;
    for (const auto& e : std::filesystem::directory_iterator(first))
        if (e.path().extension() != ".vbp") moduleFiles[e.path().filename().string()] = qvfuzz::readFile(e.path());
    dropProjects();
    // The same bytes as a group file: each project it gives is a project
    // file there, named once.
    try {
        const auto groupFolder = dir / "group";
        std::filesystem::create_directories(groupFolder);
        qvfuzz::writeFile(groupFolder / "Group.vbg", qvfuzz::bytes(data, size));
        const auto group = vbide::readGroupFile(groupFolder / "Group.vbg");
        for (const auto& project : group.projects)
            check(vbide::isProjectFile(project), "a group gives only project files", project.string());
    } catch (const vb::Error&) {
        // Said as the group's error.
    }

    std::shared_ptr<vbide::VBProject> opened;
    try {
        opened = vbide::openProjectFolder(*qvfuzz::vbe(), first);
    } catch (const vb::Error&) {
        check(qvfuzz::vbe()->VBProjects()->Count() == 0, "a project that failed to open is not left in the editor");
        return 0;
    }
    Shape shape = shapeOf(*opened);
    try {
        vbide::saveProjectFolder(*opened, first);
    } catch (const vb::Error& e) {
        qvfuzz::violated("a project that opened saves where it came from", e.Description());
    }
    check(qvfuzz::readFile(first / "Project.vbp") == qvfuzz::bytes(data, size),
          "an unchanged project saves its project file byte for byte",
          qvfuzz::difference(qvfuzz::bytes(data, size), qvfuzz::readFile(first / "Project.vbp")));
    std::size_t filesNow = 0;
    for (const auto& e : std::filesystem::directory_iterator(first)) filesNow += e.path().extension() != ".vbp";
    check(filesNow == moduleFiles.size(), "an unchanged project's save removes no file and adds none");
    // A module nobody changed is not written: its file stays byte for byte,
    // also one that names it otherwise (no name line, a name another module
    // took), so long as that name is still another module's; a file naming
    // a name no module has would reopen as that module, and is written
    // naming the module it holds.
    std::map<std::string, std::string> moduleOfFile;
    for (const auto& c : *opened->components()) moduleOfFile[c->homeFile().filename().string()] = c->name();
    auto held = [&](const std::string& n) {
        if (!vbide::isValidIdentifier(n, 31)) return true;
        for (const auto& c : *opened->components())
            if (vb::toLowerText(c->name()) == vb::toLowerText(n)) return true;
        return false;
    };
    for (const auto& [name, bytes] : moduleFiles) {
        const std::string now = qvfuzz::readFile(first / name);
        const auto module = moduleOfFile.find(name);
        const auto inFile = vbide::parseModuleText(vbide::decodeModuleBytes(bytes)).name;
        if (module != moduleOfFile.end() && inFile != module->second && !held(inFile))
            check(vbide::parseModuleText(vbide::decodeModuleBytes(now)).name == module->second,
                  "a module the editor named is saved naming it", name);
        else
            check(now == bytes, "an unchanged project saves its module files byte for byte",
                  name + "\n" + qvfuzz::difference(bytes, now));
    }
    try {
        vbide::saveProjectFolder(*opened, second);
    } catch (const vb::Error& e) {
        qvfuzz::violated("a project that opened saves", e.Description());
    }
    dropProjects();

    std::string saved = qvfuzz::readFile(second / "Project.vbp");
    // The project file is written in the encoding it was read in: Windows-1252
    // bytes that the lines left out made valid UTF-8 read back as UTF-8.
    if (vbide::moduleFileFormOf(saved).encoding == vbide::ModuleFileForm::Utf8 &&
        vbide::moduleFileFormOf(qvfuzz::bytes(data, size)).encoding == vbide::ModuleFileForm::Windows1252) {
        dropProjects();
        return 0;
    }
    try {
        auto again = vbide::openProjectFolder(*qvfuzz::vbe(), second);
        check(shapeOf(*again) == shape, "a saved project opens as the same project",
              shown(shape) + "---- opened again:\n" + shown(shapeOf(*again)));
        vbide::saveProjectFolder(*again, third);
    } catch (const vb::Error& e) {
        qvfuzz::violated("a project the editor saved opens and saves again", e.Description() + "\n" + saved);
    }
    dropProjects();
    check(qvfuzz::readFile(third / "Project.vbp") == saved, "a saved project file saves again byte for byte",
          qvfuzz::difference(saved, qvfuzz::readFile(third / "Project.vbp")));

    // The lines a change calls for: the project as changed opens again.
    const auto fourth = dir / "fourth";
    std::filesystem::create_directories(fourth);
    Shape changed;
    std::size_t openedCount = 0;
    try {
        auto p = vbide::openProjectFolder(*qvfuzz::vbe(), first);
        p->Name("Changed");
        auto references = p->References();
        if (references->Count() > 0 && !references->Item(references->Count())->BuiltIn())
            references->Remove(references->Item(references->Count()));
        auto components = p->VBComponents();
        auto named = [&](const char* name) {
            const auto it = std::find_if(p->components()->begin(), p->components()->end(),
                                         [&](const auto& c) { return c->name() == name; });
            return it == p->components()->end() ? nullptr : *it;
        };
        if (const auto one = named("basOne")) components->Remove(one);
        if (const auto two = named("clsTwo")) two->Name("clsThree");
        components->Add(vbide::vbext_ct_StdModule);
        changed = shapeOf(*p);
        openedCount = changed.components.size();
        vbide::saveProjectFolder(*p, fourth);
    } catch (const vb::Error& e) {
        qvfuzz::violated("a changed project saves", e.Description());
    }
    dropProjects();
    saved = qvfuzz::readFile(fourth / "Project.vbp");
    if (vbide::moduleFileFormOf(saved).encoding != vbide::moduleFileFormOf(qvfuzz::bytes(data, size)).encoding) {
        dropProjects();
        return 0;
    }
    try {
        auto again = shapeOf(*vbide::openProjectFolder(*qvfuzz::vbe(), fourth));
        // The new module's line stands beside those of its kind, not last.
        std::sort(changed.components.begin(), changed.components.end());
        std::sort(again.components.begin(), again.components.end());
        // Each module opens under its own name: the save writes that name
        // into its file's name line.
        const bool sameModules = again.components.size() == openedCount &&
                                 std::includes(again.components.begin(), again.components.end(),
                                               changed.components.begin(), changed.components.end());
        auto alike = again;
        alike.components = changed.components;
        check(alike == changed && sameModules, "a changed project opens again as it was changed",
              shown(changed) + "---- opened again:\n" + shown(again) + "---- from:\n" + saved);
    } catch (const vb::Error& e) {
        qvfuzz::violated("a changed project the editor saved opens again", e.Description() + "\n" + saved);
    }
    dropProjects();
    return 0;
}
