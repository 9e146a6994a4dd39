#include "platform/com/Com.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "platform/com/Extensibility.h"
#include "platform/com/LibraryCheck.h"
#include "platform/core/Machine.h"
#include "platform/core/ScopeGuard.h"
#include "platform/vb/App.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/win/FileCheck.h"
#include "platform/win/Registry.h"

namespace com {

ClassFactory::~ClassFactory() = default;
IDTExtensibility2::~IDTExtensibility2() = default;

namespace {

constexpr const char* kClassesRoot = "HKEY_CLASSES_ROOT\\";

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}", as Windows writes a CLSID.
bool isGuidText(const std::string& s) {
    if (s.size() != 38 || s.front() != '{' || s.back() != '}') return false;
    for (size_t i = 1; i < 37; ++i) {
        bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? s[i] != '-' : !isHex(s[i])) return false;
    }
    return true;
}

[[noreturn]] void cantCreate() {
    throw vb::Error(429);
}

// Classes made by C++ code of this process, per Machine.
struct InProcClasses {
    std::map<std::string, Creator> byProgId;  // folded ProgID
};

// Libraries stay loaded for the life of the process, whichever Machine loaded
// them: the handles are the process's, as are the objects a library made.
struct LoadedLibraries {
    std::mutex mutex;
    std::map<std::string, void*> byPath;
};
LoadedLibraries& loadedLibraries() {
    static LoadedLibraries* libs = new LoadedLibraries;  // never destroyed: libraries outlive static teardown
    return *libs;
}

// dlopen by absolute path only, so a bare name in the registry can never
// pull a library in from the loader's search path.
// loadedNow (when given) tells whether this call loaded it.
void* loadLibrary(const std::filesystem::path& file, std::string* error, bool* loadedNow = nullptr) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(file, ec);
    std::string key = (ec ? file : canonical).string();
    auto& libs = loadedLibraries();
    std::lock_guard lock(libs.mutex);
    if (loadedNow) *loadedNow = false;
    auto it = libs.byPath.find(key);
    if (it != libs.byPath.end()) return it->second;
    if (auto fault = unloadableLibrary(key); !fault.empty()) {
        if (error) *error = fault;
        return nullptr;
    }
    void* handle = dlopen(key.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        // The loader's text names the file by its Linux path.
        const auto* machine = platform::Machine::tryCurrent();
        const std::string said = text ? text : "cannot load " + key;
        if (error) *error = machine ? machine->inWindowsTerms(said) : said;
        return nullptr;
    }
    libs.byPath.emplace(key, handle);
    vb::libraryInUseMark(key);
    if (loadedNow) *loadedNow = true;
    return handle;
}

// FreeLibrary of a library loaded for one call: its file may be written
// again. The handle stays open (a later load finds the same image).
void freeLibrary(const std::filesystem::path& file) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(file, ec);
    std::string key = (ec ? file : canonical).string();
    auto& libs = loadedLibraries();
    std::lock_guard lock(libs.mutex);
    if (libs.byPath.erase(key) != 0) vb::libraryFreed(key);
}

// The bytes [offset, offset + count * size) lie within the file.
bool within(std::uint64_t fileSize, std::uint64_t offset, std::uint64_t count, std::uint64_t size) {
    if (size != 0 && count > (UINT64_MAX - offset) / size) return false;
    return offset + count * size <= fileSize;
}

}  // namespace

std::string unloadableLibrary(const std::filesystem::path& file) {
    // By the path the session knows it by: a file on a drive by its Windows
    // path, never the Linux folder the drive stands on.
    const auto* machine = platform::Machine::tryCurrent();
    const std::string named = "'" + (machine ? machine->windowsNameOf(file) : file.string()) + "'";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return "no library file " + named;
    const auto size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) return "the library " + named + " cannot be read";
    using Header = ElfW(Ehdr);
    using Segment = ElfW(Phdr);
    Header header{};
    const bool whole = in.read(reinterpret_cast<char*>(&header), sizeof header).good();
    if (!whole || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return named + " is not a library (no ELF header)";
    const unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    if (header.e_ident[EI_CLASS] != ownClass || header.e_type != ET_DYN)
        return named + " is not a shared library of this machine";
    const auto cut = [&] { return named + " is cut short (" + std::to_string(size) + " bytes): install it again"; };
    if (header.e_phentsize != sizeof(Segment) || !within(size, header.e_phoff, header.e_phnum, sizeof(Segment)))
        return cut();
    if (header.e_shoff != 0 && !within(size, header.e_shoff, header.e_shnum, header.e_shentsize)) return cut();
    in.seekg(static_cast<std::streamoff>(header.e_phoff));
    bool interpreter = false;
    std::optional<Segment> dynamic;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Segment segment{};
        if (!in.read(reinterpret_cast<char*>(&segment), sizeof segment)) return cut();
        if ((segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC) &&
            !within(size, segment.p_offset, 1, segment.p_filesz))
            return cut();
        if (segment.p_type == PT_INTERP) interpreter = true;
        if (segment.p_type == PT_DYNAMIC) dynamic = segment;
    }
    // What the loader links a library by: without a dynamic section a file
    // has no symbols to look an entry point up in.
    if (!dynamic) return named + " is not a shared library of this machine (no dynamic section)";
    // A position-independent program is ET_DYN as a library is. It names the
    // interpreter that starts it, and the linker marks it DF_1_PIE; the
    // loader refuses to load one so marked, and a program is no server.
    bool pie = false;
    in.seekg(static_cast<std::streamoff>(dynamic->p_offset));
    for (std::uint64_t n = dynamic->p_filesz / sizeof(ElfW(Dyn)); n > 0 && !pie; --n) {
        ElfW(Dyn) entry{};
        if (!in.read(reinterpret_cast<char*>(&entry), sizeof entry) || entry.d_tag == DT_NULL) break;
        pie = entry.d_tag == DT_FLAGS_1 && (entry.d_un.d_val & DF_1_PIE) != 0;
    }
    if (interpreter || pie) return named + " is a program, not a shared library";
    return "";
}

namespace {

std::string defaultValue(const std::string& keyPath) {
    auto v = win::registry().getValue(keyPath, "");
    if (!v || (v->type != win::REG_SZ && v->type != win::REG_EXPAND_SZ)) return "";
    return v->text;
}

HRESULT callServerEntry(const std::string& path, const char* entry, std::string* message) {
    auto file = resolveLibraryPath(path);
    if (!file) {
        if (message) *message = "cannot find the library " + path;
        return HRESULT_MOD_NOT_FOUND;
    }
    std::string error;
    bool loadedNow = false;
    void* handle = loadLibrary(*file, &error, &loadedNow);
    if (!handle) {
        if (message) *message = error;
        return HRESULT_MOD_NOT_FOUND;
    }
    // As regsvr32 does: a library loaded for the call is freed after it, so
    // that its file is not held (an install undone can put back the one it
    // replaced); one the session had loaded already stays loaded.
    platform::ScopeGuard free([&] {
        if (loadedNow) freeLibrary(*file);
    });
    auto fn = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, entry));
    if (!fn) {
        const auto* machine = platform::Machine::tryCurrent();
        if (message)
            *message = std::string("the entry point ") + entry + " was not found in " +
                       (machine ? machine->windowsNameOf(*file) : file->string());
        return HRESULT_PROC_NOT_FOUND;
    }
    HRESULT hr = fn();
    if (message) message->clear();
    return hr;
}

std::filesystem::path absoluteOf(const std::filesystem::path& p) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

// A library file to the path the registry and App.Path show.
std::string shownPath(const std::filesystem::path& linuxPath) {
    auto abs = absoluteOf(linuxPath);
    if (auto* machine = platform::Machine::tryCurrent()) {
        auto win = machine->toWindowsPath(abs);
        if (win.empty()) {
            std::error_code ec;
            auto canonical = std::filesystem::weakly_canonical(abs, ec);
            if (!ec) win = machine->toWindowsPath(canonical);
        }
        if (!win.empty()) return win;
    }
    return abs.string();
}

std::optional<std::filesystem::path> libraryFileOf(const void* address) {
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return std::nullopt;
    return absoluteOf(info.dli_fname);
}

}  // namespace

// ---- activation -----------------------------------------------------------------------

std::shared_ptr<vb::Object> CreateObject(const std::string& progId) {
    if (progId.empty()) cantCreate();
    auto& machine = platform::Machine::current();
    if (machine.hasState<InProcClasses>()) {
        auto& inproc = machine.state<InProcClasses>().byProgId;
        auto it = inproc.find(vb::textFold(progId));
        if (it != inproc.end()) {
            Creator create = it->second;  // a copy: the creator may register classes itself
            auto obj = create();
            if (!obj) cantCreate();
            return obj;
        }
    }

    std::string clsid = clsidFromProgId(progId);
    if (clsid.empty()) cantCreate();
    std::string server = inprocServerPath(clsid);
    if (server.empty()) cantCreate();
    auto file = resolveLibraryPath(server);
    if (!file) cantCreate();
    void* handle = loadLibrary(*file, nullptr);
    if (!handle) cantCreate();
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) cantCreate();

    void* raw = nullptr;
    HRESULT hr = getClassObject(clsid.c_str(), IID_IClassFactory, &raw);
    if (hr == E_NOINTERFACE) throw vb::Error(430);
    if (FAILED(hr) || !raw) cantCreate();
    auto obj = static_cast<ClassFactory*>(raw)->CreateInstance();
    if (!obj) cantCreate();
    return obj;
}

std::string TypeName(const std::shared_ptr<vb::Object>& obj) {
    return obj ? obj->TypeName() : "Nothing";
}

// ---- the class table ------------------------------------------------------------------

void registerClass(const std::string& progId, const std::string& clsid, const std::string& libraryPath) {
    if (progId.empty() || progId.find('\\') != std::string::npos) throw vb::Error(5, "Invalid ProgID '" + progId + "'");
    if (!isGuidText(clsid)) throw vb::Error(5, "Invalid class identifier '" + clsid + "'");
    auto& reg = win::registry();
    const std::string progKey = kClassesRoot + progId;
    const std::string classKey = std::string(kClassesRoot) + "CLSID\\" + clsid;
    reg.setValue(progKey, "", win::RegValue::sz(progId));
    reg.setValue(progKey + "\\CLSID", "", win::RegValue::sz(clsid));
    reg.setValue(classKey, "", win::RegValue::sz(progId));
    reg.setValue(classKey + "\\ProgID", "", win::RegValue::sz(progId));
    reg.setValue(classKey + "\\InprocServer32", "", win::RegValue::sz(libraryPath));
    reg.setValue(classKey + "\\InprocServer32", "ThreadingModel", win::RegValue::sz("Apartment"));
}

void unregisterClass(const std::string& progId, const std::string& clsid) {
    auto& reg = win::registry();
    if (isGuidText(clsid)) reg.deleteKey(std::string(kClassesRoot) + "CLSID\\" + clsid);
    if (!progId.empty() && progId.find('\\') == std::string::npos && vb::textEquals(clsidFromProgId(progId), clsid))
        reg.deleteKey(kClassesRoot + progId);
}

std::string clsidFromProgId(const std::string& progId) {
    if (progId.empty() || progId.find('\\') != std::string::npos) return "";
    return defaultValue(kClassesRoot + progId + "\\CLSID");
}

std::string progIdFromClsid(const std::string& clsid) {
    if (!isGuidText(clsid)) return "";
    return defaultValue(std::string(kClassesRoot) + "CLSID\\" + clsid + "\\ProgID");
}

std::string inprocServerPath(const std::string& clsid) {
    if (!isGuidText(clsid)) return "";
    return defaultValue(std::string(kClassesRoot) + "CLSID\\" + clsid + "\\InprocServer32");
}

void registerInProcClass(const std::string& progId, Creator create) {
    if (progId.empty() || !create) throw vb::Error(5);
    platform::Machine::current().state<InProcClasses>().byProgId[vb::textFold(progId)] = std::move(create);
}

void unregisterInProcClass(const std::string& progId) {
    platform::Machine::current().state<InProcClasses>().byProgId.erase(vb::textFold(progId));
}

// ---- libraries ------------------------------------------------------------------------

std::string thisLibraryPath(const void* address) {
    auto file = libraryFileOf(address);
    return file ? shownPath(*file) : "";
}

std::string libraryAppPath(const void* address) {
    auto file = libraryFileOf(address);
    return file ? shownPath(file->parent_path()) : "";
}

std::optional<std::filesystem::path> resolveLibraryPath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    bool drivePath = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    bool rootedWindows = path[0] == '\\';
    if (drivePath || rootedWindows) {
        auto* machine = platform::Machine::tryCurrent();
        if (!machine) return std::nullopt;
        return machine->resolveLibrary(path);
    }
    return absoluteOf(path);
}

HRESULT registerServer(const std::string& path, std::string* message) {
    return callServerEntry(path, "DllRegisterServer", message);
}

HRESULT unregisterServer(const std::string& path, std::string* message) {
    return callServerEntry(path, "DllUnregisterServer", message);
}

void applyLibraryApp(const LibraryApp& app, const void* addressInLibrary) {
    auto file = libraryFileOf(addressInLibrary);
    if (!file || !platform::Machine::tryCurrent()) return;
    auto& a = vb::App();
    std::string folder = shownPath(file->parent_path());
    // App.Path has no trailing separator, except for a drive's root ("C:\").
    if (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    a.Path = folder;
    a.EXEName = file->stem().string();
    a.Title = app.Title.empty() ? a.EXEName : app.Title;
    a.Major = app.Major;
    a.Minor = app.Minor;
    a.Revision = app.Revision;
    a.ProductName = app.ProductName;
    a.CompanyName = app.CompanyName;
    a.FileDescription = app.FileDescription;
}

// ---- Server ---------------------------------------------------------------------------

class Server::Factory : public ClassFactory {
public:
    explicit Factory(Class c) : m_class(std::move(c)) {}

    std::shared_ptr<vb::Object> CreateInstance() override {
        auto obj = m_class.create ? m_class.create() : nullptr;
        if (obj) {
            std::lock_guard lock(m_mutex);
            std::erase_if(m_made, [](const std::weak_ptr<vb::Object>& w) { return w.expired(); });
            m_made.push_back(obj);
        }
        return obj;
    }

    bool anyAlive() const {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_made.begin(), m_made.end(), [](const auto& w) { return !w.expired(); });
    }

    const Class& cls() const { return m_class; }

private:
    Class m_class;
    mutable std::mutex m_mutex;
    std::vector<std::weak_ptr<vb::Object>> m_made;
};

Server::Server(std::vector<Class> classes) : Server(std::move(classes), Options{}) {}

Server::Server(std::vector<Class> classes, Options options) : m_options(std::move(options)) {
    for (auto& c : classes) m_factories.push_back(std::make_unique<Factory>(std::move(c)));
}

Server::~Server() = default;

long Server::GetClassObject(const char* clsid, const char* iid, void** factory) {
    if (!factory) return E_POINTER;
    *factory = nullptr;
    if (!clsid) return CLASS_E_CLASSNOTAVAILABLE;
    for (auto& f : m_factories) {
        if (!vb::textEquals(f->cls().clsid, clsid)) continue;
        if (!iid || !vb::textEquals(iid, IID_IClassFactory)) return E_NOINTERFACE;
        if (m_options.app) applyLibraryApp(*m_options.app, this);
        *factory = static_cast<ClassFactory*>(f.get());
        return S_OK;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

long Server::RegisterServer() {
    try {
        std::string path = libraryPath();
        if (path.empty()) return E_UNEXPECTED;
        for (auto& f : m_factories) registerClass(f->cls().progId, f->cls().clsid, path);
        if (m_options.onRegister) m_options.onRegister(path);
        return S_OK;
    } catch (const std::exception&) {
        return SELFREG_E_CLASS;
    }
}

long Server::UnregisterServer() {
    try {
        if (m_options.onUnregister) m_options.onUnregister();
        for (auto& f : m_factories) unregisterClass(f->cls().progId, f->cls().clsid);
        return S_OK;
    } catch (const std::exception&) {
        return SELFREG_E_CLASS;
    }
}

long Server::CanUnloadNow() const {
    for (auto& f : m_factories)
        if (f->anyAlive()) return S_FALSE;
    return S_OK;
}

}  // namespace com
