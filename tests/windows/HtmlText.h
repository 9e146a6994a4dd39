#pragma once
// The text a page's body shows: tags removed ("<br>" read as a line break)
// and the entities and numeric character references ("&#26085;") decoded.
// The mark-up of CodeToHTML writes "<" and "&" only as its own tags, entities
// and references, so this is the code it came from (a byte that starts no
// UTF-8 sequence comes back as the Windows-1252 character it stands for).

#include <string>

#include "platform/vb/Encoding.h"

namespace htmltext {

inline std::string bodyText(const std::string& html) {
    std::string out;
    out.reserve(html.size());
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            const std::size_t close = html.find('>', i);
            if (close == std::string::npos) return out + "<unclosed tag>";
            if (html.compare(i, close - i + 1, "<br>") == 0) out += "\r\n";
            i = close + 1;
        } else if (html[i] == '&') {
            const std::size_t semi = html.find(';', i);
            if (semi == std::string::npos) return out + "<bare &>";
            const std::string entity = html.substr(i, semi - i + 1);
            if (entity == "&nbsp;") {
                out += ' ';
            } else if (entity == "&lt;") {
                out += '<';
            } else if (entity == "&gt;") {
                out += '>';
            } else if (entity == "&amp;") {
                out += '&';
            } else if (entity.size() > 3 && entity[1] == '#' &&
                       entity.find_first_not_of("0123456789", 2) == entity.size() - 1 && entity.size() < 12) {
                out += vb::utf8Encode(static_cast<char32_t>(std::stoul(entity.substr(2))));
            } else {
                return out + "<unknown entity " + entity + ">";
            }
            i = semi + 1;
        } else {
            out += html[i++];
        }
    }
    return out;
}

}  // namespace htmltext
