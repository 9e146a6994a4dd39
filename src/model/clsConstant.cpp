#include "src/model/clsConstant.h"

#include "platform/vb/Lexer.h"
#include "src/base/basErrHandler.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/modelText.h"

namespace quorvix {

using namespace modelText;

void clsConstant::init(const std::string& declaration) {
    vb::trapReport("clsConstant.Init", basErrHandler::reporter(), [&] {
        if (trim(declaration).empty()) return;
        std::string name, rest;
        nameAndRest(declaration, name, rest);
        m_name = name;

        std::string type;
        if (rest.empty()) {
            type = "Variant";
        } else if (startsWith(rest, "=")) {
            type = "Variant";
            rest = trim(from(rest, 1));
        } else {
            // "As <type> = <value>"
            m_typeDeclared = true;
            rest = trim(from(rest, 2));
            const std::size_t eq = rest.find('=');
            type = rest.substr(0, eq);
            // Whatever follows the "=" is the value, also a value written
            // directly after it ("As Long =5").
            rest = eq == std::string::npos ? std::string() : trim(from(rest, eq + 1));
        }
        type = typeNameCased(trim(type));

        if (!rest.empty()) {
            // The value ends with its first string literal or at a comment,
            // read as VBA reads the value behind an "=" (a "'" inside a
            // string, a date or a bracketed name is their text).
            std::string value = rest;
            const std::string statement = "x = " + rest;
            constexpr std::size_t valueAt = 4;
            vb::lex::Lexer lx(statement, valueAt - 2);
            for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
                if (t.kind == vb::lex::Kind::String && !t.unclosed) {
                    value = trim(rest.substr(0, t.end() - valueAt));
                    break;
                }
                if (t.kind == vb::lex::Kind::Comment) {
                    value = trim(rest.substr(0, t.at - valueAt));
                    break;
                }
            }
            m_value = value;
        }

        if (!name.empty() && isTypeChar(name.back())) {
            type = basGlobal::TypeCharTypeGet(std::string(1, name.back()));
            m_typeDeclared = true;
            name.pop_back();
            m_name = name;
        }
        // A constant's value is held as text.
        if (type.empty()) type = "String";
        m_type = type;
    });
}

}  // namespace quorvix
