// A project whose host keeps its documents' modules in the documents: a save
// writes no module file for them and hands each changed one to its host,
// once; one the host does not keep, or one the project has a file for, is
// saved to its file as any module.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/DocumentModules.h"
#include "platform/vbide/ProjectFolder.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "tests/platform/vbide/VbideTestSupport.h"
#include "tests/support/TestVbe.h"

using namespace vbide;

namespace {

// A host keeping the modules of the names it is given, recording what it is
// handed; `refusing` makes it refuse as a read-only document does.
class RecordingHome : public DocumentModuleHome {
public:
    explicit RecordingHome(std::set<std::string> kept) : m_kept(std::move(kept)) {}
    bool keeps(const std::string& name) const override { return m_kept.count(name) != 0; }
    void save(const std::string& name, const std::string& code) override {
        if (refusing) throw vb::Error(3027, "Cannot update. Database or object is read-only.");
        saved.emplace_back(name, code);
    }
    std::string documentOf(const std::string&) const override { return "C:\\Shop.sqlite"; }

    std::vector<std::pair<std::string, std::string>> saved;
    bool refusing = false;

private:
    std::set<std::string> m_kept;
};

class DocumentModules : public ::testing::Test {
protected:
    qvtest::TestVbe t;
    std::filesystem::path folder = t.machine().home() / "Project";
    std::shared_ptr<VBProject> project;
    std::shared_ptr<RecordingHome> home = std::make_shared<RecordingHome>(std::set<std::string>{"Form_Orders"});

    void SetUp() override {
        std::filesystem::create_directories(folder);
        vbidetest::writeBytes(folder / "basMain.bas", "Attribute VB_Name = \"basMain\"\r\nSub Main()\r\nEnd Sub\r\n");
        project = openProjectFolder(*t.vbe(), folder, "Access");
        project->components()->addDocument("Form_Orders", "Private Sub Form_Load()\r\nEnd Sub");
        project->components()->addDocument("Form_Other", "");
        project->setDocumentModuleHome(home);
        project->markSaved();
    }
    std::shared_ptr<CodeModule> code(const std::string& name) {
        return project->components()->Item(name)->codeModule();
    }
    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }
};

TEST_F(DocumentModules, OnlyADocumentModuleItsHostKeepsWithoutAFileLivesInItsDocument) {
    EXPECT_TRUE(keptInDocument(*project, *project->components()->Item("Form_Orders")));
    EXPECT_FALSE(keptInDocument(*project, *project->components()->Item("Form_Other")));  // not the host's
    EXPECT_FALSE(keptInDocument(*project, *project->components()->Item("basMain")));     // no document's
    project->setDocumentModuleHome(nullptr);
    EXPECT_FALSE(keptInDocument(*project, *project->components()->Item("Form_Orders")));
}

TEST_F(DocumentModules, AChangedModuleGoesToItsDocumentOnceAndToNoFile) {
    // Nothing changed: the host is handed nothing.
    saveProjectFolder(*project, folder);
    EXPECT_TRUE(home->saved.empty());
    EXPECT_EQ(listing(), (std::set<std::string>{"basMain.bas", "Form_Other.cls"}));

    code("Form_Orders")->InsertLines(2, "    Caption = \"Orders\"");
    const auto plan = planProjectSave(*project, folder);
    EXPECT_EQ(plan.stepFor("Form_Orders.cls"), nullptr);
    saveProjectFolder(*project, folder);
    ASSERT_EQ(home->saved.size(), 1u);
    EXPECT_EQ(home->saved[0],
              std::make_pair(std::string("Form_Orders"),
                             std::string("Private Sub Form_Load()\r\n    Caption = \"Orders\"\r\nEnd Sub")));
    EXPECT_FALSE(std::filesystem::exists(folder / "Form_Orders.cls"));
    EXPECT_TRUE(project->Saved());
    // Saved once: the next save hands nothing again.
    saveProjectFolder(*project, folder);
    EXPECT_EQ(home->saved.size(), 1u);
}

TEST_F(DocumentModules, ADocumentThatRefusesTheCodeFailsTheSaveAndTheNextSaveTriesAgain) {
    code("Form_Orders")->InsertLines(1, "Option Explicit");
    code("basMain")->InsertLines(1, "Option Explicit");
    home->refusing = true;
    std::string description;
    EXPECT_EQ(vbidetest::errorOf([&] { saveProjectFolder(*project, folder); }, &description), 3027);
    EXPECT_EQ(description,
              "Cannot update. Database or object is read-only.: Form_Orders is not saved into 'C:\\Shop.sqlite'");
    EXPECT_FALSE(project->Saved());
    EXPECT_FALSE(project->components()->Item("Form_Orders")->Saved());
    // The module files are saved all the same.
    EXPECT_EQ(
        vbidetest::readBytes(folder / "basMain.bas").rfind("Attribute VB_Name = \"basMain\"\r\nOption Explicit\r\n", 0),
        0u);
    EXPECT_FALSE(std::filesystem::exists(folder / "Form_Orders.cls"));

    home->refusing = false;
    saveProjectFolder(*project, folder);
    ASSERT_EQ(home->saved.size(), 1u);
    EXPECT_EQ(home->saved[0].second, "Option Explicit\r\nPrivate Sub Form_Load()\r\nEnd Sub");
    EXPECT_TRUE(project->Saved());
}

}  // namespace
