#include "src/commands/basQuorvan_select.h"

#include <algorithm>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/Like.h"
#include "platform/vb/Resources.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/System.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/frmSelectFromList.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/basGlobal_typelists.h"
#include "src/model/StatementPlace.h"
#include "src/model/Vx_ProcArguments.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsLabel.h"
#include "src/model/clsScanProc.h"
#include "src/model/clsType.h"
#include "src/model/clsVariable.h"
#include "src/model/colEnums.h"
#include "src/model/modelText.h"

namespace quorvix::basQuorvan {

namespace {

// The statement words of the string table.
constexpr long kSelectCaseWord = 305;
constexpr long kCaseWord = 306;
constexpr long kCaseElseWord = 307;
constexpr long kEndSelectWord = 308;

// The caret stands after "Select Case " (12 characters) on the block's first line.
constexpr long kSelectCaseHeaderWidth = 12;

const std::string kSelectCrLf = "\r\n";

// A keyed lookup that gives nullptr for a missing key or list.
template <class T>
std::shared_ptr<T> selectItemOf(const std::shared_ptr<vb::Collection<std::shared_ptr<T>>>& list,
                                const std::string& key) {
    std::shared_ptr<T> item;
    basGlobal::KeyedItemGet(key, list, item);
    return item;
}

std::string selectCaretFunction() {
    const auto& scan = quorvanState().mCaretProcScan;
    if (scan && vb::textEquals(scan->ProcTypeStr(), "Function")) return scan->ProcName();
    return {};
}

// Whether the answer names members of the enumeration `type` (the test
// expression's): "osOpen", "OrderState.osOpen", or a list of them ("osOpen,
// osShipped"); letter case ignored, as VBA ignores it.
bool selectNamesEnumMembers(const std::string& answer, const std::string& type) {
    if (type.empty()) return false;
    // A type written with its library ("VBA.VbMsgBoxResult") is found by its own name.
    const std::string enumName = vb::Mid(type, vb::InStrRev(type, ".") + 1);
    const auto found = basGlobal::EnumGet(enumName, quorvanState().mModuleEnums.get());
    if (!found) return false;
    for (std::string part : vb::Split(answer, ",")) {
        part = vb::Trim(part);
        const long dot = vb::InStrRev(part, ".");
        if (dot > 0) {
            if (!vb::textEquals(vb::Left(part, dot - 1), enumName)) return false;
            part = vb::Mid(part, dot + 1);
        }
        bool member = false;
        for (const auto& m : *found) member = member || (m && vb::textEquals(m->Name(), part));
        if (!member) return false;
    }
    return true;
}

// The Case value of an answer typed by the developer, by the literal rules:
// one number as code writes it stays a number ("Case 5" for an Integer), a
// name of a String constant stays a name, other text is quoted (also what
// the run time alone reads as a number: "1,000" would be two Case values, 1
// and 0, and "$5" no code at all). Against a String test expression (every
// UCase one included) a number is quoted too: VBA would compare the text
// with a number and stop with a type mismatch on any text that is not one.
std::string selectCaseValueCode(const std::string& answer, const std::string& type, bool upperCase) {
    auto& s = quorvanState();
    // Members of the enumeration being tested go in as written: quoted, they
    // would be texts compared with a number (a type mismatch).
    if (!upperCase && selectNamesEnumMembers(answer, type)) return answer;
    vb::Variant value(answer);
    long typeCode = 0;
    std::string code = basGlobal::DefaultValueCode(value, typeCode, s.mModuleConsts.get(), s.mProcConsts.get());
    const bool isString = upperCase || vb::textEquals(type, "String");
    if (isString && basGlobal::IsNumberLiteral(code)) code = basGlobal::StringLiteral(vb::Trim(answer));
    return code;
}

// The timer form opens the builder a moment later, once the block is there.
void selectBuilderLater(const std::string& form, const std::string& param) {
    ui::Form* timer = ui::Forms().find("frmTimer");
    if (!timer) throw vb::Error(91);
    auto object = timer->shared_from_this();
    vb::CallByName(object, "mstrForm", vb::VbLet, {vb::Variant(form)});
    vb::CallByName(object, "mstrParam", vb::VbLet, {vb::Variant(param)});
    auto* timer2 = dynamic_cast<ui::Timer*>(timer->findControl("Timer2"));
    if (!timer2) throw vb::Error(91);
    timer2->Interval(50);
}

void selectVarsAdd(ui::ListControl& list, bool addOthers, const std::string& onlyType) {
    auto& s = quorvanState();
    const auto& t = basGlobal::symbolTables();
    for (const auto* vars : {t.gProjVariables.get(), s.mModuleVars.get(), s.mProcVars.get()})
        if (vars) basGlobal::VarsListAdd(*vars, list, s.mModuleEnums.get(), s.mModuleTypes.get(), addOthers, onlyType);
}

}  // namespace

bool IsSelectCaseMode(const std::string& mode) {
    return mode == "Select Case" || mode == "Select Case Else" || mode == "Select Case UCase";
}

void SelectListsFill(frmSelectFromList& dialog, const std::string& mode) {
    auto& s = quorvanState();
    const auto& t = basGlobal::symbolTables();
    auto& list = dialog.lstList;
    const auto add = [&](const std::string& text, long itemData) { basGlobal::ListItemsAdd(list, text, itemData); };
    const std::string caretFunction = selectCaretFunction();

    // Every mode hands over the collections: the variable builder the dialog
    // opens checks a new name against them.
    const auto collectionsGive = [&] {
        dialog.GetCollections(s.mModuleProcs, s.mModuleVars, s.mModuleConsts, s.mProcVars, s.mProcConsts,
                              s.mCaretProcScan);
    };

    if (mode == "On Error GoTo" || mode == "GoTo" || mode == "Resume") {
        add("<New Label>", 0);
        if (s.mProcLabels)
            for (const auto& label : *s.mProcLabels)
                if (label) add(label->Name, 0);
        collectionsGive();
    } else if (mode == "With") {
        add("<New Variable>", 0);
        selectVarsAdd(list, false, "");
        collectionsGive();
    } else if (mode == "Insert Variable" || mode == "Debug.Print " || mode == "Select Case" ||
               mode == "Select Case Else") {
        if (mode != "Insert Variable") add("<Start Typing>", 0);
        add("<New Variable>", 0);
        if (mode == "Select Case" || mode == "Select Case Else") add("<Expression>", 0);
        selectVarsAdd(list, true, "");
        if (mode == "Insert Variable") basGlobal::HostObjectsList(list, "");
        if (!caretFunction.empty()) add(caretFunction, 0);
        collectionsGive();
    } else if (mode == "Select Case UCase") {
        add("<Start Typing>", 0);
        add("<New Variable>", 0);
        add("<Expression>", 0);
        selectVarsAdd(list, true, "String");
        if (!caretFunction.empty()) {
            auto proc = selectItemOf(s.mModuleProcs, caretFunction);
            if (proc && proc->ProcReturnType() == "String") add(caretFunction, 0);
        }
        collectionsGive();
        dialog.ExpectedType = "String";
    } else if (mode == "Select From Enum") {
        if (s.mModuleEnums)
            for (const auto& e : *s.mModuleEnums)
                if (e) add(e->Name(), kEnumOfModule);
        if (t.gProjEnums)
            for (const auto& e : *t.gProjEnums)
                if (e) add(e->Name(), kEnumOfProject);
        if (t.gLibEnums)
            for (const auto& e : *t.gLibEnums)
                if (e) add(e->Name(), kEnumOfLibrary);
        // A library's collections of constants ("ColorConstants") are not
        // worth a Select Case.
        basGlobal::ListItemsRemoveLike(list, "constants", -1);
        collectionsGive();
        auto& combo = dialog.cboVarlist;
        basGlobal::ListItemsAdd(combo, "<New Variable>", kExprNewVariable);
        const EnumList* moduleEnums = s.mModuleEnums.get();
        if (t.gProjVariables)
            basGlobal::ProcsListAdd(*t.gProjVariables, combo, moduleEnums, true, kExprProjectVariable);
        if (s.mModuleVars) basGlobal::ProcsListAdd(*s.mModuleVars, combo, moduleEnums, true, kExprModuleVariable);
        if (s.mProcVars) basGlobal::ProcsListAdd(*s.mProcVars, combo, moduleEnums, true, kExprProcVariable);
        if (t.gLibProcs)
            basGlobal::ProcsListAdd(*t.gLibProcs->Items(), combo, moduleEnums, false, kExprLibraryFunction);
        if (t.gProjProcs) basGlobal::ProcsListAdd(*t.gProjProcs, combo, moduleEnums, false, kExprProjectProcedure);
        if (s.mModuleProcs) basGlobal::ProcsListAdd(*s.mModuleProcs, combo, moduleEnums, false, kExprModuleProcedure);
        combo.ListIndex(combo.findEntry("<New Variable>", true));
    }
    if (list.ListCount() > 0) list.ListIndex(0);
}

namespace {

// Where the Case Else line goes, as VBA reads it there: in the procedure at
// the caret (its kind, its labels), inside the blocks open above the place
// and the new Select Case, behind "Case Else:" in the compact form.
basGlobal::BodyLinePlace caseElsePlace(const StatementPlace& place, bool compact) {
    basGlobal::BodyLinePlace body;
    vb::trapSilent([&] {
        const auto scan = quorvanState().mCaretProcScan;
        const auto pane = basGlobal::activeCodePane();
        if (!scan || !pane || scan->ProcTypeStr().empty()) return;
        const auto module = pane->CodeModule();
        const ProcFrame frame = procFrameOf(*module, place.line);
        if (frame.header < 1 || frame.headerEnd < frame.header) return;
        const std::vector<std::string>& lines = module->lineVector();
        const long last =
            std::min<long>(frame.endLine > 0 ? frame.endLine : frame.spanEnd, static_cast<long>(lines.size()));
        // The lines above the block: the place's own line too when the block
        // goes below it.
        const long above = place.where == PlaceWhere::Below ? place.line : place.line - 1;
        body.blocks =
            basGlobal::BlocksOpenAt(lines, static_cast<std::size_t>(frame.headerEnd),
                                    static_cast<std::size_t>(std::max(above, frame.headerEnd)), &body.forNames);
        body.blocks.push_back(basGlobal::BlockKind::Select);
        body.labels = codeLabels(std::vector<std::string>(lines.begin() + (frame.header - 1), lines.begin() + last));
        body.kindWord = scan->ProcTypeStr();
        // What the procedure declares: its arguments and local variables, its constants.
        if (scan->ProcVars)
            for (const auto& v : *scan->ProcVars) body.declared.push_back(v->Name());
        if (scan->ProcConsts)
            for (const auto& c : *scan->ProcConsts) body.declared.push_back(c->Name());
        // What the module and the project declare: a procedure of theirs
        // is called under its name, not VBA's of that name.
        const auto& state = quorvanState();
        const auto& tables = basGlobal::symbolTables();
        if (state.mModuleProcs)
            for (const auto& p : *state.mModuleProcs) body.names.push_back(p->Name());
        if (state.mModuleVars)
            for (const auto& v : *state.mModuleVars) body.names.push_back(v->Name());
        if (state.mModuleConsts)
            for (const auto& c : *state.mModuleConsts) body.names.push_back(c->Name());
        if (tables.gProjProcs)
            for (const auto& p : *tables.gProjProcs) body.names.push_back(p->Name());
        if (tables.gProjVariables)
            for (const auto& v : *tables.gProjVariables) body.names.push_back(v->Name());
        if (tables.gProjConstants)
            for (const auto& c : *tables.gProjConstants) body.names.push_back(c->Name());
        body.behindColon = compact;
        body.known = true;
    });
    return body;
}

}  // namespace

bool SelectCodeInsert(const std::string& mode, const std::string& enumName, long enumItemData, std::string& expression,
                      long expressionItemData, bool addCaseElse, bool returnValues, bool compact, bool singleCase,
                      const std::string& caseElseCode) {
    bool written = false;
    vb::trapReport("basQuorvan.SelectCodeInsert", basErrHandler::reporter(), [&] {
        auto& s = quorvanState();
        const auto& t = basGlobal::symbolTables();
        // Below the caret line: on the procedure's declaration that is the
        // top of its body.
        const StatementPlace place = statementPlaceBelowDeclarationAtCaret(PlaceKind::Line);
        if (statementPlaceRefused(place)) return;
        // The Case Else line is the user's text (Settings, Code Case Else, or
        // the dialog's box): checked as it goes in, as a template's line is.
        if (mode == "Select From Enum" && addCaseElse && !caseElseCode.empty()) {
            if (const std::string why = basGlobal::BodyLineRefusal(caseElseCode, caseElsePlace(place, compact));
                !why.empty()) {
                vb::MsgBox("The Case Else line \"" + caseElseCode + "\" cannot go into the code: " + why + vb::vbCrLf +
                               "Mend it in the box (its default is the setting Code Case Else), or leave the Case "
                               "Else out.",
                           vb::vbExclamation | vb::vbOKOnly);
                return;
            }
        }
        const std::string& ind = place.indent;
        const long indent = vb::Len(ind);
        const std::string step = basGlobal::IndentUnitGet();
        const std::string caseWord = vb::LoadResString(kCaseWord);
        const std::string caseElseWord = vb::LoadResString(kCaseElseWord);

        std::string functionName;
        if (expressionItemData == kExprNewVariable) {
            expression.clear();
        } else if (expressionItemData > 2000) {
            functionName = expression;
            expression.clear();
        }
        const bool upperCase = mode == "Select Case UCase";
        if (upperCase) expression = "UCase(" + expression + ")";

        std::string code;
        long continued = 0;
        if (expression.empty()) {
            code = ind + vb::LoadResString(kSelectCaseWord) + " " + kSelectCrLf;
        } else {
            const auto lines = vb::Split(expression, kSelectCrLf);
            code = ind + vb::LoadResString(kSelectCaseWord) + " " + lines[0] + kSelectCrLf;
            for (std::size_t i = 1; i < lines.size(); ++i) code += ind + lines[i] + kSelectCrLf;
            continued = static_cast<long>(lines.size()) - 1;
        }
        const std::string caseElseTail = ind + caseElseWord + kSelectCrLf + kSelectCrLf;

        if (IsSelectCaseMode(mode)) {
            std::string type;
            if (vb::Like(expression, "*(*)"))
                type = FunctionReturnTypeGet(vb::Left(expression, vb::InStr(expression, "(") - 1));
            else
                type = VariableTypeGet(expression);
            if (vb::textEquals(type, "Boolean")) {
                code += ind + caseWord + " True" + kSelectCrLf + ind + step + kSelectCrLf;
                if (mode == "Select Case Else")
                    code += caseElseTail;
                else
                    code += ind + caseWord + " False" + kSelectCrLf + ind + step + kSelectCrLf;
            } else {
                std::string retyped;
                for (;;) {
                    std::string answer = vb::InputBox("Value", "Case", retyped);
                    retyped.clear();
                    if (answer.empty()) break;
                    // Refused as it is typed, and offered again to be mended:
                    // the module could not hold it.
                    if (const std::string why = basGlobal::UnwritableCharacterRefusal(answer); !why.empty()) {
                        vb::MsgBox(why + vb::vbCrLf + "Please type the value without it.",
                                   vb::vbExclamation | vb::vbOKOnly);
                        retyped = answer;
                        continue;
                    }
                    if (upperCase) answer = vb::UCase(answer);
                    code += ind + caseWord + " " + selectCaseValueCode(answer, type, upperCase) + kSelectCrLf + ind +
                            step + kSelectCrLf;
                }
                if (mode == "Select Case Else") code += caseElseTail;
            }
        } else if (mode == "Select From Enum" && !enumName.empty()) {
            std::shared_ptr<clsEnum> found;
            switch (enumItemData) {
                case kEnumOfModule:
                    if (!s.mModuleEnums) throw vb::Error(91);
                    found = s.mModuleEnums->Item(enumName);
                    break;
                case kEnumOfProject:
                    if (!t.gProjEnums) throw vb::Error(91);
                    found = t.gProjEnums->Item(enumName);
                    break;
                case kEnumOfLibrary:
                    if (!t.gLibEnums) throw vb::Error(91);
                    found = t.gLibEnums->Item(enumName);
                    break;
                default:
                    throw vb::Error(5);
            }
            if (!found) throw vb::Error(91);
            const std::string sep = compact ? std::string(": ") : kSelectCrLf + ind + step;
            if (!singleCase) {
                std::string f, returnType;
                if (returnValues) {
                    if (s.mCaretProcScan) f = s.mCaretProcScan->ProcName();
                    if (auto proc = selectItemOf(s.mModuleProcs, f)) returnType = proc->ProcReturnType();
                    if (returnType.empty()) returnType = "Variant";
                }
                long where = 0;
                const bool returnsEnum = returnValues && basGlobal::EnumFind(returnType, s.mModuleEnums.get(), where);
                for (const auto& member : *found) {
                    code += ind + caseWord + " " + member->Name() + sep;
                    if (!returnValues)
                        code += kSelectCrLf;
                    else if (vb::textEquals(returnType, "String"))
                        code += f + " = \"" + basGlobal::LowerPrefixStrip(member->Name(), 3) + "\"" + kSelectCrLf;
                    else if (returnsEnum)
                        code += f + " = " + returnType + "." + kSelectCrLf;
                    else
                        code += f + " = " + kSelectCrLf;
                }
            } else {
                std::string names;
                for (const auto& member : *found) names += (names.empty() ? "" : ", ") + member->Name();
                code += ind + caseWord + " " + names + kSelectCrLf + ind + step + kSelectCrLf;
            }
            if (addCaseElse) code += ind + caseElseWord + sep + caseElseCode + kSelectCrLf;
        }
        code += ind + vb::LoadResString(kEndSelectWord);

        auto pane = basGlobal::activeCodePane();
        if (!pane) throw vb::Error(91);
        // A Case of many members on one line may be longer than VBA takes.
        if (!basGlobal::CodeLinesFit(code)) return;
        const long first = statementPlaceWrite(*pane->CodeModule(), place, code);
        const long column = indent + kSelectCaseHeaderWidth;
        pane->SetSelection(first, column, first, column);

        // The editor takes up a line it was typed into: a blank after "Select
        // Case " for the expression still to come, or the caret moved down
        // to the first Case's body line.
        if (expression.empty())
            vb::SendKeys(" ");
        else if (mode == "Select Case" || mode == "Select Case Else")
            vb::SendKeys("{Down " + std::to_string(continued + 2) + "} {Backspace}");

        if (expressionItemData == kExprNewVariable)
            selectBuilderLater("frmVar", enumName);
        else if (expressionItemData > 2000)
            selectBuilderLater("frmCodeLineTLI", functionName);
        written = true;
    });
    return written;
}

std::string VariableTypeGet(const std::string& name) {
    std::string type;
    vb::trapSilent([&] {
        auto& s = quorvanState();
        initialize(s.mCommand, s.mDataType);
        const auto& t = basGlobal::symbolTables();
        for (const auto& vars : {s.mProcVars, s.mModuleVars, t.gProjVariables}) {
            if (auto v = selectItemOf(vars, name)) {
                type = v->Type_();
                return;
            }
        }
    });
    return type;
}

std::string FunctionReturnTypeGet(const std::string& name) {
    std::string type;
    vb::trapSilent([&] {
        auto& s = quorvanState();
        initialize(s.mCommand, s.mDataType);
        const auto& t = basGlobal::symbolTables();
        for (const auto& procs : {t.gProjProcs, s.mModuleProcs}) {
            if (auto p = selectItemOf(procs, name)) {
                type = p->ProcReturnType();
                return;
            }
        }
        if (!t.gLibProcs) return;
        const auto& vbe = basGlobal::globals().gVBE;
        auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project) return;
        for (const auto& reference : *project->References()) {
            if (auto p = selectItemOf(t.gLibProcs->Items(), reference->Name() + "." + name)) {
                type = p->ProcReturnType();
                return;
            }
        }
    });
    return type;
}

bool ExplicitArgumentStartAtCaret(const std::string& rest, const std::string& after) {
    // Before the caret: what follows the last comma of the call's own level
    // (commas in nested calls and literals do not count). The call's own
    // bracket may still lead the text: behind a name with its type
    // character ("Format$(") only that character was passed over.
    std::size_t argumentStart = 0;
    const std::size_t firstCode = rest.find_first_not_of(' ');
    if (firstCode != std::string::npos && rest[firstCode] == '(') argumentStart = firstCode + 1;
    long depth = 0;
    vb::lex::Lexer before(rest, argumentStart);
    for (vb::lex::Token t = before.next(); t.kind != vb::lex::Kind::End; t = before.next()) {
        if (t.isMark(rest, "(")) ++depth;
        if (t.isMark(rest, ")")) --depth;
        if (t.isMark(rest, ",") && depth == 0) argumentStart = t.end();
    }
    if (!vb::Trim(rest.substr(argumentStart)).empty()) return false;
    // Behind the caret: the argument up to the next comma of that level, its
    // own code (no nested call's, no literal's) read for a name's ":=".
    depth = 0;
    vb::lex::Lexer behind(after);
    for (vb::lex::Token t = behind.next(); t.kind != vb::lex::Kind::End; t = behind.next()) {
        if (depth == 0 && (t.isMark(after, ")") || t.isMark(after, ","))) break;
        if (t.isMark(after, "(")) ++depth;
        if (t.isMark(after, ")")) --depth;
        if (depth == 0 && t.isMark(after, ":=")) return false;
    }
    return true;
}

bool ExplicitArgumentsBehind(const std::string& after, std::vector<std::string>& named) {
    // The arguments are the parts between the commas of the call's own
    // level: a nested call's commas and a literal's are passed over, and the
    // call's closing bracket ends them.
    std::vector<std::string> parts;
    long depth = 0;
    std::size_t from = 0, to = after.size();
    vb::lex::Lexer lx(after);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
        if (t.kind == vb::lex::Kind::Comment || (depth == 0 && t.isMark(after, ")"))) {
            to = t.at;
            break;
        }
        if (t.isMark(after, "(")) {
            ++depth;
        } else if (t.isMark(after, ")")) {
            --depth;
        } else if (depth == 0 && t.isMark(after, ",")) {
            parts.push_back(after.substr(from, t.at - from));
            from = t.end();
        }
    }
    parts.push_back(after.substr(from, to - from));
    bool positional = false;
    // The first part is the argument at the caret, the one being named.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string part = vb::Trim(parts[i]);
        const long assign = vb::InStr(part, ":=");
        if (assign > 0)
            named.push_back(vb::Trim(vb::Left(part, assign - 1)));
        else if (!part.empty() || i + 1 < parts.size())
            positional = true;  // an empty last part is a comma still being typed after
    }
    return positional;
}

std::vector<std::string> ExplicitArgumentIdentifiers(const std::string& statement) {
    // The names of the statement's code, without type characters; literals
    // and the comment name nothing, and a name still being typed at the
    // end is none yet.
    std::vector<std::string> identifiers;
    vb::lex::Lexer lx(statement);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next())
        if (t.kind == vb::lex::Kind::Word && t.end() < statement.size())
            identifiers.emplace_back(vb::lex::nameOf(statement, t));
    return identifiers;
}

void ExplicitArgumentAdd() {
    vb::trapReport("basQuorvan.ExplicitArgumentAdd", basErrHandler::reporter(), [&] {
        auto& s = quorvanState();
        const auto& t = basGlobal::symbolTables();
        auto pane = basGlobal::activeCodePane();
        if (!pane) throw vb::Error(91);
        auto module = pane->CodeModule();
        // A call stands in a procedure's body only: a name typed into a
        // declaration, a header or an End line would break it.
        const StatementPlace place = statementPlaceAtCaret(PlaceKind::Expression);
        if (!place.inBody()) {
            statementPlaceRefused(place, "An argument name");
            return;
        }
        long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(startLine, startColumn, endLine, endColumn);
        // The statement at the caret, read up to the caret and on behind it
        // (continued lines joined); in a comment or a literal there is none.
        const CaretCode caret = caretCodeRead(module->lineVector(), startLine, startColumn);
        const std::string& text = caret.before;

        const auto identifiers = ExplicitArgumentIdentifiers(text);
        std::shared_ptr<Vx_ProcDef> called;
        std::string calledName;
        for (auto it = identifiers.rbegin(); it != identifiers.rend() && !called; ++it) {
            called = selectItemOf(s.mModuleProcs, *it);
            if (!called) called = selectItemOf(t.gProjProcs, *it);
            if (!called && t.gLibProcs) called = selectItemOf(t.gLibProcs->Items(), "VBA." + *it);
            if (called) calledName = *it;
        }
        if (!called) {
            vb::MsgBox("The called procedure is missing", vb::vbOKOnly);
            return;
        }
        // A statement that begins with a word of VBA's own statements (Error,
        // Mid before "(") is that statement, not a call, and names no
        // argument: the call of a procedure so named is written with Call.
        if (const std::string_view statement = modelText::trimView(text);
            modelText::startsWithKeyword(statement, calledName) &&
            basGlobal::CallReadAsStatement(calledName, statement.substr(calledName.size()))) {
            vb::MsgBox("VBA reads " + calledName + " at the start of a statement as its " + calledName +
                           " statement, which takes no argument names. To call the procedure " + calledName +
                           ", write Call " + calledName + "(...) and name its arguments there.",
                       vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        const auto arguments = called->ProcArguments();
        if (!arguments || arguments->Count() == 0) return;

        const long at = vb::InStrRev(text, calledName, -1, vb::vbTextCompare);
        const std::string rest = vb::Mid(text, at + vb::Len(calledName) + 1);
        if (!ExplicitArgumentStartAtCaret(rest, caret.after)) {
            vb::MsgBox(
                "An argument name goes in front of an argument that has none: place the caret behind a comma or "
                "in front of an argument without a name.",
                vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        // VBA takes no positional argument behind a named one: a name put in
        // front of the arguments behind the caret would not compile.
        std::vector<std::string> namedBehind;
        if (ExplicitArgumentsBehind(caret.after, namedBehind)) {
            vb::MsgBox(
                "A named argument cannot go in front of positional ones: name the arguments behind the caret "
                "first, or place the caret behind them.",
                vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        const auto namedBehindHas = [&](const std::string& name) {
            return std::any_of(namedBehind.begin(), namedBehind.end(),
                               [&](const std::string& n) { return vb::textEquals(n, name); });
        };

        auto& dialog = ui::defaultInstance<frmSelectFromList>();
        if (dialog.isLoaded()) ui::Unload(dialog);
        dialog.init("Explicit Argument");
        if (vb::Len(rest) < 2) {
            for (const auto& argument : *arguments->Items())
                if (!namedBehindHas(argument->Name())) basGlobal::ListItemsAdd(dialog.lstList, argument->Name(), 0);
        } else if (vb::InStr(rest, ":=") > 0) {
            for (const auto& argument : *arguments->Items())
                if (vb::InStr(1, rest, argument->Name() + ":=", vb::vbTextCompare) == 0 &&
                    !namedBehindHas(argument->Name()))
                    basGlobal::ListItemsAdd(dialog.lstList, argument->Name(), 0);
        } else {
            // Positional arguments typed already: names may not follow them.
            ui::Unload(dialog);
            return;
        }
        if (dialog.lstList.ListCount() == 0) {
            ui::Unload(dialog);
            return;
        }
        dialog.Show(basGlobal::globals().gFormShowStyle);
    });
}

}  // namespace quorvix::basQuorvan
