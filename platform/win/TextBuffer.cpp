#include "platform/win/TextBuffer.h"

#include <cstring>

#include "platform/vb/Encoding.h"

namespace win::text {

std::size_t fitPrefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    // Text that is not valid UTF-8 is bytes (read as Windows-1252): cut anywhere.
    if (!vb::isValidUtf8(text)) return maxBytes;
    std::size_t n = maxBytes;
    // Step back over continuation bytes so the cut falls between characters.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

int copyOut(std::string_view text, char* buffer, long size) {
    if (!buffer || size <= 0) return 0;
    std::size_t n = fitPrefix(text, static_cast<std::size_t>(size - 1));
    if (n > 0) std::memcpy(buffer, text.data(), n);  // an empty view may hold no pointer at all
    buffer[n] = '\0';
    return static_cast<int>(n);
}

std::string fromBuffer(const char* s) {
    return s ? std::string(s) : std::string();
}

}  // namespace win::text
