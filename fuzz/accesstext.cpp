// The text form of an Access form or report (LoadFromText) over arbitrary
// bytes, in any of the encodings Access reads.
//
// Invariants: text that reads is written in a form that reads back into the
// same forms, and writing that again gives the same text; nothing but the
// host's error 2128 comes out of a text that does not read.

#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/office/AccessText.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = office::decodeAccessTextFile(qvfuzz::bytes(data, size));
    office::AccessText form;
    try {
        form = office::parseAccessText(text);
    } catch (const vb::Error& e) {
        qvfuzz::check(e.Number() == 2128, "a text that does not read raises 2128", e.Description());
        return 0;
    }
    const std::string written = office::writeAccessText(form);
    office::AccessText again;
    try {
        again = office::parseAccessText(written);
    } catch (const vb::Error& e) {
        qvfuzz::check(false, "written text reads back", e.Description() + "\n---- the text:\n" + written);
    }
    qvfuzz::check(again == form, "written text reads back the same", written);
    qvfuzz::check(office::writeAccessText(again) == written, "written again the same", written);
    // The file form round-trips through UTF-16 too (for text that is UTF-8:
    // a lone surrogate read from UTF-16 has no UTF-8 form).
    if (vb::isValidUtf8(written))
        qvfuzz::check(office::decodeAccessTextFile(office::encodeAccessTextFile(written)) == written,
                      "UTF-16 file reads back", written);
    return 0;
}
