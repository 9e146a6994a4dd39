#include "tests/support/KnownCompileFaults.h"

namespace qvtest {

namespace {

struct KnownFault {
    const char* where;
    const char* rule;
    const char* fault;  // what the add-in does wrong
};

// Emptied as the faults are mended; an entry goes with its fault.
// The dialog sweep (tests/builders/DialogSweepTest.cpp): where is
// "DialogSweep <dialog> | <input> | <module>".
const std::vector<KnownFault> kKnownFaults = {
    {"DialogSweep quick Dim | an Enum member's name | basMain", "duplicate-name",
     "its used-name check does not see an Enum's members, names of the module: the module-level name scope (modscope)"},
    {"DialogSweep quick Dim | an Event's name | clsShape", "duplicate-name",
     "its used-name check does not see the module's Events: the module-level name scope (modscope)"},
    {"DialogSweep quick Const | an Enum member's name | basMain", "duplicate-name",
     "its used-name check does not see an Enum's members, names of the module: the module-level name scope (modscope)"},
    {"DialogSweep quick Const | an Event's name | clsShape", "duplicate-name",
     "its used-name check does not see the module's Events: the module-level name scope (modscope)"},
    {"DialogSweep Variable Builder | an Enum member's name | basMain", "duplicate-name",
     "its used-name check does not see an Enum's members, names of the module: the module-level name scope (modscope)"},
    {"DialogSweep Variable Builder | an Event's name | clsShape", "duplicate-name",
     "its used-name check does not see the module's Events: the module-level name scope (modscope)"},
    {"DialogSweep Constant Builder | an Enum member's name | basMain", "duplicate-name",
     "its used-name check does not see an Enum's members, names of the module: the module-level name scope (modscope)"},
    {"DialogSweep Constant Builder | an Event's name | clsShape", "duplicate-name",
     "its used-name check does not see the module's Events: the module-level name scope (modscope)"},
    {"DialogSweep quick Property | a module variable's name | basMain", "duplicate-name",
     "the quick Property dialog checks no used name: the module-level name scope (modscope)"},
    {"DialogSweep quick Property | a module constant's name | basMain", "duplicate-name",
     "the quick Property dialog checks no used name: the module-level name scope (modscope)"},
    {"DialogSweep quick Property | a procedure's name | basMain", "duplicate-name",
     "the quick Property dialog checks no used name: the module-level name scope (modscope)"},
    {"DialogSweep quick Property | a property's name | basMain", "duplicate-name",
     "the quick Property dialog checks no used name: the module-level name scope (modscope)"},
    {"DialogSweep quick Property | a Declare's name | basMain", "duplicate-name",
     "the quick Property dialog checks no used name: the module-level name scope (modscope)"},
    {"DialogSweep quick Property | a Type's name | basMain", "duplicate-name",
     "the quick Property dialog checks no used name: the module-level name scope (modscope)"},
    {"DialogSweep quick Property | an Enum's name | basMain", "duplicate-name",
     "the quick Property dialog checks no used name: the module-level name scope (modscope)"},
    {"DialogSweep quick Property | an Enum member's name | basMain", "duplicate-name",
     "the quick Property dialog checks no used name: the module-level name scope (modscope)"},
    {"DialogSweep quick Property | an Event's name | clsShape", "duplicate-name",
     "the quick Property dialog checks no used name: the module-level name scope (modscope)"},
    {"DialogSweep quick Property | the member variable of a property Total | basMain", "duplicate-name",
     "the property's member variable mlngTotal is declared a second time beside the module's own (madenames)"},
    {"DialogSweep Variable Builder | a Public fixed-length string | clsShape", "object-module",
     "the Variable Builder writes a Public fixed-length string member into a class: Public members of object modules "
     "(modscope)"},
    {"DialogSweep Variable Builder | a Public array | clsShape", "object-module",
     "the Variable Builder writes a Public array member into a class: Public members of object modules (modscope)"},
    {"DialogSweep Variable Builder | a Public user type | clsShape", "object-module",
     "the Variable Builder writes a Public user type member into a class: Public members of object modules (modscope)"},
    {"DialogSweep Property Builder | an Event's name | clsShape", "duplicate-name",
     "its used-name check does not see the module's Events: the module-level name scope (modscope)"},
    {"DialogSweep Property Builder | the member variable of a property Total | basMain", "duplicate-name",
     "the property's member variable mlngTotal is declared a second time beside the module's own (madenames)"},
    {"DialogSweep Property Builder | the builders' module constant | basMain", "duplicate-name",
     "a property cstrModule beside the module constant cstrModule the builder adds (madenames)"},
    {"DialogSweep Procedure Builder | a Declare's name | basMain", "duplicate-name",
     "its used-name check does not see the module's Declares: the module-level name scope (modscope)"},
    {"DialogSweep Procedure Builder | an Event's name | clsShape", "duplicate-name",
     "its used-name check does not see the module's Events: the module-level name scope (modscope)"},
    {"DialogSweep Procedure Builder | the builders' module constant | basMain", "duplicate-name",
     "a procedure cstrModule beside the module constant cstrModule the builder adds (madenames)"},
    {"DialogSweep Procedure Builder | the builders' procedure constant | basMain", "duplicate-name",
     "a Function cstrProcedure with the procedure constant cstrProcedure the builder adds in it (madenames)"},
    {"DialogSweep Procedure Builder | Class_Initialize | clsShape", "event-handler",
     "the builder gives the class's Class_Initialize an argument (values: event handlers in the builders)"},
    {"DialogSweep Procedure Builder | Form_Load | Form_frmOrders", "event-handler",
     "the builder gives the form's Form_Load an argument (values: event handlers in the builders)"},
    {"DialogSweep Argument Builder | the builders' procedure constant | basMain", "duplicate-name",
     "an argument cstrProcedure beside the procedure constant cstrProcedure the builder adds (madenames)"},
    {"DialogSweep Argument Builder | the procedure's own name (an argument of Report) | basMain", "duplicate-name",
     "an argument named as its own Function (modscope: the Argument Builder's own-name argument)"},
    {"DialogSweep Enum Builder name | a module variable's name | basMain", "duplicate-name",
     "the Enum Builder name checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Enum Builder name | a module constant's name | basMain", "duplicate-name",
     "the Enum Builder name checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Enum Builder name | a procedure's name | basMain", "duplicate-name",
     "the Enum Builder name checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Enum Builder name | a property's name | basMain", "duplicate-name",
     "the Enum Builder name checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Enum Builder name | a Declare's name | basMain", "duplicate-name",
     "the Enum Builder name checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Enum Builder name | a Type's name | basMain", "duplicate-name",
     "the Enum Builder name checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Enum Builder name | an Enum's name | basMain", "duplicate-name",
     "the Enum Builder name checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Enum Builder name | an Enum member's name | basMain", "duplicate-name",
     "the Enum Builder name checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Enum Builder name | an Event's name | clsShape", "duplicate-name",
     "the Enum Builder name checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Enum Builder member | a module variable's name | basMain", "duplicate-name",
     "the Enum Builder member checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Enum Builder member | a module constant's name | basMain", "duplicate-name",
     "the Enum Builder member checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Enum Builder member | a procedure's name | basMain", "duplicate-name",
     "the Enum Builder member checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Enum Builder member | a property's name | basMain", "duplicate-name",
     "the Enum Builder member checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Enum Builder member | a Declare's name | basMain", "duplicate-name",
     "the Enum Builder member checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Enum Builder member | a Type's name | basMain", "duplicate-name",
     "the Enum Builder member checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Enum Builder member | an Enum's name | basMain", "duplicate-name",
     "the Enum Builder member checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Enum Builder member | an Enum member's name | basMain", "duplicate-name",
     "the Enum Builder member checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Enum Builder member | an Event's name | clsShape", "duplicate-name",
     "the Enum Builder member checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Type Builder | a module variable's name | basMain", "duplicate-name",
     "the Type Builder checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Type Builder | a module constant's name | basMain", "duplicate-name",
     "the Type Builder checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Type Builder | a procedure's name | basMain", "duplicate-name",
     "the Type Builder checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Type Builder | a property's name | basMain", "duplicate-name",
     "the Type Builder checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Type Builder | a Declare's name | basMain", "duplicate-name",
     "the Type Builder checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Type Builder | a Type's name | basMain", "duplicate-name",
     "the Type Builder checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Type Builder | an Enum's name | basMain", "duplicate-name",
     "the Type Builder checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Type Builder | an Enum member's name | basMain", "duplicate-name",
     "the Type Builder checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Type Builder | an Event's name | clsShape", "duplicate-name",
     "the Type Builder checks the new name against part of the module's one scope of names: the module-level name "
     "scope (modscope)"},
    {"DialogSweep Add Constant to Enum | a module variable's name | basMain", "duplicate-name",
     "the Add Constant to Enum checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Add Constant to Enum | a module constant's name | basMain", "duplicate-name",
     "the Add Constant to Enum checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Add Constant to Enum | a procedure's name | basMain", "duplicate-name",
     "the Add Constant to Enum checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Add Constant to Enum | a property's name | basMain", "duplicate-name",
     "the Add Constant to Enum checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Add Constant to Enum | a Declare's name | basMain", "duplicate-name",
     "the Add Constant to Enum checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Add Constant to Enum | a Type's name | basMain", "duplicate-name",
     "the Add Constant to Enum checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
    {"DialogSweep Add Constant to Enum | an Enum's name | basMain", "duplicate-name",
     "the Add Constant to Enum checks the new name against part of the module's one scope of names: the module-level "
     "name scope (modscope)"},
};

}  // namespace

bool knownCompileFault(const std::string& where, const std::string& rule) {
    for (const auto& k : kKnownFaults)
        if (where == k.where && rule == k.rule) return true;
    return false;
}

std::vector<std::string> knownCompileFaultRules(const std::string& where) {
    std::vector<std::string> out;
    for (const auto& k : kKnownFaults)
        if (where == k.where) out.push_back(k.rule);
    return out;
}

}  // namespace qvtest
