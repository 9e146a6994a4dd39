#include "src/builders/classes/frmClass_fromtable.h"

#include <iterator>
#include <memory>

#include "platform/office/Application.h"
#include "platform/office/HostDocuments.h"
#include "platform/ui/Form.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/builders/classes/frmSelectTableAndFields.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colProcedures.h"
#include "src/buildmodels/colProperties.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/ModelLists.h"
#include "src/model/basGlobal_literal.h"

namespace quorvix::frmClassFromTable {

namespace {

const char* const kFromTableCrLf = "\r\n";

std::string fromTableDaoType(long type) {
    switch (type) {
        case 1:
            return "Boolean";
        case 2:
            return "Byte";
        case 3:
            return "Integer";
        case 4:
            return "Long";
        case 5:
            return "Currency";
        case 6:
            return "Single";
        case 7:   // dbDouble
        case 21:  // dbFloat
            return "Double";
        case 8:
            return "Date";
        case 10:  // dbText
        case 12:  // dbMemo
            return "String";
        default:
            return "Variant";
    }
}

std::string fromTableAdoxType(long type) {
    switch (type) {
        case 2:  // adSmallInt
            return "Integer";
        case 3:  // adInteger
            return "Long";
        case 4:
            return "Single";
        case 5:
            return "Double";
        case 6:
            return "Currency";
        case 7:    // adDate
        case 133:  // adDBDate
        case 134:  // adDBTime
        case 135:  // adDBTimeStamp
            return "Date";
        case 8:    // adBSTR
        case 129:  // adChar
        case 130:  // adWChar
        case 200:  // adVarChar
        case 201:  // adLongVarChar
        case 202:  // adVarWChar
        case 203:  // adLongVarWChar
            return "String";
        case 11:
            return "Boolean";
        case 16:  // adTinyInt
            return "Byte";
        default:
            return "Variant";
    }
}

// The members the copy and OK add besides the fields' properties.
constexpr const char* kFromTableMemberNames[] = {"Recordset", "Loaded",           "Load",           "Update", "AddNew",
                                                 "FindFirst", "Class_Initialize", "Class_Terminate"};

// The property name of a field: an identifier of its name that compiles
// (IdentifierFromText: "2nd" -> "nd", "12ab" -> "ab"). A reserved word ("Date", "Do"), the name of a member the class
// has or the copy adds ("Load", "Recordset"), the error-handling procedure's
// ("ErrorHandle") and a name whose member variable another property has
// ("strName" beside "Name", both mstrName) take a number, as a second member
// of one name would not compile; so does a later field of the same
// identifier ("Order Date", "OrderDate"). The member
// variable is the longest name made of it: the name is cut (before its
// number) so that the member variable keeps within the 255 characters VBA
// takes in a name.
std::string fromTablePropertyName(const std::string& field, const std::string& type, clsClass& cls,
                                  const std::vector<std::shared_ptr<clsProperty>>& copied) {
    std::string name = basGlobal::IdentifierFromText(field);
    if (name.empty()) return name;
    clsProperty probe;
    std::vector<std::string> taken(std::begin(kFromTableMemberNames), std::end(kFromTableMemberNames));
    for (const char* member : {"Recordset", "Loaded"})
        taken.push_back(probe.PrivPropVarName(vb::textEquals(member, "Loaded") ? "Boolean" : member, member));
    for (const auto& method : *cls.Methods()) taken.push_back(method->Name());
    // The procedure the error handlers call: a property of its name would be
    // called in its place by every handler of the class.
    taken.push_back(modIniVarsQuorvan::settingText(5));
    const auto propertyTaken = [&taken](const clsProperty& property) {
        taken.push_back(property.Name());
        taken.push_back(property.PrivPropVarName(property.datatype(), property.Name()));
    };
    for (const auto& property : *cls.Properties()) propertyTaken(*property);
    for (const auto& property : copied) propertyTaken(*property);
    const auto isTaken = [&taken](const std::string& candidate) {
        for (const auto& each : taken)
            if (vb::textEquals(each, candidate)) return true;
        return false;
    };
    constexpr long kMaxName = 255;
    for (long counter = 0;; ++counter) {
        const std::string number = counter == 0 ? std::string() : std::to_string(counter);
        std::string candidate = name + number;
        const long prefixLength = vb::Len(probe.PrivPropVarName(type, candidate)) - vb::Len(candidate);
        if (vb::Len(candidate) + prefixLength > kMaxName)
            candidate = vb::Left(name, kMaxName - prefixLength - vb::Len(number)) + number;
        // A property the class has under this very name stops the copy (the
        // caller says which name): it is not renamed here.
        if (cls.Properties()->Items().contains(candidate)) return candidate;
        const std::string member = probe.PrivPropVarName(type, candidate);
        if (basGlobal::NameRefusal(candidate).empty() && !isTaken(candidate) && !isTaken(member)) return candidate;
    }
}

// The first of the copy's properties whose name the class has already, as a
// property or a method (the model's list would keep the class's own and drop
// the copy's without a word); "" when none.
std::string fromTableNameTaken(clsClass& cls, const std::vector<std::shared_ptr<clsProperty>>& properties) {
    for (const auto& property : properties)
        if (cls.MemberNamed(property->Name())) return property->Name();
    return {};
}

std::shared_ptr<clsProperty> fromTableProperty(const std::string& name, const std::string& type,
                                               const std::string& scope) {
    auto property = std::make_shared<clsProperty>();
    property->Name(name);
    property->datatype(type);
    property->AccessibleType(scope);
    return property;
}

void fromTableMethodAdd(clsClass& cls, const std::string& name, const std::string& scope, const std::string& kind,
                        const std::string& text) {
    auto method = std::make_shared<clsProcedure>();
    method->Name(name);
    method->AccessibleType(scope);
    method->ProcType(kind);
    if (kind == "Function") method->ReturnValueType("Boolean");
    method->ProcContent(text);
    cls.Methods()->Add(method);
}

bool fromTableIsDataProject() {
    const auto access = std::dynamic_pointer_cast<office::Application>(basGlobal::globals().HostAccessApp);
    if (!access) throw vb::Error(91);
    return access->CurrentProject()->ProjectType() == static_cast<int>(office::ProjectType::DataProject);
}

}  // namespace

std::string FieldTypeToVBType(long code) {
    if (code > 10000) code -= 10000;
    if (code > 1000) return fromTableAdoxType(code - 1000);
    return fromTableDaoType(code);
}

bool CopyFromPicker(clsClass& cls, frmSelectTableAndFields& picker, TableCopy& kept) {
    if (!picker.OK()) return false;
    bool copied = false;
    vb::trapReport("cmdFromTable_Click", basErrHandler::reporter(), [&] {
        TableCopy copy;
        std::vector<std::shared_ptr<clsProperty>> properties;
        for (int i = 0; i < picker.lstFields.ListCount(); ++i) {
            if (!picker.lstFields.Selected(i)) continue;
            const std::string field = picker.lstFields.List(i);
            const long code = picker.lstFields.ItemData(i);
            const std::string name = fromTablePropertyName(field, FieldTypeToVBType(code), cls, properties);
            if (name.empty()) continue;
            copy.TableFields.push_back(field);
            copy.TableProperties.push_back(name);
            auto property = fromTableProperty(name, FieldTypeToVBType(code), "Public");
            // An auto-number field is numbered by the database: read-only.
            if (code > 10000) property->SetPart(false);
            properties.push_back(property);
        }
        properties.push_back(fromTableProperty("Recordset", "Recordset", "Private"));
        auto loaded = fromTableProperty("Loaded", "Boolean", "Private");
        loaded->GetPart(false);
        loaded->SetPart(false);
        properties.push_back(loaded);
        copy.TableName = picker.cboTables.Text();
        // A name the class has already (a second copy brings "Recordset"
        // again) stops the copy before anything of it is added.
        if (const std::string taken = fromTableNameTaken(cls, properties); !taken.empty()) {
            basGlobal::NameUsedInModuleSay(taken, cls.Name(), "Nothing was copied from table " + copy.TableName + ".");
            return;
        }
        for (const auto& property : properties) cls.Properties()->Add(property);
        kept = std::move(copy);
        copied = true;
    });
    return copied;
}

bool cmdFromTable_Click(clsClass& cls, TableCopy& kept, ui::Form* owner) {
    auto picker = std::make_shared<frmSelectTableAndFields>();
    bool copied = false;
    vb::trapReport("cmdFromTable_Click", basErrHandler::reporter(), [&] {
        // Modal whatever the other builders' show style: the answer is read
        // as soon as the picker closes.
        picker->Show(vb::vbModal, owner);
        copied = CopyFromPicker(cls, *picker, kept);
    });
    vb::trapSilent([&] { ui::Unload(*picker); });
    return copied;
}

void MethodsFromTable(clsClass& cls, const TableCopy& kept) {
    if (kept.TableFields.empty()) return;
    vb::trapReport("MethodsFromTable", basErrHandler::reporter(), [&] {
        const bool ado = fromTableIsDataProject();
        const std::string i = basGlobal::IndentUnitGet();
        const std::string ii = i + i;
        const std::string crlf = kFromTableCrLf;
        const auto properties = cls.Properties();
        // Raises when the class has lost its "Loaded" property.
        const auto loadedProperty = properties->Item("Loaded");
        const std::string loadedVar = loadedProperty->PrivPropVarName("Boolean", "Loaded");
        const std::string loadedLine = loadedVar + " = True";

        // The bodies are written with their indents and names in place; the
        // templates' placeholders are never looked for inside them, so a
        // field named "[Indent]" stays as it is.
        std::string loadBody;
        std::string updateBody = ii + "If " + loadedLine + " Then" + crlf + (ado ? "" : ii + i + ".Edit") + crlf + ii +
                                 "Else" + crlf + ii + i + ".AddNew" + crlf + ii + "End If";
        for (std::size_t k = 0; k < kept.TableFields.size(); ++k) {
            const std::string& field = kept.TableFields[k];
            const std::string name = k < kept.TableProperties.size() ? kept.TableProperties[k] : std::string();
            if (name.empty() || !properties->Items().contains(name)) continue;
            const auto property = properties->Item(name);
            if (!loadBody.empty()) loadBody += crlf;
            updateBody += crlf;
            const std::string value = ".Fields(" + basGlobal::StringLiteral(field) + ").Value";
            if (property->SetPart()) {
                loadBody += ii + "Me." + name + " = Nz(" + value + ")";
                updateBody += ii + value + " = Me." + name;
            } else {
                // Read-only: loaded into its member variable, never written back.
                loadBody +=
                    ii + property->PrivPropVarName(property->datatype(), property->Name()) + " = Nz(" + value + ")";
            }
        }
        updateBody += crlf + ii + ".Update";

        auto loadOrUpdate = [&](const std::string& scope, const std::string& name, const std::string& body) {
            return scope + " Sub " + name + "()" + crlf + i + "With Recordset" + crlf + body + crlf + i + "End With" +
                   crlf + i + loadedLine + crlf + "End Sub";
        };
        fromTableMethodAdd(cls, "Load", "Private", "Sub", loadOrUpdate("Private", "Load", loadBody));
        fromTableMethodAdd(cls, "Update", "Public", "Sub", loadOrUpdate("Public", "Update", updateBody));
        fromTableMethodAdd(cls, "AddNew", "Public", "Sub",
                           "Public Sub AddNew()" + crlf + i + loadedVar + " = False" + crlf + "End Sub");

        const std::string find =
            ado ? ii + "Recordset.Find Criteria" + crlf + ii + "FindFirst = Not (Recordset.EOF or Recordset.BOF)"
                : ii + "Recordset.FindFirst Criteria" + crlf + ii + "FindFirst = Not Recordset.NoMatch";
        fromTableMethodAdd(cls, "FindFirst", "Public", "Function",
                           "Public Function FindFirst(Optional Criteria As Variant) As Boolean" + crlf + i +
                               "If IsMissing(Criteria) Then" + crlf + ii + "Recordset.MoveFirst" + crlf + ii +
                               "FindFirst = Not Recordset.EOF" + crlf + i + "Else" + crlf + find + crlf + i + "End If" +
                               crlf + i + "If FindFirst Then Load" + crlf + "End Function");

        const std::string table = basGlobal::StringLiteral(kept.TableName);
        const std::string open = ado ? i + "Set Recordset = New Recordset" + crlf + i + "Recordset.Open " + table +
                                           ", CurrentProject.Connection, adOpenKeyset, adLockOptimistic" + crlf
                                     : i + "Set Recordset = CurrentDb.OpenRecordset(" + table + ", dbOpenDynaset)";
        fromTableMethodAdd(cls, "Class_Initialize", "Private", "Sub",
                           "Private Sub Class_Initialize()" + crlf + open + crlf + "End Sub");
        fromTableMethodAdd(cls, "Class_Terminate", "Private", "Sub",
                           "Private Sub Class_Terminate()" + crlf + i + "Recordset.Close" + crlf + i +
                               "Set Recordset = Nothing" + crlf + "End Sub");
    });
}

}  // namespace quorvix::frmClassFromTable
