#include "src/editor/basGlobal_checks_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/tli/Tli.h"
#include "platform/ui/Controls.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/basGlobal_text.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/colEnums.h"
#include "src/model/modelText.h"

#include "src/editor/basGlobal_checks_shared.h"

namespace quorvix::basGlobal {

std::string PublicMemberRefusal(long componentType, const PublicMemberShape& member) {
    if (componentType == vbide::vbext_ct_StdModule) return {};
    const char* what = member.constant            ? "a constant"
                       : member.declare           ? "a Declare statement"
                       : member.fixedLengthString ? "a fixed-length String"
                       : member.array             ? "an array"
                       : member.userDefinedType   ? "a user-defined type"
                                                  : nullptr;
    if (!what) return {};
    return std::string("VBA takes ") + what +
           " as a Public member of a standard module only: constants, fixed-length strings, arrays, user-defined "
           "types and Declare statements are not allowed as Public members of object modules (classes, forms)." +
           vb::vbCrLf + "Please make it Private, or declare it in a standard module.";
}

}  // namespace quorvix::basGlobal
