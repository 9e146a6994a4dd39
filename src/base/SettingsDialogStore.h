#pragma once
// What the Settings dialog stores: only the settings the user changed in it,
// so that what another session stored meanwhile in the others stays.

#include <map>
#include <string>
#include <vector>

#include "src/base/modIniVarsQuorvan.h"

namespace quorvix::modIniVarsQuorvan {

// The text of each setting's control in the dialog, as it would be stored.
std::map<int, std::string> Form_Settings_Texts(ui::Form& form);
// Form_Save_Settings for the settings whose controls hold other text than
// `shown` (what the dialog showed when it opened or last stored): only those
// are written (a file none of whose settings changed is not written), then
// all are loaded again.
std::vector<UnstoredSettings> Form_Save_Settings(ui::Form& form, const std::map<int, std::string>& shown);

}  // namespace quorvix::modIniVarsQuorvan
