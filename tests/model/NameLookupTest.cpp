// Every lookup by name, of the editor and of the add-in, matches names as VB's
// text compare does: "ändern" and "ÄNDERN" find what is called "Ändern", and
// "Andern" finds nothing. (Names with letters beyond ASCII once went through
// comparers of their own, some of which folded ASCII letters only.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/office/CommandBars.h"
#include "platform/tli/Tli.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Object.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/Profile.h"
#include "platform/win/Registry.h"
#include "platform/win/VbSettings.h"
#include "src/editor/basGlobal_names.h"
#include "src/hostentry/BuildEntry.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsVariable.h"
#include "src/resources/Resources.h"
#include "tests/buildmodels/BuilderTestSupport.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;
namespace bg = quorvix::basGlobal;

namespace {

// Line 2 starts the Sub's span (the blank and the comment above it), line 4
// declares it.
const char* const kModule =
    "Option Explicit\r\n"
    "\r\n"
    "' Ändert alles.\r\n"
    "Public Sub Ändern()\r\n"
    "End Sub\r\n"
    "\r\n"
    "Public Property Get Größe() As Long\r\n"
    "End Property\r\n"
    "\r\n"
    "Public Property Let Größe(ByVal v As Long)\r\n"
    "End Property";

// The error a call raises; 0 when it returns.
long raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}

class Member : public vb::Object {
public:
    Member() {
        RegisterMember(
            "Ändern", vb::CallType::Method, [](std::vector<vb::Variant>&) { return vb::Variant(1L); }, 0, 0);
    }
    std::string TypeName() const override { return "Member"; }
};

class NameLookup : public qvtest::BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        resources::install();
        t = std::make_unique<qvtest::TestVbe>(
            qvtest::TestVbe().named("Bücher").withStdModule("Übersicht", kModule, false).withUserForm("Eingabe"));
        qvtest::connect(*t);
    }

    std::unique_ptr<qvtest::TestVbe> t;
};

TEST_F(NameLookup, SubÄndernIsFoundByItsNameInAnyCase) {
    auto m = t->module("Übersicht");
    EXPECT_EQ(m->ProcStartLine("ändern", vbide::vbext_pk_Proc), 2);
    EXPECT_EQ(m->ProcBodyLine("ÄNDERN", vbide::vbext_pk_Proc), 4);
    long kind = -1;
    EXPECT_EQ(m->ProcOfLine(m->ProcStartLine("ändern", vbide::vbext_pk_Proc), kind), "Ändern");
    EXPECT_EQ(kind, vbide::vbext_pk_Proc);
    EXPECT_EQ(m->ProcOfLine(m->ProcBodyLine("GRÖßE", vbide::vbext_pk_Get), kind), "Größe");
    EXPECT_EQ(kind, vbide::vbext_pk_Get);
    EXPECT_EQ(raised([&] { m->ProcStartLine("Andern", vbide::vbext_pk_Proc); }), 35);
    EXPECT_EQ(raised([&] { m->ProcStartLine("GRÖSSE", vbide::vbext_pk_Get); }), 35);  // ß is not SS
    // The index is kept up to date by edits: the renamed procedure is found
    // by its new name in any case, the old name no longer.
    m->ReplaceLine(4, "Public Sub Öffnen()");
    EXPECT_EQ(m->ProcBodyLine("ÖFFNEN", vbide::vbext_pk_Proc), 4);
    EXPECT_EQ(m->ProcOfLine(4, kind), "Öffnen");
    EXPECT_EQ(raised([&] { m->ProcStartLine("ändern", vbide::vbext_pk_Proc); }), 35);
}

TEST_F(NameLookup, EveryLookupByNameIgnoresCaseAsVbDoes) {
    auto project = t->project();
    auto module = t->module("Übersicht");

    // A reference named "Ändern": a type library file of that name.
    const auto put = [&](const std::string& winPath) {
        auto path = machine.resolve(winPath);
        std::filesystem::create_directories(path->parent_path());
        std::ofstream(*path, std::ios::binary) << "library";
    };
    put("C:\\Bibliothek\\Ändern.tlb");
    project->References()->AddFromFile("C:\\Bibliothek\\Ändern.tlb");

    auto designer = t->component("Eingabe")->Designer();
    designer->Controls()->Add("Forms.CommandButton.1", "Ändern");

    auto& registry = win::registry();
    registry.setValue("HKEY_CURRENT_USER\\Software\\Ändern", "Ändern", win::RegValue::sz("found"));
    vb::SaveSetting("Ändern", "Abschnitt", "Schlüssel", "found");

    const std::string ini = "C:\\Daten\\Ändern.ini";
    put(ini);
    win::WritePrivateProfileStringA("Ändern", "Schlüssel", "found", ini);
    win::WritePrivateProfileStringA("Abschnitt", "Ändern", "found", ini);
    const auto iniValue = [&](const std::string& section, const std::string& key) {
        char buffer[64];
        win::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, sizeof buffer, ini);
        return std::string(buffer);
    };

    auto bars = t->vbe()->CommandBars();
    auto bar = bars->Add(std::string("Ändern"));
    auto button = bar->Controls()->Add(office::msoControlButton);
    button->Caption("&Ändern");

    vb::Collection<int> few, many;
    few.Add(1, "Ändern");
    for (int i = 0; i < 20; ++i) many.Add(i, "Name" + std::to_string(i));
    many.Add(99, "Ändern");

    auto member = std::make_shared<Member>();

    com::registerInProcClass("Quorvix.Ändern", [] { return std::make_shared<Member>(); });

    auto vba = tli::TLIApplication().TypeLibInfoFromFile("C:\\Program Files\\Common Files\\VBA\\VBE6.DLL");

    auto variables = std::make_shared<VariableList>();
    auto variable = std::make_shared<clsVariable>();
    variable->Name("Ändern");
    variables->Add(variable, "Ändern");

    int built = 0;

    struct Row {
        const char* what;
        std::string name;  // as the thing is called
        std::string miss;  // a name that is not it
        std::function<bool(const std::string&)> finds;
    };
    const std::vector<Row> rows = {
        // The editor: procedures, components, references, controls.
        {"CodeModule.ProcStartLine", "Ändern", "Andern",
         [&](const std::string& n) { return raised([&] { module->ProcStartLine(n, vbide::vbext_pk_Proc); }) == 0; }},
        {"CodeModule.ProcBodyLine", "Ändern", "Andern",
         [&](const std::string& n) {
             long line = 0;
             raised([&] { line = module->ProcBodyLine(n, vbide::vbext_pk_Proc); });
             return line == 4;
         }},
        {"CodeModule.ProcCountLines", "Ändern", "Aendern",
         [&](const std::string& n) {
             long count = 0;
             raised([&] { count = module->ProcCountLines(n, vbide::vbext_pk_Proc); });
             return count == 4;
         }},
        {"CodeModule.ProcStartLine of a Property Get", "Größe", "Grösse",
         [&](const std::string& n) {
             long line = 0;
             raised([&] { line = module->ProcStartLine(n, vbide::vbext_pk_Get); });
             return line == 6;
         }},
        {"CodeModule.ProcBodyLine of a Property Let", "Größe", "GRÖSSE",
         [&](const std::string& n) {
             long line = 0;
             raised([&] { line = module->ProcBodyLine(n, vbide::vbext_pk_Let); });
             return line == 10;
         }},
        {"VBComponents.Item", "Übersicht", "Ubersicht",
         [&](const std::string& n) { return raised([&] { project->VBComponents()->Item(n); }) == 0; }},
        {"VBComponent.Name taken", "Übersicht", "Ubersicht",
         [&](const std::string& n) {
             auto c = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
             const long number = raised([&] { c->Name(n); });
             project->VBComponents()->Remove(c);
             return number == 32813;
         }},
        {"VBProjects.Item", "Bücher", "Bucher",
         [&](const std::string& n) { return raised([&] { t->vbe()->VBProjects()->Item(n); }) == 0; }},
        {"References.Item", "Ändern", "Andern",
         [&](const std::string& n) { return raised([&] { project->References()->Item(n); }) == 0; }},
        {"References.AddFromFile name taken", "Ändern", "Andern",
         [&](const std::string& n) {
             const std::string file = "C:\\Andere\\" + n + ".tlb";
             put(file);
             auto before = project->References()->Count();
             const long number = raised([&] { project->References()->AddFromFile(file); });
             if (project->References()->Count() > before)
                 project->References()->Remove(project->References()->Item(project->References()->Count()));
             return number == 32813;
         }},
        {"Designer Controls.Item", "Ändern", "Andern",
         [&](const std::string& n) { return raised([&] { designer->Controls()->Item(n); }) == 0; }},
        // Windows: registry keys and values, VB's settings, INI sections and keys.
        {"registry key", "Ändern", "Andern",
         [&](const std::string& n) { return registry.keyExists("HKEY_CURRENT_USER\\Software\\" + n); }},
        {"registry value", "Ändern", "Andern",
         [&](const std::string& n) { return registry.getValue("HKEY_CURRENT_USER\\Software\\Ändern", n).has_value(); }},
        {"GetSetting application", "Ändern", "Andern",
         [&](const std::string& n) { return vb::GetSetting(n, "Abschnitt", "Schlüssel") == "found"; }},
        {"GetSetting key", "Schlüssel", "Schlussel",
         [&](const std::string& n) { return vb::GetSetting("Ändern", "Abschnitt", n) == "found"; }},
        {"INI section", "Ändern", "Andern", [&](const std::string& n) { return iniValue(n, "Schlüssel") == "found"; }},
        {"INI key", "Ändern", "Andern", [&](const std::string& n) { return iniValue("Abschnitt", n) == "found"; }},
        // Office: command bars and their controls.
        {"CommandBars.Item", "Ändern", "Andern",
         [&](const std::string& n) { return raised([&] { bars->Item(n); }) == 0; }},
        {"CommandBars.Add name taken", "Ändern", "Andern",
         [&](const std::string& n) {
             office::CommandBarPtr made;
             const long number = raised([&] { made = bars->Add(n); });
             if (made) made->Delete();
             return number == 5;
         }},
        {"CommandBarControls.Item", "Ändern", "Andern",
         [&](const std::string& n) { return raised([&] { bar->Controls()->Item(n); }) == 0; }},
        // VB: Collection keys (walked and hashed), members called by name,
        // classes by ProgID, type libraries.
        {"Collection key, a few items", "Ändern", "Andern",
         [&](const std::string& n) { return few.contains(n) && few.Item(n) == 1; }},
        {"Collection key, many items", "Ändern", "Andern",
         [&](const std::string& n) { return many.contains(n) && many.Item(n) == 99; }},
        {"CallByName", "Ändern", "Andern",
         [&](const std::string& n) { return raised([&] { vb::CallByName(member, n, vb::CallType::Method); }) == 0; }},
        {"CreateObject", "Quorvix.Ändern", "Quorvix.Andern",
         [&](const std::string& n) { return raised([&] { com::CreateObject(n); }) == 0; }},
        {"TypeInfos.NamedItem", "Collection", "Collections",
         [&](const std::string& n) { return raised([&] { vba->TypeInfos()->NamedItem(n); }) == 0; }},
        {"TypeInfo.GetMember", "Add", "Ad",
         [&](const std::string& n) {
             return raised([&] { vba->TypeInfos()->NamedItem("Collection")->GetMember(n); }) == 0;
         }},
        // The add-in.
        {"ComponentExists", "Übersicht", "Ubersicht", [&](const std::string& n) { return bg::ComponentExists(n); }},
        {"NameIsUsedCheck", "Ändern", "Andern",
         [&](const std::string& n) {
             return raised([&] { bg::NameIsUsedCheck(n, false, false, {variables}); }) == bg::kNameUsed;
         }},
        {"Vx_ProcDef of the active project", "Bücher", "Bucher",
         [&](const std::string& n) {
             auto def = std::make_shared<Vx_ProcDef>();
             def->init(n, module, "Größe", vbide::vbext_pk_Get);
             return def->GroupName() == n;
         }},
        {"build procedure ModuleName", "Übersicht", "Ubersicht",
         [&](const std::string& n) {
             const std::string name = "Neu" + std::to_string(++built);
             return buildEntry::build("procedure", {{"ModuleName", n}, {"Name", name}}).empty();
         }},
    };

    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::string& spelling : {row.name, vb::LCase(row.name), vb::UCase(row.name)})
            EXPECT_TRUE(row.finds(spelling)) << spelling;
        EXPECT_FALSE(row.finds(row.miss)) << row.miss;
    }
    qvtest::expectNoReport();
}

}  // namespace
