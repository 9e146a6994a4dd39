#pragma once
// vb::NestingGuard: how deep a recursive reader of outside text may go.
//
// The files the editor and Office write nest their blocks a few levels deep (a
// form's frames and pages, a report's sections, a library description's
// lists). Text nested deeper is none of theirs, and a reader that follows it
// by recursion would end the process when the stack runs out. So every
// recursive reader counts the levels it is in with one guard per level, and
// text that goes deeper than kMaxNesting is refused with the reader's own
// error, "Invalid file format" (321) unless its format has another:
//
//   DesignerBlock read(...) {
//       vb::NestingGuard level(m_depth);          // raises 321 past the limit
//       ...
//   }
//   void readBlock(...) {
//       vb::NestingGuard level(m_depth, [&] { refuse(m_line, "blocks nested too deep"); });
//       ...
//   }

#include <cstddef>
#include <string>

#include "platform/vb/Error.h"

namespace vb {

// The levels a reader may be in at once.
inline constexpr std::size_t kMaxNesting = 64;

// "Invalid file format: nested more than 64 levels deep"
std::string nestingTooDeepText();

class NestingGuard {
public:
    // One level more of the reader whose count is `depth`, for as long as the
    // guard lives. Past kMaxNesting the guard calls tooDeep, which raises the
    // reader's own error; when it returns, the guard raises 321 with
    // nestingTooDeepText(). The count is left as it was then.
    template <class TooDeep>
    NestingGuard(std::size_t& depth, TooDeep&& tooDeep) : m_depth(depth) {
        if (m_depth >= kMaxNesting) {
            tooDeep();
            throw Error(321, nestingTooDeepText());
        }
        ++m_depth;
    }
    explicit NestingGuard(std::size_t& depth) : NestingGuard(depth, [] {}) {}
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    std::size_t& m_depth;
};

}  // namespace vb
