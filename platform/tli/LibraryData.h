#pragma once
// The in-memory form of one type library, as a library description file gives
// it (see platform/tli/libraries/README.md). It is read once, checked, and
// then shared read-only by every TypeLib Information object that looks at it.
// Internal to platform/tli: product code uses the objects of Tli.h.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/Variant.h"

namespace tli::detail {

// A type as a member's result, a parameter, a field or an alias names it.
struct TypeRef {
    int vt = 0;              // built-in VarType; 0 when a type describes it
    bool isArray = false;    // "()" written: VT_ARRAY is added to the VarType
    int typeIndex = -1;      // the describing type of this library
    std::string extLibrary;  // or of another library ("stdole.IFontDisp")
    std::string extType;
    int pointerLevel = 0;
    bool described() const { return typeIndex >= 0 || !extLibrary.empty(); }
    int varType() const;
};

struct Param {
    std::string name;
    TypeRef type;
    bool optional = false;
    bool hasDefault = false;
    bool byVal = false;
    bool paramArray = false;
    vb::Variant defaultValue;
    std::string defaultText;  // as written, until the defaults are resolved
    int flags = 0;            // ParamFlags
};

struct Member {
    std::string name;
    int invokeKind = 0;  // InvokeKinds
    int descKind = 1;    // DescKinds: 1 function, 2 variable or constant
    long memberId = -1;
    int attributes = 0;  // FuncFlags or VarFlags
    std::string help;
    long helpContext = 0;
    TypeRef returnType;
    std::vector<Param> params;
    vb::Variant value;  // constants
    int line = 0;
};

struct Type {
    std::string name;
    std::string guid;
    std::string help;
    long helpContext = 0;
    int kind = 0;   // TypeKinds
    int flags = 0;  // TypeFlags
    std::vector<Member> members;
    std::vector<std::string> implementsNames;  // coclass: first is the default interface
    std::vector<int> implementsIndex;
    std::string eventsName;  // coclass: its default source interface
    int eventsIndex = -1;
    TypeRef aliasOf;
    int line = 0;
};

struct Library {
    std::string name;
    std::string guid;
    int majorVersion = 0;
    int minorVersion = 0;
    long lcid = 0;
    std::string helpString;
    std::string helpFile;
    long helpContext = 0;
    std::string descriptionFile;  // where it was read from
    std::vector<Type> types;
};

using LibraryPtr = std::shared_ptr<const Library>;

// Reads and checks a description. A fault raises vb::Error
// tliErrCantLoadLibrary whose text starts "<file name>:<line>: ".
LibraryPtr loadDescription(const std::filesystem::path& file);
LibraryPtr parseDescription(const std::string& text, const std::string& fileName);

// The library a reference's full path stands for: a description installed at
// that path on the current Machine's drives, else the shipped description
// registered for the path's file name. Raises tliErrCantLoadLibrary.
LibraryPtr libraryForPath(const std::string& winPath);
// A library another library's types refer to, by its name: one already read
// from the current Machine's drives, else a shipped one. nullptr when none.
LibraryPtr libraryByName(const std::string& name);

// Names of libraries, types and members compare as VB's text compare has it
// (vb::textEquals).
bool iequal(const std::string& a, const std::string& b);

}  // namespace tli::detail
