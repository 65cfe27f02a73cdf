// parseUrl in a web page: the browser's own URL parser, which is how the page
// will read the address when it fetches it or opens it.
#include <emscripten.h>

#include <cstdlib>

#include "engine/net/Url.h"

namespace engine::detail {

namespace {

// One part of the parsed address, or "" (the page frees nothing: copied here).
std::string takeString(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

char* part(const std::string& text, int which) {
    return reinterpret_cast<char*>(EM_ASM_INT({
        let u;
        try { u = new URL(UTF8ToString($0)); } catch (e) { return 0; }
        const port = u.port || (u.protocol === "https:" ? "443" : u.protocol === "http:" ? "80" : "0");
        const parts = Array.of(u.protocol.slice(0, -1), u.hostname, port, u.pathname, u.search.slice(1));
        const value = parts[$1];
        const n = lengthBytesUTF8(value) + 1;
        const p = _malloc(n);
        stringToUTF8(value, p, n);
        return p;
    }, text.c_str(), which));
}

}  // namespace

std::optional<Url> parseCheckedUrl(const std::string& text) {
    char* scheme = part(text, 0);
    if (!scheme) return std::nullopt;  // the browser cannot read it
    Url url;
    url.scheme = takeString(scheme);
    url.host = takeString(part(text, 1));
    url.port = std::atoi(takeString(part(text, 2)).c_str());
    url.path = takeString(part(text, 3));
    url.query = takeString(part(text, 4));
    return url;
}

}  // namespace engine::detail
