#pragma once
// clsPrefix: one entry of the naming convention's prefix maps: the complete
// prefix text (Key), the data type it stands for (empty for a bare scope
// prefix or constant tag) and its scope code (1 public, 2 module level,
// 3 procedure level or a plain data-type prefix, 4 ByRef argument, 5 ByVal
// argument). A record without operations.
//
// gTypePrefixes, basGlobal's table of data-type prefixes as the section
// "Prefix" of the prefix standards file gives them, and the two prefix maps
// made from it live beside it, per Machine like every module-level global of
// the add-in (basGlobal_prefix.h builds and reads them).

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vb/Collection.h"
#include "platform/vb/Object.h"

namespace quorvix {

class clsPrefix : public vb::Object {
public:
    std::string TypeName() const override { return "clsPrefix"; }

    long Scope = 0;
    std::string datatype;
    std::string Key;
};

namespace basGlobal {

// Rows 0 to LastRow(), columns 1 to 5: column 1 the type name ("String"),
// columns 2 to 5 its prefixes, the preferred one first ("str", "s", "", "").
// Row 0 is always empty. A table without rows (no prefix file, or no section
// "Prefix" in it) holds row 0 alone, as VB's one-element array does, so a walk
// over rows 1 to the last does nothing.
class TypePrefixTable {
public:
    using Row = std::array<std::string, 5>;

    long LastRow() const { return static_cast<long>(m_rows.size()) - 1; }
    // A cell by row and 1-based column; out of range raises 9.
    const std::string& Cell(long row, int column) const;
    // Empties the table to row 0 alone.
    void Clear() { m_rows.assign(1, Row{}); }
    // Appends a row after the last one.
    void AddRow(const Row& row) { m_rows.push_back(row); }

private:
    std::vector<Row> m_rows = std::vector<Row>(1);
};

// A prefix map: clsPrefix entries keyed by the complete prefix text ("mstr");
// keys ignore letter case and the first entry of a key stays.
using PrefixMap = vb::Collection<std::shared_ptr<clsPrefix>>;

struct PrefixGlobals {
    TypePrefixTable gTypePrefixes;
    // Built by PrefixesCollectionsCreate, released at disconnection (nullptr:
    // not built, which recognises no prefix).
    std::shared_ptr<PrefixMap> gVarPrefixMap;
    std::shared_ptr<PrefixMap> gConstPrefixMap;
    // Ours: the lines of the section "Prefix" (type and prefixes, as the file
    // holds them) as the table was last read, after what the reading mended:
    // what the session read and said, took or kept. The Settings dialog
    // checks only lines the user typed anew (basGlobal::TypePrefixLineReadAtStart).
    std::vector<std::pair<std::string, std::string>> typePrefixLinesRead;
};

// The current Machine's prefix tables.
PrefixGlobals& prefixGlobals();

}  // namespace basGlobal

}  // namespace quorvix
