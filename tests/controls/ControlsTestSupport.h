#pragma once
// What the control builder's tests share: listings of a UserForm's designer
// and of an Access form, compared with golden files, and the dialog found
// among the session's forms.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/office/AccessForms.h"
#include "platform/ui/Form.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/VBComponent.h"
#include "src/controls/frmControlBuilder.h"

namespace controlstest {

inline std::string number(double value) {
    return vb::CStr(vb::Variant(value));
}

// The form's size and inside, then one control a line in creation order:
// name, kind, where it sits, place and size, caption, and the pages of a
// MultiPage.
inline std::string designerListing(const vbide::VBComponent& component) {
    auto designer = component.Designer();
    std::string out = component.name() + " Caption=\"" + designer->Caption() + "\" Width=" + number(designer->Width()) +
                      " Height=" + number(designer->Height()) + " Inside=" + number(designer->InsideWidth()) + "x" +
                      number(designer->InsideHeight()) + "\r\n";
    for (const auto& c : designer->allControls()) {
        std::string parent = "?";
        const auto p = c->Parent();
        if (std::dynamic_pointer_cast<vbide::Designer>(p))
            parent = "(form)";
        else if (auto page = std::dynamic_pointer_cast<vbide::Page>(p))
            parent = page->Parent()->Name() + "." + page->Name();
        else if (auto frame = std::dynamic_pointer_cast<vbide::Control>(p))
            parent = frame->Name();
        out += c->Name() + " " + c->TypeName() + " in " + parent + " Left=" + number(c->Left()) +
               " Top=" + number(c->Top()) + " Width=" + number(c->Width()) + " Height=" + number(c->Height());
        if (c->hasCaption()) out += " Caption=\"" + c->Caption() + "\"";
        if (c->InSelection()) out += " (selected)";
        out += "\r\n";
        if (c->TypeName() == "MultiPage")
            for (const auto& page : *c->Pages())
                out += "  page " + page->Name() + " Caption=\"" + page->Caption() + "\"\r\n";
    }
    return out;
}

inline std::shared_ptr<quorvix::frmControlBuilder> openDialog() {
    auto* form = ui::Forms().find("frmControlBuilder");
    if (!form) return nullptr;
    return std::dynamic_pointer_cast<quorvix::frmControlBuilder>(form->shared_from_this());
}

inline std::string boxes(const quorvix::frmControlBuilder& f) {
    return f.txtPS(0).Text() + " " + f.txtPS(1).Text() + " " + f.txtPS(2).Text() + " " + f.txtPS(3).Text();
}

}  // namespace controlstest
