#include "platform/vb/ReservedWords.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/vb/Encoding.h"

namespace vb {

namespace {

// clang-format off
constexpr std::string_view kReserved[] = {
    // Statement keywords.
    "Call", "Case", "Close", "Const", "Declare", "DefBool", "DefByte", "DefCur", "DefDate", "DefDbl", "DefInt",
    "DefLng", "DefLngLng", "DefLngPtr", "DefObj", "DefSng", "DefStr", "DefVar", "Dim", "Do", "Else", "ElseIf", "End",
    "EndIf", "Enum", "Erase", "Event", "Exit", "For", "Friend", "Function", "Get", "Global", "GoSub", "GoTo", "If",
    "Implements", "Input", "Let", "Lock", "Loop", "LSet", "Next", "On", "Open", "Option", "Print", "Private",
    "Property", "Public", "Put", "RaiseEvent", "ReDim", "Resume", "Return", "RSet", "Seek", "Select", "Set", "Static", "Stop",
    "Sub", "Type", "Unlock", "Wend", "While", "With", "Write",
    // The comment keyword.
    "Rem",
    // Marker keywords.
    "Any", "As", "ByRef", "ByVal", "Each", "In", "New", "Shared", "Until", "WithEvents", "Optional", "ParamArray",
    "Preserve", "Spc", "Tab", "Then", "To",
    // Operators.
    "AddressOf", "And", "Eqv", "Imp", "Is", "Like", "Mod", "Not", "Or", "TypeOf", "Xor",
    // Special forms.
    "Array", "Circle", "InputB", "LBound", "Scale", "UBound",
    // Reserved type names.
    "Boolean", "Byte", "Currency", "Date", "Double", "Integer", "Long", "LongLong", "LongPtr", "Single", "String",
    "Variant",
    // Reserved names.
    "Abs", "CBool", "CByte", "CCur", "CDate", "CDbl", "CDec", "CInt", "CLng", "CLngLng", "CLngPtr", "CSng", "CStr",
    "CVar", "CVErr", "Debug", "DoEvents", "Fix", "Int", "Len", "LenB", "Me", "PSet", "Sgn",
    // Literal names.
    "True", "False", "Nothing", "Empty", "Null",
    // Reserved for the implementation.
    "Attribute", "LineInput", "VB_Base", "VB_Control", "VB_Creatable", "VB_Customizable", "VB_Description",
    "VB_Exposed", "VB_Ext_KEY", "VB_GlobalNameSpace", "VB_HelpID", "VB_Invoke_Func", "VB_Invoke_Property",
    "VB_Invoke_PropertyPut", "VB_Invoke_PropertyPutRef", "VB_MemberFlags", "VB_Name", "VB_PredeclaredId",
    "VB_ProcData", "VB_TemplateDerived", "VB_UserMemId", "VB_VarDescription", "VB_VarHelpID", "VB_VarMemberFlags",
    "VB_VarProcData", "VB_VarUserMemId",
    // Reserved for the future.
    "CDecl", "Decimal", "DefDec",
};
// clang-format on

constexpr std::size_t kLongest = [] {
    std::size_t longest = 0;
    for (std::string_view w : kReserved) longest = std::max(longest, w.size());
    return longest;
}();

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The words no member of a Type is named: VBA reads a type name there as
// the member's type, Rem as a comment, and End as the block's End Type
// ("End As Long" does not compile); EndIf the editor writes as "End If".
constexpr std::string_view kTypeMemberRefused[] = {"Rem",      "End",     "EndIf",  "Boolean", "Byte",
                                                   "Currency", "Date",    "Double", "Integer", "Long",
                                                   "LongLong", "LongPtr", "Single", "String",  "Variant"};

}  // namespace

std::span<const std::string_view> reservedWords() {
    return kReserved;
}

bool isReservedWord(std::string_view word) {
    // The list in lower case and sorted: the editor's procedure index asks
    // for every line it reads.
    static const std::vector<std::string> table = [] {
        std::vector<std::string> lowered;
        for (std::string_view w : kReserved) {
            std::string k(w);
            std::transform(k.begin(), k.end(), k.begin(), lowerAscii);
            lowered.push_back(std::move(k));
        }
        std::sort(lowered.begin(), lowered.end());
        return lowered;
    }();
    if (word.empty() || word.size() > kLongest) return false;
    std::array<char, kLongest> buf{};
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = lowerAscii(word[i]);
        // Reserved words are ASCII letters and "_": any other character
        // (an accented letter, a digit) makes another word.
        if ((c < 'a' || c > 'z') && c != '_') return false;
        buf[i] = c;
    }
    return std::binary_search(table.begin(), table.end(), std::string_view(buf.data(), word.size()));
}

bool isReservedWordTakenAsName(std::string_view word) {
    return textEquals(word, "Property");
}

bool namesTypeMember(std::string_view word) {
    if (!isReservedWord(word)) return true;
    for (std::string_view refused : kTypeMemberRefused)
        if (textEquals(word, refused)) return false;
    return true;
}

}  // namespace vb
