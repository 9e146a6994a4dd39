// Code to HTML (mVB2HTML::CodeToHTML) over arbitrary text.
//
// Input: the text, its line ends made CRLF as a code module holds them (CR,
// LF or CRLF each end a line; a text with lines ends with CRLF).
//
// Invariant: the page's text, with the tags removed ("<br>" read as a line
// break) and the entities and numeric character references decoded, is the
// code, character for character: the mark-up writes "<" and "&" only as its
// own tags, entities and references. Every character beyond ASCII is a
// reference (a byte that starts no UTF-8 sequence is its Windows-1252
// character), so the page is ASCII.

#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/vb/Encoding.h"
#include "src/windows/mVB2HTML.h"

namespace {

using qvfuzz::check;

std::string htmlFuzzModuleText(const std::string& raw) {
    std::string out;
    out.reserve(raw.size() + 2);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' || raw[i] == '\n') {
            if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
            out += "\r\n";
        } else {
            out += raw[i];
        }
    }
    if (!out.empty() && (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0)) out += "\r\n";
    return out;
}

// The text a browser shows, with line breaks as CRLF; "\x01" marks mark-up
// the converter must never write.
std::string htmlFuzzBodyText(const std::string& html) {
    std::string out;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            const std::size_t close = html.find('>', i);
            if (close == std::string::npos) return out + "\x01 unclosed tag";
            const std::string tag = html.substr(i, close - i + 1);
            if (tag == "<br>") {
                out += "\r\n";
            } else if (tag != "</font>" && tag.rfind("<font color=#", 0) != 0) {
                return out + "\x01 unknown tag " + tag;
            }
            i = close + 1;
        } else if (html[i] == '&') {
            const std::size_t semi = html.find(';', i);
            const std::string entity = semi == std::string::npos ? "&" : html.substr(i, semi - i + 1);
            if (entity == "&nbsp;") {
                out += ' ';
            } else if (entity == "&lt;") {
                out += '<';
            } else if (entity == "&gt;") {
                out += '>';
            } else if (entity == "&amp;") {
                out += '&';
            } else if (entity.size() > 3 && entity.size() < 12 && entity[1] == '#' &&
                       entity.find_first_not_of("0123456789", 2) == entity.size() - 1) {
                out += vb::utf8Encode(static_cast<char32_t>(std::stoul(entity.substr(2))));
            } else {
                return out + "\x01 bare ampersand";
            }
            i = semi + 1;
        } else if (static_cast<unsigned char>(html[i]) >= 0x80) {
            return out + "\x01 a character beyond ASCII";
        } else {
            out += html[i++];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string code = htmlFuzzModuleText(std::string(reinterpret_cast<const char*>(data), size));
    const std::string shown = htmlFuzzBodyText(quorvix::mVB2HTML::CodeToHTML(code));
    // Compared as characters: a stray byte of the code is shown as the
    // character it stands for.
    const std::string written = vb::fromU32(vb::toU32(code));
    check(shown == written, "the page shows the code as written", qvfuzz::difference(written, shown));
    return 0;
}
