#pragma once
// What the picker tests share: an Excel enumerator stand-in that answers the
// members the picker calls by name from the workbook's own late-bound members
// (the real one comes with the enumerator library), and a listing of a
// picker's tree and list.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CommonControls.h"
#include "platform/vb/Error.h"
#include "platform/vb/Object.h"
#include "platform/vb/Variant.h"

namespace pickertest {

class FakeExcelEnumerator : public vb::Object {
public:
    FakeExcelEnumerator() {
        // member -> the object's member read by name; a "Count" member gives
        // that collection's Count.
        const std::vector<std::pair<std::string, std::string>> reads = {
            {"ObjectName", "Name"},           {"ObjectFullName", "FullName"},    {"WorkbookFullname", "FullName"},
            {"WorkbookCodeName", "CodeName"}, {"WorksheetCodeName", "CodeName"}, {"ChartCodeName", "CodeName"},
            {"WorksheetType", "Type"},
        };
        for (const auto& [member, read] : reads) on(member, read, false);
        for (const std::string c : {"Worksheets", "Charts", "Names", "Styles", "BuiltinDocumentProperties",
                                    "CustomDocumentProperties", "CustomViews"}) {
            on("Workbook" + c, c, false);
            on(c + "Count", c, true);
        }
        for (const std::string c :
             {"Names", "Shapes", "Hyperlinks", "ChartObjects", "QueryTables", "CustomProperties", "SmartTags"}) {
            on("Worksheet" + c, c, false);
            on("Worksheet" + c + "Count", c, true);
        }
        for (const std::string c : {"Shapes", "Hyperlinks"}) {
            on("Chart" + c, c, false);
            on("Chart" + c + "Count", c, true);
        }
    }
    std::string TypeName() const override { return "CExcel"; }
    std::vector<std::string> calls;

private:
    void on(const std::string& member, const std::string& read, bool count) {
        RegisterMember(
            member, vb::CallType::Method,
            [this, member, read, count](std::vector<vb::Variant>& args) {
                calls.push_back(member);
                auto value = vb::CallByName(args[0].object(), read, vb::VbGet);
                return count ? vb::CallByName(value.object(), "Count", vb::VbGet) : value;
            },
            1, 1);
    }
};

// One line a node, indented two blanks a level: key | text | kind, with
// "coll" for a collection node and "bold" for a bold one.
inline std::string treeListing(ui::TreeView& tree) {
    std::string out;
    std::function<void(ui::Node*, int)> walk = [&](ui::Node* node, int depth) {
        for (; node; node = node->Next()) {
            out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + node->Key() + " | " + node->Text() + " | " +
                   (node->Tag().isEmpty() ? std::string("-") : vb::CStr(node->Tag()));
            if (node->ForeColor() == 0x161616) out += " coll";
            if (node->Bold()) out += " bold";
            out += "\n";
            walk(node->Child(), depth + 1);
        }
    };
    if (tree.Nodes().Count() > 0) walk(tree.Nodes().Item(1).Root()->FirstSibling(), 0);
    return out;
}

// The list's items: text, and the tooltip after " = ".
inline std::vector<std::string> listItems(ui::ListView& list) {
    std::vector<std::string> out;
    for (auto& item : list.ListItems()) out.push_back(item.Text() + " = " + item.ToolTipText());
    return out;
}

}  // namespace pickertest

namespace pickertest {

// The Word enumerator's members the picker calls, answered from the
// document's or template's own late-bound members. Like the real one it never
// raises: a failure gives "", 0 or Nothing.
class FakeWordEnumerator : public vb::Object {
public:
    FakeWordEnumerator() {
        for (const auto& [member, read] : std::vector<std::pair<std::string, std::string>>{
                 {"ObjectName", "Name"},
                 {"ObjectFullName", "FullName"},
                 {"ObjectCodeName", "CodeName"},
                 {"ObjectNameLocal", "NameLocal"},
                 {"Bookmarks", "Bookmarks"},
                 {"Styles", "Styles"},
                 {"Variables", "Variables"},
                 {"Hyperlinks", "Hyperlinks"},
                 {"Shapes", "Shapes"},
                 {"DocumentBuiltInDocumentProperties", "BuiltInDocumentProperties"},
                 {"TemplateBuiltInDocumentProperties", "BuiltInDocumentProperties"},
                 {"AutoTextEntries", "AutoTextEntries"},
                 {"CommandBars", "CommandBars"},
             }) {
            RegisterMember(
                member, vb::CallType::Method,
                [read = read](std::vector<vb::Variant>& args) {
                    try {
                        return vb::CallByName(args[0].object(), read, vb::VbGet);
                    } catch (const vb::Error&) {
                        return vb::Variant();
                    }
                },
                1, 1);
        }
        RegisterMember(
            "ObjectCount", vb::CallType::Method,
            [](std::vector<vb::Variant>& args) {
                std::string path = vb::CStr(args[0]);
                if (path == "MailMergeDataFields") path = "MailMerge.DataSource.DataFields";
                if (path == "MailMergeFieldNames") path = "MailMerge.DataSource.FieldNames";
                if (path == "MappedDataFields") path = "MailMerge.DataSource.MappedDataFields";
                try {
                    vb::ObjectPtr object = args[1].object();
                    std::size_t start = 0;
                    for (;;) {
                        const auto dot = path.find('.', start);
                        object =
                            vb::CallByName(object, path.substr(start, dot == std::string::npos ? dot : dot - start),
                                           vb::VbGet)
                                .object();
                        if (dot == std::string::npos) break;
                        start = dot + 1;
                    }
                    return vb::CallByName(object, "Count", vb::VbGet);
                } catch (const vb::Error&) {
                    return vb::Variant(0L);
                }
            },
            2, 2);
    }
    std::string TypeName() const override { return "CWord"; }
};

}  // namespace pickertest
