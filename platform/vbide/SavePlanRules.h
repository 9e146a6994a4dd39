#pragma once
// The rules a save's plan (SavePlan.cpp) is made of, each a function of its
// own: where each component goes (planFiles), what changed (whatChanged),
// what goes (filesThatGo) and what is asked (questionFor). Internal to the
// project folder's files.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/ProjectFolderParts.h"

namespace vbide {

class VBComponent;
class VBProject;

namespace projectfolder {

// Where each component goes in a save into the folder (FilePlan says the
// rule); `held`: the components the save leaves where they are.
FilePlan planFiles(VBProject& project, const std::filesystem::path& folder, const Held& held);

// What changed: how a component stands toward the file the plan gives it.
enum class Unchanged {
    No,              // it is written there
    HoldsIt,         // the file holds, byte for byte, what it would write
    HoldsItsExport,  // its own file holds what its Export writes now
    LeftAsItIs,      // nobody changed it, and its file (still naming it) holds another's save of it
};
// `holds`: for HoldsIt and HoldsItsExport, the bytes the file holds (the
// project's from now on).
Unchanged whatChanged(VBProject& project, VBComponent& c, const std::filesystem::path& file, std::string& holds);

// What is asked: whether writing `bytes` over the file asks Windows'
// question, and what the question adds ("" for nothing; nullopt: no
// question): the other open project, and why. A file that is not there, or holds the bytes already, asks
// nothing; nor does one that holds what the project read from it or last
// put there, unless another open project has a changed module living in it.
// Any other file is the user's, or another open project's or session's save
// since, and asks; the question names another open project that names it.
std::optional<std::string> questionFor(VBProject& project, const std::filesystem::path& file, std::string_view bytes);

// A file that goes once the saved ones are in place.
struct Going {
    std::filesystem::path file;
    std::shared_ptr<VBComponent> component;  // the renamed module (none: a removed one's file)
    std::vector<std::filesystem::path> frx;  // the .frx files that may go with it
};
// What the plan's rounds keep of the files that go and stay.
struct GoingState {
    std::vector<std::filesystem::path> removedStaying;     // removed modules' files that cannot go
    std::vector<std::filesystem::path> renamedStaying;     // renamed modules' places another project names
    std::vector<std::filesystem::path> usersNow;           // removed modules' files the user wrote since
    std::map<const VBComponent*, std::string> leftBehind;  // renamed modules whose old file stays, and why
    std::vector<std::string> notes;
};
// What goes: with a project file nothing (a component keeps its file: a
// rename or a remove changes the project file's lines only). Without one,
// the place a renamed module leaves (else the folder would open with it
// under its old name too), a removed module's file, and the .frx files a
// form that goes names and no form file that stays, each while it is the
// project's; `moveOf`: each renamed module's entry in the list.
std::vector<Going> filesThatGo(VBProject& project, const std::filesystem::path& folder, const FilePlan& plan,
                               GoingState& state, std::map<const VBComponent*, std::size_t>& moveOf);

}  // namespace projectfolder
}  // namespace vbide
