#include "src/windows/Convert2HTML.h"

#include <memory>
#include <string>

#include "platform/com/Com.h"
#include "platform/core/ScopeGuard.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Shell.h"
#include "platform/win/System.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsFile.h"
#include "src/base/modCodeFolders.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/ProcSpan.h"
#include "src/windows/docCodeExplorer.h"
#include "src/windows/mVB2HTML.h"

namespace quorvix {

namespace {

// The component of a code item's node: its parent's (91 when either is gone).
vb::Ref<vbide::VBComponent> convert2htmlItemComponent(docCodeExplorer& explorer, ui::Node& node) {
    return vb::notNothing(explorer.VBComponentGet(vb::notNothing(node.Parent())->Key()));
}

std::string convert2htmlTag(const ui::Node& node) {
    return node.Tag().isEmpty() ? std::string() : vb::CStr(node.Tag());
}

// Every occurrence of what, letter case significant.
void convert2htmlFill(std::string& page, const std::string& what, const std::string& with) {
    page = vb::Replace(page, what, with, 1, -1, vb::vbBinaryCompare);
}

// Writes the page as "vb2html.htm" in the user's own temporary folder. The
// name is fixed, so the text goes first into a new file that this call alone
// has made (GetTempFileNameA creates it exclusively, which never opens an
// existing file or a link), and that file then takes the fixed name: a link
// planted under the fixed name is removed, never written through.
// What stands under the fixed name and is no file the page may replace (a
// folder, a read-only, hidden or system file) is said in words naming it,
// before anything is written.
std::string convert2htmlWrite(const std::string& page) {
    const std::string folder = basGlobal::TempPathGet();
    const std::string target = modCodeFolders::PathCombine({folder, "vb2html.htm"});
    basGlobal::FileToWriteCheck(target);
    std::string fresh(win::MAX_PATH + 1, '\0');
    if (win::GetTempFileNameA(folder, "qvh", 0, fresh.data()) == 0) throw vb::Error(75);
    fresh.resize(fresh.find('\0'));
    platform::FailureGuard freshRemoved([&] { vb::trapSilent([&] { vb::Kill(fresh); }); });
    vb::writeTextFile(fresh, page);
    vb::trapSilent([&] { vb::Kill(target); });
    vb::Name(fresh, target);
    return target;
}

}  // namespace

std::string DefaultCharsetGet() {
    std::string charset;
    vb::trapSilent([&] {
        auto browser = com::CreateObject("InternetExplorer.Application");
        vb::CallByName(browser, "Navigate", vb::VbMethod, {vb::Variant("about:blank")});
        auto document = vb::CallByName(browser, "Document", vb::VbGet).object();
        charset = vb::CStr(vb::CallByName(document, "defaultCharset", vb::VbGet));
    });
    return charset;
}

namespace {

// ProcedureCode; failed is set when the failure was reported.
std::string convert2htmlProcedureCode(docCodeExplorer& explorer, ui::Node& node, bool& failed) {
    std::string code;
    const int pointer = ui::Screen().MousePointer();
    platform::ScopeGuard restored([&] { ui::Screen().MousePointer(pointer); });
    ui::Screen().MousePointer(ui::vbHourglass);
    failed = !vb::trapReport("docCodeExplorer.ProcedureCode", basErrHandler::reporter(), [&] {
        auto component = convert2htmlItemComponent(explorer, node);
        const auto [name, kind] = explorerItemProc(node.Text());
        auto module = component->CodeModule();
        // The item's code (procSpan::itemShownLines): a procedure's from its
        // declaration (a header declared in #If branches with its #If) to
        // its End line, without the comments above it, never a directive
        // that pairs with code around it nor the lines below the module's
        // last End line; and its #Const lines, which Remove leaves but which
        // are lines of its code. A procedure gone from the module since the
        // tree was filled raises here.
        code = procSpan::runsText(*module, procSpan::itemShownLines(*module, name, kind));
    });
    return code;
}

}  // namespace

std::string ProcedureCode(docCodeExplorer& explorer, ui::Node& node) {
    bool failed = false;
    return convert2htmlProcedureCode(explorer, node, failed);
}

void ViewHTML(const std::string& html, const std::string& moduleName, const std::string& procedureName) {
    vb::trapReport("docCodeExplorer.ViewHTML", basErrHandler::reporter(), [&] {
        std::string folder = modCodeFolders::AppFolder();
        if (folder.empty() || folder.back() != '\\') folder += '\\';
        const std::string templatePath = folder + "vb2htmltemplate.htm";
        std::string page;
        if (basGlobal::FileExists(templatePath)) {
            clsFile file;
            file.Silent(true);
            file.FullName(templatePath);
            page = file.Contents();
        }
        if (page.empty()) {
            page =
                "<html><head><META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=[charset]'><style>body "
                "{font-family:'Courier New';font-size:'10pt';}</style><title>[title]</title></head><body>[code]</body>"
                "</html>";
        }
        std::string charset = DefaultCharsetGet();
        if (charset.empty()) charset = "windows-1252";
        // The names as the code: characters beyond ASCII as references.
        const std::string module = mVB2HTML::CharacterReferences(moduleName);
        const std::string procedure = mVB2HTML::CharacterReferences(procedureName);
        convert2htmlFill(page, "[modulename]", module);
        convert2htmlFill(page, "[procedurename]", procedure);
        convert2htmlFill(page, "[title]", procedure.empty() ? module : procedure);
        convert2htmlFill(page, "[charset]", charset);
        // Last, so that placeholder words inside the code stay as written.
        convert2htmlFill(page, "[code]", html);
        const std::string target = convert2htmlWrite(page);
        if (win::ShellExecuteA(0, "open", target.c_str(), nullptr, nullptr, 1) <= 32) throw vb::Error(75);
    });
}

void Convert2HTML(docCodeExplorer& explorer, ui::Node& node) {
    vb::trapReport("docCodeExplorer.Convert2HTML", basErrHandler::reporter(), [&] {
        const std::string tag = convert2htmlTag(node);
        std::string code, procedureName;
        vb::Ref<vbide::VBComponent> component;
        if (tag == "CodeItem") {
            procedureName = node.Text();
            component = convert2htmlItemComponent(explorer, node);
            // A reported failure shows no page, rather than an empty one.
            bool failed = false;
            code = convert2htmlProcedureCode(explorer, node, failed);
            if (failed) return;
        } else if (tag == "CodeModule") {
            component = vb::notNothing(explorer.VBComponentGet(node.Key()));
            auto module = component->CodeModule();
            const long count = module->CountOfLines();
            code = count > 0 ? module->Lines(1, count) : std::string();
        } else {
            return;
        }
        ViewHTML(mVB2HTML::CodeToHTML(code), component->Name(), procedureName);
    });
}

}  // namespace quorvix
