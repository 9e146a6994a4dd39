#include "src/hostentry/BuildEntry.h"

#include <functional>

#include "platform/vb/Error.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/buildmodels/basGlobal_propcode.h"
#include "src/buildmodels/clsArgument.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colArguments.h"
#include "src/buildmodels/colProcedures.h"
#include "src/buildmodels/colProperties.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_templates.h"
#include "src/hostentry/HostEntryPoints.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/modelText.h"

namespace quorvix::buildEntry {

namespace {

using modelText::equalsNoCase;

[[noreturn]] void fail(const std::string& message) {
    throw BuildInputError(message);
}

std::vector<std::string> blankWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// A VBA name: a letter, then letters, digits and underscores; a character
// beyond ASCII counts as a letter (the editor takes the code page's letters).
bool isName(const std::string& s) {
    if (s.empty()) return false;
    auto letter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80; };
    if (!letter(static_cast<unsigned char>(s[0]))) return false;
    for (unsigned char c : s)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

struct Intrinsic {
    const char* name;
    long varType;
};
constexpr Intrinsic kIntrinsics[] = {{"Integer", 2},  {"Long", 3},     {"Single", 4}, {"Double", 5},
                                     {"Currency", 6}, {"Date", 7},     {"String", 8}, {"Object", 9},
                                     {"Boolean", 11}, {"Variant", 12}, {"Byte", 17}};

// A type name as the builders' type list spells it: the intrinsic types
// with their own capitals (the models tell simple types by exact spelling).
std::string typeName(const std::string& type, const std::string& what) {
    if (type.empty()) return type;
    if (!basGlobal::TypeNameIsValid(type)) fail("'" + type + "' is not a type name (" + what + ")");
    for (const auto& t : kIntrinsics)
        if (equalsNoCase(type, t.name)) return t.name;
    return type;
}

std::string nameOf(const std::string& value, const std::string& what) {
    if (!isName(value)) fail("'" + value + "' is not a valid name (" + what + ")");
    return value;
}

// A new module's name, as the editor takes one (an identifier of at most 31
// characters): the class builder would otherwise keep the editor's default
// name for the module without a word.
std::string moduleNameOf(const std::string& value, const std::string& what) {
    if (!vbide::isValidIdentifier(value, 31)) fail("'" + value + "' is not a valid module name (" + what + ")");
    return value;
}

bool flagOf(const std::string& value, const std::string& key) {
    for (const char* t : {"true", "yes", "-1", "1"})
        if (equalsNoCase(value, t)) return true;
    for (const char* f : {"false", "no", "0"})
        if (equalsNoCase(value, f)) return false;
    fail("'" + value + "' is not True or False (" + key + ")");
}

std::string scopeOf(const std::string& value, const std::string& key) {
    if (value.empty()) return value;
    for (const char* s : {"Public", "Private", "Friend"})
        if (equalsNoCase(value, s)) return s;
    fail("'" + value + "' is not Public, Private or Friend (" + key + ")");
}

bool isScope(const std::string& word) {
    return equalsNoCase(word, "Public") || equalsNoCase(word, "Private") || equalsNoCase(word, "Friend");
}

std::string procTypeOf(const std::string& value) {
    for (const char* s : {"Sub", "Function", "Property"})
        if (equalsNoCase(value, s)) return s;
    fail("'" + value + "' is not Sub, Function or Property (ProcType)");
}

std::string propertyTypeOf(const std::string& value) {
    for (const char* s : {"Get", "Let", "Set"})
        if (equalsNoCase(value, s)) return s;
    fail("'" + value + "' is not Get, Let or Set (PropertyType)");
}

long wholeNumberOf(const std::string& value, const std::string& key) {
    try {
        std::size_t used = 0;
        const long n = std::stol(value, &used);
        if (used == value.size()) return n;
    } catch (const std::exception&) {
    }
    fail("'" + value + "' is not a whole number (" + key + ")");
}

// One key of a model: its name as the model spells it, whether it may be
// given more than once, and what it sets.
template <class Model>
struct Key {
    const char* name;
    bool repeated;
    std::function<void(Model&, const std::string& value, const char* key)> set;
};

// Runs each pair through its key; an unknown key or a second value of a
// single key is an input error.
template <class Model>
void apply(Model& model, const std::vector<Key<Model>>& keys, const KeyValues& pairs, const std::string& what) {
    std::vector<const char*> seen;
    for (const auto& pair : pairs) {
        const Key<Model>* key = nullptr;
        for (const auto& k : keys)
            if (equalsNoCase(pair.key, k.name)) key = &k;
        if (!key) fail("unknown key '" + pair.key + "' for build " + what);
        if (!key->repeated) {
            for (const char* s : seen)
                if (s == key->name) fail(std::string(key->name) + " is given twice");
            seen.push_back(key->name);
        }
        key->set(model, pair.value, key->name);
    }
}

// Checks a procedure's parts that belong together.
void procedureCheck(clsProcedure& p) {
    nameOf(p.Name(), "Name");
    const bool property = p.ProcType() == "Property";
    if (property && p.PropertyType().empty()) fail("a Property needs PropertyType (Get, Let or Set)");
    if (!property && !p.PropertyType().empty()) fail("PropertyType goes with ProcType=Property only");
    const bool returns = p.ProcType() == "Function" || (property && p.PropertyType() == "Get");
    if (!returns && !p.ReturnValueType().empty())
        fail("a " + p.ProcType() + (property ? " " + p.PropertyType() : "") + " has no ReturnValueType");
    switch (p.ArgumentsOrderIsBad()) {
        case 1:
            fail("a required argument follows an optional one");
        case 2:
            fail("an argument follows the ParamArray argument");
        case 3:
            fail("a ParamArray argument goes with no optional argument");
        default:
            break;
    }
}

// The error handler's code for a model that wants one: the file named, or
// the user's default handler (setting 4).
template <class Model>
std::string errorHandlerLoad(Model& model) {
    if (!model.IncludeErrorHandler()) return {};
    std::string file = model.ErrorHandlerFile();
    if (file.empty()) file = vb::CStr(basGlobal::globals().gSettings[4]);
    const std::string code = basGlobal::ErrorHandlerTextGet(file);
    if (code.empty()) return "no error handler '" + file + "' in the error handlers folder";
    if (const std::string why = basGlobal::ErrorHandlerRefusal(file); !why.empty()) return why;
    model.ErrorHandlerFile(file);
    model.ErrorHandler(code);
    return {};
}

// One empty line after the module's last line unless it is blank already,
// so that code appended after it stands apart from the procedure above.
void separatorEnsure(const vbide::VBComponent& component) {
    auto code = component.CodeModule();
    const long count = code->CountOfLines();
    if (count > 0 && !modelText::trim(code->Lines(count, 1)).empty()) code->InsertLines(count + 1, "");
}

vb::Ref<vbide::VBComponent> componentOf(const std::shared_ptr<vbide::VBProject>& project, const std::string& name) {
    for (const auto& c : *project->VBComponents())
        if (equalsNoCase(c->Name(), name)) return c;
    return nullptr;
}

// Splits "decl = default" at the first "=" of the code (none inside a
// literal or a bracketed name).
void defaultSplit(const std::string& text, std::string& declaration, std::string& defaultValue) {
    vb::lex::Lexer lx(text);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
        if (t.isMark(text, "=")) {
            declaration = modelText::trim(text.substr(0, t.at));
            defaultValue = modelText::trim(text.substr(t.end()));
            return;
        }
    }
    declaration = modelText::trim(text);
    defaultValue.clear();
}

// "As Type" at words[i] (nothing when i is past the end); the rest must be empty.
std::string asClause(const std::vector<std::string>& words, std::size_t i, const std::string& text) {
    if (i >= words.size()) return {};
    if (!equalsNoCase(words[i], "As") || i + 2 != words.size()) fail("'" + text + "' is not a declaration");
    return typeName(words[i + 1], text);
}

}  // namespace

long dataTypeCode(const std::string& type) {
    if (type.empty()) return 0;
    for (const auto& t : kIntrinsics)
        if (type == t.name) return t.varType;
    long where = 0;
    if (basGlobal::EnumFind(type, nullptr, where)) return 10003;
    if (basGlobal::TypeFind(type, nullptr)) return 10004;
    return 10009;
}

void argumentAdd(clsProcedure& procedure, const std::string& text, long number) {
    std::string declaration, defaultValue;
    defaultSplit(text, declaration, defaultValue);
    const auto words = blankWords(declaration);
    bool isOptional = false, isByVal = false, isByRef = false, isParamArray = false;
    std::size_t i = 0;
    for (; i < words.size(); ++i) {
        if (equalsNoCase(words[i], "Optional") && !isOptional)
            isOptional = true;
        else if (equalsNoCase(words[i], "ByVal") && !isByVal && !isByRef)
            isByVal = true;
        else if (equalsNoCase(words[i], "ByRef") && !isByVal && !isByRef)
            isByRef = true;
        else if (equalsNoCase(words[i], "ParamArray") && !isParamArray)
            isParamArray = true;
        else
            break;
    }
    if (i >= words.size()) fail("'" + text + "' names no argument");
    std::string name = words[i];
    bool isArray = false;
    if (modelText::endsWith(name, "()")) {
        isArray = true;
        name.resize(name.size() - 2);
    }
    nameOf(name, "argument '" + text + "'");
    const std::string type = asClause(words, i + 1, text);
    if (isParamArray && (isOptional || isByVal || isByRef))
        fail("a ParamArray argument is neither Optional nor ByVal/ByRef ('" + text + "')");
    if (!defaultValue.empty() && !isOptional) fail("only an Optional argument has a default value ('" + text + "')");
    if (defaultValue.empty() && declaration.size() != modelText::trim(text).size())
        fail("'" + text + "' has an empty default value");

    auto arguments = procedure.Arguments();
    const long before = arguments->Count();
    arguments->Add(name, type, isOptional, defaultValue, isParamArray ? false : isArray, isParamArray, number, isByVal);
    if (arguments->Count() == before) fail("argument '" + name + "' is given twice");
}

std::shared_ptr<clsProcedure> procedureFromDeclaration(const std::string& text) {
    const std::string declaration = modelText::trim(text);
    const std::size_t open = declaration.find('(');
    std::string head = declaration, arguments, tail;
    if (open != std::string::npos) {
        const std::size_t close = declaration.rfind(')');
        if (close == std::string::npos || close < open) fail("'" + text + "' has no closing bracket");
        head = declaration.substr(0, open);
        arguments = declaration.substr(open + 1, close - open - 1);
        tail = declaration.substr(close + 1);
    }
    const auto words = blankWords(head);
    auto procedure = std::make_shared<clsProcedure>();
    std::size_t i = 0;
    if (i < words.size() && isScope(words[i])) procedure->AccessibleType(scopeOf(words[i++], "Method"));
    if (i < words.size() && equalsNoCase(words[i], "Static")) procedure->IsStatic(true), ++i;
    if (i >= words.size()) fail("'" + text + "' is not a procedure declaration");
    procedure->ProcType(procTypeOf(words[i++]));
    if (procedure->ProcType() == "Property") {
        if (i >= words.size()) fail("'" + text + "' is not a procedure declaration");
        procedure->PropertyType(propertyTypeOf(words[i++]));
    }
    if (i + 1 != words.size()) fail("'" + text + "' is not a procedure declaration");
    procedure->Name(nameOf(words[i], "Method '" + text + "'"));
    procedure->ReturnValueType(asClause(blankWords(tail), 0, text));
    long number = 0;
    for (const auto& item : modelText::declarationItems(arguments)) argumentAdd(*procedure, item, ++number);
    procedureCheck(*procedure);
    return procedure;
}

std::shared_ptr<clsProperty> propertyFromDeclaration(const std::string& text) {
    const auto words = blankWords(text);
    auto property = std::make_shared<clsProperty>();
    std::size_t i = 0;
    if (i < words.size() && isScope(words[i])) property->AccessibleType(scopeOf(words[i++], "Property"));
    if (i >= words.size()) fail("'" + text + "' names no property");
    property->Name(nameOf(words[i], "Property '" + text + "'"));
    property->datatype(asClause(words, i + 1, text));
    property->DataType2(dataTypeCode(property->datatype()));
    return property;
}

std::shared_ptr<clsProcedure> procedureFromKeys(const KeyValues& pairs) {
    using P = clsProcedure;
    auto flag = [](void (P::*set)(bool)) {
        return [set](P& p, const std::string& v, const char* key) { (p.*set)(flagOf(v, key)); };
    };
    long argumentCount = 0;
    const std::vector<Key<P>> keys = {
        {"ModuleName", false, [](P& p, const std::string& v, const char* k) { p.ModuleName(nameOf(v, k)); }},
        {"Name", false, [](P& p, const std::string& v, const char*) { p.Name(v); }},
        {"AccessibleType", false, [](P& p, const std::string& v, const char* k) { p.AccessibleType(scopeOf(v, k)); }},
        {"ProcType", false, [](P& p, const std::string& v, const char*) { p.ProcType(procTypeOf(v)); }},
        {"PropertyType", false, [](P& p, const std::string& v, const char*) { p.PropertyType(propertyTypeOf(v)); }},
        {"ReturnValueType", false,
         [](P& p, const std::string& v, const char* k) { p.ReturnValueType(typeName(v, k)); }},
        {"IsStatic", false, flag(&P::IsStatic)},
        {"IncludeComment", false, flag(&P::IncludeComment)},
        {"IncludeErrorHandler", false, flag(&P::IncludeErrorHandler)},
        {"ErrorHandlerFile", false, [](P& p, const std::string& v, const char*) { p.ErrorHandlerFile(v); }},
        {"IncludeHourglass", false, flag(&P::IncludeHourglass)},
        {"Description", false, [](P& p, const std::string& v, const char*) { p.Description(v); }},
        {"ModuleNameConstant", false, flag(&P::ModuleNameConstant)},
        {"ProcedureNameConstant", false, flag(&P::ProcedureNameConstant)},
        {"AddReturnStatement", false, flag(&P::AddReturnStatement)},
        {"ArgumentsOnSeparateLine", false, flag(&P::ArgumentsOnSeparateLine)},
        {"Arg", true, [&](P& p, const std::string& v, const char*) { argumentAdd(p, v, ++argumentCount); }},
    };
    auto procedure = std::make_shared<clsProcedure>();
    procedure->ProcType("Sub");
    apply(*procedure, keys, pairs, "procedure");
    if (procedure->ModuleName().empty()) fail("build procedure needs ModuleName");
    if (procedure->Name().empty()) fail("build procedure needs Name");
    procedureCheck(*procedure);
    return procedure;
}

std::shared_ptr<clsProperty> propertyFromKeys(const KeyValues& pairs) {
    using P = clsProperty;
    auto flag = [](void (P::*set)(bool)) {
        return [set](P& p, const std::string& v, const char* key) { (p.*set)(flagOf(v, key)); };
    };
    bool typeCodeGiven = false;
    const std::vector<Key<P>> keys = {
        {"ModuleName", false, [](P& p, const std::string& v, const char* k) { p.ModuleName(nameOf(v, k)); }},
        {"Name", false, [](P& p, const std::string& v, const char* k) { p.Name(nameOf(v, k)); }},
        {"datatype", false, [](P& p, const std::string& v, const char* k) { p.datatype(typeName(v, k)); }},
        {"DataType2", false,
         [&](P& p, const std::string& v, const char* k) {
             p.DataType2(wholeNumberOf(v, k));
             typeCodeGiven = true;
         }},
        {"AccessibleType", false, [](P& p, const std::string& v, const char* k) { p.AccessibleType(scopeOf(v, k)); }},
        {"GetPart", false, flag(&P::GetPart)},
        {"SetPart", false, flag(&P::SetPart)},
        {"Description", false, [](P& p, const std::string& v, const char*) { p.Description(v); }},
        {"IncludeErrorHandler", false, flag(&P::IncludeErrorHandler)},
        {"ErrorHandlerFile", false, [](P& p, const std::string& v, const char*) { p.ErrorHandlerFile(v); }},
        {"IsStatic", false, flag(&P::IsStatic)},
        {"IncludeHourglass", false, flag(&P::IncludeHourglass)},
        {"IncludeHeader", false, flag(&P::IncludeHeader)},
        {"ModuleNameConstant", false, flag(&P::ModuleNameConstant)},
        {"ProcedureNameConstant", false, flag(&P::ProcedureNameConstant)},
    };
    auto property = std::make_shared<clsProperty>();
    apply(*property, keys, pairs, "property");
    if (property->ModuleName().empty()) fail("build property needs ModuleName");
    if (property->Name().empty()) fail("build property needs Name");
    if (!property->GetPart() && !property->SetPart()) fail("GetPart and SetPart are both False: nothing to write");
    if (!typeCodeGiven) property->DataType2(dataTypeCode(property->datatype()));
    return property;
}

std::shared_ptr<clsClass> classFromKeys(const KeyValues& pairs) {
    using C = clsClass;
    const std::vector<Key<C>> keys = {
        {"Name", false, [](C& c, const std::string& v, const char* k) { c.Name(moduleNameOf(v, k)); }},
        {"Description", false, [](C& c, const std::string& v, const char*) { c.Description(v); }},
        {"MakeCollectionClass", false,
         [](C& c, const std::string& v, const char* k) { c.MakeCollectionClass(flagOf(v, k)); }},
        {"CollectionClassName", false,
         [](C& c, const std::string& v, const char* k) { c.CollectionClassName(moduleNameOf(v, k)); }},
        {"ModuleNameConstant", false,
         [](C& c, const std::string& v, const char* k) { c.ModuleNameConstant(flagOf(v, k)); }},
        {"Property", true,
         [](C& c, const std::string& v, const char*) {
             auto property = propertyFromDeclaration(v);
             auto list = c.Properties();
             const long before = list->Count();
             list->Add(property);
             if (list->Count() == before) fail("property '" + property->Name() + "' is given twice");
         }},
        {"Method", true,
         [](C& c, const std::string& v, const char*) { c.Methods()->Add(procedureFromDeclaration(v)); }},
    };
    auto cls = std::make_shared<clsClass>();
    apply(*cls, keys, pairs, "class");
    if (cls->Name().empty()) fail("build class needs Name");
    if (cls->MakeCollectionClass()) {
        if (cls->CollectionClassName().empty()) fail("MakeCollectionClass needs CollectionClassName");
        if (equalsNoCase(cls->CollectionClassName(), cls->Name()))
            fail("the collection class needs a name of its own (CollectionClassName)");
    }
    return cls;
}

std::string check(const std::string& what, const KeyValues& pairs) {
    try {
        if (what == "procedure")
            procedureFromKeys(pairs);
        else if (what == "property")
            propertyFromKeys(pairs);
        else if (what == "class")
            classFromKeys(pairs);
        else
            return "nothing to build called '" + what + "' (procedure, property or class)";
    } catch (const BuildInputError& e) {
        return e.what();
    }
    return {};
}

std::string build(const std::string& what, const KeyValues& pairs) {
    if (auto bad = check(what, pairs); !bad.empty()) return bad;

    // Before the add-in has connected, the models write into the running editor.
    hostentry::EditorLoan loan;
    const auto& vbe = basGlobal::globals().gVBE;
    const auto project = vbe ? vbe->ActiveVBProject() : nullptr;
    if (!project) return "no project is open";
    std::string failure;
    try {
        if (what == "procedure") {
            auto procedure = procedureFromKeys(pairs);
            auto component = componentOf(project, procedure->ModuleName());
            if (!component) return "unknown module '" + procedure->ModuleName() + "'";
            if (auto why = basGlobal::ErrorHandleNameRefusal(procedure->Name(), component->Name()); !why.empty())
                return why;
            if (auto clash = procedure->NameConstantClash(); !clash.empty()) return clash;
            // The module-name constant its handler names goes into the module,
            // as the builder writes it: where the module declares the name as
            // something else, nothing is written.
            if (procedure->ModuleNameConstant())
                if (auto why = basGlobal::ModuleNameConstRefusal(component->Name()); !why.empty()) return why;
            // A header asked for and refused is said, as the builder says it.
            if (procedure->IncludeComment())
                if (auto why = basGlobal::HeaderTemplateRefusal(basGlobal::kItemKindProcedure); !why.empty())
                    return why;
            failure = errorHandlerLoad(*procedure);
            if (failure.empty()) {
                const std::string code = procedure->GenerateCode();
                // The lines as the builder holds them (a header line of a long
                // description past VBA's 1,023 characters), and the module to
                // the lines it holds.
                if (auto why = basGlobal::CodeLinesRefusal(code, {}, component->Name()); !why.empty()) return why;
                if (auto why =
                        basGlobal::ErrorHandleCallRefusal(code, component->Name(), {NameList(procedure->Arguments())});
                    !why.empty())
                    return why;
                if (!code.empty()) separatorEnsure(*component);
                procedure->Create(code, project, true, false);
                if (procedure->ModuleNameConstant()) basGlobal::ModuleNameConstEnsure(component->Name(), false);
            }
        } else if (what == "property") {
            auto property = propertyFromKeys(pairs);
            auto component = componentOf(project, property->ModuleName());
            if (!component) return "unknown module '" + property->ModuleName() + "'";
            if (auto why = basGlobal::ErrorHandleNameRefusal(property->Name(), component->Name()); !why.empty())
                return why;
            // A member variable the module has as something else is said here,
            // as the builders say it, rather than asked about in a message.
            if (auto takenAs = basGlobal::PropMemberTakenAs(*property, component->Name()); !takenAs.empty())
                return "module " + component->Name() + " has the member variable's name " +
                       property->PrivPropVarName(property->datatype(), property->Name()) + " already, as " + takenAs;
            if (property->ModuleNameConstant())
                if (auto why = basGlobal::ModuleNameConstRefusal(component->Name()); !why.empty()) return why;
            if (property->IncludeHeader())
                if (auto why = basGlobal::HeaderTemplateRefusal(basGlobal::kItemKindProcedure); !why.empty())
                    return why;
            failure = errorHandlerLoad(*property);
            if (failure.empty()) {
                if (auto why = basGlobal::CodeLinesRefusal(
                        basGlobal::PropMemberDeclaration(*property) + "\r\n" +
                            property->PropertyProceduresCodeCreate(property->GetPart(), property->SetPart()),
                        {}, component->Name());
                    !why.empty())
                    return why;
                if (auto why = basGlobal::ErrorHandleCallRefusal(
                        property->PropertyProceduresCodeCreate(property->GetPart(), property->SetPart()),
                        component->Name());
                    !why.empty())
                    return why;
                separatorEnsure(*component);
                // The module-name constant its code names comes with it.
                if (property->ModuleNameConstant()) basGlobal::ModuleNameConstEnsure(component->Name(), false);
                if (!basGlobal::BuildPropCodeLines(property, true)) failure = "the property could not be written";
                // A marker the error handler's template may hold has no use here.
                long startLine = 1;
                basGlobal::SetCursor(startLine, true, component);
            }
        } else {
            if (project->Mode() != vbide::vbext_vm_Design) return "the project is not in design mode";
            auto cls = classFromKeys(pairs);
            // The names the class makes (member variables, from the settings'
            // prefixes) must differ from each other and from every other name
            // it declares, as the class builder checks at OK.
            if (const std::string clash = cls->LevelNameClash(); !clash.empty()) return clash;
            for (const auto& property : *cls->Properties())
                if (auto why = basGlobal::ErrorHandleNameRefusal(property->Name(), cls->Name()); !why.empty())
                    return why;
            bool procedureHeaders = false;
            for (const auto& property : *cls->Properties()) procedureHeaders |= property->IncludeHeader();
            for (const auto& method : *cls->Methods()) procedureHeaders |= method->IncludeComment();
            if (procedureHeaders)
                if (auto why = basGlobal::HeaderTemplateRefusal(basGlobal::kItemKindProcedure); !why.empty())
                    return why;
            for (const auto& method : *cls->Methods()) {
                if (auto why = basGlobal::ErrorHandleNameRefusal(method->Name(), cls->Name()); !why.empty()) return why;
                if (auto clash = method->NameConstantClash(); !clash.empty()) return clash;
            }
            // The class builder checks the names before; the editor would
            // quietly give a taken name's module a name of its own.
            // The project's own name and its references' names are taken too.
            for (const auto& name : {cls->Name(), cls->MakeCollectionClass() ? cls->CollectionClassName() : ""}) {
                if (name.empty()) continue;
                if (componentOf(project, name)) return "the project already has a module '" + name + "'";
                if (project->components()->nameTaken(name, nullptr))
                    return "the name '" + name + "' is taken by the project or one of its references";
            }
            // The class's lines as the class builder holds them, and its
            // collection class's template as every template is held.
            if (auto why = basGlobal::CodeLinesRefusal(cls->GenerateCode()); !why.empty()) return why;
            if (auto why = cls->CollectionClassRefusal(); !why.empty()) return why;
            if (auto why = basGlobal::ErrorHandleCallRefusal(cls->GenerateCode(), cls->Name()); !why.empty())
                return why;
            cls->Create(project);
        }
    } catch (const vb::Error& e) {
        failure = "error " + std::to_string(e.Number()) + ": " + e.Description();
    }
    return failure;
}

}  // namespace quorvix::buildEntry

extern "C" int QuorvixBuild(const char* what, int count, const char* const* keys, const char* const* values,
                            int checkOnly, quorvix::hostentry::Emit emit, void* context) {
    using namespace quorvix::buildEntry;
    // A failure thrown on the way (vb::Error is a std::exception too) gives 2
    // with its message.
    return quorvix::hostentry::entryPoint(emit, context, 2, [&] {
        const std::string kind = what ? what : "";
        KeyValues pairs;
        for (int i = 0; i < count; ++i) pairs.push_back({keys[i] ? keys[i] : "", values[i] ? values[i] : ""});
        int result = 0;
        std::string message = check(kind, pairs);
        if (!message.empty()) {
            result = 1;
        } else if (!checkOnly) {
            message = build(kind, pairs);
            if (!message.empty()) result = 2;
        }
        if (result != 0 && emit) emit(message.c_str(), context);
        return result;
    });
}
