#include "engine/resources/PropertyList.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tinyxml2.h>

#include "engine/core/Log.h"

namespace engine::PropertyList {

namespace {

using tinyxml2::XMLElement;

// Shortest text that reads back to the same number.
template <class T>
std::string shortestReal(T v) {
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
#else
    // The browser build's standard library has no floating-point to_chars:
    // the fewest digits that read back to the same number.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
        if (static_cast<T>(std::strtod(buffer, nullptr)) == v) break;
    }
    return buffer;
#endif
}

void writeValue(tinyxml2::XMLPrinter& out, const Value& v);

void writeDict(tinyxml2::XMLPrinter& out, const ValueMap& map) {
    out.OpenElement("dict");
    for (const auto& [key, value] : map) {
        if (value.isNull()) continue;  // a property list has no null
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
    case Value::Type::Float: simple("real", shortestReal(v.asFloat())); break;
    case Value::Type::Double: simple("real", shortestReal(v.asDouble())); break;
    case Value::Type::String: simple("string", v.asString()); break;
    case Value::Type::Vector:
        out.OpenElement("array");
        for (const auto& item : v.asVector()) writeValue(out, item);
        out.CloseElement();
        break;
    case Value::Type::Map: writeDict(out, v.asMap()); break;
    }
}

const char* textOf(const XMLElement* e) {
    const char* t = e->GetText();
    return t ? t : "";
}

// Number text with optional surrounding blanks; the whole text must be the number.
std::string trimmed(const char* text) {
    std::string s(text);
    const char* blanks = " \t\r\n";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

bool readValue(const XMLElement* e, Value& out, int depth);

bool readDict(const XMLElement* dict, ValueMap& out, int depth) {
    for (const XMLElement* child = dict->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "key") != 0) return false;
        const XMLElement* valueElement = child->NextSiblingElement();
        if (!valueElement) return false;
        Value v;
        if (!readValue(valueElement, v, depth + 1)) return false;
        out[textOf(child)] = std::move(v);
        child = valueElement;
    }
    return true;
}

bool readValue(const XMLElement* e, Value& out, int depth) {
    if (depth > 64) return false;  // nobody nests this deep; a hostile file might
    const char* name = e->Name();
    if (std::strcmp(name, "string") == 0) {
        out = std::string(textOf(e));
    } else if (std::strcmp(name, "integer") == 0) {
        std::string s = trimmed(textOf(e));
        long long n = 0;
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return false;
        if (n >= INT_MIN && n <= INT_MAX) {
            out = static_cast<int>(n);
        } else {
            out = static_cast<double>(n);  // our values hold 32-bit integers only
        }
    } else if (std::strcmp(name, "real") == 0) {
        std::string s = trimmed(textOf(e));
        if (s.empty()) return false;
        char* end = nullptr;
        errno = 0;
        double d = std::strtod(s.c_str(), &end);
        if (end != s.c_str() + s.size()) return false;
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
        if (!readDict(e, map, depth)) return false;
        out = std::move(map);
    } else if (std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        out = std::string(textOf(e));  // kept as their text; the game stores neither
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string toXml(const ValueMap& map) {
    tinyxml2::XMLPrinter out;
    out.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    out.PushUnknown("DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    out.OpenElement("plist");
    out.PushAttribute("version", "1.0");
    writeDict(out, map);
    out.CloseElement();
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
    if (!dict || std::strcmp(dict->Name(), "dict") != 0 || dict->NextSiblingElement()) return false;
    ValueMap map;
    if (!readDict(dict, map, 0)) return false;
    out = std::move(map);
    return true;
}

ValueMap readValueMap(const std::string& path) {
    ValueMap map;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return map;
    std::string xml;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) xml.append(buffer, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return map;
    if (!parseXml(xml, map)) logLine("resources", "unreadable property list, read as empty: " + path);
    return map;
}

bool writeValueMap(const ValueMap& map, const std::string& path) {
    if (path.empty() || path.back() == '/') return false;
    const std::string xml = toXml(map);
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        logLine("resources", "cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = true;
    std::size_t written = 0;
    while (ok && written < xml.size()) {
        ssize_t n = ::write(fd, xml.data() + written, xml.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false; else written += static_cast<std::size_t>(n);
    }
    ok = ok && ::fchmod(fd, 0644) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        logLine("resources", "cannot write " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine::PropertyList
