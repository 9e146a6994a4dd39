#pragma once
// The modules of a host's documents in a project's save (ProjectFolder.h):
// Access keeps a form's or report's module in the form or report, Excel a
// workbook's and a sheet's in the workbook, Word a document's in the
// document. Such a module (VBProject::documentModuleHome) is no file of the
// project's: a save writes no module file for it and leaves the project
// file's lines alone, and once the files are in place hands its code to its
// document, as the host saves it, when it changed since it was opened or
// saved. A document module the project keeps in a file of its own (one a
// folder's exported file gave its code) is saved to that file instead.

#include <functional>

namespace vb {
class Error;
}

namespace vbide {

class VBComponent;
class VBProject;

// Whether the module lives in its host's document: a document module
// (vbext_ct_Document) the project's host keeps, with no module file of the
// project's own.
bool keptInDocument(const VBProject& project, const VBComponent& component);

// Saves into its document each module keptInDocument takes that changed
// since it was opened or last saved; one left as it is writes nothing. A
// document that does not take the code (a read-only database, one another
// program holds) is said through `failed` with the host's error, naming
// the module and the document; that module stays changed, so the next save
// tries again, and the others are saved.
void saveDocumentModules(VBProject& project, const std::function<void(const vb::Error&)>& failed);

}  // namespace vbide
