#include "platform/win/Registry.h"

#include "WinTestSupport.h"
#include "platform/win/VbSettings.h"

namespace {

using namespace win;

class RegistryTest : public wintest::MachineTest {};

const char* const kCommon = "HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\6.0\\Common";

TEST_F(RegistryTest, KeysAndValuesIgnoreCaseButKeepTheirSpelling) {
    auto& reg = registry();
    reg.setValue(kCommon, "TabWidth", RegValue::dword(4));
    EXPECT_TRUE(reg.keyExists("hkcu\\SOFTWARE\\microsoft\\vba\\6.0\\common"));
    EXPECT_EQ(reg.getValue("HKCU\\Software\\Microsoft\\VBA\\6.0\\Common", "TABWIDTH"), RegValue::dword(4));
    reg.setValue(kCommon, "tabwidth", RegValue::dword(2));  // the same value
    EXPECT_EQ(reg.values(kCommon).size(), 1u);
    EXPECT_EQ(reg.values(kCommon)[0].first, "TabWidth");
    reg.createKey("HKCU\\Software\\b");
    reg.createKey("HKCU\\Software\\_x");
    reg.createKey("HKCU\\Software\\A");
    // Sorted as the registry sorts: upper-cased, so "_" comes after the letters.
    EXPECT_EQ(reg.subKeys("HKEY_CURRENT_USER\\Software"), (std::vector<std::string>{"A", "b", "Microsoft", "_x"}));
    EXPECT_TRUE(reg.deleteKey("HKCU\\software\\MICROSOFT"));
    EXPECT_FALSE(reg.keyExists(kCommon));
    EXPECT_EQ(qvtest::errorOf([&] { reg.createKey("HKEY_NOWHERE\\x"); }), 5);
}

TEST_F(RegistryTest, RegFileRoundTripKeepsEveryValueType) {
    auto& reg = registry();
    reg.setValue("HKCU\\Software\\Q", "", RegValue::sz("default"));
    reg.setValue("HKCU\\Software\\Q", "Path", RegValue::sz("C:\\a \"quoted\" \\path\\"));
    reg.setValue("HKCU\\Software\\Q", "Count", RegValue::dword(0x1A));
    reg.setValue("HKCU\\Software\\Q", "Bytes", RegValue::binary({0x01, 0xFF, 0x00}));
    reg.setValue("HKCU\\Software\\Q", "Expand", RegValue::expandSz("%TEMP%\\x"));
    reg.setValue("HKCU\\Software\\Q", "Lines", RegValue::sz("two\r\nlines"));
    reg.setValue("HKCU\\Software\\Q\\Sub", "Name", RegValue::sz("Caf\xc3\xa9"));
    reg.createKey("HKLM\\Software\\Empty");
    const std::string text = reg.exportText();
    EXPECT_NE(text.find("\r\n[HKEY_CURRENT_USER\\Software\\Q]\r\n"
                        "@=\"default\"\r\n"
                        "\"Path\"=\"C:\\\\a \\\"quoted\\\" \\\\path\\\\\"\r\n"
                        "\"Count\"=dword:0000001a\r\n"
                        "\"Bytes\"=hex:01,ff,00\r\n"
                        "\"Expand\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,5c,00,78,00,00,00\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\r\n", 0), 0u);
    auto file = machine.home() / "registry.reg";
    reg.save(file);

    platform::Machine other;
    registry().load(file);
    EXPECT_EQ(registry().exportText(), text);
    EXPECT_EQ(registry().getValue("HKCU\\Software\\Q", "Lines"), RegValue::sz("two\r\nlines"));
    EXPECT_TRUE(registry().keyExists("HKLM\\Software\\Empty"));
}

TEST_F(RegistryTest, ImportAppliesDeletionsAndContinuationsAndRejectsBadText) {
    auto& reg = registry();
    reg.setValue("HKCU\\Software\\Old", "x", RegValue::sz("1"));
    reg.setValue("HKCU\\Software\\Keep", "gone", RegValue::sz("1"));
    reg.importText(
        "REGEDIT4\n\n"
        "[-HKEY_CURRENT_USER\\Software\\Old]\n"
        "[HKEY_CURRENT_USER\\Software\\Keep]\n"
        "\"gone\"=-\n"
        "; a comment\n"
        "\"long\"=hex:01,02,\\\n"
        "  03\n");
    EXPECT_FALSE(reg.keyExists("HKCU\\Software\\Old"));
    EXPECT_FALSE(reg.getValue("HKCU\\Software\\Keep", "gone"));
    EXPECT_EQ(reg.getValue("HKCU\\Software\\Keep", "long"), RegValue::binary({1, 2, 3}));

    const std::string before = reg.exportText();
    for (const char* bad : {"not a registry file\n", "REGEDIT4\n\"v\"=\"outside a key\"\n",
                            "REGEDIT4\n[HKCU\\X]\n\"v\"=dword:xyz\n", "REGEDIT4\n[HKCU\\X]\n\"v\"=\"unclosed\n"}) {
        EXPECT_EQ(qvtest::errorOf([&] { reg.importText(bad); }), 5) << bad;
        EXPECT_EQ(reg.exportText(), before) << bad;
    }
}

// Windows keeps keys at most 512 levels below a root. A registry file with a
// key deeper than that (two hundred thousand levels, say, which taking the
// tree down would not survive) is refused by its line and changes nothing;
// code that makes one is refused too.
TEST_F(RegistryTest, KeysDeeperThanTheRegistryKeepsAreRefused) {
    auto& reg = registry();
    reg.setValue("HKCU\\Software\\Keep", "x", RegValue::sz("1"));
    const std::string before = reg.exportText();
    auto path = [](std::size_t levels) {
        std::string p = "HKEY_CURRENT_USER";
        for (std::size_t i = 0; i < levels; ++i) p += "\\k";
        return p;
    };
    reg.importText("REGEDIT4\n[" + path(512) + "]\n\"v\"=\"deep\"\n");
    EXPECT_EQ(reg.getValue(path(512), "v"), RegValue::sz("deep"));
    reg.deleteKey("HKCU\\k");
    for (std::size_t levels : {513, 200000}) {
        SCOPED_TRACE(levels);
        std::string error;
        EXPECT_EQ(qvtest::errorOf([&] { reg.importText("REGEDIT4\n\n[" + path(levels) + "]\n"); }, &error), 5);
        EXPECT_EQ(error, "Registry text, line 3: a key path more than 512 levels deep");
        EXPECT_EQ(reg.exportText(), before);
        EXPECT_EQ(qvtest::errorOf([&] { reg.createKey(path(levels)); }), 5);
        HKEY made = 0;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path(levels).substr(18), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &made, nullptr),
                  ERROR_INVALID_PARAMETER);
        EXPECT_EQ(reg.exportText(), before);
    }
}

// A text value ends at its first NUL, as REG_SZ data does, written quoted as
// in hex; what is read then writes and reads back the same.
TEST_F(RegistryTest, TextValuesEndAtTheirFirstNul) {
    auto& reg = registry();
    reg.importText(std::string("Windows Registry Editor Version 5.00\r\n[HKCU\\X]\r\n\"q\"=\"ab") + '\0' +
                   "cd\"\r\n\"h\"=hex(1):61,00,62,00,00,00,63,00,00,00\r\n");
    EXPECT_EQ(reg.getValue("HKCU\\X", "q"), RegValue::sz("ab"));
    EXPECT_EQ(reg.getValue("HKCU\\X", "h"), RegValue::sz("ab"));
    const std::string text = reg.exportText();
    reg.clear();
    reg.importText(text);
    EXPECT_EQ(reg.exportText(), text);
}

TEST_F(RegistryTest, QueryValueSizeFormAndShortBuffer) {
    registry().setValue(kCommon, "FontFace", RegValue::sz("Courier New"));
    registry().setValue(kCommon, "FontHeight", RegValue::dword(10));
    HKEY key = 0;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Microsoft\\VBA\\6.0\\Common", &key), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExA(key, "FontFace", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 12u);  // with the NUL

    std::string buf(32, 'x');
    size = 11;
    EXPECT_EQ(RegQueryValueExA(key, "FontFace", nullptr, &type, buf.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(buf, std::string(32, 'x'));
    size = 12;
    ASSERT_EQ(RegQueryValueExA(key, "fontface", nullptr, &type, buf.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(buf.substr(0, 12), std::string("Courier New\0", 12));

    DWORD height = 0;
    size = 4;
    ASSERT_EQ(RegQueryValueExA(key, "FontHeight", nullptr, &type, &height, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(height, 10u);

    EXPECT_EQ(RegQueryValueExA(key, "TabWidth", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "FontFace", nullptr, &type, buf.data(), nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "FontFace", nullptr, &type, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Nothing", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, 0);
}

TEST_F(RegistryTest, WritesThroughHandles) {
    HKEY key = 0;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Q\\Add-ins", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    const char name[] = "Quorvix";
    DWORD one = 1;
    EXPECT_EQ(RegSetValueExA(key, "FriendlyName", 0, REG_SZ, name, sizeof name), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "LoadBehavior", 0, REG_DWORD, &one, 4), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "Bad", 0, REG_DWORD, &one, 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(registry().getValue("HKCU\\Software\\Q\\Add-ins", "FriendlyName"), RegValue::sz("Quorvix"));
    EXPECT_EQ(registry().getValue("HKCU\\Software\\Q\\Add-ins", "LoadBehavior"), RegValue::dword(1));
    EXPECT_EQ(RegDeleteValueA(key, "FriendlyName"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "FriendlyName"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    char sub[16];
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Q", &key), ERROR_SUCCESS);
    EXPECT_EQ(RegEnumKeyA(key, 0, sub, sizeof sub), ERROR_SUCCESS);
    EXPECT_STREQ(sub, "Add-ins");
    EXPECT_EQ(RegEnumKeyA(key, 0, sub, 7), ERROR_MORE_DATA);
    EXPECT_EQ(RegEnumKeyA(key, 1, sub, sizeof sub), ERROR_NO_MORE_ITEMS);
    // As on Windows NT, a key with sub-keys stays.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Q"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(key, "Add-ins"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Q"), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_SZ, name, sizeof name), ERROR_KEY_DELETED);
    RegCloseKey(key);
}

TEST_F(RegistryTest, VbSettingsLiveUnderTheirOwnKey) {
    vb::SaveSetting("Quorvan", "Quorvix", "Show Tips at Startup", "True");
    vb::SaveSetting("Quorvan", "Quorvix", "Top", "120");
    EXPECT_EQ(registry().getValue("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Quorvan\\Quorvix",
                                  "Show Tips at Startup"),
              RegValue::sz("True"));
    EXPECT_EQ(vb::GetSetting("quorvan", "QUORVIX", "top", "0"), "120");
    EXPECT_EQ(vb::GetSetting("Quorvan", "Quorvix", "Left", "49"), "49");
    EXPECT_EQ(vb::GetAllSettings("Quorvan", "Quorvix"),
              (std::vector<std::pair<std::string, std::string>>{{"Show Tips at Startup", "True"}, {"Top", "120"}}));
    vb::DeleteSetting("Quorvan", "Quorvix", "Top");
    EXPECT_EQ(qvtest::errorOf([] { vb::DeleteSetting("Quorvan", "Quorvix", "Top"); }), 5);
    vb::DeleteSetting("Quorvan");
    EXPECT_TRUE(vb::GetAllSettings("Quorvan", "Quorvix").empty());
    EXPECT_EQ(qvtest::errorOf([] { vb::GetSetting("", "s", "k"); }), 5);
}

// What one session changed, put into the registry as another session left
// it: that session's keys and values stay, this one's changes land.
TEST_F(RegistryTest, ChangesFromTouchOnlyWhatChanged) {
    const std::string start =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Addins\\Mine]\r\n\"LoadBehavior\"=dword:00000003\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Addins\\Gone]\r\n\"x\"=\"1\"\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Tips]\r\n\"Show\"=\"1\"\r\n\"Old\"=\"o\"\r\n\r\n";
    Registry before;
    before.importText(start);
    Registry mine;
    mine.importText(start);
    mine.setValue("HKCU\\Software\\Addins\\Mine", "LoadBehavior", RegValue::dword(0));
    mine.deleteKey("HKCU\\Software\\Addins\\Gone");
    mine.deleteValue("HKCU\\Software\\Tips", "Old");
    mine.createKey("HKCU\\Software\\New\\Empty");
    mine.setValue("HKLM\\Software\\Classes\\Made", "", RegValue::sz("made"));

    Registry others;  // another session meanwhile: a value changed, a key added
    others.importText(start);
    others.setValue("HKCU\\Software\\Tips", "Show", RegValue::sz("0"));
    others.setValue("HKCU\\Software\\Addins\\Theirs", "LoadBehavior", RegValue::dword(3));
    others.importText(mine.changesFrom(before));

    EXPECT_EQ(others.getValue("HKCU\\Software\\Addins\\Mine", "LoadBehavior"), RegValue::dword(0));
    EXPECT_FALSE(others.keyExists("HKCU\\Software\\Addins\\Gone"));
    EXPECT_FALSE(others.getValue("HKCU\\Software\\Tips", "Old"));
    EXPECT_TRUE(others.keyExists("HKCU\\Software\\New\\Empty"));
    EXPECT_EQ(others.getValue("HKLM\\Software\\Classes\\Made", ""), RegValue::sz("made"));
    EXPECT_EQ(others.getValue("HKCU\\Software\\Tips", "Show"), RegValue::sz("0"));
    EXPECT_EQ(others.getValue("HKCU\\Software\\Addins\\Theirs", "LoadBehavior"), RegValue::dword(3));
    // Nothing changed: nothing to put.
    EXPECT_EQ(before.changesFrom(before).find('['), std::string::npos);
}

}  // namespace
