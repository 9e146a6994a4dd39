#include "src/model/modelReport.h"

#include "platform/core/Machine.h"
#include "src/base/basErrHandler.h"

namespace quorvix::model {

namespace {

struct ReportLog {
    std::vector<std::string> entries;
};

ReportLog& log() {
    return platform::Machine::current().state<ReportLog>();
}

}  // namespace

void errorReport(const vb::Error& err, long line, const std::string& source, const std::string& detail1,
                 const std::string& detail2) {
    log().entries.push_back(std::to_string(err.Number()) + ": " + err.Description() + " | " + source);
    basErrHandler::ErrorReport(err, line, source, detail1, detail2);
}

vb::Reporter reporter() {
    return [](const vb::Error& err, long line, const std::string& source) { errorReport(err, line, source); };
}

const std::vector<std::string>& reportLog() {
    return log().entries;
}

void reportLogClear() {
    log().entries.clear();
}

}  // namespace quorvix::model
