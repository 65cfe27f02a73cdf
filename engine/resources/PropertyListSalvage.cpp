#include <cctype>
#include <cstring>

#include "engine/resources/PropertyList.h"
#include "engine/resources/PropertyListParts.h"

namespace engine::PropertyList {

namespace {

bool startsAt(const std::string& s, std::size_t pos, const char* text) {
    return s.compare(pos, std::strlen(text), text) == 0;
}

// Past blanks and comments.
std::size_t skipBlanks(const std::string& s, std::size_t pos) {
    for (;;) {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
        if (!startsAt(s, pos, "<!--")) return pos;
        const std::size_t end = s.find("-->", pos + 4);
        if (end == std::string::npos) return s.size();
        pos = end + 3;
    }
}

// The element name at a '<', or "" when none starts there.
std::string elementNameAt(const std::string& s, std::size_t pos) {
    if (pos >= s.size() || s[pos] != '<') return {};
    std::size_t end = pos + 1;
    while (end < s.size() && std::isalpha(static_cast<unsigned char>(s[end]))) ++end;
    return s.substr(pos + 1, end - pos - 1);
}

// Whether `<name` at pos is that element's start tag (not a longer name).
bool isTagOf(const std::string& s, std::size_t pos, const std::string& name) {
    const std::size_t after = pos + 1 + name.size();
    return after < s.size() && (s[after] == '>' || s[after] == '/' || std::isspace(static_cast<unsigned char>(s[after])));
}

// One past the end of the element that starts at pos, or npos when the text
// stops before it closes.
std::size_t elementEnd(const std::string& s, std::size_t pos, const std::string& name) {
    const std::size_t tagEnd = s.find('>', pos);
    if (tagEnd == std::string::npos) return std::string::npos;
    if (s[tagEnd - 1] == '/') return tagEnd + 1;  // <true/>
    const std::string open = "<" + name, close = "</" + name + ">";
    int depth = 1;
    std::size_t at = tagEnd + 1;
    while (depth > 0) {
        const std::size_t nextClose = s.find(close, at);
        if (nextClose == std::string::npos) return std::string::npos;
        std::size_t nextOpen = s.find(open, at);
        while (nextOpen != std::string::npos && nextOpen < nextClose && !isTagOf(s, nextOpen, name))
            nextOpen = s.find(open, nextOpen + 1);
        if (nextOpen != std::string::npos && nextOpen < nextClose) {
            const std::size_t openEnd = s.find('>', nextOpen);
            if (openEnd == std::string::npos) return std::string::npos;
            if (s[openEnd - 1] != '/') ++depth;  // a nested one of the same kind
            at = openEnd + 1;
        } else {
            --depth;
            at = nextClose + close.size();
        }
    }
    return at;
}

}  // namespace

void salvageEntries(const std::string& xml, ValueMap& out, Damage& damage) {
    std::size_t pos = xml.find("<dict");
    while (pos != std::string::npos && !isTagOf(xml, pos, "dict")) pos = xml.find("<dict", pos + 1);
    if (pos == std::string::npos) {
        damage.note("no dictionary");
        return;
    }
    const std::size_t rootEnd = xml.find('>', pos);
    if (rootEnd == std::string::npos || xml[rootEnd - 1] == '/') {
        damage.note(rootEnd == std::string::npos ? "cut short" : "malformed text");
        return;
    }
    pos = rootEnd + 1;
    for (;;) {
        pos = skipBlanks(xml, pos);
        if (pos >= xml.size()) {
            damage.note("cut short");
            return;
        }
        if (startsAt(xml, pos, "</dict>")) {
            // The whole dictionary went by: what broke the text lies after it.
            damage.note("malformed text after the dictionary");
            return;
        }
        if (!startsAt(xml, pos, "<key>")) {
            // Garbage where an entry should be: carry on at the next key.
            const std::size_t next = xml.find("<key>", pos + 1);
            damage.note("unreadable text");
            if (next == std::string::npos) return;
            pos = next;
            continue;
        }
        const std::size_t keyClose = xml.find("</key>", pos);
        if (keyClose == std::string::npos) {
            damage.note("cut short");
            return;
        }
        const std::size_t keyEnd = keyClose + 6;
        const std::size_t valueStart = skipBlanks(xml, keyEnd);
        const std::string name = elementNameAt(xml, valueStart);
        if (name.empty() || name == "key") {
            damage.note("a key without a value");
            pos = valueStart;
            continue;
        }
        const std::size_t valueEnd = elementEnd(xml, valueStart, name);
        if (valueEnd == std::string::npos) {
            damage.note("cut short");
            return;
        }
        // Each entry on its own through the strict reader: entities, CDATA and
        // the value rules are the same as for a good file.
        ValueMap one;
        const std::string entry = "<plist><dict>" + xml.substr(pos, keyEnd - pos) +
                                  xml.substr(valueStart, valueEnd - valueStart) + "</dict></plist>";
        if (parseXml(entry, one) && one.size() == 1) {
            out[one.begin()->first] = std::move(one.begin()->second);
        } else {
            damage.note("a bad entry");
        }
        pos = valueEnd;
    }
}

}  // namespace engine::PropertyList
