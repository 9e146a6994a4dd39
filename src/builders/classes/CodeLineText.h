#pragma once
// The text work of the line-of-code builder, apart from its controls: the
// call template's slots, the optional arguments left out, the brackets of a
// filled optional slot, an unfilled argument turned into a variable. Positions
// are 0-based byte offsets into the statement text (the statement box holds
// one byte a character, see boxText in the builder).

#include <string>
#include <string_view>
#include <vector>

namespace quorvix::codeLineText {

// One slot of the template: the characters start .. end - 1 hold its text;
// the caret is "in" the slot anywhere from start to end, both included.
struct Slot {
    long start = 0;
    long end = 0;
    bool found = false;
};

// The slots of a template as the builder finds them by text: the return slot
// (a function's first occurrence of the receiving variable; not found for a
// Sub or when absent), then each argument slot, the first occurrence of its
// current text from the character after the procedure name plus one on.
// Every search ignores letter case. A slot text that is not there gives a
// slot that is not found.
struct Slots {
    Slot returnSlot;
    std::vector<Slot> arguments;
};
Slots slotsOf(std::string_view text, std::string_view procName, std::string_view curVar, bool isFunction,
              const std::vector<std::string>& argTexts);

// The slot that holds the caret: the return slot first, then the arguments
// in order.
Slot slotAt(const Slots& slots, long caret);
// The first slot (return slot first, then the arguments in order) that
// starts after the caret.
Slot slotAfter(const Slots& slots, long caret);
// Walking from the last argument to the first and then the return slot, the
// first slot that ends before the caret.
Slot slotBefore(const Slots& slots, long caret);

// The statement with the optional arguments that were left unfilled taken
// out: every bracketed group outside string literals is skipped (nested
// brackets counted; the character right after its "]" is copied without
// being looked at), then, while the text ends in either, ", )" and ",)"
// outside string literals become ")" and a trailing comma goes. An unclosed
// "[" drops the rest of the text.
std::string RemoveOptional(std::string_view text);

// After a value went into the slot that ends at the caret (0-based): when a
// "]" follows with no "[" between the caret and it, that "]" and the "[" it
// closes before the caret (brackets of the value itself, "Me![Order Date]",
// pair up on the way) are removed and the caret moves one to the left (it
// stays after the value). False, text and caret untouched, otherwise (also
// when a "]" follows but no "[" opens it).
bool RemoveSquareBrackets(std::string& text, long& caret);

// Whether the text at `at` stands as a whole word of `length` characters:
// not at the very start, no letter or digit right before it, and the end or
// no letter or digit right after it.
bool standsAsWord(std::string_view line, std::size_t at, std::size_t length);

// The first whole-word occurrence (letter case ignored) of `word` at or after
// `from`; npos when none.
std::size_t findWord(std::string_view line, std::string_view word, std::size_t from);

// The variable a line assigns to, from the caret line's text up to and
// including the character right of the caret: when it ends with "=", the run
// of letters, digits and "_" right before the "=" (blanks between ignored);
// "" otherwise.
std::string assignedVariable(std::string_view lineUpToCaret);

// Why a statement of the statement box is none VBA takes, for the builder to
// say before it writes anything; "" when it may be written. Read up to a
// comment ("'" outside a string literal). Refused: no
// statement at all (the box cleared); a value that goes to no variable or a
// variable given no value (the text starts or ends with "=": clearing the
// return slot leaves " = Left(s, 3)"); with targetWritten, an assignment
// whose target is no variable (a literal, an expression or a reserved word
// before its "=", "3 = Left(s, 3)": a name, possibly with members and
// indexes, is one, also behind Set, Let, LSet or RSet); without it the
// target is none of the code (the call alone is written, or handed back as
// a nested expression); a string literal not closed; round
// brackets that do not pair up outside string literals; a line or a
// statement longer than VBA takes (modelText::lineOverLimits).
std::string statementFault(std::string_view statement, bool targetWritten = true);

}  // namespace quorvix::codeLineText
