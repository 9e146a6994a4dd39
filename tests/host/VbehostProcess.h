#pragma once
// vbehost as a user runs it: a process started from the source tree with a
// home folder of its own (removed after the test); what it prints on each
// stream and its exit code.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace qvtest {

// The example Access database of the demo, which the Access sessions copy.
inline const std::filesystem::path kExampleDatabase = std::filesystem::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite";

class VbehostProcess : public ::testing::Test {
protected:
    struct Result {
        int code = -1;
        std::string out;
        std::string err;
    };

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qvhost-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        m_home = m_dir / "home";
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Runs vbehost with the arguments (already quoted for the shell), with
    // --clock m_clock unless that is empty.
    Result run(const std::string& args) {
        Result r;
        const auto errFile = m_dir / "stderr.txt";
        const std::string clock = m_clock.empty() ? "" : "--clock '" + m_clock + "' ";
        const std::string cmd = std::string("cd '") + QV_SOURCE_DIR + "' && '" + QV_BIN_DIR + "/vbehost' --home '" +
                                m_home.string() + "' " + clock + args + " 2>'" + errFile.string() + "' </dev/null";
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return r;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
        const int status = ::pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = fileText(errFile);
        return r;
    }

    // A session running beside the test, its standard input and output
    // pipes of the test's: its script's `pause` says "paused" and waits for
    // a line, so that the test orders it against another session.
    class Session {
    public:
        Session(const std::string& cmd, const std::filesystem::path& errFile) {
            int in[2], out[2];
            if (::pipe(in) != 0 || ::pipe(out) != 0) return;
            m_pid = ::fork();
            if (m_pid == 0) {
                ::dup2(in[0], 0);
                ::dup2(out[1], 1);
                ::close(in[0]);
                ::close(in[1]);
                ::close(out[0]);
                ::close(out[1]);
                const std::string full = cmd + " 2>'" + errFile.string() + "'";
                ::execl("/bin/sh", "sh", "-c", full.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            ::close(in[0]);
            ::close(out[1]);
            m_in = in[1];
            m_out = out[0];
            m_errFile = errFile;
        }
        ~Session() { finish(); }
        // Reads what the session prints until it has paused; false when it
        // ended first.
        bool paused() {
            std::array<char, 4096> buf;
            while (m_result.out.find("paused\n", m_seen) == std::string::npos) {
                const ssize_t n = ::read(m_out, buf.data(), buf.size());
                if (n <= 0) return false;
                m_result.out.append(buf.data(), static_cast<std::size_t>(n));
            }
            m_seen = m_result.out.find("paused\n", m_seen) + 7;
            return true;
        }
        // Lets a paused session go on.
        void resume() {
            if (m_in >= 0 && ::write(m_in, "\n", 1) != 1) m_result.code = -2;
        }
        // Lets it run to its end: what it printed and its exit code.
        Result finish() {
            if (m_pid <= 0) return m_result;
            if (m_in >= 0) ::close(m_in);
            m_in = -1;
            std::array<char, 4096> buf;
            ssize_t n;
            while ((n = ::read(m_out, buf.data(), buf.size())) > 0)
                m_result.out.append(buf.data(), static_cast<std::size_t>(n));
            ::close(m_out);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
            m_result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            m_result.err = fileText(m_errFile);
            return m_result;
        }

    private:
        pid_t m_pid = -1;
        int m_in = -1, m_out = -1;
        std::size_t m_seen = 0;
        std::filesystem::path m_errFile;
        Result m_result;
    };

    // Starts a session with the script (named by `name` in the test's
    // folder) that runs beside the test until finished.
    std::unique_ptr<Session> startScript(const std::string& name, const std::string& text) {
        const auto file = m_dir / (name + ".vbh");
        std::ofstream(file) << text;
        const std::string clock = m_clock.empty() ? "" : "--clock '" + m_clock + "' ";
        const std::string cmd = std::string("cd '") + QV_SOURCE_DIR + "' && '" + QV_BIN_DIR + "/vbehost' --home '" +
                                m_home.string() + "' " + clock + "--script '" + file.string() + "'";
        return std::make_unique<Session>(cmd, m_dir / (name + ".err"));
    }

    // Writes the script into the test's folder.
    std::filesystem::path writeScript(const std::string& text) {
        const auto file = m_dir / "script.vbh";
        std::ofstream(file) << text;
        return file;
    }
    Result runScript(const std::string& text) { return run("--script '" + writeScript(text).string() + "'"); }

    // Installs and registers the built add-in in the test's home, as
    // `vbehost register` does: it connects at the next start, its first.
    void registerAddin() {
        const auto r = run(std::string("register '") + QV_BIN_DIR + "/Quorvix.so'");
        ASSERT_EQ(r.code, 0) << r.err;
    }

    static std::string fileText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Script lines that answer the add-in's first start in a fresh home: its
    // Settings dialog asks for the user's personal data, and the user gives a
    // name, so that later starts ask nothing.
    static constexpr const char* kFirstStart =
        "answer msgbox ok\n"
        "dialog frmSettings\n"
        "  set txtDeveloper Tester\n"
        "  click cmdOK\n";

    std::filesystem::path m_dir, m_home;
    // The session's clock: fixed, so that the dates the add-in writes are the
    // same on every run; empty for the machine's date and time.
    std::string m_clock = "2026-01-05 09:00:00";
};

// A session whose home has the built add-in registered.
class RegisteredAddin : public VbehostProcess {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VbehostProcess::SetUp());
        registerAddin();
    }
};

// A session inside Access on a copy of the example database (C:\db\Shop.sqlite).
class AccessDatabaseSession : public VbehostProcess {
protected:
    void SetUp() override {
        VbehostProcess::SetUp();
        std::filesystem::create_directories(m_home / "C" / "db");
        std::filesystem::copy_file(kExampleDatabase, database());
    }
    std::filesystem::path database() const { return m_home / "C" / "db" / "Shop.sqlite"; }
    // The add-in, registered and through its first start.
    void install() {
        ASSERT_NO_FATAL_FAILURE(registerAddin());
        ASSERT_EQ(runScript(kFirstStart).code, 0);
    }
};

}  // namespace qvtest
