// The script command `host`: what the Office application the editor runs
// inside holds, printed by that application's kind (host/HostWord.cpp ...).

#include "host/Host.h"
#include "platform/office/Application.h"

namespace vbehost {
namespace {

const HostCommand hostCommand({"host",
                               "what the Office host holds: its documents and their collections, one item a line", 0, 0,
                               false, [](Host& h, const ScriptLine& line) {
                                   if (!h.application() || !h.hostKind())
                                       throw ScriptError(line.where,
                                                         "no Office host runs: start with --host KIND FILE...");
                                   h.hostKind()->print(h, *h.application());
                               }});

}  // namespace
}  // namespace vbehost
