#pragma once
// clsScanModule: what one code module declares for its own use: its
// module-level variables and constants (Dim, Private, Const), its
// enumerations and private types, its private Declare statements and its
// procedures. What the module publishes to the whole project goes to the
// project tables instead; init brings those up to date for the module as its
// last step (PublicRefresh).

#include <memory>
#include <string>

#include "platform/vb/Object.h"
#include "src/model/ModelLists.h"

namespace vbide {
class CodeModule;
}

namespace quorvix {

class clsScanModule : public vb::Object {
public:
    std::string TypeName() const override { return "clsScanModule"; }

    // Made by init (ModuleProcs only once the module was found); nullptr before.
    std::shared_ptr<VariableList> ModuleVars;
    std::shared_ptr<ConstantList> ModuleConsts;
    std::shared_ptr<EnumList> ModuleEnums;
    std::shared_ptr<TypeList> ModuleTypes;
    std::shared_ptr<ProcDefList> ModuleProcs;

    // Scans the active project's module of that name, or with "" the module
    // of the active code pane.
    void init(const std::string& moduleName);
    // Adds the module's public declarations to the project tables.
    void PublicRefresh(const std::string& moduleName);

private:
    // The Enums and Types every branch of an #If choice of the module declares.
    void choiceBlocksAdd(const vbide::CodeModule& codeModule);
};

}  // namespace quorvix
