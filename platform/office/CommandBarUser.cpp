#include "platform/office/CommandBarUser.h"

#include <algorithm>
#include <set>

#include "platform/vb/Encoding.h"

namespace office {

namespace {

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

enum class Match { None, End, Next };

// Matches one step of the folded path at pos against a folded caption; on a
// match pos moves past it (and past the "/" that follows).
Match matchStep(const std::string& path, size_t& pos, const std::string& key) {
    size_t p = pos;
    while (p < path.size() && path[p] == ' ') ++p;
    if (key.empty() || path.compare(p, key.size(), key) != 0) return Match::None;
    p += key.size();
    while (p < path.size() && path[p] == ' ') ++p;
    if (p == path.size()) {
        pos = p;
        return Match::End;
    }
    if (path[p] != '/') return Match::None;
    pos = p + 1;
    return Match::Next;
}

bool descend(const CommandBar& bar, const std::string& path, size_t pos, std::vector<CommandBarControlPtr>& chain,
             int depth) {
    if (depth > 32) return false;
    // Longer captions first, so "For/While" is tried before "For".
    std::vector<std::pair<std::string, CommandBarControlPtr>> candidates;
    for (const auto& c : *bar.Controls()) candidates.emplace_back(trimmed(captionKey(c->Caption())), c);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [key, c] : candidates) {
        size_t p = pos;
        Match m = matchStep(path, p, key);
        if (m == Match::None) continue;
        if (m == Match::End) {
            chain.push_back(c);
            return true;
        }
        auto popup = std::dynamic_pointer_cast<CommandBarPopup>(c);
        if (!popup || !popup->CommandBar()) continue;
        chain.push_back(c);
        if (descend(*popup->CommandBar(), path, p, chain, depth + 1)) return true;
        chain.pop_back();
    }
    return false;
}

// The user can reach a control when it and every pop-up on the way to it is
// enabled and visible, and so is the bar they start from; a pop-up bar counts
// as visible, since the user opens it.
void requireReachable(const CommandBar& top, const std::vector<CommandBarControlPtr>& chain, const std::string& path) {
    auto fail = [&](const std::string& why) { throw ClickError("the control \"" + path + "\" " + why); };
    for (const auto& c : chain) {
        if (!c->Visible()) fail("is hidden");
        if (!c->Enabled()) fail("is disabled");
    }
    if (!top.Enabled()) fail("is on the disabled bar \"" + top.Name() + "\"");
    if (!top.Visible() && top.Type() != msoBarTypePopup) fail("is on the hidden bar \"" + top.Name() + "\"");
}

struct Found {
    CommandBarPtr bar;
    std::vector<CommandBarControlPtr> chain;
};

Found resolve(const CommandBars& bars, const std::string& path) {
    const std::string folded = captionKey(path);
    for (const auto& bar : bars) {
        size_t pos = 0;
        if (matchStep(folded, pos, trimmed(captionKey(bar->Name()))) != Match::Next) continue;
        std::vector<CommandBarControlPtr> chain;
        if (descend(*bar, folded, pos, chain, 0)) return {bar, chain};
    }
    return {};
}

// What stands where a path that leads nowhere stops leading: the captions
// (as written, with their "&") of the bar or pop-up whose controls none of
// the path's next step matches, so the user sees what to write instead.
std::string whatIsThere(const CommandBars& bars, const std::string& path) {
    const std::string folded = captionKey(path);
    for (const auto& bar : bars) {
        size_t pos = 0;
        if (matchStep(folded, pos, trimmed(captionKey(bar->Name()))) != Match::Next) continue;
        std::string way = bar->Name();
        const CommandBar* level = bar.get();
        for (int depth = 0; level && depth <= 32; ++depth) {
            std::vector<CommandBarControlPtr> controls(level->Controls()->begin(), level->Controls()->end());
            std::stable_sort(controls.begin(), controls.end(), [](const auto& a, const auto& b) {
                return trimmed(captionKey(a->Caption())).size() > trimmed(captionKey(b->Caption())).size();
            });
            const CommandBar* next = nullptr;
            for (const auto& c : controls) {
                size_t p = pos;
                if (matchStep(folded, p, trimmed(captionKey(c->Caption()))) != Match::Next) continue;
                auto popup = std::dynamic_pointer_cast<CommandBarPopup>(c);
                if (!popup || !popup->CommandBar()) continue;
                next = popup->CommandBar().get();
                way += "/" + c->Caption();
                pos = p;
                break;
            }
            if (next) {
                level = next;
                continue;
            }
            std::string captions;
            for (const auto& c : *level->Controls())
                captions += (captions.empty() ? "\"" : ", \"") + c->Caption() + "\"";
            return "; \"" + way + "\" holds " + (captions.empty() ? "nothing" : captions);
        }
        return "";
    }
    return "; there is no command bar \"" + path.substr(0, path.find('/')) + "\"";
}

Found requireAt(const CommandBars& bars, const std::string& path) {
    auto found = resolve(bars, path);
    if (!found.bar) throw ClickError("no command bar control at \"" + path + "\"" + whatIsThere(bars, path));
    requireReachable(*found.bar, found.chain, path);
    return found;
}

}  // namespace

CommandBarControlPtr findByPath(const CommandBars& bars, const std::string& path) {
    auto found = resolve(bars, path);
    return found.bar ? found.chain.back() : nullptr;
}

void clickByPath(const CommandBars& bars, const std::string& path) {
    auto control = requireAt(bars, path).chain.back();
    // A pop-up opens and a drop-down drops down: neither raises an event.
    if (control->Type() != msoControlButton) return;
    control->fireClick();
}

void chooseByPath(const CommandBars& bars, const std::string& path, const std::string& text) {
    auto control = requireAt(bars, path).chain.back();
    auto combo = std::dynamic_pointer_cast<CommandBarComboBox>(control);
    if (!combo) throw ClickError("the control \"" + path + "\" has no list to choose from");
    if (combo->Type() == msoControlDropdown) {
        long found = 0;
        for (long i = 1; i <= combo->ListCount() && !found; ++i) {
            if (combo->List(i) == text) found = i;
        }
        for (long i = 1; i <= combo->ListCount() && !found; ++i) {
            if (vb::textEquals(combo->List(i), text)) found = i;
        }
        if (!found) throw ClickError("the drop-down \"" + path + "\" has no entry \"" + text + "\"");
        combo->ListIndex(found);
    } else {
        combo->Text(text);
    }
    combo->fireClick();
}

namespace {
const char* typeWord(long type) {
    switch (type) {
        case msoControlButton:
            return "Button";
        case msoControlEdit:
            return "Edit";
        case msoControlDropdown:
            return "Dropdown";
        case msoControlComboBox:
            return "ComboBox";
        case msoControlPopup:
            return "Popup";
        default:
            return "Custom";
    }
}

void printBar(const CommandBar& bar, int depth, std::set<const CommandBar*>& seen, std::string& out) {
    if (!seen.insert(&bar).second) return;
    for (const auto& c : *bar.Controls()) {
        out += std::string(static_cast<size_t>(depth) * 2, ' ');
        out += "\"" + c->Caption() + "\" tag=\"" + c->Tag() + "\" " + typeWord(c->Type());
        out += std::string(" visible=") + (c->Visible() ? "True" : "False");
        out += std::string(" enabled=") + (c->Enabled() ? "True" : "False") + "\n";
        if (auto popup = std::dynamic_pointer_cast<CommandBarPopup>(c)) {
            if (auto sub = popup->CommandBar()) printBar(*sub, depth + 1, seen, out);
        }
    }
    seen.erase(&bar);
}
}  // namespace

std::string printTree(const CommandBar& bar) {
    std::string out;
    std::set<const CommandBar*> seen;
    printBar(bar, 0, seen, out);
    return out;
}

}  // namespace office
