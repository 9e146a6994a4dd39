// --host excel: Excel with workbooks open, and what `host` prints of it.

#include <ostream>

#include "host/OfficeHost.h"
#include "platform/office/Application.h"
#include "platform/vbide/VBProject.h"

namespace vbehost {

namespace {

// A collection's heading with its count, then one item a line.
template <class C, class Line>
void list(std::ostream& out, int level, const std::string& title, const C& items, Line line) {
    out << hostIndent(level) << title << ": " << items->Count() << "\n";
    for (const auto& item : items->items()) out << hostIndent(level + 1) << line(*item) << "\n";
}

std::string nameOf(const office::ExcelItem& item) {
    return item.Name();
}

void printSheet(std::ostream& out, const office::Sheet& sheet, int level) {
    out << hostIndent(level) << sheet.Name() << " (CodeName " << sheet.CodeName() << ", Type " << sheet.Type()
        << (sheet.Visible() == 0   ? ", hidden"
            : sheet.Visible() == 2 ? ", very hidden"
                                   : "")
        << ")\n";
    ++level;
    if (sheet.isWorksheet())
        list(out, level, "Names", sheet.Names(),
             [](const office::ExcelName& n) { return n.Name() + " " + n.RefersTo(); });
    list(out, level, "Shapes", sheet.Shapes(), nameOf);
    if (sheet.isWorksheet()) list(out, level, "ChartObjects", sheet.ChartObjects(), nameOf);
    list(out, level, "Hyperlinks", sheet.Hyperlinks(), [](const office::ExcelItem& link) {
        std::string address = vb::CStr(link.property("Address"));
        std::string sub = vb::CStr(link.property("SubAddress"));
        return link.Name() + " -> " + address + (sub.empty() ? "" : (address.empty() ? "" : "#") + sub);
    });
    if (!sheet.isWorksheet()) return;
    list(out, level, "QueryTables", sheet.QueryTables(), nameOf);
    list(out, level, "ListObjects", sheet.ListObjects(), nameOf);
    list(out, level, "CustomProperties", sheet.CustomProperties(), nameOf);
    list(out, level, "Comments", sheet.Comments(), [](const office::ExcelItem& c) {
        return c.Name() + " " + vb::CStr(c.property("Author")) + ": " + vb::CStr(c.property("Text"));
    });
}

void printExcel(const office::Application& app, std::ostream& out) {
    out << app.Name() << "\n";
    auto active = app.ActiveWorkbook();
    out << hostIndent(1) << "ActiveWorkbook: " << (active ? active->Name() : "Nothing") << "\n";
    out << hostIndent(1) << "Workbooks: " << app.Workbooks()->Count() << "\n";
    for (const auto& book : *app.Workbooks()) {
        out << hostIndent(2) << book->Name() << " (" << book->FullName() << ", CodeName " << book->CodeName()
            << (book->hidden() ? ", hidden" : "") << ")\n";
        out << hostIndent(3) << "Worksheets: " << book->Worksheets()->Count() << "\n";
        for (const auto& sheet : *book->Worksheets()) printSheet(out, *sheet, 4);
        out << hostIndent(3) << "Charts: " << book->Charts()->Count() << "\n";
        for (const auto& chart : *book->Charts()) printSheet(out, *chart, 4);
        out << hostIndent(3) << "DialogSheets: " << book->DialogSheets()->Count() << "\n";
        for (const auto& dialog : *book->DialogSheets()) printSheet(out, *dialog, 4);
        list(out, 3, "Sheets", book->Sheets(),
             [](const office::Sheet& s) { return s.Name() + " (" + s.TypeName() + ")"; });
        list(out, 3, "Names", book->Names(), [](const office::ExcelName& n) { return n.Name() + " " + n.RefersTo(); });
        list(out, 3, "Styles", book->Styles(), nameOf);
        list(out, 3, "CustomViews", book->CustomViews(), nameOf);
        // The built-in properties are always all there; those the file sets are shown.
        out << hostIndent(3) << "BuiltinDocumentProperties: " << book->BuiltinDocumentProperties()->Count() << "\n";
        for (const auto& p : *book->BuiltinDocumentProperties())
            if (p->hasValue()) out << hostIndent(4) << p->Name() << " = " << p->Value() << "\n";
        list(out, 3, "CustomDocumentProperties", book->CustomDocumentProperties(),
             [](const office::ExcelDocumentProperty& p) { return p.Name() + " = " + p.Value(); });
    }
    list(out, 1, "AddIns", app.AddIns(), [](const office::ExcelItem& a) {
        return a.Name() + " (" + vb::CStr(a.property("FullName")) +
               (vb::CBool(a.property("Installed")) ? ", installed" : "") + ")";
    });
    list(out, 1, "RecentFiles", app.RecentFiles(), nameOf);
    out << hostIndent(1) << "CommandBars: " << app.CommandBars()->Count() << "\n";
}

std::shared_ptr<office::Application> openExcel(const std::vector<std::string>& files) {
    auto excel = std::make_shared<office::Application>(office::OfficeHost::Excel);
    openEachDocument(files, [&](const std::string& file) { excel->openWorkbookFile(file); });
    return excel;
}

// The session's first project plays the active workbook's: Excel gives it
// a module for the workbook and one for each worksheet and chart sheet, named
// by their code names (a sheet's code name Excel has not written yet is its
// default, "Sheet1" or "Chart1"). Macro and dialog sheets have none.
void excelProjectOpened(office::Application& app, vbide::VBProject& project, bool first) {
    if (!first) return;
    const auto book = app.ActiveWorkbook();
    if (!book) return;
    std::vector<std::string> names{book->CodeName().empty() ? "ThisWorkbook" : book->CodeName()};
    long worksheets = 0, charts = 0;
    for (const auto& sheet : book->Sheets()->items()) {
        const bool chart = sheet->Type() == office::xlChart;
        if (!chart && sheet->Type() != office::xlWorksheet) continue;
        const long number = chart ? ++charts : ++worksheets;
        names.push_back(!sheet->CodeName().empty() ? sheet->CodeName()
                        : chart                    ? "Chart" + std::to_string(number)
                                                   : "Sheet" + std::to_string(number));
    }
    for (const auto& name : names) addHostDocument(project, name);
    // Excel keeps these modules' code in the workbook's own VBA project,
    // which this editor does not write.
    project.setDocumentModuleHome(unwrittenDocumentModules(names, book->FullName(), "a workbook"));
}

const OfficeHostKindEntry excelKind({"excel", "Excel", openExcel, printExcel, excelProjectOpened, nullptr});

}  // namespace

}  // namespace vbehost
