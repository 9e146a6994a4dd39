#include "src/model/clsVariable.h"

#include "src/base/basErrHandler.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/modelText.h"

namespace quorvix {

using namespace modelText;

void clsVariable::init(const std::string& declaration) {
    vb::trapReport("clsVariable.Init", basErrHandler::reporter(), [&] {
        if (trim(declaration).empty()) return;
        std::string name, rest;
        nameAndRest(declaration, name, rest);
        m_name = name;

        if (startsWith(rest, "(")) {
            m_isArray = true;
            if (startsWith(rest, "()")) {
                rest = trim(from(rest, 2));  // a dynamic array
            } else if (auto close = rest.find(')'); close != std::string::npos) {
                m_bounds = rest.substr(0, close + 1);
                rest = trim(from(rest, close + 1));
            }
        }

        std::string type;
        if (!rest.empty()) {
            // The rest begins with the word As; the type runs to a default
            // ("=") or a comment.
            rest = trim(from(rest, 2));
            type = rest.substr(0, rest.find_first_of("='"));
        } else {
            type = "Variant";
        }
        type = typeNameCased(trim(type));

        // A name without characters (the text began with "(") has no type
        // character to look at: such a declaration is left unread.
        if (!name.empty() && isTypeChar(name.back())) {
            type = basGlobal::TypeCharTypeGet(std::string(1, name.back()));
            name.pop_back();
            m_name = name;
        }
        if (type.empty()) type = "Variant";
        m_type = type;
    });
}

}  // namespace quorvix
