#pragma once

#include <map>
#include <string>

#include <tinyxml2.h>

#include "engine/resources/FileUtils.h"
#include "tests/support/TempDir.h"

// A fresh writable folder for one test; the store's files live in it.
class WritableDir : public TempDir {
public:
    WritableDir() : TempDir("vovava-progress-") { engine::FileUtils::shared().setWritablePath(path()); }
};

// One dictionary entry as it stands in the file: the value's element name and its text.
struct PlistEntry {
    std::string element;
    std::string text;
    bool operator==(const PlistEntry&) const = default;
};
using PlistEntries = std::map<std::string, PlistEntry>;

// Reads the XML text itself (not through the engine) so the tests see the exact format.
// Returns false when it is not a plist 1.0 with one dict of key/value pairs.
inline bool readPlistText(const std::string& xml, PlistEntries& out) {
    out.clear();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::string(root->Name()) != "plist") return false;
    const char* version = root->Attribute("version");
    if (!version || std::string(version) != "1.0") return false;
    const tinyxml2::XMLElement* dict = root->FirstChildElement();
    if (!dict || std::string(dict->Name()) != "dict" || dict->NextSiblingElement()) return false;
    for (const auto* k = dict->FirstChildElement(); k; k = k->NextSiblingElement()) {
        const auto* v = k->NextSiblingElement();
        if (std::string(k->Name()) != "key" || !v) return false;
        out[k->GetText() ? k->GetText() : ""] = {v->Name(), v->GetText() ? v->GetText() : ""};
        k = v;
    }
    return true;
}

inline PlistEntries entriesOf(const WritableDir& dir, const std::string& name) {
    PlistEntries entries;
    if (!readPlistText(dir.read(name), entries)) entries.clear();
    return entries;
}

inline std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}
