#include "src/commands/basQuorvan_insert.h"

namespace quorvix::basQuorvan {

bool CodeInsert(const std::string& /*code*/, const std::string& /*kind*/, bool /*allowInline*/, bool /*addBlank*/) {
    return false;
}

bool WithCodeInsert(const std::string& /*objectName*/) {
    return false;
}

void IfCodeInsert(const std::string& /*command*/) {}

void LoopCodeInsert(const std::string& /*command*/) {}

long EnumOrTypeBlockFind(bool /*isEnum*/, std::string& /*blockName*/) {
    return 0;
}

}  // namespace quorvix::basQuorvan
