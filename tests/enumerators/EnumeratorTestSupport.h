#pragma once
// What the enumerator tests share: the built enumerator libraries, and a
// call's outcome as one line of text, so that a table of members reads as
// member -> what it gave.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/vb/Error.h"
#include "platform/vb/Object.h"
#include "platform/vb/Variant.h"
#include "platform/win/Registry.h"
#include "tests/support/ErrorOf.h"

namespace enumerator_test {

// A library of this build tree (Dravelin.so, Tabrimel.so).
inline std::string library(const std::string& file) {
    return (std::filesystem::path(QV_BIN_DIR).lexically_normal() / file).string();
}

// A library registers its class (apartment-threaded, found by its ProgID in
// any letter case: otherCase) and unregisters it again (then 429).
inline void expectRegistersAndUnregisters(const std::string& file, const std::string& progId,
                                          const std::string& otherCase, const std::string& typeName) {
    const std::string lib = library(file);
    ASSERT_EQ(com::registerServer(lib), com::S_OK);
    const std::string clsid = com::clsidFromProgId(progId);
    ASSERT_FALSE(clsid.empty());
    EXPECT_EQ(com::inprocServerPath(clsid), lib);
    auto threading =
        win::registry().getValue("HKEY_CLASSES_ROOT\\CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel");
    ASSERT_TRUE(threading);
    EXPECT_EQ(threading->text, "Apartment");
    EXPECT_EQ(com::TypeName(com::CreateObject(otherCase)), typeName);

    ASSERT_EQ(com::unregisterServer(lib), com::S_OK);
    EXPECT_EQ(com::clsidFromProgId(progId), "");
    EXPECT_EQ(com::inprocServerPath(clsid), "");
    EXPECT_EQ(qvtest::errorOf([&] { com::CreateObject(progId); }), 429);
}

// "Nothing"; an object as its TypeName and its Count (a collection) or its
// Name, when it has them by name; a string quoted; a number as it is.
inline std::string describe(const vb::Variant& value) {
    if (value.isObject()) {
        const vb::ObjectPtr obj = value.object();
        if (!obj) return "Nothing";
        if (obj->HasMember("Count", vb::VbGet))
            return obj->TypeName() + " " + vb::CStr(vb::CallByName(obj, "Count", vb::VbGet));
        if (obj->HasMember("Name", vb::VbGet))
            return obj->TypeName() + " " + vb::CStr(vb::CallByName(obj, "Name", vb::VbGet));
        return obj->TypeName();
    }
    if (value.isString()) return "'" + value.str() + "'";
    return vb::CStr(value);
}

// A member of the enumerator called by name, as the picker calls it: what
// it gave, or "error N".
inline std::string outcome(const vb::ObjectPtr& enumerator, const std::string& member, std::vector<vb::Variant> args) {
    try {
        return describe(vb::CallByName(enumerator, member, vb::VbMethod, args));
    } catch (const vb::Error& e) {
        return "error " + std::to_string(e.Number());
    }
}

// An object of a class the enumerators do not know, with the given TypeName
// and, when name is given, a "Name" readable by name.
class Foreign : public vb::Object {
public:
    Foreign(std::string typeName, const char* name) : m_typeName(std::move(typeName)) {
        if (name)
            RegisterMember(
                "Name", vb::VbGet, [n = std::string(name)](std::vector<vb::Variant>&) { return vb::Variant(n); }, 0, 0);
    }
    std::string TypeName() const override { return m_typeName; }

private:
    std::string m_typeName;
};

}  // namespace enumerator_test
