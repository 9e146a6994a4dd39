#pragma once
// The text a page's body shows: tags removed ("<br>" read as a line break)
// and the entities decoded. The mark-up of CodeToHTML writes "<" and "&" only
// as its own tags and entities, so this is the code it came from.

#include <string>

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
