#pragma once
// basGlobal, command bar services: the one routine that adds a control to a
// command bar (caption and face from the resources, style, tag, tooltip), the
// switch that enables or disables the add-in's bar. (The error handler
// templates its drop-down offers are listed by basGlobal_errcode.h.)

#include <memory>
#include <string>

namespace office {
class CommandBar;
class CommandBarControl;
}  // namespace office

namespace quorvix::basGlobal {

// Adds a control at the end of parent's controls (or of bar's when parent is
// null). captionId: string resource of the caption; controlType: 1 button,
// 3 drop-down, 10 pop-up; bitmapId: face "N" with mask "Nm" (0 for none);
// tooltip: "" for none, a number for a string resource, else the text;
// showCaption: show the caption of a control that sits on the bar itself;
// faceId: an existing control whose face is copied (0 for none).
// The Tag is the path of captions from the bar ("&Quorvan &Variable &String...").
// Yields to the message loop first, so timer ticks may see a half-built bar.
// Returns null after a reported failure.
std::shared_ptr<office::CommandBarControl> AddMenuCommand(const std::shared_ptr<office::CommandBar>& bar, int captionId,
                                                          long controlType, bool beginGroup, int bitmapId,
                                                          const std::shared_ptr<office::CommandBarControl>& parent,
                                                          const std::string& tooltip, bool showCaption = false,
                                                          long faceId = 0);

// Enabled of the editor's bar "Quorvan" (and of a "Quorvan Insert" control on
// its "Code Window" bar, where one exists). Failures are skipped.
void CommandBarsEnable(bool enable);

}  // namespace quorvix::basGlobal

namespace quorvix::basGlobal {

// The addresses the "&Website" items open (and show as their tooltips).
inline constexpr const char* WebDownloadPage = "https://www.quorvix.example/download/";
inline constexpr const char* WebSupportPage = "https://www.quorvix.example/support/";
inline constexpr const char* WebSourceDirectoryPage = "https://www.quorvix.example/vbdirectory/";

}  // namespace quorvix::basGlobal
