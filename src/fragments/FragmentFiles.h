#pragma once
// The fragment library on disk. The library is the folder tree below the
// fragments folder (modCodeFolders::FragmentsFolder); each "*.bas" file is
// one fragment (ANSI text), each "*.lnk" file a shell shortcut to a fragment
// in another folder, so that one fragment can stand in several categories.
// A shortcut is named after its target with the extension kept
// ("Trim.bas.lnk" for "Trim.bas") and is listed as "Trim", in grey.
//
// Shortcuts store absolute paths; when the library moves (a copied tree, a
// changed base folder) a target is found again below the current fragments
// folder by the part of its path after the last "\Fragments\", and the link
// is written back corrected on the first read.

#include <string>

#include "platform/ui/Constants.h"

namespace quorvix::FragmentFiles {

// The fore colour of a shortcut in the fragment lists.
inline constexpr ui::OLE_COLOR kShortcutColor = 0x6E6E6E;

// Creates in folder a shortcut to the fragment file target; a link of the
// same name is replaced. Nothing happens (done stays false) when the target
// is not an existing file or the folder does not exist. Failures are
// reported ("frmFragments.CreateShortCut").
void CreateShortCut(const std::string& target, const std::string& folder, bool& done);

// The target of a shortcut file, re-rooted below the current fragments
// folder when it lies below another "Fragments" folder (the link file is then
// saved with the new target). "" when the link does not exist or cannot be
// read (reported as "frmFragments.ShortCutTargetPath"). Whether the target
// exists is the caller's test.
std::string ShortCutTargetPath(const std::string& linkPath);

// The fragment a shortcut stands for: its target, and when that is a
// shortcut too, that one's target, and so on. "" when a target is missing or
// cannot be read, or when the chain comes back to a shortcut it passed (a
// shortcut to itself): such a shortcut stands for no fragment. Each link of
// the chain is read as ShortCutTargetPath reads it.
std::string ShortCutFragmentPath(const std::string& linkPath);

// Rewrites a path below some folder named "Fragments" (the last such folder
// of the path, letter case ignored) to the same place below the current
// fragments folder. Without such a folder the path stays and done is false.
void FragmentsPathReroot(std::string& path, bool& done);

// The name a list shows for a library file: the file name without ".lnk" and
// then without a final ".bas" (any case) for a shortcut, without its
// extension for a fragment.
std::string ListName(const std::string& fileNameWithExtension);

// Whether a file name names a shortcut (extension "lnk", any case).
bool IsShortcutName(const std::string& fileNameWithExtension);

// Says in a message box (title: the dialog's caption) that the fragment
// listed as listName cannot be read, with the reason of the error number (75
// for a broken link or no access, 53 for a file that is gone): the user's
// news, not a fault of the add-in. The Fragment Builder says it when such a
// fragment is selected, the Fragment Editor when it is opened.
void UnreadableSay(const std::string& listName, long errorNumber, const std::string& title);

}  // namespace quorvix::FragmentFiles
