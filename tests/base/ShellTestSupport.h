#pragma once
// What the shell tests share: a Machine with the add-in installed in
// "C:\Program Files\Quorvix" (App.Path), file helpers on its drive C:, the
// user's answer to a first start, and closing the forms a command left open.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/ui/Form.h"
#include "platform/vb/App.h"
#include "src/base/basGlobal.h"
#include "tests/support/ui/ScriptedUser.h"

namespace shelltest {

inline const std::string kAddinFolder = "C:\\Program Files\\Quorvix";

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        vb::App().Path = kAddinFolder;
        std::filesystem::create_directories(linux(kAddinFolder));
    }
    // The Linux path of a Windows path on the Machine's drives (which need not exist yet).
    std::filesystem::path linux(const std::string& winPath) const {
        std::string rest = winPath.substr(3);
        std::filesystem::path p = machine.home() / "C";
        std::string part;
        std::stringstream ss(rest);
        while (std::getline(ss, part, '\\'))
            if (!part.empty()) p /= part;
        return p;
    }
    void put(const std::string& winPath, const std::string& bytes) const {
        std::filesystem::create_directories(linux(winPath).parent_path());
        std::ofstream(linux(winPath), std::ios::binary) << bytes;
    }
    std::string get(const std::string& winPath) const {
        std::ifstream in(linux(winPath), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool exists(const std::string& winPath) const { return std::filesystem::exists(linux(winPath)); }
    std::string inAddin(const std::string& name) const { return kAddinFolder + "\\" + name; }
    quorvix::basGlobal::Globals& g() { return quorvix::basGlobal::globals(); }

    platform::Machine machine;
};

// A first start (no settings file yet) shows the Settings dialog, which asks
// for the user's personal data; this user just cancels it.
inline ScriptedUser& cancelFirstStart(ScriptedUser& user) {
    return user.expectMsgBox("Please enter your personal data")
        .onForm("frmSettings", [](ui::Form& f, ui::UserActions& u) { u.click(u.control(f, "cmdCancel")); });
}

// The forms shown now; unloadShownSince unloads those shown since.
inline std::vector<ui::Form*> shownForms() {
    std::vector<ui::Form*> shown;
    for (ui::Form* form : ui::Forms().list())
        if (form->isShown()) shown.push_back(form);
    return shown;
}
inline void unloadShownSince(const std::vector<ui::Form*>& before) {
    for (ui::Form* form : shownForms())
        if (std::find(before.begin(), before.end(), form) == before.end()) ui::Unload(*form);
}

}  // namespace shelltest
