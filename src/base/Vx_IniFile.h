#pragma once
// The INI file model: Vx_IniFile (one file, its sections in file order),
// Vx_IniFileSection (one section, its lines as items in order) and
// Vx_IniFileItem (one line: key and value, or a comment line). A file is read
// whole when its Name is set; afterwards everything happens in memory until a
// section, the whole file or one item is saved. A section is always written
// whole, rebuilt from its items.
//
// Line forms: "key = value" (both trimmed); a line whose first non-blank is
// "#" is a comment, kept whole as the item's Name and written back as it
// was; any other line without "=" becomes a key with an empty value and is
// written back as "key="; blank lines are dropped. A line with more than one
// "=" takes the key before the first one and keeps the rest as the value, so
// it reads back unchanged. Section names and keys ignore letter case; a
// repeated key replaces the earlier line and moves to the end; a repeated
// section is not taken (the first one wins).
//
// Two refusals protect the user's files: a file that exists but cannot be
// read is reported and never written back, so that defaults cannot replace
// what could not be read; and an object without a file name (its folder is
// missing) writes nothing. A file that holds NUL bytes (which no text INI
// file does; a file saved as UTF-16 begins with its byte-order mark and is no
// such file) is kept as a copy beside it, said, and read without them, when
// it is one of the add-in's own two settings files ("qrnusr.ini",
// "qrntp.ini" in its folder); any other (a team's shared prefix file, a
// library a setting names) is said once to be no settings text and left as
// it is, read as empty and never written. Only the own two are mended.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vb/Collection.h"
#include "platform/vb/Object.h"

namespace quorvix {

class Vx_IniFile;
class Vx_IniFileSection;

class Vx_IniFileItem : public vb::Object {
public:
    std::string TypeName() const override { return "Vx_IniFileItem"; }

    std::string Name() const { return m_name; }
    void Name(const std::string& v) { m_name = v; }
    std::string Value() const { return m_value; }
    void Value(const std::string& v) { m_value = v; }
    std::shared_ptr<Vx_IniFileSection> Parent() const { return m_parent.lock(); }
    void Parent(const std::shared_ptr<Vx_IniFileSection>& v) { m_parent = v; }
    // Writes this one key into the file.
    void Save();

private:
    std::string m_name;
    std::string m_value;
    std::weak_ptr<Vx_IniFileSection> m_parent;
};

using IniItems = vb::Collection<std::shared_ptr<Vx_IniFileItem>>;

class Vx_IniFileSection : public vb::Object {
public:
    Vx_IniFileSection();
    std::string TypeName() const override { return "Vx_IniFileSection"; }

    std::shared_ptr<Vx_IniFile> Parent() const { return m_parent.lock(); }
    void Parent(const std::shared_ptr<Vx_IniFile>& v) { m_parent = v; }
    std::string Name() const { return m_name; }
    void Name(const std::string& v) { m_name = v; }
    // The lines as last read, NUL-separated.
    std::string SectionContent() const { return m_content; }
    // 91 after Delete.
    long Count() const;
    // Drops every item: the section then holds no item list.
    void Delete() { m_items.reset(); }
    // Nothing when there is none.
    std::shared_ptr<Vx_IniFileItem> Item(long index) const;
    std::shared_ptr<Vx_IniFileItem> Item(const std::string& key) const;
    void Remove(long index);
    void Remove(const std::string& key);
    // Appends the key (a held key moves to the end with the new value);
    // nothing after a reported failure.
    std::shared_ptr<Vx_IniFileItem> Add(const std::string& key, const std::string& value);
    // Writes the section; an empty text means the text built from the items.
    void Save(const std::string& text = {});
    // Reads the section's lines from the file.
    void Initialize();
    // The item list itself (nullptr after Delete).
    IniItems* Items() { return m_items.get(); }

private:
    friend class Vx_IniFile;
    std::string SectionContentBuild() const;
    std::shared_ptr<Vx_IniFileItem> addItem(const std::string& key, const std::string& value);

    std::weak_ptr<Vx_IniFile> m_parent;
    std::string m_name;
    std::string m_content;
    std::unique_ptr<IniItems> m_items;
};

using IniSections = vb::Collection<std::shared_ptr<Vx_IniFileSection>>;

class Vx_IniFile : public vb::Object {
public:
    std::string TypeName() const override { return "Vx_IniFile"; }

    std::string Name() const { return m_name; }
    // A bare name ("qrnusr.ini") or a path whose folder does not exist outside
    // the add-in's folder names a file in the add-in's folder. Reads the file.
    void Name(const std::string& path);

    std::shared_ptr<Vx_IniFileSection> Add(const std::string& section, const std::optional<std::string>& key = {},
                                           const std::string& value = {});
    // Nothing (reported) when there is none.
    std::shared_ptr<Vx_IniFileSection> Item(long index);
    std::shared_ptr<Vx_IniFileSection> Item(const std::string& section);
    long Count() const { return m_sections.Count(); }
    void DeleteSection(long index);
    void DeleteSection(const std::string& section);
    // Writes every section where it stands, the file once; nothing when the
    // model holds no section.
    void Save();
    IniSections& Sections() { return m_sections; }
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    void Value(const std::string& section, const std::string& key, const std::string& value);
    std::string Value(const std::string& section, const std::string& key) const;
    std::string SectionContent(const std::string& section) const;
    void ValueEx(const std::string& section, const std::string& key, const std::string& value);
    void RemoveValue(const std::string& section, const std::string& key);
    // The non-empty pieces of text between delimiters (one empty piece when
    // there is none), as an array with lower bound 0.
    static vb::Variant Split(const std::string& text, const std::string& delimiter);
    static std::vector<std::string> splitPieces(const std::string& text, const std::string& delimiter);
    // Appends text and CRLF to the file on disk.
    void AddLine(const std::string& text);

    // Ours: the file exists but could not be read; it is never written back.
    bool readFailed() const { return m_readFailed; }
    // Ours: keeps a copy of the file as it is now beside it ("qrnusr
    // (damaged).ini", numbered when that name is taken), once for this object,
    // before something the user cannot use is written over; the copy's path,
    // empty when none could be made, the file cannot be written (writeRefusal:
    // it cannot be mended) or it is none of the add-in's own two settings
    // files, which are all a mend may write.
    std::string DamagedCopyKeep();
    // Ours: why the file cannot be written, in words said after its name
    // (" is read-only", " is hidden", " is a system file", " is in use", " is
    // a folder", " leads off the session's drives through a link" ...: what
    // basGlobal::FileToWriteRefusal finds of the platform's write rule, or
    // " could not be read" for a file that could not be read); empty when it
    // can. Nothing is written into such a file, and no copy kept of it.
    std::string writeRefusal() const;
    // Ours: whether the file is one of the add-in's own two settings files.
    bool ownSettingsFile() const;
    // Ours: asked before Name by a reader that names each value it reads (the
    // settings model): NUL bytes that stand only in values of keys are left
    // out without a word, and those values listed in nulValues (section, key)
    // for the reader to say, naming the key.
    void NulValuesNamedByReader(bool v) { m_nulNamed = v; }
    struct NulValue {
        std::string section;
        std::string key;
    };
    const std::vector<NulValue>& nulValues() const { return m_nulValues; }
    // Ours: true the first time in the session a settings file (or a file a
    // setting names) is found to be a folder, said once by whichever finds it.
    static bool FolderFirstSaying(const std::string& path);

private:
    friend class Vx_IniFileSection;
    void ReadData();
    std::shared_ptr<Vx_IniFileSection> AddSection(const std::string& section, bool noRead);
    std::shared_ptr<Vx_IniFileSection> find(const std::string& section) const;

    std::string m_name;
    bool m_readFailed = false;
    bool m_nulNamed = false;
    std::vector<NulValue> m_nulValues;
    std::string m_damagedCopy;
    IniSections m_sections;
};

}  // namespace quorvix
