#include "host/FormPrint.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/CommonControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/SSTab.h"
#include "platform/vb/Encoding.h"
#include "platform/win/WindowManager.h"

namespace vbehost {

namespace {

std::string shownText(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\r' || text[i] == '\n' ? std::string("\\n") : std::string(1, text[i]);
    }
    return out + "\"";
}

// The entries of a list, a selected one marked "*".
std::string entries(const std::vector<std::string>& items, const std::vector<bool>& selected = {}) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? " | " : "") + std::string(i < selected.size() && selected[i] ? "*" : "") + shownText(items[i]);
    return out;
}

// A colour as VB writes it: "&H00BBGGRR&".
std::string colourText(ui::OLE_COLOR colour) {
    char text[16];
    std::snprintf(text, sizeof text, "&H%08X&", static_cast<unsigned>(colour));
    return text;
}

// A node's or item's colour when it is not the list's usual one.
std::string colourMark(ui::OLE_COLOR colour) {
    return colour == ui::vbWindowText ? "" : " colour " + colourText(colour);
}

// The tool tip windows the form owns (the balloon tip a control was given),
// one line each with the tip's text.
void printTips(std::ostream& out, const ui::Form& form) {
    const win::HWND h = form.windowHandle();
    if (!h) return;
    auto& wm = win::windowManager();
    for (win::HWND w : wm.topLevelWindows()) {
        if (wm.owner(w) != h || !vb::textEquals(wm.className(w), "tooltips_class32")) continue;
        out << "  tip " << shownText(win::tooltipText(w)) << "\n";
    }
}

// The words of a rich text box by colour, each colour but the one most of
// the text has on a line of its own: its stretches of text without a line
// break, blanks trimmed, each once, in the order they first come.
void printColours(std::ostream& out, const ui::RichTextBox& box, const std::string& indent) {
    const std::u32string text = vb::toU32(box.Text());
    std::vector<std::pair<ui::OLE_COLOR, std::vector<std::string>>> colours;
    std::vector<std::pair<ui::OLE_COLOR, size_t>> counts;
    auto add = [&](ui::OLE_COLOR colour, const std::u32string& run) {
        size_t first = run.find_first_not_of(U" \t"), last = run.find_last_not_of(U" \t");
        if (first == std::u32string::npos) return;
        const std::string word = vb::fromU32(run.substr(first, last - first + 1));
        auto it = std::find_if(colours.begin(), colours.end(), [&](const auto& e) { return e.first == colour; });
        if (it == colours.end()) it = colours.insert(colours.end(), {colour, {}});
        if (std::find(it->second.begin(), it->second.end(), word) == it->second.end()) it->second.push_back(word);
    };
    std::u32string run;
    ui::OLE_COLOR runColour = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const ui::OLE_COLOR colour = box.formatAt(static_cast<long>(i)).color;
        const bool lineBreak = text[i] == U'\r' || text[i] == U'\n';
        if (!lineBreak) {
            auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == colour; });
            if (it == counts.end()) it = counts.insert(counts.end(), {colour, 0});
            ++it->second;
        }
        if (lineBreak || colour != runColour) {
            add(runColour, run);
            run.clear();
        }
        runColour = colour;
        if (!lineBreak) run += text[i];
    }
    add(runColour, run);
    if (counts.size() < 2) return;
    const auto plain = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                           return a.second < b.second;
                       })->first;
    for (const auto& [colour, words] : colours) {
        if (colour == plain) continue;
        out << indent << "colour " << colourText(colour) << ":";
        for (const auto& w : words) out << " " << shownText(w);
        out << "\n";
    }
}

// What a control shows: its caption or text, its value, its list.
std::string controlLine(const ui::Control& c) {
    std::string d = c.Name() + (c.isArrayElement() ? "(" + std::to_string(c.Index()) + ")" : "") + " " + c.TypeName();
    if (auto* t = dynamic_cast<const ui::TextBox*>(&c)) {
        d += " " + shownText(t->Text());
        if (t->Locked()) d += " locked";
    } else if (auto* r = dynamic_cast<const ui::RichTextBox*>(&c)) {
        d += " " + shownText(r->Text());
        if (r->Locked()) d += " locked";
    } else if (auto* cb = dynamic_cast<const ui::ComboBox*>(&c)) {
        std::vector<std::string> list;
        for (int i = 0; i < cb->ListCount(); ++i) list.push_back(cb->List(i));
        d += " " + shownText(cb->Text());
        if (!list.empty()) d += " list " + entries(list);
    } else if (auto* lb = dynamic_cast<const ui::ListBox*>(&c)) {
        std::vector<std::string> list;
        std::vector<bool> selected;
        for (int i = 0; i < lb->ListCount(); ++i) {
            list.push_back(lb->List(i));
            selected.push_back(lb->Selected(i));
        }
        d += " list " + entries(list, selected);
    } else if (auto* ch = dynamic_cast<const ui::CheckBox*>(&c)) {
        d += " " + shownText(ch->Caption()) + " value " + std::to_string(ch->Value());
    } else if (auto* op = dynamic_cast<const ui::OptionButton*>(&c)) {
        d += " " + shownText(op->Caption()) + " value " + (op->Value() ? "1" : "0");
    } else if (auto* b = dynamic_cast<const ui::CommandButton*>(&c)) {
        d += " " + shownText(b->Caption());
        if (b->Default()) d += " default";
    } else if (auto* l = dynamic_cast<const ui::Label*>(&c)) {
        d += " " + shownText(l->Caption());
    } else if (auto* f = dynamic_cast<const ui::Frame*>(&c)) {
        if (!f->Caption().empty()) d += " " + shownText(f->Caption());
    } else if (auto* strip = dynamic_cast<const ui::TabStrip*>(&c)) {
        std::vector<std::string> tabs;
        for (auto& tab : const_cast<ui::TabStrip*>(strip)->Tabs()) tabs.push_back(tab.Caption());
        const ui::Tab* current = strip->SelectedItem();
        d += " tab " + std::to_string(current ? current->Index() : 0) + " " +
             shownText(current ? current->Caption() : "") + " of " + entries(tabs);
    } else if (auto* s = dynamic_cast<const ui::SSTab*>(&c)) {
        std::vector<std::string> tabs;
        for (int i = 0; i < s->Tabs(); ++i)
            if (s->TabVisible(i)) tabs.push_back(s->TabCaption(i));
        d += " tab " + std::to_string(s->Tab()) + " " + shownText(s->Caption()) + " of " + entries(tabs);
    }
    if (!c.Enabled()) d += " disabled";
    return d;
}

void printNodes(std::ostream& out, const ui::Node* node, const std::string& indent) {
    for (; node; node = node->Next()) {
        const char* mark = node->Children() == 0 ? " " : node->Expanded() ? "-" : "+";
        out << indent << mark << (node->Selected() ? "*" : " ") << shownText(node->Text())
            << colourMark(node->ForeColor()) << "\n";
        if (node->Expanded()) printNodes(out, node->Child(), indent + "  ");
    }
}

void printItems(std::ostream& out, ui::ListView& list, const std::string& indent) {
    const int columns = list.ColumnHeaders().Count();
    for (auto& item : list.ListItems()) {
        out << indent << (item.Selected() ? "*" : " ") << shownText(item.Text());
        for (int i = 1; i < columns; ++i) out << " " << shownText(item.SubItems(i));
        out << colourMark(item.ForeColor()) << "\n";
    }
}

struct Printer {
    std::ostream& out;
    std::vector<ui::Control*> ordered;

    void children(const ui::Control* container, const std::string& indent) {
        for (ui::Control* c : ordered) {
            if (c->Container() != container || !c->Visible()) continue;
            if (auto* tabs = dynamic_cast<const ui::SSTab*>(c->Container()))
                if (c->containerTab() != tabs->Tab()) continue;
            out << indent << controlLine(*c) << "\n";
            if (auto* tree = dynamic_cast<ui::TreeView*>(c)) {
                const ui::Node* first = nullptr;
                for (auto& node : tree->Nodes())
                    if (!node.Parent()) {
                        first = node.FirstSibling();
                        break;
                    }
                printNodes(out, first, indent + "  ");
            } else if (auto* list = dynamic_cast<ui::ListView*>(c)) {
                printItems(out, *list, indent + "  ");
            } else if (auto* rich = dynamic_cast<ui::RichTextBox*>(c)) {
                printColours(out, *rich, indent + "  ");
            }
            if (c->isContainer()) children(c, indent + "  ");
        }
    }
};

int tabPosition(const ui::Control& c) {
    return c.hasTabIndex() ? c.TabIndex() : 1 << 30;
}

}  // namespace

void printForm(std::ostream& out, const ui::Form& form) {
    out << form.Caption() << "\n";
    Printer p{out, form.controlList()};
    std::stable_sort(p.ordered.begin(), p.ordered.end(),
                     [](const ui::Control* a, const ui::Control* b) { return tabPosition(*a) < tabPosition(*b); });
    p.children(nullptr, "  ");
    printTips(out, form);
}

}  // namespace vbehost
