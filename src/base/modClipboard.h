#pragma once
// modClipboard: keeps the user's clipboard while the add-in uses it as a tool
// (button faces go onto the bar through the clipboard, the log goes into the
// Immediate window by pasting). One format is kept: the first one present of
// rich text (with its plain text), text, bitmap, DIB, enhanced metafile, file
// list, link, metafile, palette.
//
// A kept picture travels with its own saved state (data holds the picture),
// so a save and restore nested inside another (an error logged while the bar
// is being built) cannot take the outer one's picture away. The hidden form
// frmImageStorage still receives the picture and is unloaded by every restore.
//
// Errors end either operation silently: the error reporter itself uses these.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Variant.h"

namespace quorvix {

class frmImageStorage : public ui::Form {
public:
    frmImageStorage() : ui::Form("frmImageStorage") {}
    ui::Image& imgStorage = add<ui::Image>("imgStorage");
};

namespace modClipboard {

// Callers start with format 0 and hand the three values back to the restore.
void ClipboardSave(long& format, vb::Variant& data, std::string& text);
void ClipboardRestore(long format, const vb::Variant& data, const std::string& text);

}  // namespace modClipboard
}  // namespace quorvix
