/*
 * Turns a ValueMap into plist XML and back. toXml writes through writeDict and writeValue, which
 * call each other for nested values, while asStored applies the same filter without making text.
 * Reading goes through readDict and readValue, which recurse the same way. parseXml runs them
 * strictly and gives all or nothing; salvageXml passes a Damage to the root dictionary so that bad
 * entries are counted and skipped, and turns to salvageEntries when the text is not well-formed.
 */
#include "engine/resources/PropertyList.h"

#include <charconv>
#include <climits>
#include <cstring>

#include <tinyxml2.h>

#include "engine/core/Decimal.h"
#include "engine/resources/PropertyListParts.h"

namespace engine::PropertyList {

namespace {

using tinyxml2::XMLElement;

// What the writer puts in a file; everything else is left out.
bool writable(const Value& v) {
    // Checks this value alone: a vector or map passes even if it holds Nulls, because its own
    // items are tested when it is written.
    if (v.isNull()) return false;
    if (v.type() == Value::Type::String) return isXmlText(v.asString());
    return true;
}

void writeValue(tinyxml2::XMLPrinter& out, const Value& v);

void writeDict(tinyxml2::XMLPrinter& out, const ValueMap& map) {
    out.OpenElement("dict");
    for (const auto& [key, value] : map) {
        // Key and value are skipped together, because a key left without its value would make the
        // strict reader refuse the whole file.
        if (!isXmlText(key) || !writable(value)) continue;
        out.OpenElement("key");
        out.PushText(key.c_str());
        out.CloseElement(true);
        writeValue(out, value);
    }
    out.CloseElement();
}

void writeValue(tinyxml2::XMLPrinter& out, const Value& v) {
    auto simple = [&](const char* element, const std::string& text) {
        out.OpenElement(element);
        out.PushText(text.c_str());
        out.CloseElement(true);
    };
    switch (v.type()) {
    case Value::Type::Null: break;
    case Value::Type::Bool:
        out.OpenElement(v.asBool() ? "true" : "false");
        out.CloseElement(true);
        break;
    case Value::Type::Int: simple("integer", std::to_string(v.asInt())); break;
    case Value::Type::Float: simple("real", shortestDecimal(v.asFloat())); break;
    case Value::Type::Double: simple("real", shortestDecimal(v.asDouble())); break;
    case Value::Type::String: simple("string", v.asString()); break;
    case Value::Type::Vector:
        out.OpenElement("array");
        // Dropped items leave no gap, so later ones move up: [1, Null, 3] is written as [1, 3].
        // storedForm does the same.
        for (const auto& item : v.asVector())
            if (writable(item)) writeValue(out, item);
        out.CloseElement();
        break;
    case Value::Type::Map: writeDict(out, v.asMap()); break;
    }
}

// Follows the writer's rules down through nested arrays and maps, with asStored and this function
// calling each other. Float becomes Double because a `real` element is read back as a double. A
// new value type in writeValue needs its counterpart here.
Value storedForm(const Value& v) {
    switch (v.type()) {
    case Value::Type::Float: return Value(static_cast<double>(v.asFloat()));
    case Value::Type::Vector: {
        ValueVector items;
        for (const auto& item : v.asVector())
            if (writable(item)) items.push_back(storedForm(item));
        return Value(std::move(items));
    }
    case Value::Type::Map: return Value(asStored(v.asMap()));
    default: return v;
    }
}

const char* textOf(const XMLElement* e) {
    // GetText gives null for an element without text, such as <string/>. That counts as an empty
    // string, and callers can build a std::string from the result.
    const char* t = e->GetText();
    return t ? t : "";
}

// Number text with optional surrounding blanks; the whole text must be the number.
std::string trimmed(const char* text) {
    std::string s(text);
    const char* blanks = " \t\r\n";
    // For " 42\n" the first non-blank is at 1 and the last at 2, so substr(1, 2) gives "42". Text
    // of blanks alone gives an empty string.
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

// Every value is read strictly: a bad part anywhere inside makes the whole value bad.
bool readValue(const XMLElement* e, Value& out, int depth);

bool isNamed(const XMLElement* e, const char* name) { return std::strcmp(e->Name(), name) == 0; }

// Walks the entries of a dict. Strict (no `damage`): false at the first
// problem. Lenient: a bad entry is noted and skipped, the rest is kept.
bool readDict(const XMLElement* dict, ValueMap& out, int depth, Damage* damage) {
    const XMLElement* child = dict->FirstChildElement();
    while (child) {
        if (!isNamed(child, "key")) {
            if (!damage) return false;
            // Only this element is skipped; the walk looks for a key again at its next sibling.
            damage->note("a <" + std::string(child->Name()) + "> without a key");
            child = child->NextSiblingElement();
            continue;
        }
        const std::string key = textOf(child);
        const XMLElement* valueElement = child->NextSiblingElement();
        if (!valueElement || isNamed(valueElement, "key")) {
            if (!damage) return false;
            damage->note("key \"" + printableKey(key) + "\" without a value");
            // Go on from the element just found, not past it: it is either the next key, whose own
            // entry may be good, or null, which ends the loop.
            child = valueElement;
            continue;
        }
        Value v;
        // Nested values are read strictly even in a lenient walk, so one bad item deep inside an
        // array costs the whole root entry that holds it, and counts as one problem.
        if (!isXmlText(key) || !readValue(valueElement, v, depth + 1)) {
            if (!damage) return false;
            damage->note("a bad entry \"" + printableKey(key) + "\"");
        } else {
            // When a key appears twice, the later good value replaces the earlier one.
            out[key] = std::move(v);
        }
        child = valueElement->NextSiblingElement();
    }
    return true;
}

bool readValue(const XMLElement* e, Value& out, int depth) {
    // Values of the root dictionary are at depth 1 and each array or dict adds one. The limit
    // bounds the recursion, and so the stack used.
    if (depth > 64) return false;  // nobody nests this deep; a hostile file might
    const char* name = e->Name();
    if (std::strcmp(name, "string") == 0) {
        const char* text = textOf(e);
        if (!isXmlText(text)) return false;
        out = std::string(text);
    } else if (std::strcmp(name, "integer") == 0) {
        std::string s = trimmed(textOf(e));
        long long n = 0;
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // from_chars stops at the first character it cannot use, so the end pointer is checked
        // too: "12x" stops at the x and is refused. A number beyond long long fails through ec.
        if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return false;
        // 3000000000 does not fit in an int and comes back as the double 3000000000.0, so a caller
        // may meet a Double where the file has an `integer`.
        if (n >= INT_MIN && n <= INT_MAX) {
            out = static_cast<int>(n);
        } else {
            out = static_cast<double>(n);  // our values hold 32-bit integers only
        }
    } else if (std::strcmp(name, "real") == 0) {
        std::string s = trimmed(textOf(e));
        if (!s.empty() && s[0] == '+') s.erase(0, 1);
        // Not strtod: a decimal comma locale must not break "0.5".
        double d = 0.0;
        if (!parseDecimal(s, d)) return false;
        out = d;
    } else if (std::strcmp(name, "true") == 0) {
        out = true;
    } else if (std::strcmp(name, "false") == 0) {
        out = false;
    } else if (std::strcmp(name, "array") == 0) {
        ValueVector items;
        for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            Value v;
            if (!readValue(c, v, depth + 1)) return false;
            items.push_back(std::move(v));
        }
        out = std::move(items);
    } else if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        // No Damage is passed on, so a nested dict is good as a whole or refused as a whole.
        if (!readDict(e, map, depth, nullptr)) return false;
        out = std::move(map);
    } else if (std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        const char* text = textOf(e);
        if (!isXmlText(text)) return false;
        out = std::string(text);  // kept as their text; the game stores neither
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string printableKey(const std::string& key) {
    std::string out;
    for (unsigned char c : key.substr(0, 40)) out += (c < 0x20 || c >= 0x7f) ? '?' : static_cast<char>(c);
    return out;
}

void Damage::note(const std::string& what) {
    // Only the first problem is kept as text; later ones just raise the count. With three
    // problems, describe gives the first followed by " and 2 more problem(s)".
    if (dropped++ == 0) first = what;
}

std::string Damage::describe() const {
    if (dropped == 0) return {};
    return first + (dropped > 1 ? " and " + std::to_string(dropped - 1) + " more problem(s)" : "");
}

// Decodes each UTF-8 sequence to its code point and checks that. A zero byte is refused like other
// control characters, so the writer's c_str() calls cannot cut a text short.
bool isXmlText(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned c = s[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        // The lead byte gives the length and the top bits. C0 and C1 could only start overlong
        // forms, and F5 upwards would pass 0x10FFFF, so neither range is listed.
        if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
        else return false;
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates, beyond Unicode, and the two non-characters XML forbids.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF) return false;
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) return false;
        i += len;
    }
    return true;
}

ValueMap asStored(const ValueMap& map) {
    ValueMap out;
    // Must keep the same test as writeDict, or the result would differ from what a save holds.
    for (const auto& [key, value] : map)
        if (isXmlText(key) && writable(value)) out.emplace(key, storedForm(value));
    return out;
}

std::string toXml(const ValueMap& map) {
    tinyxml2::XMLPrinter out;
    out.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    // PushUnknown adds the surrounding "<!" and ">" itself.
    out.PushUnknown("DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    out.OpenElement("plist");
    out.PushAttribute("version", "1.0");
    writeDict(out, map);
    out.CloseElement();
    // CStrSize counts the closing zero byte, which must not end up in the file.
    return std::string(out.CStr(), out.CStrSize() > 0 ? out.CStrSize() - 1 : 0);
}

bool parseXml(const std::string& xml, ValueMap& out) {
    out.clear();
    tinyxml2::XMLDocument doc;
    // tinyxml2 keeps what it read before an error: only a clean parse counts.
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS || doc.Error()) return false;
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "plist") != 0) return false;
    const XMLElement* dict = root->FirstChildElement();
    // Exactly one value may stand in the plist, and it must be a dict.
    if (!dict || std::strcmp(dict->Name(), "dict") != 0 || dict->NextSiblingElement()) return false;
    // Filled apart from `out`, so a failure halfway leaves `out` empty instead of partly filled.
    ValueMap map;
    if (!readDict(dict, map, 0, nullptr)) return false;
    out = std::move(map);
    return true;
}

bool salvageXml(const std::string& xml, ValueMap& out, std::string* problem) {
    out.clear();
    Damage damage;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS && !doc.Error()) {
        // Well-formed: walk the elements, leaving out what is wrong.
        const XMLElement* root = doc.RootElement();
        const XMLElement* dict = nullptr;
        if (root && isNamed(root, "plist")) {
            dict = root->FirstChildElement();
            // The first value is still read; the note alone makes the result count as damaged.
            if (dict && dict->NextSiblingElement()) damage.note("more than one value in the plist");
        } else if (root && isNamed(root, "dict")) {
            dict = root;
            // A bare dict is read in full, yet the function still returns false because of this
            // note.
            damage.note("no plist element");
        }
        if (!dict || !isNamed(dict, "dict")) {
            damage.note("no dictionary");
        } else {
            // The result is ignored because a lenient walk has no failing path: what goes wrong is
            // in `damage`.
            readDict(dict, out, 0, &damage);
        }
    } else {
        // Not even well-formed (cut short, overwritten in places): read entry by entry.
        salvageEntries(xml, out, damage);
    }
    if (problem) *problem = damage.describe();
    return damage.dropped == 0;
}

}  // namespace engine::PropertyList
