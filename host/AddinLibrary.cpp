#include "host/AddinLibrary.h"

#include <sstream>

#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "platform/com/Com.h"
#include "platform/com/LibraryCheck.h"

namespace vbehost {

namespace {

// The registered copy, else the one beside vbehost; empty when neither is.
std::filesystem::path addinLibraryFile() {
    std::filesystem::path file;
    if (const std::string clsid = com::clsidFromProgId("Quorvix.Connect"); !clsid.empty()) {
        if (auto resolved = com::resolveLibraryPath(com::inprocServerPath(clsid))) file = *resolved;
    }
    if (file.empty()) {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) file = exe.parent_path() / "Quorvix.so";
    }
    if (file.empty() || !std::filesystem::exists(file)) return {};
    return file;
}

using ReportsFn = long (*)(long from, EmitFn emit, void* context);

// The library's QuorvixReports when the library is loaded already.
ReportsFn reportsEntry() {
    const auto file = addinLibraryFile();
    if (file.empty()) return nullptr;
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(file, ec);
    void* handle = dlopen((ec ? file : canonical).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle) return nullptr;
    auto fn = reinterpret_cast<ReportsFn>(dlsym(handle, "QuorvixReports"));
    dlclose(handle);  // RTLD_NOLOAD took a reference of its own
    return fn;
}

void collect(const char* text, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(text);
}

}  // namespace

void* addinEntry(const ScriptLine& line, const char* symbol, const std::string& what) {
    const auto file = addinLibraryFile();
    if (file.empty()) throw ScriptError(line.where, "the add-in library is not found");
    // A damaged file is said, never handed to the loader (which would map it
    // past its end). Loaded once and kept, as the editor keeps in-process servers.
    if (auto fault = com::unloadableLibrary(file); !fault.empty())
        throw ScriptError(line.where, "cannot load the add-in library: " + fault);
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw ScriptError(line.where, std::string("cannot load the add-in library: ") + dlerror());
    void* fn = dlsym(handle, symbol);
    if (!fn) throw ScriptError(line.where, "the add-in library has no " + what);
    return fn;
}

void emitLine(const char* text, void* context) {
    *static_cast<std::ostream*>(context) << text << '\n';
}

void listing(const ScriptLine& line, const std::string& what, const std::function<int(EmitFn, void*)>& call,
             std::ostream& out) {
    std::ostringstream lines;
    if (call(emitLine, &lines) == 0) {
        out << lines.str();
        return;
    }
    std::string text = lines.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    throw ScriptError(line.where, text.empty() ? what + " failed" : what + " failed: " + text);
}

ReportWatch::ReportWatch() {
    auto fn = reportsEntry();
    m_before = fn ? fn(0, nullptr, nullptr) : 0;
}

std::vector<std::string> ReportWatch::reports() const {
    std::vector<std::string> made;
    if (auto fn = reportsEntry()) fn(m_before, collect, &made);
    return made;
}

void ReportWatch::check(const std::string& where) const {
    const auto made = reports();
    if (made.empty()) return;
    // One line for each report, each naming the script line.
    std::string message;
    for (const auto& report : made)
        message += (message.empty() ? "" : "\n" + where + ": ") + "the add-in reported " + report;
    throw ScriptError(where, message);
}

}  // namespace vbehost
